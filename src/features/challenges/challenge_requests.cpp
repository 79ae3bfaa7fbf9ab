#include "features/challenges/challenge_requests.h"

#include "net/net_manager.h"
#include "protocol/module_boss.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "protocol/module_kungfuexam.pb.h"

namespace features::challenge_request {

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

bool WhereGoFightResult(int32_t battleId, int32_t fightRes, bool boss, int32_t difficult) {
    namespace fe = module_find_emperor;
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

bool EnterWorldBossReq(int32_t type) {
    module_boss::PBMsgEnterWorldBossReq message;
    message.set_param(type);
    return net::NetManager::Instance().SendPbNetMessage(module_boss::ID_ENTER_WORLD_BOSS_REQ,
                                                        message);
}

}  // namespace features::challenge_request
