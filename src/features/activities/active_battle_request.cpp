#include "features/activities/active_battle_request.h"

#include "net/net_manager.h"
#include "protocol/module_active_battle.pb.h"

namespace features::active_request {

bool ActiveEnterBattle(int32_t battleId) {
    module_active_battle::PBMsgActiveBattleEnterReq message;
    message.set_active_battle_id(battleId);
    return net::NetManager::Instance().SendPbNetMessage(
        module_active_battle::ID_C2S_ACTIVEBATTLE_ENTER_REQ, message);
}

}  // namespace features::active_request
