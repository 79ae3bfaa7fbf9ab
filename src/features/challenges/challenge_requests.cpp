/*
 * Fills the protobuf requests of the exam, the hunt and the world boss and hands them to the net
 * layer, passing its bool back to the caller. Requests that name a reply id go straight to
 * NetManager, the short ones through sendRequest. The one state written here is WhereGoInfo's
 * IsBoss: WhereGoFight sets it when a hunt fight is asked for, and FightData::WhereGoFightEnd
 * reads it to pick the result request, so the two must stay in step.
 */
#include "features/challenges/challenge_requests.h"

#include "features/challenges/military_entry.h"
#include "features/challenges/where_go_info.h"
#include "net/net_manager.h"
#include "net/send_request.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_kungfuexam.pb.h"

namespace features::challenges::challenge_request {

namespace {
namespace mk = module_kungfuexam;
}  // namespace

// Returns nothing because the entry is left to MilitaryPanel, so a caller cannot tell from here
// whether a request went out.
void enterKungfu() {
    MilitaryPanel::EnterPanel();
}

bool getCureInfo(int32_t cureType, int32_t heroIndex) {
    mk::PBMsgKungfuCureHeroInfoReq message;
    message.set_cure_type(cureType);
    message.set_hero_index(heroIndex);
    // The id the formation-info reply shares: sent as the cure-price request.
    return net::sendRequest(mk::ID_KUNGFU_CURE_HERO_INFO_REQ, message);
}

bool getCure(int32_t, int32_t) {
    return net::sendRequest(mk::ID_KUNGFU_CURE_HERO_REQ, mk::PBMsgKungfuCureHeroReq{});
}

bool resetMilitaryInfo() {
    return net::sendRequest(mk::ID_KUNGFU_RESET_REQ, mk::PBMsgKungfuResetReq{});
}

// The whole list is copied into the message, so it replaces nothing on the caller's side and the
// local formation is not updated here.
bool ChangeMilitaryPosition(const mk::PBKungfuSquareList& squares) {
    mk::PBMsgKungfuSetSquareReq message;
    *message.mutable_square() = squares;
    return net::sendRequest(mk::ID_KUNGFU_SET_SQUARE_REQ, message);
}

bool startFightReq() {
    return net::sendRequest(mk::ID_KUNGFU_FIGHT_INFO_REQ, mk::PBMsgKungfuFightInfoReq{});
}

bool militaryBuyCureInfoReq() {
    return net::sendRequest(mk::ID_KUNGFU_BUY_CURE_INFO_REQ, mk::PBMsgKungfuBuyCureInfoReq{});
}

bool militaryBuyCure() {
    return net::sendRequest(mk::ID_KUNGFU_BUY_CURE_REQ, mk::PBMsgKungfuBuyCureReq{});
}

bool militaryObtainBox(int32_t examNum) {
    mk::PBMsgKungfuGetBoxAwardReq message;
    message.set_exam_num(examNum);
    return net::sendRequest(mk::ID_KUNGFU_GET_BOX_AWARD_REQ, message);
}

bool militaryConfirmEnter() {
    return net::sendRequest(mk::ID_CONFIRM_KUNGFU_SQUARE_REQ, mk::PBMsgConfirmKungfuSquareReq{});
}

bool militaryBuyResetNum() {
    return net::sendRequest(mk::ID_BUY_RESET_NUM_REQ, mk::PBMsgBuyResetNumReq{});
}

// Both lists come from FightData::MilitaryFightEnd, which builds them from the cached heroes and
// the first end report. They are copied, so the caller keeps its own.
bool militaryFightResultReq(int32_t result, const module_kungfuexam::PBKungfuHpList& hero,
                            const module_kungfuexam::PBKungfuHpList& enemy, int32_t owner_id) {
    module_kungfuexam::PBMsgKungfuFightResultReq message;
    message.set_fight_result(result);
    *message.mutable_role_hp() = hero;
    *message.mutable_enemy_hp() = enemy;
    message.set_owner_id(owner_id);
    return net::NetManager::Instance().SendPbNetMessage(
        module_kungfuexam::ID_KUNGFU_FIGHT_RESULT_REQ, message,
        module_kungfuexam::ID_KUNGFU_FIGHT_RESULT_RES);
}

bool WhereGoEnter() {
    return net::sendRequest(module_find_emperor::ID_ENTER_EMPEROR_REQ,
                            module_find_emperor::PBEnterEmperorReq{});
}

bool WhereGoFight(int32_t battleId, bool boss, int32_t difficulty) {
    namespace fe = module_find_emperor;
    // Set before the branch so that a node fight also clears the mark of an earlier boss fight;
    // otherwise the node's result would go out as a boss result.
    WhereGoInfo::Instance().IsBoss = boss;
    // The boss request has an empty body, so battleId and difficulty are ignored here.
    if (boss) return net::sendRequest(fe::ID_EMPEROR_FIGHT_BOSS_REQ, fe::PBEmperorFightBossReq{});
    fe::PBEmperorFightBattleReq message;
    message.set_battle_id(battleId);
    message.set_difficulty(difficulty);
    return net::sendRequest(fe::ID_EMPEROR_FIGHT_BATTLE_REQ, message);
}

bool WhereGoReset() {
    return net::sendRequest(module_find_emperor::ID_EMPEROR_RESET_REQ,
                            module_find_emperor::PBEmperorResetReq{});
}

bool WhereGoFightResult(int32_t battleId, int32_t fightRes, bool boss, int32_t difficult) {
    namespace fe = module_find_emperor;
    // A boss result carries the outcome alone. With boss false, battle 7 won at difficulty 2 sends
    // difficulty 2, battle_id 7 and fight_result 1.
    if (boss) {
        fe::PBEmperorFightBossResultReq message;
        message.set_fight_result(fightRes);
        return net::NetManager::Instance().SendPbNetMessage(
            fe::ID_EMPEROR_FIGHT_BOSS_RESULT_REQ, message, fe::ID_EMPEROR_FIGHT_BOSS_RESULT_RES);
    }
    fe::PBEmperorFightBattleResultReq message;
    message.set_difficulty(difficult);
    message.set_battle_id(battleId);
    message.set_fight_result(fightRes);
    return net::NetManager::Instance().SendPbNetMessage(fe::ID_EMPEROR_FIGHT_BATTLE_RESULT_REQ,
                                                        message,
                                                        fe::ID_EMPEROR_FIGHT_BATTLE_RESULT_RES);
}

// The item entry passes 0; the end of a boss battle passes 1 to refresh the boss screen behind the
// victory screen.
bool EnterWorldBossReq(int32_t type) {
    module_boss::PBMsgEnterWorldBossReq message;
    message.set_param(type);
    return net::NetManager::Instance().SendPbNetMessage(module_boss::ID_ENTER_WORLD_BOSS_REQ,
                                                        message);
}

}  // namespace features::challenges::challenge_request
