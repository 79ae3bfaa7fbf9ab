/*
 * Receives the hunt's replies, copies what they carry into WhereGoInfo and then notifies the rest
 * of the game through MsgManager or opens a result popup through PanelManager. A fight reply
 * becomes a battle bundle posted as FIGHT_START, and the later result reply leads to showWin or
 * showLoss. Cache writes come before the message because listeners such as WhereGoMapPopup redraw
 * from WhereGoInfo, not from the lists in the bundle.
 */
#include "features/challenges/where_go_handlers.h"

#include <vector>

#include "battle/logic/report_provider.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/challenges/hunt_services.h"
#include "features/challenges/pin_tu_manager.h"
#include "features/challenges/where_go_info.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_find_emperor.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::challenges {

namespace {

namespace fe = module_find_emperor;


WhereGoInfo& hunt() {
    return WhereGoInfo::Instance();
}

// Copies the repeated field, so the cached pieces do not depend on how long the reply lives. An
// empty list gives an empty vector.
std::vector<module_props::PBPropsInfo> pieces(const module_drop::PBDropList& list) {
    return {list.props_list().begin(), list.props_list().end()};
}

// A live battle over the reply's teams, on the report's own map.
core::BundlePtr battleBundle(const std::shared_ptr<const module_fight::PBFightReport>& report) {
    // The list of drops is empty at this point: the rewards come with the result reply and go to
    // the player through showWin.
    auto provider = std::make_shared<::battle::FightReportProvider>(
        report, std::vector<module_drop::PBDropList>{}, battle::liveEngine());
    provider->setMapId(report->map_id());
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("report", std::static_pointer_cast<::battle::IFightReportProvider>(provider));
    bundle->setValue("fightType", static_cast<int>(battle::FightData::WhereGo));
    return bundle;
}

// Wraps the hunt's drops in the message the win popup is given under "drop". A battleId of 0,
// which the boss result passes, leaves battle_id unset. The star count is fixed at 3, the same
// value getBattleInfo gives a passed node.
void showWin(int32_t battleId, const module_drop::PBDropList& drops) {
    auto drop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    if (battleId != 0) drop->set_battle_id(battleId);
    *drop->mutable_battle_drop()->mutable_drop_list() = drops;
    drop->set_star(3);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("drop", std::shared_ptr<const module_battle::PBMsgPassBattleDrop>(drop));
    ui::PanelManager::Instance().ShowPopup(battle::kWinPopup, bundle);
}

void showLoss() {
    ui::PanelManager::Instance().ShowPopup(battle::kLosePopup, nullptr, 1.0);
}

// The jigsaw pictures the hunt's boss: the battle picture of its battle, cut three by three.
void loadJigsawPicture(int32_t bossBattleId) {
    const auto& lookup = huntServices().battleRecord;
    const std::optional<HuntBattleRecord> record = lookup ? lookup(bossBattleId) : std::nullopt;
    // No lookup, no record and an empty image name all end here. The enter reply still goes on to
    // refresh the map; just the jigsaw's picture is left unloaded.
    if (!record || record->stageImage.empty()) {
        engine::Log::warning("hunt jigsaw: no picture for the boss battle " +
                             std::to_string(bossBattleId));
        return;
    }
    PinTuManager::Instance().init(record->stageImage, WhereGoInfo::PintuRow, WhereGoInfo::PintuCol,
                                  nullptr);
}

}  // namespace

// A reply without a battle status list is dropped whole: the cache keeps its previous content and
// no refresh is posted.
void WhereGoReceive::onWhereGoEnter(Id, Ptr<fe::PBEnterEmperorRes> res) {
    if (!res || !res->has_battle_status_list()) return;
    WhereGoInfo& info = hunt();
    info.FragList = pieces(res->frag_list());
    info.BattleList.assign(res->battle_status_list().battle_status().begin(),
                           res->battle_status_list().battle_status().end());
    info.Difficulty = res->max_open_difficulty();
    // The values are matched to the fields of WhereGoBaseData by position. Since they are all
    // integers, reordering the struct would swap counters without a compile error. boss_battle_id
    // has to be set before loadJigsawPicture reads it.
    info.BaseData = {res->remain_reset_num(), res->vip_alarm(), res->next_reset_cost(),
                     res->remain_buy_reset_num(), res->boss_battle_id()};
    loadJigsawPicture(info.BaseData.boss_battle_id);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("battlelist", info.BattleList);
    bundle->setValue("fraglist", info.FragList);
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_BATTLE_REFRESH, bundle);
}

void WhereGoReceive::onWhereGoFight(Id, Ptr<fe::PBEmperorFightBattleRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The braces build an aliasing shared_ptr: it points at the nested report but shares ownership
    // of the whole reply, so the report stays valid for as long as a copy of the pointer is held.
    core::BundlePtr bundle = battleBundle({res, &res->report()});
    bundle->setValue("battle_id", static_cast<int32_t>(res->battle_id()));
    bundle->setValue("whereGoDifficult", static_cast<int>(res->difficulty()));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

void WhereGoReceive::onWhereGoFightResult(Id, Ptr<fe::PBEmperorFightBattleResultRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Any result other than 1 counts as a loss and leaves the cached nodes and pieces as they
    // were.
    if (res->fight_result() != 1) {
        showLoss();
        return;
    }
    WhereGoInfo& info = hunt();
    std::vector<module_props::PBPropsInfo> now = pieces(res->frag_list());
    // FindNewFrag compares against the old FragList, so it must run before the assignment below;
    // afterwards nothing would look new.
    info.FindNewFrag(now);
    info.FragList = std::move(now);
    // The two indexes differ when the server has moved on to another node. With node 4 fought and
    // map_index 5, setNewStatus marks 4 passed and 5 new, then refreshNewStatus gives 4 its drop.
    // With both at 4, only the drop changes.
    if (res->map_index() != res->cur_battle().map_index())
        info.setNewStatus(res->map_index(), res->difficulty());
    info.refreshNewStatus(res->cur_battle());
    showWin(res->cur_battle_id(), res->drop_list());
}

void WhereGoReceive::onWhereGoFightBoss(Id, Ptr<fe::PBEmperorFightBossRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, battleBundle({res, &res->report()}));
}

void WhereGoReceive::onWhereGoFightBossResult(Id, Ptr<fe::PBEmperorFightBossResultRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (res->fight_result() != 1) {
        showLoss();
        return;
    }
    // A boss win replaces the piece list whole, without FindNewFrag, so NewFragList still
    // describes the last won node fight.
    hunt().FragList = pieces(res->frag_list());
    showWin(0, res->drop_list());
}

// Replaces the nodes, the reset counters and the open difficulty. The pieces, vip_alarm and
// boss_battle_id are not touched, so jigsaw progress outlives a reset of the map.
void WhereGoReceive::onWhereGoReset(Id, Ptr<fe::PBEmperorResetRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    WhereGoInfo& info = hunt();
    info.BattleList.assign(res->battle_status_list().battle_status().begin(),
                           res->battle_status_list().battle_status().end());
    info.BaseData.remain_reset_num = res->remain_reset_num();
    info.BaseData.next_reset_cost = res->next_reset_cost();
    info.BaseData.remain_buy_reset_num = res->remain_buy_reset_num();
    info.Difficulty = res->max_open_difficulty();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("reset", static_cast<int>(info.BaseData.remain_reset_num));
    bundle->setValue("battlelist", info.BattleList);
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_RESETTIMES_REFRESH, bundle);
}

void WhereGoReceive::onWhereGoBuyResetNum(Id, Ptr<fe::PBMsgEmperorBuyResetNumRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    WhereGoBaseData& base = hunt().BaseData;
    base.remain_reset_num = res->remain_reset_num();
    base.remain_buy_reset_num = res->remain_buy_reset_num();
    // The next price is the count of the first item consumed. The size check keeps props_list(0)
    // off an empty list; in that case the earlier price stays.
    if (res->buy_reset_consume().props_list_size() > 0)
        base.next_reset_cost = res->buy_reset_consume().props_list(0).props_num();
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_BUY_RESET_NUM);
}

// Leaves the hunt's cache alone. WhereGoInfo::refreshMap posts the same message id with other
// keys, so a listener must test which keys a bundle has before reading them.
void WhereGoReceive::onBattleStatus(Id, Ptr<module_battle::PBMsgBattleStatusRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Ids", std::vector<int32_t>(res->battle_id().begin(), res->battle_id().end()));
    core::MsgManager::Instance().SendMsg(core::MsgID::WHEREGO_BATLLE_STATUS, bundle);
}

// The type given to Register has to be the one the handler takes. A new reply needs its line here
// as well as its handler.
void registerWhereGoHandlers(net::NetManager& m) {
    using R = WhereGoReceive;
    m.Register<fe::PBEnterEmperorRes>(fe::ID_ENTER_EMPEROR_RES, &R::onWhereGoEnter);
    m.Register<fe::PBEmperorFightBattleRes>(fe::ID_EMPEROR_FIGHT_BATTLE_RES, &R::onWhereGoFight);
    m.Register<fe::PBEmperorFightBattleResultRes>(fe::ID_EMPEROR_FIGHT_BATTLE_RESULT_RES,
                                                  &R::onWhereGoFightResult);
    m.Register<fe::PBEmperorFightBossRes>(fe::ID_EMPEROR_FIGHT_BOSS_RES, &R::onWhereGoFightBoss);
    m.Register<fe::PBEmperorFightBossResultRes>(fe::ID_EMPEROR_FIGHT_BOSS_RESULT_RES,
                                                &R::onWhereGoFightBossResult);
    m.Register<fe::PBEmperorResetRes>(fe::ID_EMPEROR_RESET_RES, &R::onWhereGoReset);
    m.Register<fe::PBMsgEmperorBuyResetNumRes>(fe::ID_EMPEROR_BUY_RESET_NUM_RES,
                                               &R::onWhereGoBuyResetNum);
    m.Register<module_battle::PBMsgBattleStatusRes>(module_battle::ID_S2C_BATTLE_STATUS_RES,
                                                    &R::onBattleStatus);
}

}  // namespace features::challenges
