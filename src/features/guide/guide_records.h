// The tutorial guide's controller and the role's guide records. Features post guide triggers
// (local message GUIDE_TRIGGER); each guide of the trigger's type that passes its level window and
// condition becomes a pending unit, and a pending unit is shown in the guide overlay as soon as its
// screen is the top screen, or announced by the jump hint from a screen that links to it. The
// finished and pending ids live in the role's client data on the server, saved whole (1049) after
// every change; pending units resume at login from their first step.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/singleton.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/guide/guide_action_config.h"
#include "features/guide/guide_config.h"
#include "features/guide/guide_trigger_condition.h"
#include "features/guide/story_manager.h"
#include "protocol/module_core.pb.h"

namespace ui {
class PanelData;
}

namespace features::guide {

class GuideView;
class GuideJumpView;

// A guide pending or shown: its row, its own copies of its steps and the current step.
class GuideCamera3DMask;

class GuideUnit {
public:
    GuideUnit(std::shared_ptr<const GuideConfig::GuideData> data,
              std::vector<GuideActionConfig::ActionData> actions);
    // A unit that blocked the battle camera's touches gives them back when it goes.
    ~GuideUnit();
    GuideUnit(const GuideUnit&) = delete;
    GuideUnit& operator=(const GuideUnit&) = delete;

    int GuideId() const { return guideId; }
    const GuideConfig::GuideData* GuideData() const { return mData.get(); }
    // The step at the index, or null outside the list. A guide of a battle moment (trigger 5)
    // also blocks the battle camera's touches outside the step's target (click steps) or all
    // of them (any other step).
    GuideActionConfig::ActionData* CurrentAction();
    // Moves to the next step; false (staying, the battle blockers cleared) at the last one.
    bool NextActionExist();
    // Places every step of type 1 or 5 at (x, y) (the battle card a battle-moment guide points at).
    void SetExternPos(float x, float y);
    // Gives the battle camera's touches back.
    void MaskClear();

    int guideId = 0;
    int maxLevel = 0;
    int mActionIndex = 0;

private:
    void placeBattleMask(const GuideActionConfig::ActionData& action);

    std::shared_ptr<const GuideConfig::GuideData> mData;
    std::vector<GuideActionConfig::ActionData> mActions;
    engine::Ref<GuideCamera3DMask> mBattleMask;
};

class GuideManager : public core::Singleton<GuideManager> {
public:
    // The guides that stay repeatable: never recorded as pending or finished.
    static bool isRepeatable(int guideId) { return guideId == 1101 || guideId == 1102; }
    // The skip of a jump hint records its guide as finished only from this id on; the guides of
    // the new player's road (below it) stay pending.
    static constexpr int kNewPlayerRoadBound = 100;

    // Takes the guide table from the configuration registry (start-up, once loaded).
    void InitGuideConfig();
    // Once per login: asks for the card-draw information, takes the guide table and the records
    // of the client data (an empty guide record stored when absent) and rebuilds the pending
    // guides from the trigger ids whose guide still applies at the role's level; ids that no
    // longer apply leave the pending ids.
    void InitRecord();

    // Subscribes to the guide's local messages and to the changes of the top screen (start-up).
    void Start();
    void HandleMessage(int msgId, const core::BundlePtr& bundle);
    // The top screen changed.
    void CurrentPanelData(const ui::PanelData& data);

    bool IsGuiding() const { return mIsGuiding; }
    int TriggerType() const;
    bool TeamState() const { return mteamstate; }
    bool IsJumpping() const { return mIsJumpping; }
    bool JumpBlockState() const { return mJumpBlock; }
    void JumpBlockState(bool on);
    std::optional<GuideTriggerCondition::EquipedTokenData> HeroTeamPanelData();
    void CheckCurrentPanel() { CheckPanelData(); }
    void iskeyReady(const std::string& key);

    // The waiting state: while another screen plays over the guide, the overlay and the hint hide.
    void SetWaitState(bool wait);
    bool waitState() const { return mWaiting; }

    // Clears the once-per-login forced screen and closes the running guide.
    void ClearGuide();
    bool TryInstantGuide(int guideId, const core::BundlePtr& bundle);
    bool TryInstantGuide(const core::BundlePtr& bundle);
    // Once per login: the row of the first pending guide that forces a screen at game entry.
    std::shared_ptr<const GuideConfig::GuideData> EnterGameForceChangePanel();
    bool hasForceChanged() const { return mHasForceChanged; }

    // The overlay's callbacks: the player skipped (finishes the guide) or performed the step.
    void GuideUnitComplete();
    void GuideNextAction();
    // Closes the jump hint (or the overlay) and leaves the unit pending.
    void CloseHint() { GuideClear(); }

    // Whether the guide may be queued for the trigger's bundle.
    bool CheckTrigger(const core::BundlePtr& bundle, const GuideConfig::GuideData& row);

    // The running frame's jump-block timer (3 s of game time).
    void Update(double delta);

    const module_core::PBGuideRecord& guideRecord() const { return mGuideRecord; }
    const std::vector<int>& triggerRecord() const { return mTriggerRecord; }
    const std::vector<std::shared_ptr<GuideUnit>>& triggerList() const { return mTriggerList; }
    GuideUnit* currentUnit() const { return mGuideUnit.get(); }
    GuideView* guideView() const { return mGuideView.get(); }
    GuideJumpView* guideJumpView() const { return mGuideJumpView.get(); }
    const std::string& jumpToPanel() const { return mJumpToPanel; }

private:
    friend class core::Singleton<GuideManager>;
    GuideManager() = default;

    void ProcessTrigger(const core::BundlePtr& bundle);
    void CheckPanelData();
    void GuideShow(std::shared_ptr<GuideUnit> unit);
    void GuideLinkViewShow(std::shared_ptr<GuideUnit> unit);
    void GuideClose();
    void GuideClear();
    void SetGuiding(bool on);
    void SetTeamState(const std::string& value);
    void ReportStep();
    // The unit leaves the pending list and the pending ids; ids up to 999 join the finished list
    // (unless there); the client data is saved.
    void RecordFinished(const GuideUnit& unit, bool toFinished);
    void RemovePending(int guideId);
    std::shared_ptr<GuideUnit> MakeUnit(std::shared_ptr<const GuideConfig::GuideData> row);
    // Writes the records into the client data and sends it (1049).
    void Save();
    GuideView* EnsureView();

    std::shared_ptr<GuideConfig> mGuideConfig;
    module_core::PBGuideRecord mGuideRecord;
    std::vector<int> mTriggerRecord;
    std::vector<std::shared_ptr<GuideUnit>> mTriggerList;
    std::shared_ptr<GuideUnit> mGuideUnit;
    engine::Ref<GuideView> mGuideView;
    engine::Ref<GuideJumpView> mGuideJumpView;
    bool mWaiting = false;
    bool mIsGuiding = false;
    bool mIsJumpping = false;
    bool mEnableGuide = true;
    bool mteamstate = false;
    bool mJumpBlock = false;
    double mJumpBlockLeft = 0;
    bool mHasForceChanged = false;
    bool mHasPanel = false;
    std::string mTopPath;
    std::string mTopParam;  // "guide_panel_param" of the top screen
    std::string mCurrentPanel;
    std::string mJumpToPanel;
    int m_guideId = 0;
    int m_guideStep = 0;
    std::optional<GuideTriggerCondition::EquipedTokenData> mHeroTeamPanelData;
    engine::Subscriptions mSubs;
    // The jump block's countdown hook, held only while the block holds.
    engine::Subscription mJumpBlockHook;
};

// The role base hands the client data to the story and guide records; start-up hands the guide
// table to the guide and starts it; logout clears the guide and drops the story singleton.
void installGuideRecords();

}  // namespace features::guide
