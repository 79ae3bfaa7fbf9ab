/*
 * Carries the world boss traffic between the network and the local message bus. The request
 * functions build one protocol message each and return what net::sendRequest returns.
 * registerWorldBossHandlers ties each reply id to a static handler, which drops a reply that fails
 * DataNullChecker and passes the others on in a bundle or as a bare signal. No handler keeps
 * state, so whoever listens must store what it needs when the message arrives.
 */
#include "features/challenges/world_boss.h"

#include "config/db_configs.pb.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/challenges/world_boss_battle_config.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/send_request.h"
#include "protocol/module_boss.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::challenges {

namespace {

namespace mb = module_boss;

// Wraps a reply in a new bundle under one key. The listener must read it with the same key and the
// same pointer type: the fight reply goes in as "fightRes" and WorldBossPanel asks for a
// shared_ptr to PBMsgWorldBossFightRes under that name.
template <typename Reply>
void post(int32_t id, const char* key, const std::shared_ptr<Reply>& res) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue(key, res);
    core::MsgManager::Instance().SendMsg(id, bundle);
}

}  // namespace

// The panel loads a picture only for an id above 0, so the -1 of an unknown boss leads to no load.
int32_t WorldBossBattleConfig::getWorldBossResId(int32_t bossId) {
    auto record = getRecord(bossId);
    return record ? record->resid() : -1;
}

std::string WorldBossBattleConfig::getWorldBossName(int32_t bossId) {
    auto record = getRecord(bossId);
    return record ? record->name() : std::string();
}

namespace world_boss_request {

bool WorldBossFightReq() {
    return net::sendRequest(mb::ID_WORLD_BOSS_FIGHT_REQ, mb::PBMsgWorldBossFightReq{});
}

bool WorldBossInspireReq(int32_t type) {
    mb::PBMsgInspireReq message;
    message.set_inspire_type(type);
    return net::sendRequest(mb::ID_WORLD_BOSS_INSPIRE_REQ, message);
}

bool WorldBossClearCDReq() {
    return net::sendRequest(mb::ID_WORLD_BOSS_CLEAR_CD_REQ, mb::PBMsgWorldBossClearCDReq{});
}

bool WorldBossDamageRankReq() {
    return net::sendRequest(mb::ID_WORLD_BOSS_DAMAGE_RANK_REQ, mb::PBMsgWorldBossDamageRankReq{});
}

bool LeaveWorldBossReq() {
    return net::sendRequest(mb::ID_LEAVE_WORLD_BOSS_REQ, mb::PBMsgLeaveWorldBossReq{});
}

}  // namespace world_boss_request

// The reply's param picks the route: 0 opens the panel with the bundle, while another value only
// sends an update to a panel already listening. Both routes use the key "WorldBossRes", so the
// panel reads either one alike.
void WorldBossReceive::EnterWorldBossRes(Id, Ptr<mb::PBMsgEnterWorldBossRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("WorldBossRes", res);
    if (res->param() != 0) {
        core::MsgManager::Instance().SendMsg(core::MsgID::WORLD_BOSS_UPDATE_INFO, bundle);
        return;
    }
    ui::PanelManager::Instance().ChangePanel(kPanel, bundle);
}

void WorldBossReceive::WorldBossFightRes(Id, Ptr<mb::PBMsgWorldBossFightRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::WORLD_BOSS_ENTER_FIGHT, "fightRes", res);
}

void WorldBossReceive::WorldBossInspireRes(Id, Ptr<mb::PBMsgInspireRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::WORLD_BOSS_INSPIRE, "inspireInfo", res);
}

void WorldBossReceive::WorldBossClearCDRes(Id, Ptr<mb::PBMsgWorldBossClearCDRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // A refusal is only logged; no message goes out, so the panel keeps its cooldown.
    if (res->code() != 0) {
        engine::Log::error("clear cd failed");
        return;
    }
    // The bundle is empty because the signal itself is the news; the panel zeroes its own cooldown
    // on receiving it.
    core::MsgManager::Instance().SendMsg(core::MsgID::WORLD_BOSS_CLEARCD, core::Bundle::create());
}

// Shares its message id with the pushed ranking below; the keys "damageRank" and "damageRankData"
// tell the listener which reply type is inside.
void WorldBossReceive::WorldBossDamageRankRes(Id, Ptr<mb::PBMsgWorldBossDamageRankRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::WORLD_BOSS_RANK_UPDATE, "damageRank", res);
}

// Pushed as a notify rather than asked for by a request here, so it can arrive at any moment while
// the panel is open.
void WorldBossReceive::WorldBossHpRefreshNotify(Id, Ptr<mb::PBMsgWorldBossHpRefreshNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::WORLD_BOSS_HP_REFRESH, "bossCurHp", res);
}

void WorldBossReceive::WorldBossDamageRankRefreshNoitfy(
    Id, Ptr<mb::PBMsgWorldBossDamageRankRefreshNoitfy> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    post(core::MsgID::WORLD_BOSS_RANK_UPDATE, "damageRankData", res);
}

// Nothing waits for this answer: the panel changes screen as soon as it has sent the leave
// request.
void WorldBossReceive::LeaveWorldBossRes(Id, Ptr<mb::PBMsgLeaveWorldBossRes>) {}

// The type given to Register must be both the message its id carries and the one its handler
// takes.
void registerWorldBossHandlers(net::NetManager& m) {
    using R = WorldBossReceive;
    m.Register<mb::PBMsgEnterWorldBossRes>(mb::ID_ENTER_WORLD_BOSS_RES, &R::EnterWorldBossRes);
    m.Register<mb::PBMsgWorldBossFightRes>(mb::ID_WORLD_BOSS_FIGHT_RES, &R::WorldBossFightRes);
    m.Register<mb::PBMsgInspireRes>(mb::ID_WORLD_BOSS_INSPIRE_RES, &R::WorldBossInspireRes);
    m.Register<mb::PBMsgWorldBossClearCDRes>(mb::ID_WORLD_BOSS_CLEAR_CD_RES, &R::WorldBossClearCDRes);
    m.Register<mb::PBMsgWorldBossDamageRankRes>(mb::ID_WORLD_BOSS_DAMAGE_RANK_RES,
                                                &R::WorldBossDamageRankRes);
    m.Register<mb::PBMsgWorldBossHpRefreshNotify>(mb::ID_WORLD_BOSS_HP_REFRESH_NOTIFY,
                                                  &R::WorldBossHpRefreshNotify);
    m.Register<mb::PBMsgWorldBossDamageRankRefreshNoitfy>(mb::ID_WORLD_BOSS_RANK_REFRESH_NOTIFY,
                                                          &R::WorldBossDamageRankRefreshNoitfy);
    m.Register<mb::PBMsgLeaveWorldBossRes>(mb::ID_LEAVE_WORLD_BOSS_RES, &R::LeaveWorldBossRes);
}

}  // namespace features::challenges
