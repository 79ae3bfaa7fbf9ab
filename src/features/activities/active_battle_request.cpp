/*
 * Builds the three activity-battle requests and passes them to the network manager, whose result
 * is returned. The pass request may also carry a battle result taken from the bundle.
 */
#include "features/activities/active_battle_request.h"

#include <typeinfo>

#include "net/net_manager.h"
#include "protocol/module_active_battle.pb.h"

namespace features::activities::active_request {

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

namespace {
// The battle's result number, stored as a 32- or 64-bit integer.
int64_t resultData(const core::Bundle& bundle) {
    // The value is read with the type it was stored under and widened to 64 bits, so both kinds of
    // writer are served.
    const std::type_info* type = bundle.getTypeOf("data");
    if (type && *type == typeid(int32_t)) return bundle.getValue<int32_t>("data");
    return bundle.getValue<int64_t>("data");
}
}  // namespace

bool ActiveBattlePass(int32_t battleId, int32_t activeType, const core::BundlePtr& bundle) {
    module_active_battle::PBMsgActiveBattlePassReq message;
    message.set_active_battle_id(battleId);
    // The result is optional: with type -1, no bundle or no "data", the request still goes out
    // with the battle id alone. Types other than 31 and 32 also add nothing.
    if (activeType != -1 && bundle && bundle->contains("data")) {
        if (activeType == 32) {
            message.mutable_tiao_zhan_moge_fight_req()->set_damage(resultData(*bundle));
        } else if (activeType == 31) {
            // The rounds are narrowed to 32 bits for this field, while the damage above keeps its
            // 64.
            message.mutable_qing_liang_tai_fight_req()->set_survive_round(
                static_cast<int32_t>(resultData(*bundle)));
        }
    }
    return net::NetManager::Instance().SendPbNetMessage(
        module_active_battle::ID_C2S_ACTIVEBATTLE_PASS_REQ, message);
}

}  // namespace features::activities::active_request
