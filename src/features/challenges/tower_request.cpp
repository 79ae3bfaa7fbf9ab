#include "features/challenges/tower_request.h"

#include "net/net_manager.h"
#include "protocol/module_tower.pb.h"

namespace features::tower_request {

bool TowerSweepStage(int32_t stageId) {
    module_tower::PBMsgTowerSDStageReq message;
    message.set_stage_id(stageId);
    return net::NetManager::Instance().SendPbNetMessage(module_tower::ID_C2S_TOWER_SD_STAGE_REQ,
                                                        message);
}

}  // namespace features::tower_request
