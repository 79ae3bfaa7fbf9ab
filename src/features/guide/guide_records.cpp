/*
 * Runs the guides and keeps their records in the role's client data. A trigger message goes
 * through ProcessTrigger, which queues units for the table rows that CheckTrigger accepts;
 * CheckPanelData then compares the queue with the top panel and shows either the guide itself or a
 * jump hint that leads to its panel. GuideNextAction walks the steps, and GuideUnitComplete
 * records the result, triggers the followers, closes and looks at the queue again. mTriggerList
 * holds the waiting units, mTriggerRecord the ids that are saved. installGuideRecords connects all
 * this to login, logout, the panels and the message bus.
 */
#include "features/guide/guide_records.h"

#include "features/guide/guide_camera_mask.h"

#include <algorithm>
#include <cfloat>

#include "app/app_services.h"
#include "app/app_state.h"
#include "app/login/login_request.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/back_key_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_driver.h"
#include "engine/log.h"
#include "engine/world.h"
#include "features/guide/guide_jump_view.h"
#include "features/guide/guide_services.h"
#include "features/guide/guide_trigger_condition.h"
#include "features/guide/guide_view.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/event_statistic.h"
#include "protocol/module_shop.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/guide_key_listener.h"
#include "ui/widgets/tab_base.h"

namespace features::guide {

namespace {

constexpr double kJumpBlockSeconds = 3.0;
constexpr int kRefineGuide = 555;
// Guides of a battle moment block the battle camera's touches around their target.
constexpr int kBattleMomentTrigger = static_cast<int>(eGuideTrigger::FIGHT_MORAL_POS);

bool contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool finished(const module_core::PBGuideRecord& record, int id) {
    return std::find(record.guide_list().begin(), record.guide_list().end(), id) !=
           record.guide_list().end();
}

// The player state's client data, with `fill` applied to a copy when `missing` says a record is
// absent; the copy replaces the shared record, which other holders keep unchanged.
template <typename Missing, typename Fill>
const module_core::PBRoleClientData& clientDataWith(Missing missing, Fill fill) {
    app::PlayerData& player = app::PlayerData::Instance();
    if (!player.clientData || missing(*player.clientData)) {
        auto copy = player.clientData
                        ? std::make_shared<module_core::PBRoleClientData>(*player.clientData)
                        : std::make_shared<module_core::PBRoleClientData>();
        fill(*copy);
        player.clientData = copy;
    }
    // The reference lasts until player.clientData is next replaced, so callers take their copies
    // before they write again.
    return *player.clientData;
}

int triggerOf(const core::BundlePtr& bundle) {
    // The trigger may be stored as the enum or as a plain int, and getValue is asked for the type
    // actually held. The bundle must contain "trigger"; the callers test that first.
    const std::type_info* type = bundle->getTypeOf("trigger");
    if (*type == typeid(eGuideTrigger)) return static_cast<int>(bundle->getValue<eGuideTrigger>("trigger"));
    return bundle->getValue<int>("trigger");
}

// The trigger a finished guide posts for the guides that follow it.
core::BundlePtr completeGuideBundle(int guideId) {
    auto bundle = core::Bundle::create();
    bundle->setValue("trigger", static_cast<int>(eGuideTrigger::COMPLETE_GUIDE));
    bundle->setValue("guideId", guideId);
    return bundle;
}

// The key listener the keyed buttons and tabs tell about themselves.
class ManagerKeyListener : public ui::GuideKeyListener {
public:
    bool isGuideRunning() const override { return GuideManager::Instance().IsGuiding(); }
    void iskeyReady(const std::string& key) override { GuideManager::Instance().iskeyReady(key); }
    void CheckCurrentPanel() override { GuideManager::Instance().CheckCurrentPanel(); }
};

}  // namespace

// ---- GuideUnit ----

GuideUnit::GuideUnit(std::shared_ptr<const GuideConfig::GuideData> data,
                     std::vector<GuideActionConfig::ActionData> actions)
    : mData(std::move(data)), mActions(std::move(actions)) {
    if (mData) {
        guideId = mData->guideId;
        maxLevel = mData->maxLevel;
    }
}

// The blockers belong to the camera and can outlive the unit, so a dropped unit has to switch them
// off or they would go on swallowing touches.
GuideUnit::~GuideUnit() { MaskClear(); }

// Not a plain getter: each call that finds a step also places the battle mask for it. The pointer
// leads into mActions, so it is good only as long as the unit lives.
GuideActionConfig::ActionData* GuideUnit::CurrentAction() {
    if (mActionIndex < 0 || mActionIndex >= static_cast<int>(mActions.size())) return nullptr;
    GuideActionConfig::ActionData* action = &mActions[mActionIndex];
    placeBattleMask(*action);
    return action;
}

// Moves on as well as tests. With three steps and the index at 1, the call sets 2 and returns
// true; the next returns false, clears the mask and leaves the index at 2.
bool GuideUnit::NextActionExist() {
    if (mActionIndex + 1 >= static_cast<int>(mActions.size())) {
        MaskClear();
        return false;
    }
    ++mActionIndex;
    return true;
}

void GuideUnit::placeBattleMask(const GuideActionConfig::ActionData& action) {
    if (!mData || mData->triggerType != kBattleMomentTrigger) return;
    if (!mBattleMask) {
        engine::Camera* camera = guideServices().battleCamera();
        if (!camera) return;
        mBattleMask = GuideCamera3DMask::GetCamera3DMask(camera);
        if (!mBattleMask) return;
    }
    // Types 1 and 5 use their position and size as the focus; the others get a zero-sized focus at
    // (320, 480), where the four blockers meet and cover the whole design space.
    if (action.GuideActionType == 1 || action.GuideActionType == 5)
        mBattleMask->setRect(0, {action.PositionX, action.PositionY}, {action.SizeX, action.SizeY});
    else
        mBattleMask->setRect(0, {GuideCamera3DMask::kDesignWidth / 2, GuideCamera3DMask::kDesignHeight / 2}, {0, 0});
}

void GuideUnit::MaskClear() {
    if (mBattleMask) mBattleMask->clear();
    mBattleMask = nullptr;
}

void GuideUnit::SetExternPos(float x, float y) {
    for (auto& action : mActions) {
        if (action.GuideActionType == 1 || action.GuideActionType == 5) {
            action.PositionX = x;
            action.PositionY = y;
        }
    }
}

// ---- records ----

void GuideManager::InitGuideConfig() {
    mGuideConfig = config::ProtoManager::Instance().getProto<GuideConfig>();
}

// Rebuilds both pending lists from the role's client data, so whatever was queued or current
// before is dropped. Saved ids 12, 12 and 40, with row 40 ending at level 20 and the role at 25,
// leave just 12 pending.
void GuideManager::InitRecord() {
    // Draw counts feed some trigger conditions, so they are asked for first.
    net::NetManager::Instance().SendPbNetMessage(module_shop::ID_CARDS_SHOP_REQ,
                                                 module_shop::PBMsgShopCardsInfoReq{});
    InitGuideConfig();
    const module_core::PBRoleClientData& data = clientDataWith(
        [](const auto& d) { return !d.has_guide_record(); },
        [](auto& d) { d.mutable_guide_record(); });
    mGuideRecord = data.guide_record();
    std::vector<int> ids(data.guide_trigger().begin(), data.guide_trigger().end());
    mTriggerRecord.clear();
    mTriggerList.clear();
    mGuideUnit.reset();
    const int level = app::PlayerData::Instance().level;
    for (int id : ids) {
        auto row = mGuideConfig ? mGuideConfig->GetGuideDataById(id) : nullptr;
        // A guide the table no longer has, one the role outgrew and a second copy of an id
        // leave the pending ids, so the record does not grow with stale entries.
        if (!row || row->maxLevel < level || contains(mTriggerRecord, id)) continue;
        mTriggerRecord.push_back(id);
        mTriggerList.push_back(MakeUnit(row));
    }
    // Different counts mean that ids were dropped. The shortened list goes into the local client
    // data here; ChangeClientData is left to a later save.
    if (static_cast<int>(ids.size()) != static_cast<int>(mTriggerRecord.size())) {
        clientDataWith([](const auto&) { return true; }, [this](auto& d) {
            d.mutable_guide_trigger()->Assign(mTriggerRecord.begin(), mTriggerRecord.end());
        });
    }
}

// Both lists go into one copy of the client data, so the finished and the pending ids change
// together. The condition is true at all times because a write is wanted even when the records
// exist.
void GuideManager::Save() {
    clientDataWith([](const auto&) { return true; }, [this](auto& d) {
        *d.mutable_guide_record() = mGuideRecord;
        d.mutable_guide_trigger()->Assign(mTriggerRecord.begin(), mTriggerRecord.end());
    });
    app::LoginRequest::ChangeClientData();
}

// A guide can stand in both lists, while repeatable ones and instant battle ones are in
// mTriggerList alone, so both are searched and an absent id does no harm.
void GuideManager::RemovePending(int guideId) {
    mTriggerList.erase(std::remove_if(mTriggerList.begin(), mTriggerList.end(),
                                      [&](const auto& u) { return u->guideId == guideId; }),
                       mTriggerList.end());
    mTriggerRecord.erase(std::remove(mTriggerRecord.begin(), mTriggerRecord.end(), guideId),
                         mTriggerRecord.end());
}

// Saves in either case, since leaving the pending ids is a change of its own. toFinished asks for
// the finished list, yet a repeatable guide is kept out of it and an id is added once.
void GuideManager::RecordFinished(const GuideUnit& unit, bool toFinished) {
    const int id = unit.guideId;
    RemovePending(id);
    if (toFinished && !isRepeatable(id) && !finished(mGuideRecord, id)) mGuideRecord.add_guide_list(id);
    Save();
}

// Gives a unit even for a null row or an empty step list. GuideShow finds no current action in
// such a unit and completes it straight away.
std::shared_ptr<GuideUnit> GuideManager::MakeUnit(std::shared_ptr<const GuideConfig::GuideData> row) {
    if (!row) engine::Log::error("guidedata is null");
    std::vector<GuideActionConfig::ActionData> actions;
    if (row) {
        auto loader = config::ProtoManager::Instance().getProto<GuideActionConfig>();
        if (loader) actions = loader->GetActionsList(row->GuideActions);
        if (actions.empty()) engine::Log::error("guide action is null");
    }
    return std::make_shared<GuideUnit>(std::move(row), std::move(actions));
}

// ---- messages ----

void GuideManager::Start() {
    // Dropping the old subscriptions first lets Start run again without handling each message
    // twice.
    mSubs.reset();
    ui::PanelManager::Instance().SetChangePanelCallback(
        [](const ui::PanelData& data) { GuideManager::Instance().CurrentPanelData(data); });
    core::MsgManager& bus = core::MsgManager::Instance();
    for (int id : {core::MsgID::GUIDE_TRIGGER, core::MsgID::GUIDE_COMPLETE_BUZHEN,
                   core::MsgID::GUIDE_COMPLETE_FANGJINENG, core::MsgID::GUIDE_COMPLETE_HOUGONG,
                   core::MsgID::CUT_FIRST_BATTLE, core::MsgID::GUIDE_SET_JUMPBLOCK}) {
        mSubs += bus.subscribe(
            id, [](int32_t msg, const core::BundlePtr& b) { GuideManager::Instance().HandleMessage(msg, b); },
            nullptr, "GuideManager");
    }
}

void GuideManager::HandleMessage(int msgId, const core::BundlePtr& bundle) {
    if (!mEnableGuide) return;
    switch (msgId) {
    case core::MsgID::GUIDE_TRIGGER:
        // Queue first, match second: a guide triggered for the panel already open can show at
        // once, without waiting for a panel change.
        ProcessTrigger(bundle);
        CheckPanelData();
        break;
    case core::MsgID::GUIDE_COMPLETE_BUZHEN:
        if (mGuideUnit && mGuideUnit->guideId == 13) GuideNextAction();
        break;
    case core::MsgID::GUIDE_COMPLETE_FANGJINENG:
    case core::MsgID::GUIDE_COMPLETE_HOUGONG: {
        const char* key = msgId == core::MsgID::GUIDE_COMPLETE_FANGJINENG ? "fangjineng" : "palace_select";
        auto* action = mGuideUnit ? mGuideUnit->CurrentAction() : nullptr;
        if (action && action->buttonkey == key) GuideNextAction();
        break;
    }
    case core::MsgID::GUIDE_SET_JUMPBLOCK:
        JumpBlockState(true);
        if (bundle && bundle->contains("jumpPanel")) mJumpToPanel = bundle->getValue<std::string>("jumpPanel");
        else engine::Log::info("can't get the JumpPanel");
        break;
    case core::MsgID::CUT_FIRST_BATTLE:
        if (mGuideUnit && mGuideUnit->guideId > 1000) GuideUnitComplete();
        break;
    default: break;
    }
}

void GuideManager::ProcessTrigger(const core::BundlePtr& bundle) {
    if (!bundle || !bundle->contains("trigger")) return;
    const int type = triggerOf(bundle);
    if (type == static_cast<int>(eGuideTrigger::REACH_LEVEL)) {
        // Outgrown guides are over for the role; the next save carries the change.
        const int level = app::PlayerData::Instance().level;
        // The ids are gathered before the removal because RemovePending erases from mTriggerList,
        // which would break a walk still in progress. The current unit is spared.
        std::vector<int> outgrown;
        for (const auto& unit : mTriggerList)
            if (unit->maxLevel < level && unit != mGuideUnit) outgrown.push_back(unit->guideId);
        for (int id : outgrown) {
            RemovePending(id);
            if (!finished(mGuideRecord, id)) mGuideRecord.add_guide_list(id);
        }
    }
    if (!mGuideConfig) return;
    const auto* rows = mGuideConfig->GetGuideDataByTrigger(type);
    if (!rows) return;
    for (const auto& row : *rows) {
        if (!CheckTrigger(bundle, *row)) continue;
        // A repeatable guide already waiting is not queued twice.
        const bool waiting = std::any_of(mTriggerList.begin(), mTriggerList.end(),
                                         [&](const auto& u) { return u->guideId == row->guideId; });
        if (waiting) continue;
        mTriggerList.push_back(MakeUnit(row));
        if (row->triggerType == 100 || row->triggerType == 50) SetTeamState(row->triggerValue);
        // Repeatable guides stay out of the saved ids, so a waiting one does not survive a new
        // InitRecord.
        if (isRepeatable(row->guideId)) continue;
        mTriggerRecord.push_back(row->guideId);
        Save();
    }
}

bool GuideManager::CheckTrigger(const core::BundlePtr& bundle, const GuideConfig::GuideData& row) {
    const int level = app::PlayerData::Instance().level;
    if (level < row.level || level > row.maxLevel) return false;
    if (!isRepeatable(row.guideId) &&
        (finished(mGuideRecord, row.guideId) || contains(mTriggerRecord, row.guideId)))
        return false;
    if (!bundle || !bundle->contains("trigger")) return false;
    const int type = triggerOf(bundle);
    if (type == static_cast<int>(eGuideTrigger::XINGWU_JINGLIAN)) {
        mHeroTeamPanelData = GuideTriggerCondition::GetAvailableXinwuJingLianData();
        return mHeroTeamPanelData.has_value();
    }
    return GuideTriggerCondition::CheckType(type, row.triggerValue, bundle);
}

// ---- the panel match ----

void GuideManager::CurrentPanelData(const ui::PanelData& data) {
    mHasPanel = true;
    mTopPath = data.path();
    mTopParam = data.GetExternParam<std::string>("guide_panel_param");
    // Lifted before CheckPanelData runs below, or the guide the player jumped for would still be
    // held back on its own panel.
    if (mJumpBlock && !mJumpToPanel.empty() && mTopPath == mJumpToPanel) JumpBlockState(false);
    if (mGuideJumpView) mGuideJumpView->OnChangePanel(mTopPath);
    CheckPanelData();
}

void GuideManager::CheckPanelData() {
    if (!mHasPanel || !mEnableGuide || mTriggerList.empty()) return;
    // A hint lasts while its panel stays on top. Leaving that panel clears the hint but not the
    // queue, so the guide can be offered again later; during a wait the hint is kept.
    if (mIsJumpping) {
        if (mTopPath != mCurrentPanel && !mWaiting) GuideClear();
        return;
    }
    if (mIsGuiding || mJumpBlock) return;
    const int topTab = ui::TabBase::GetTabKey(mTopPath);
    // GuideShow can complete a unit without steps at once and so change mTriggerList; the copy
    // keeps this walk and its unit reference valid.
    std::vector<std::shared_ptr<GuideUnit>> pending = mTriggerList;
    for (const auto& unit : pending) {
        const GuideConfig::GuideData* row = unit->GuideData();
        if (!row) continue;
        // A tabId of -1 accepts any tab. Type 47 passes here whatever the tab, but is held to its
        // tab further down, when a link panel is open instead.
        const bool tabOk = row->tabId == -1 || row->tabId == topTab || row->triggerType == 47;
        if (row->funcPanel == mTopPath &&
            (row->funcPanelParam.empty() || row->funcPanelParam == mTopParam)) {
            if (!tabOk) continue;
            if ((row->triggerType == 100 || row->triggerType == 50) &&
                mTopPath == "panels/HeroTeamPopup") {
                SetTeamState(row->triggerValue);
                if (mteamstate)
                    core::MsgManager::Instance().SendMsg(core::MsgID::DRAG_TEAM_ROOT, nullptr, 0.05);
            }
            GuideShow(unit);
            return;
        }
        // linkPanels is searched as one text for the path. The test for an empty path is needed
        // because find would report an empty text at position 0 and so count it as a match.
        if (!row->linkPanels.empty() && !mTopPath.empty() &&
            row->linkPanels.find(mTopPath) != std::string::npos) {
            if (row->triggerType == 47 && row->tabId != -1 && row->tabId != topTab) continue;
            if (row->triggerType == 100 || row->triggerType == 50) SetTeamState(row->triggerValue);
            // The unit accepted through a hint stays current: its hint is not offered again.
            if (unit == mGuideUnit) return;
            GuideLinkViewShow(unit);
            return;
        }
    }
}

// ---- showing and stepping ----

GuideView* GuideManager::EnsureView() {
    if (mGuideView) return mGuideView.get();
    GuideView* view = GuideView::Create(ui::PanelManager::Instance().alertRoot());
    if (!view) return nullptr;
    view->Init([] { GuideManager::Instance().GuideNextAction(); },
               [] { GuideManager::Instance().GuideUnitComplete(); });
    mGuideView = view;
    return view;
}

void GuideManager::GuideShow(std::shared_ptr<GuideUnit> unit) {
    GuideView* view = EnsureView();
    if (!view) return;
    // The unit is set before SetGuiding, which reads its id to decide on the mini chat.
    mGuideUnit = std::move(unit);
    SetGuiding(true);
    view->gameObject()->setActive(true);
    const int id = mGuideUnit->guideId;
    // The skip button is missing for ids above 1000 that are not repeatable: 1000 has it, 1001 has
    // it only if repeatable.
    view->SetSkipVisible(!(id > 1000 && !isRepeatable(id)));
    GuideActionConfig::ActionData* action = mGuideUnit->CurrentAction();
    if (!action) {
        GuideUnitComplete();
        return;
    }
    view->FillData(*action, mGuideUnit->guideId);
    mCurrentPanel = mTopPath;
    SetWaitState(mWaiting);
    m_guideId = id;
    m_guideStep = 1;
    ReportStep();
}

void GuideManager::GuideNextAction() {
    if (!mIsGuiding || !mGuideUnit) return;
    // This reference keeps the unit and its steps alive while the calls below may drop it from the
    // queue and from mGuideUnit.
    std::shared_ptr<GuideUnit> unit = mGuideUnit;
    if (!unit->NextActionExist()) {
        GuideUnitComplete();
        return;
    }
    GuideActionConfig::ActionData* action = unit->CurrentAction();
    // A step marked Complete makes the guide count as done when the step is reached, so quitting
    // during the remaining steps does not bring it back. Followers are queued here, but
    // CheckPanelData holds them until guiding ends.
    if (action->Complete > 0) {
        RecordFinished(*unit, unit->guideId <= 999);
        HandleMessage(core::MsgID::GUIDE_TRIGGER, completeGuideBundle(unit->guideId));
    }
    if (mGuideUnit != unit) return;  // the trigger closed it
    if (GuideView* view = mGuideView.get()) view->FillData(*action, unit->guideId);
    ++m_guideStep;
    ReportStep();
}

void GuideManager::GuideUnitComplete() {
    if (!mGuideUnit) return;
    std::shared_ptr<GuideUnit> unit = mGuideUnit;
    // Every finished unit leaves the pending records; only guides up to 999 are recorded as
    // done, and the repeatable ones never are.
    const bool pending = contains(mTriggerRecord, unit->guideId) ||
                         std::find(mTriggerList.begin(), mTriggerList.end(), unit) != mTriggerList.end();
    const bool record = unit->guideId <= 999 && !finished(mGuideRecord, unit->guideId);
    // A guide that is not repeatable and was finished by a Complete step is neither pending nor
    // left to record, so it is not saved twice. Guide 1200 leaves the queue without being recorded
    // as done.
    if (pending || record) RecordFinished(*unit, record);
    ProcessTrigger(completeGuideBundle(unit->guideId));
    // The order counts: followers are queued above, the guide is closed, and only then can
    // CheckPanelData pick the next one, since it returns early while mIsGuiding is set.
    GuideClose();
    CheckPanelData();
}

void GuideManager::GuideClose() {
    if (mIsGuiding && mGuideUnit) {
        // The steps left over are reported as well: a guide of four steps closed at the second
        // still sends 3 and 4. NextActionExist also moves the index, which is what ends the loop.
        while (mGuideUnit->NextActionExist()) {
            ++m_guideStep;
            ReportStep();
        }
    }
    GuideClear();
}

// Takes the overlay and the hint off the screen and forgets the current unit, but leaves the queue
// and the records alone; a unit not yet completed can therefore come back through CheckPanelData.
void GuideManager::GuideClear() {
    if (GuideView* view = mGuideView.get()) {
        view->Clear();
        view->gameObject()->setActive(false);
    }
    if (GuideJumpView* jump = mGuideJumpView.get()) engine::destroy(jump->gameObject());
    mGuideJumpView = nullptr;
    mGuideUnit.reset();
    SetGuiding(false);
    mIsJumpping = false;
    mteamstate = false;
}

void GuideManager::ReportStep() {
    net::netServices().actionStatistic(
        platform::EventStatistic::EVENT_GUIDER, m_guideId, m_guideStep,
        "UserGuide:" + std::to_string(m_guideId) + "_" + std::to_string(m_guideStep));
}

void GuideManager::SetGuiding(bool on) {
    // Acting on changes alone keeps one release of the back-key lock for one taking of it.
    if (mIsGuiding == on) return;
    mIsGuiding = on;
    core::BackKeyManager::Instance().setLockBack(on);
    const int id = mGuideUnit ? mGuideUnit->guideId : 0;
    // Guides 30, 32, 34 and 70 hold back the mini chat; switching off gives false for any id, so
    // the hold is released even after mGuideUnit is gone.
    const bool hide = on && (id == 30 || id == 32 || id == 34 || id == 70);
    guideServices().holdMiniChat("guide", hide);
}

int GuideManager::TriggerType() const {
    if (!mIsGuiding || !mGuideUnit || !mGuideUnit->GuideData()) return -1;
    return mGuideUnit->GuideData()->triggerType;
}

void GuideManager::SetTeamState(const std::string& value) {
    if (value.empty()) return;
    // Takes the part after the last comma; with no comma, npos + 1 wraps to 0 and the whole text
    // is used. "3,5" sets the state, "3,4" and "5a" do not, and an empty value leaves it as it
    // was.
    const std::string last = value.substr(value.rfind(',') + 1);
    int n = 0;
    try {
        size_t used = 0;
        n = std::stoi(last, &used);
        mteamstate = used == last.size() && n > 4;
    } catch (const std::exception&) {
        mteamstate = false;
    }
}

void GuideManager::SetWaitState(bool wait) {
    if (!mIsGuiding) return;
    mWaiting = wait;
    if (GuideView* view = mGuideView.get()) {
        if (wait) view->gameObject()->setActive(false);
        else if (mGuideUnit && !mIsJumpping && !view->standsAside()) view->gameObject()->setActive(true);
    }
    if (GuideJumpView* jump = mGuideJumpView.get()) jump->gameObject()->setActive(!wait);
}

void GuideManager::iskeyReady(const std::string& key) {
    if (!mIsGuiding) return;
    if (GuideView* view = mGuideView.get()) view->iskeyReadyRefresh(key);
}

std::optional<GuideTriggerCondition::EquipedTokenData> GuideManager::HeroTeamPanelData() {
    // Answers only while guide 555 runs and is not yet recorded as finished, and reads the data
    // anew so that it fits the present state.
    if (finished(mGuideRecord, kRefineGuide) || !mIsGuiding || !mGuideUnit ||
        mGuideUnit->guideId != kRefineGuide)
        return std::nullopt;
    mHeroTeamPanelData = GuideTriggerCondition::GetAvailableXinwuJingLianData();
    return mHeroTeamPanelData;
}

// ---- the jump hint and block ----

void GuideManager::GuideLinkViewShow(std::shared_ptr<GuideUnit> unit) {
    if (!unit || unit == mGuideUnit) return;
    if (!mGuideJumpView) {
        GuideJumpView* view = GuideJumpView::CreateGuideJumpView(ui::PanelManager::Instance().alertRoot());
        if (!view) return;
        mGuideJumpView = view;
    }
    if (GuideView* overlay = mGuideView.get(); overlay && overlay->gameObject()->activeSelf()) {
        overlay->Clear();
        overlay->gameObject()->setActive(false);
    }
    mGuideUnit = std::move(unit);
    SetGuiding(true);
    mIsJumpping = true;
    mCurrentPanel = mTopPath;
    const int linkId = mGuideUnit->GuideData() ? mGuideUnit->GuideData()->linkPanelId : 0;
    mGuideJumpView->SetData(linkId, mGuideUnit->guideId, [] {
        // Runs when the player presses go. mGuideUnit is kept although guiding stops, so
        // CheckPanelData does not offer the same hint again; the block then holds other guides
        // back until funcPanel opens or the time runs out.
        GuideManager& m = GuideManager::Instance();
        m.SetGuiding(false);
        m.mIsJumpping = false;
        m.mJumpToPanel = m.mGuideUnit && m.mGuideUnit->GuideData() ? m.mGuideUnit->GuideData()->funcPanel : "";
        m.JumpBlockState(true);
    });
    SetWaitState(mWaiting);
}

void GuideManager::JumpBlockState(bool on) {
    mJumpBlock = on;
    mJumpBlockLeft = on ? kJumpBlockSeconds : 0;
    // The countdown ticks only while the block holds, so no guide costs a frame hook otherwise.
    if (!on) {
        mJumpBlockHook.reset();
    } else if (!mJumpBlockHook) {
        core::TimeDriver::Instance()->Begin();
        mJumpBlockHook = core::TimeDriver::subscribeFrameHook("GuideManager", [] {
            GuideManager::Instance().Update(engine::World::current().time().deltaTime());
        });
    }
}

void GuideManager::Update(double delta) {
    if (!mJumpBlock) return;
    mJumpBlockLeft -= delta;
    if (mJumpBlockLeft > 0) return;
    JumpBlockState(false);
    CheckPanelData();
}

// ---- instant and forced guides ----

bool GuideManager::TryInstantGuide(int guideId, const core::BundlePtr& bundle) {
    if (!mGuideConfig) return false;
    auto row = mGuideConfig->GetGuideDataById(guideId);
    if (!row) return false;
    // This form asks for neither level nor earlier completion and adds nothing to the queue: the
    // named guide is shown directly, whatever panel is on top.
    auto unit = MakeUnit(row);
    if (bundle && bundle->contains("pos")) {
        auto pos = bundle->getValue<engine::Vec3>("pos");
        unit->SetExternPos(pos.x, pos.y);
    }
    GuideShow(unit);
    return true;
}

bool GuideManager::TryInstantGuide(const core::BundlePtr& bundle) {
    if (!mEnableGuide || !mGuideConfig || !bundle || !bundle->contains("trigger")) return false;
    if (triggerOf(bundle) != static_cast<int>(eGuideTrigger::FIGHT_MORAL_POS)) return false;
    const auto* rows = mGuideConfig->GetGuideDataByTrigger(static_cast<int>(eGuideTrigger::FIGHT_MORAL_POS));
    if (!rows) return false;
    const int battle = bundle->getValue<int>("battleId");
    const int hero = bundle->getValue<int>("herroid");  // spelled as the battle cards send it
    for (const auto& row : *rows) {
        if (config::BaseProtoData::ParseInt(row->triggerValue) != battle) continue;
        if (finished(mGuideRecord, row->guideId)) continue;
        if (!contains(row->HeroId, hero)) continue;
        auto unit = MakeUnit(row);
        if (bundle->contains("pos")) {
            auto pos = bundle->getValue<engine::Vec3>("pos");
            unit->SetExternPos(pos.x, pos.y);
        }
        // Queued but not added to mTriggerRecord, so a battle moment that finds no fitting panel
        // is not saved as pending.
        mTriggerList.push_back(unit);
        CheckPanelData();
        return true;
    }
    return false;
}

// Gives a panel to force once; later calls return null until ClearGuide resets the flag. The flag
// is set only when a row asks for a panel, so an empty answer can be tried again.
std::shared_ptr<const GuideConfig::GuideData> GuideManager::EnterGameForceChangePanel() {
    if (mHasForceChanged) return nullptr;
    for (const auto& unit : mTriggerList) {
        const GuideConfig::GuideData* row = unit->GuideData();
        if (row && row->forceToPanel > 0) {
            mHasForceChanged = true;
            return mGuideConfig ? mGuideConfig->GetGuideDataById(row->guideId) : nullptr;
        }
    }
    return nullptr;
}

void GuideManager::ClearGuide() {
    mHasForceChanged = false;
    // mGuideUnit may be set without mIsGuiding after an accepted hint, so both are tested. The
    // queue is kept here and rebuilt by InitRecord.
    if (mIsGuiding || mGuideUnit) GuideClose();
    mWaiting = false;
    JumpBlockState(false);
}

// ---- the story records ----

void StoryManager::InitRecord() {
    const module_core::PBRoleClientData& data = clientDataWith(
        [](const auto& d) { return !d.has_story_record(); },
        [](auto& d) { d.mutable_story_record(); });
    m_storyRecord = data.story_record();
}

void StoryManager::CompleteId(int id) {
    if (isRepeatable(id) || IsInRecord(id)) return;
    m_storyRecord.add_story_list(id);
    clientDataWith([](const auto&) { return true; },
                   [this](auto& d) { *d.mutable_story_record() = m_storyRecord; });
    app::LoginRequest::ChangeClientData();
}

void installGuideRecords() {
    // The two record handlers ignore the data they are passed, because the managers read
    // app::PlayerData themselves.
    app::RoleBaseServices& slots = app::roleBaseServices();
    slots.initStoryRecord = [](const module_core::PBRoleClientData&) {
        StoryManager::Instance().InitRecord();
    };
    slots.initGuideRecord = [](const module_core::PBRoleClientData&) {
        GuideManager::Instance().InitRecord();
    };
    app::appServices().initGuideConfig = [] { GuideManager::Instance().InitGuideConfig(); };
    net::netServices().clearGuide = [] { GuideManager::Instance().ClearGuide(); };
    app::addLogoutHook("GuideManager", app::LogoutStage::Caches,
                       [] { GuideManager::Instance().ClearGuide(); });
    // A story on screen at logout gives its back-key lock back before the manager goes.
    app::addLogoutHook("StoryManager", app::LogoutStage::Caches, [] {
        // isInstance is asked first so that logout does not create a manager just to reset it.
        if (StoryManager::isInstance()) StoryManager::Instance().reset();
        StoryManager::clearInstance();
    });
    ui::GuideKeyListener::install(std::make_shared<ManagerKeyListener>());
    GuideManager::Instance().Start();
}

}  // namespace features::guide
