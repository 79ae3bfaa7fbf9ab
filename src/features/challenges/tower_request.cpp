/*
 * Builds one protobuf request per tower action and hands it to net::sendRequest, whose bool every
 * function returns unchanged. Requests keyed by a stage share the sendStage template, while those
 * keyed by a chapter or a vein fill their message in place because its setter has another name.
 * Nothing is cached here and no function depends on an earlier call to another.
 */
#include "features/challenges/tower_request.h"

#include "net/send_request.h"
#include "protocol/module_tower.pb.h"

namespace features::challenges::tower_request {

namespace {
namespace mt = module_tower;
// Message cannot be deduced from the arguments, so each caller names it; the type must offer
// set_stage_id. Nothing ties id to Message at compile time: a new caller has to pair them itself.
template <typename Message>
bool sendStage(protocol::MessageId id, int32_t stageId) {
    Message message;
    message.set_stage_id(stageId);
    return net::sendRequest(id, message);
}
}  // namespace

bool TowerGetInfo() {
    return net::sendRequest(mt::ID_C2S_TOWER_INFO_REQ, mt::PBMsgTowerInfoReq{});
}
bool TowerBeginStageFight(int32_t stageId) {
    return sendStage<mt::PBMsgTowerEnterBattleReq>(mt::ID_C2S_TOWER_ENTER_BATTLE_REQ, stageId);
}
bool TowerStageFightFinish(int32_t stageId) {
    return sendStage<mt::PBMsgTowerPassBattleReq>(mt::ID_C2S_TOWER_PASS_BATTLE_REQ, stageId);
}
bool TowerGetBoxInfo(int32_t stageId) {
    return sendStage<mt::PBMsgTowerStageBoxInfoReq>(mt::ID_C2S_TOWER_STAGE_BOX_INFO_REQ, stageId);
}
bool TowerGetBoxAward(int32_t stageId) {
    return sendStage<mt::PBMsgTowerOpenStageBoxReq>(mt::ID_C2S_TOWER_OPEN_STAGE_BOX_REQ, stageId);
}
bool TowerSweepStage(int32_t stageId) {
    return sendStage<mt::PBMsgTowerSDStageReq>(mt::ID_C2S_TOWER_SD_STAGE_REQ, stageId);
}
bool TowerSweepChapter(int32_t chapterId) {
    mt::PBMsgTowerSDChapterReq message;
    message.set_chapter_id(chapterId);
    return net::sendRequest(mt::ID_C2S_TOWER_SD_CHAPTER_REQ, message);
}
bool TowerVeinOccupy(int32_t veinId) {
    mt::PBMsgTowerOccupyReq message;
    message.set_vein_id(veinId);
    return net::sendRequest(mt::ID_C2S_TOWER_OCCUPY_REQ, message);
}
bool TowerGetVeinDetail(int32_t veinId) {
    mt::PBMsgTowerVeinInfoReq message;
    message.set_vein_id(veinId);
    return net::sendRequest(mt::ID_C2S_TOWER_VEIN_INFO_REQ, message);
}
bool TowerGetStageAwardInfo(int32_t stageId) {
    return sendStage<mt::PBMsgTowerFirstPassBoxInfoReq>(mt::ID_C2S_TOWER_FIRST_PASS_BOX_INFO_REQ,
                                                        stageId);
}

}  // namespace features::challenges::tower_request
