#include "features/activities/active_battle_request.h"

#include "net/net_manager.h"
#include "protocol/module_active_battle.pb.h"

namespace features::active_request {

bool ActiveEnterPanel(int32_t activeType) {
    module_active_battle::PBMsgActiveBattleListReq message;
    message.set_active_type(activeType);
    return net::NetManager::Instance().SendPbNetMessage(
        module_active_battle::ID_C2S_ACTIVEBATTLE_LIST_REQ, message);
}

bool ActiveEnterBattle(int32_t battleId) {
    module_active_battle::PBMsgActiveBattleEnterReq message;
    message.set_active_battle_id(battleId);
    return net::NetManager::Instance().SendPbNetMessage(
        module_active_battle::ID_C2S_ACTIVEBATTLE_ENTER_REQ, message);
}

}  // namespace features::active_request
