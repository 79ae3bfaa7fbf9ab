/*
 * Keeps the client's copy of the tower state and turns server replies into state changes, messages
 * and popups. Replies enter through the TowerReceive handlers, which store new data in the single
 * ActiveTowerManager and let it announce the change. Stage and vein fights are started by a
 * FIGHT_START message, and the end routes installed at the bottom decide what follows them. Vein
 * fights also hold back broadcast banners until the fight is over. Clear drops the data but keeps
 * the manager; clearInstance destroys it.
 */
#include "features/challenges/active_tower_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battle/logic/report_provider.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/activities/active_data.h"
#include "features/base/layer_services.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/fight_data.h"
#include "features/battle/result_screens.h"
#include "features/challenges/tower_request.h"
#include "features/challenges/tower_stage_config.h"
#include "net/net_manager.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_task.pb.h"
#include "protocol/module_tower.pb.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"

namespace features::challenges {

namespace {

namespace mt = module_tower;

// The holder is a function-local static, so it exists whenever it is first used, even during
// static initialization. It stays null until Instance() fills it and is null again after
// clearInstance().
std::unique_ptr<ActiveTowerManager>& activeTowerManager() {
    static std::unique_ptr<ActiveTowerManager> instance;
    return instance;
}


ActiveTowerManager& tower() {
    return ActiveTowerManager::Instance();
}


// Opens the popup, or hands the bundle to the open one.
void openOrRefresh(const char* path, const core::BundlePtr& bundle) {
    if (ui::PanelBase* open = ui::PanelManager::Instance().CheckPanelBase(path)) {
        open->refreshPanel(bundle);
        return;
    }
    ui::PanelManager::Instance().ShowPopup(path, bundle);
}

// Puts the reply itself under "Res" as a shared pointer, so the popup reads the message without a
// copy and keeps it alive through the bundle.
template <typename Reply>
core::BundlePtr resBundle(const std::shared_ptr<Reply>& res) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", res);
    return bundle;
}

// A protobuf getter returns a default message for an unset field. Turning the has-flag into null
// lets SetSelfInfo reject a missing record instead of overwriting good data with zeros.
const mt::PBCSelfTowerInfo* selfOf(bool has, const mt::PBCSelfTowerInfo& info) {
    return has ? &info : nullptr;
}

}  // namespace

ActiveTowerManager::ActiveTowerManager() = default;
ActiveTowerManager::~ActiveTowerManager() = default;

// Creates the manager on first use, and again on the first use after clearInstance().
ActiveTowerManager& ActiveTowerManager::Instance() {
    if (!activeTowerManager()) activeTowerManager() = std::make_unique<ActiveTowerManager>();
    return *activeTowerManager();
}

void ActiveTowerManager::clearInstance() {
    // The banner hold is set in the PanelManager, not here, so it must be released before the
    // manager goes or nothing here would lift it.
    if (activeTowerManager()) activeTowerManager()->releaseBanners();
    activeTowerManager().reset();
}

// Null before the first info reply is normal and passes quietly; null after it is logged. The
// pointer is good only until the next SetSelfInfo or Clear, which free the record.
const mt::PBCSelfTowerInfo* ActiveTowerManager::TowerSelfInfo() const {
    if (Init && !m_self) engine::Log::error("PBCSelfTowerInfo is null");
    return m_self.get();
}

const ActiveTowerManager::VeinMap* ActiveTowerManager::VeinInfo() const {
    if (Init && !m_veins) engine::Log::error("Vein infos is null");
    return m_veins.get();
}

void ActiveTowerManager::GetTowerInfo() {
    tower_request::TowerGetInfo();
}

// Handles the full tower reply. A reply without a vein list is refused as a whole, while one that
// lacks only the self record still updates the veins and keeps the old self record.
void ActiveTowerManager::SetTowerInfo(const mt::PBMsgTowerInfoRes* res) {
    if (!res || !res->has_tower_info() || !res->tower_info().has_vein_list()) {
        engine::Log::error("PBMsgTowerInfoRes has null");
        return;
    }
    // Both setters are told not to post, so listeners get one TOWER_REFRESH at the end, when both
    // parts are stored and Init is set.
    SetSelfInfo(selfOf(res->has_self_info(), res->self_info()), false);
    SetVeinInfos(&res->tower_info().vein_list(), false);
    // Init guards against a second subscription on later replies. Clear resets both the flag and
    // the subscription, so the next reply subscribes again.
    if (!Init) {
        m_activitySub += core::MsgManager::Instance().subscribe(
            core::MsgID::ACTIVE_DATA_REFRESH,
            [this](int32_t id, const core::BundlePtr& bundle) { HandleMessage(id, bundle); },
            nullptr, "ActiveTowerManager");
    }
    Init = true;
    core::MsgManager::Instance().SendMsg(core::MsgID::TOWER_REFRESH);
}

void ActiveTowerManager::SetSelfInfo(const mt::PBCSelfTowerInfo* info, bool post) {
    if (!info) {
        engine::Log::error("PBCSelfTowerInfo is null");
        return;
    }
    // Copies the record, because the caller's pointer refers into a reply that may be freed
    // afterwards.
    m_self = std::make_unique<mt::PBCSelfTowerInfo>(*info);
    if (post) core::MsgManager::Instance().SendMsg(core::MsgID::TOWER_REFRESH_SELF);
}

// Replaces the whole map, so veins that are not in the new list disappear. An empty list leaves an
// empty map, which still counts as loaded. Pointers from GetVeinInfoById do not survive this call.
void ActiveTowerManager::SetVeinInfos(const mt::PBCVeinList* list, bool post) {
    if (!list) {
        engine::Log::error("PBCVeinsInfo has null");
        return;
    }
    if (!m_veins) m_veins = std::make_unique<VeinMap>();
    m_veins->clear();
    for (const mt::PBCVein& vein : list->veins()) {
        // A repeated id is only warned about: the later entry overwrites the earlier one.
        if (m_veins->count(vein.vein_id()))
            engine::Log::warning("Vein Already contain veinId : " + std::to_string(vein.vein_id()));
        (*m_veins)[vein.vein_id()] = vein;
    }
    if (post) core::MsgManager::Instance().SendMsg(core::MsgID::TOWER_REFRESH);
}

// Adds or replaces one vein and leaves the others alone. When there is no map yet the vein is
// dropped and no message is sent.
void ActiveTowerManager::SetVeinInfo(const mt::PBCVein* vein, bool post) {
    if (!vein) {
        engine::Log::error("PBCVein is null");
        return;
    }
    // Before the first vein list there is no map to put a single vein into.
    if (!m_veins) return;
    (*m_veins)[vein->vein_id()] = *vein;
    if (post) {
        core::BundlePtr bundle = core::Bundle::create();
        // The message carries its own copy, so a listener may keep it after the map entry has been
        // replaced or cleared.
        bundle->setValue("Vein", std::make_shared<const mt::PBCVein>(*vein));
        core::MsgManager::Instance().SendMsg(core::MsgID::TOWER_REFRESH_VEIN, bundle);
    }
}

const mt::PBCVein* ActiveTowerManager::GetVeinInfoById(int32_t veinId) const {
    // No map yet is a quiet null; an id missing from a loaded map is logged as an error below.
    if (!m_veins) return nullptr;
    auto it = m_veins->find(veinId);
    if (it != m_veins->end()) return &it->second;
    engine::Log::error("Vein is null chapterId : " + std::to_string(veinId));
    return nullptr;
}

// Reacts to activity refreshes that name the tower among the refreshed ids and ignores the rest.
void ActiveTowerManager::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    if (msgID != core::MsgID::ACTIVE_DATA_REFRESH || !bundle || !bundle->contains("RefreshIds"))
        return;
    const auto ids = bundle->getValue<std::vector<int>>("RefreshIds");
    if (std::find(ids.begin(), ids.end(), kActiveTower) == ids.end()) return;
    const activities::ActiveData::ActiveCell* cell =
        activities::ActiveData::Instance().getActive(kActiveTower);
    // Without a self record there is no chapter to compare with. With next chapter 2, a hub value
    // of 1 requests the tower info again, while 2 does not.
    if (!cell || cell->ActiveOpenData.param_size() < 2 || !m_self) return;
    // The hub shows the run's chapter and stage; a chapter behind ours means the run moved on.
    if (cell->ActiveOpenData.param(0) < m_self->next_chapter_id()) GetTowerInfo();
}

// Dropping Init together with the data makes the getters quiet again and lets the next info reply
// set everything up as the first one did.
void ActiveTowerManager::Clear() {
    Init = false;
    m_self.reset();
    m_veins.reset();
    m_activitySub.reset();
    releaseBanners();
}

void ActiveTowerManager::holdBanners() {
    ui::PanelManager::Instance().setBroadcastDisable(kBroadcastHold);
    // Drops an earlier hold's subscription first, so two holds in a row leave one listener. The
    // subscription also serves as the sign that banners are held, which releaseBanners tests.
    m_holdSub.reset();
    // Whatever battle ends next (the vein battle, or a teardown in its place) lets the banners go.
    m_holdSub += core::MsgManager::Instance().subscribe(
        core::MsgID::FIGHT_END, [this](int32_t, const core::BundlePtr&) { releaseBanners(); },
        nullptr, "ActiveTowerManager.hold");
}

void ActiveTowerManager::releaseBanners() {
    // Makes a repeated release do nothing. That matters because the FIGHT_END listener, the vein
    // end route, Clear and clearInstance can all call this for the same hold.
    if (m_holdSub.empty()) return;
    m_holdSub.reset();
    ui::PanelManager::Instance().setBroadcastEnable(kBroadcastHold);
}

// ---- the handlers ----

void TowerReceive::TowerGetInfoRes(Id, Ptr<mt::PBMsgTowerInfoRes> res) {
    // A null reply is passed on as null; SetTowerInfo checks for it and logs it.
    tower().SetTowerInfo(res.get());
}

void TowerReceive::TowerGetVeinListRes(Id, Ptr<mt::PBMsgTowerVeinListRes> res) {
    if (!res || !res->has_veins()) {
        engine::Log::error("PBMsgTowerVeinListRes has null");
        return;
    }
    // Posts TOWER_REFRESH, since here the vein list arrives on its own and no later step announces
    // it.
    tower().SetVeinInfos(&res->veins(), true);
}

// Starts a stage fight from the server's finished report. The result is not applied here: after a
// win the end route sends the finish request, and TowerStageFightFinishRes stores the new state.
void TowerReceive::TowerBeginStageFightRes(Id, Ptr<mt::PBMsgTowerEnterBattleRes> res) {
    if (!res) {
        engine::Log::error("PBMsgTowerEnterBattleRes is null");
        return;
    }
    auto stages = config::ProtoManager::Instance().getProto<TowerStageConfig>();
    auto stage = stages ? stages->getStageConfig(res->stage_id()) : nullptr;
    // A stage missing from the table has no battle id, so no fight is started.
    if (!stage) return;
    std::vector<module_drop::PBDropList> boxes(res->box_drop().begin(), res->box_drop().end());
    // An aliasing shared pointer: it points at the report inside the reply but shares ownership of
    // the whole reply, which therefore lives as long as the report is used.
    std::shared_ptr<const module_fight::PBFightReport> report(res, &res->fight_report());
    auto provider = std::make_shared<::battle::FightReportProvider>(report, std::move(boxes),
                                                                    battle::liveEngine());
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("StageId", static_cast<int>(res->stage_id()));
    bundle->setValue("fightType", static_cast<int>(battle::FightData::TowerStage));
    // Stored under the interface type, as TowerVeinOccupyRes does, so a reader can ask for the
    // same type for both kinds of fight.
    bundle->setValue("report", std::static_pointer_cast<::battle::IFightReportProvider>(provider));
    bundle->setValue("battle_id", static_cast<int32_t>(stage->towerstagebattleid()));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
}

// The answer to the finish request of a won stage: stores the new progress first, then opens the
// win popup, so that the popup comes up over current data.
void TowerReceive::TowerStageFightFinishRes(Id, Ptr<mt::PBMsgTowerPassBattleRes> res) {
    if (!res) {
        engine::Log::error("PBMsgTowerPassBattleRes is null");
        return;
    }
    tower().SetSelfInfo(selfOf(res->has_self_info(), res->self_info()), true);
    if (res->has_vein()) tower().SetVeinInfo(&res->vein(), true);
    // The win popup takes its drop in the type of an ordinary battle result, so the tower's drop
    // is wrapped in one.
    auto drop = std::make_shared<module_battle::PBMsgPassBattleDrop>();
    *drop->mutable_battle_drop() = res->battle_drop();
    // A tower win always shows three stars.
    drop->set_star(3);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("BattleType", ActiveTowerManager::kBattleTypeTower);
    bundle->setValue("drop", std::shared_ptr<const module_battle::PBMsgPassBattleDrop>(drop));
    ui::PanelManager::Instance().ShowPopup(battle::kWinPopup, bundle);
}

void TowerReceive::TowerGetBoxInfoRes(Id, Ptr<mt::PBMsgTowerStageBoxInfoRes> res) {
    ui::PanelManager::Instance().ShowPopup(ActiveTowerManager::kBoxPopup, resBundle(res));
}

// Shows the gained items and then, only if the box popup is still open, refreshes it with the same
// reply. A closed box popup is not reopened.
void TowerReceive::TowerGetBoxAwardRes(Id, Ptr<mt::PBMsgTowerOpenStageBoxRes> res) {
    if (!res || !res->has_drop_list()) {
        engine::Log::error("PBMsgTowerOpenStageBoxRes has null");
        return;
    }
    core::BundlePtr gain = core::Bundle::create();
    gain->setValue("props", std::shared_ptr<const module_drop::PBDropList>(res, &res->drop_list()));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", gain);
    if (ui::PanelBase* box = ui::PanelManager::Instance().CheckPanelBase(ActiveTowerManager::kBoxPopup))
        box->refreshPanel(resBundle(res));
    // The self record is optional in this reply, so it is tested here instead of going through
    // selfOf, which would log its absence as an error.
    if (res->has_self_info()) tower().SetSelfInfo(&res->self_info(), true);
}

namespace {
// Shared end of both sweeps. The vein is stored silently before the self record is posted, so a
// listener to TOWER_REFRESH_SELF already finds the new vein. Either part may be missing.
template <typename Reply>
void afterSweep(const Reply& res) {
    if (res.has_vein()) tower().SetVeinInfo(&res.vein(), false);
    if (res.has_self_info()) tower().SetSelfInfo(&res.self_info(), true);
}
}  // namespace

void TowerReceive::TowerSweepStageRes(Id, Ptr<mt::PBMsgTowerSDStageRes> res) {
    if (!res) {
        engine::Log::error("PBMsgTowerSDStageRes is null");
        return;
    }
    // The result screen takes a list, so a single stage passes a list of one drop.
    battle::showSweepResult({std::make_shared<module_battle::PBBattleDrop>(res->battle_drop())},
                            ActiveTowerManager::kBattleTypeTower);
    afterSweep(*res);
}

void TowerReceive::TowerSweepChapterRes(Id, Ptr<mt::PBMsgTowerSDChapterRes> res) {
    if (!res) {
        engine::Log::error("PBMsgTowerSDChapterRes is null");
        return;
    }
    std::vector<std::shared_ptr<module_battle::PBBattleDrop>> drops;
    // One entry for each drop in the reply, in its order: three drops give three results.
    for (const auto& drop : res->battle_drop())
        drops.push_back(std::make_shared<module_battle::PBBattleDrop>(drop));
    battle::showSweepResult(std::move(drops), ActiveTowerManager::kBattleTypeTower);
    afterSweep(*res);
}

// Plays back a vein fight whose outcome the reply already contains, and stores that outcome right
// after starting the fight rather than at its end.
void TowerReceive::TowerVeinOccupyRes(Id, Ptr<mt::PBMsgTowerOccupyRes> res) {
    if (!res || !res->has_vein_info() || !res->vein_info().has_vein()) {
        engine::Log::error("PBMsgTowerOccupyRes has null");
        return;
    }
    // The hold comes before FIGHT_START so that banners are already off when the fight begins. The
    // fight's end lifts it.
    tower().holdBanners();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("VeinId", static_cast<int>(res->vein_info().vein().vein_id()));
    bundle->setValue("fightType", static_cast<int>(battle::FightData::TowerVein));
    bundle->setValue("report",
                     std::shared_ptr<::battle::IFightReportProvider>(
                         std::make_shared<::battle::FightReportReplayProvider>(res->report())));
    // Shares ownership of the reply, as the stage fight's report does, so the end report stays
    // valid for as long as the bundle holds it.
    bundle->setValue("endReport",
                     std::shared_ptr<const module_fight::PBFightEndReport>(res, &res->report()));
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_START, bundle);
    tower().SetSelfInfo(selfOf(res->has_self_info(), res->self_info()), true);
    tower().SetVeinInfo(&res->vein_info().vein(), true);
}

// Stores the loss first, then follows up for an open vein popup. The answer to that request
// arrives in TowerGetVeinDetailRes, which refreshes the popup in place.
void TowerReceive::TowerLoseVeinNotify(Id, Ptr<mt::PBMsgTowerLoseVeinNotify> res) {
    if (!res || !res->has_vein()) {
        engine::Log::error("PBMsgTowerLoseVeinNotify has null");
        return;
    }
    tower().SetSelfInfo(selfOf(res->has_self_info(), res->self_info()), true);
    tower().SetVeinInfo(&res->vein(), true);
    // An open vein popup shows the lost vein's new holder: its detail is asked for again.
    if (ui::PanelManager::Instance().CheckPanelBase(ActiveTowerManager::kVeinPopup))
        tower_request::TowerGetVeinDetail(res->vein().vein_id());
}

void TowerReceive::TowerGetVeinDetailRes(Id, Ptr<mt::PBMsgTowerVeinInfoRes> res) {
    if (!res || !res->has_vein_info() || !res->vein_info().has_vein()) {
        engine::Log::error("PBMsgTowerVeinInfoRes has null");
        return;
    }
    // The map is updated before the popup is opened or refreshed, so popup and map agree on the
    // vein.
    tower().SetVeinInfo(&res->vein_info().vein(), true);
    openOrRefresh(ActiveTowerManager::kVeinPopup, resBundle(res));
}

void TowerReceive::TowerGetStageAwardInfoRes(Id, Ptr<mt::PBMsgTowerFirstPassBoxInfoRes> res) {
    if (!res) {
        engine::Log::error("PBMsgTowerOpenFirstPassBoxRes is null");
        return;
    }
    const mt::PBCSelfTowerInfo* self = tower().TowerSelfInfo();
    // The award is only shown for a stage not yet passed. With a highest stage of 12, a reply for
    // 12 is ignored and one for 13 opens the popup. Without a self record nothing can be compared
    // and nothing opens.
    if (!self || res->stage_id() <= self->history_highest_stage_id()) return;
    // The popup is the one used for task awards, so the drop list is put into that award type and
    // marked as not yet taken.
    auto award = std::make_shared<module_task::PBTaskActiveAward>();
    *award->mutable_drop_list() = res->drop_list();
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("gotten", false);
    bundle->setValue("award", award);
    bundle->setValue("talk", core::LanguageUtil::Get("Tower_ChapterAward_Talk_Close"));
    ui::PanelManager::Instance().ShowPopup("panels/TaskActiveAwardPopup", bundle);
}

// Ties each reply id to its message type and handler. The three must match, since the type given
// here is the one the handler receives.
void registerTowerHandlers(net::NetManager& m) {
    using R = TowerReceive;
    m.Register<mt::PBMsgTowerInfoRes>(mt::ID_S2C_TOWER_INFO_RES, &R::TowerGetInfoRes);
    m.Register<mt::PBMsgTowerVeinListRes>(mt::ID_S2C_TOWER_VEIN_LIST_INFO_RES,
                                          &R::TowerGetVeinListRes);
    m.Register<mt::PBMsgTowerEnterBattleRes>(mt::ID_S2C_TOWER_ENTER_BATTLE_RES,
                                             &R::TowerBeginStageFightRes);
    m.Register<mt::PBMsgTowerPassBattleRes>(mt::ID_S2C_TOWER_PASS_BATTLE_RES,
                                            &R::TowerStageFightFinishRes);
    m.Register<mt::PBMsgTowerStageBoxInfoRes>(mt::ID_S2C_TOWER_STAGE_BOX_INFO_RES,
                                              &R::TowerGetBoxInfoRes);
    m.Register<mt::PBMsgTowerOpenStageBoxRes>(mt::ID_S2C_TOWER_OPEN_STAGE_BOX_RES,
                                              &R::TowerGetBoxAwardRes);
    m.Register<mt::PBMsgTowerSDStageRes>(mt::ID_S2C_TOWER_SD_STAGE_RES, &R::TowerSweepStageRes);
    m.Register<mt::PBMsgTowerSDChapterRes>(mt::ID_S2C_TOWER_SD_CHAPTER_RES,
                                           &R::TowerSweepChapterRes);
    m.Register<mt::PBMsgTowerOccupyRes>(mt::ID_S2C_TOWER_OCCUPY_RES, &R::TowerVeinOccupyRes);
    m.Register<mt::PBMsgTowerLoseVeinNotify>(mt::ID_S2C_TOWER_LOSE_VEIN_NOTIFY,
                                             &R::TowerLoseVeinNotify);
    m.Register<mt::PBMsgTowerVeinInfoRes>(mt::ID_S2C_TOWER_VEIN_INFO_RES, &R::TowerGetVeinDetailRes);
    m.Register<mt::PBMsgTowerFirstPassBoxInfoRes>(mt::ID_S2C_TOWER_FIRST_PASS_BOX_INFO_RES,
                                                  &R::TowerGetStageAwardInfoRes);
}

// Sets what happens after each kind of tower fight. The keys are the same fightType values that
// the two FIGHT_START bundles carry.
void installTowerEndRoutes() {
    battle::FightData& data = battle::FightData::Instance();
    data.setEndRoute(battle::FightData::TowerStage, [](const battle::FightData::EndContext& ctx) {
        // A lost stage shows the defeat screen and sends nothing to the server.
        if (!ctx.isWin) {
            battle::showDefeat(ctx, nullptr);
            return;
        }
        // Reads the key that TowerBeginStageFightRes writes; without a bundle or the key the id is
        // 0.
        const int stageId = ctx.bundle && ctx.bundle->contains("StageId")
                                ? ctx.bundle->getValue<int>("StageId")
                                : 0;
        // No win popup here: it opens when the server answers this request with the drops.
        tower_request::TowerStageFightFinish(stageId);
    });
    data.setEndRoute(battle::FightData::TowerVein, [](const battle::FightData::EndContext& ctx) {
        // Released before the result popup opens, for a win and a loss alike. If FIGHT_END has
        // already released the hold, this does nothing.
        tower().releaseBanners();
        if (ctx.isWin)
            ui::PanelManager::Instance().ShowPopup(ActiveTowerManager::kVeinResultPopup, ctx.bundle);
        else
            battle::showDefeat(ctx, nullptr);
    });
}

}  // namespace features::challenges

namespace {
// Exists only for its initializer, which files the reset callback while static objects are set up;
// nothing reads the value. The callback also works when no manager was ever created, as
// clearInstance checks for that.
[[maybe_unused]] const bool kFiledTower = features::base::services().onReset(
    "features::ActiveTowerManager",
    [] { features::challenges::ActiveTowerManager::clearInstance(); });
}  // namespace
