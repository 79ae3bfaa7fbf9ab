// The tower's page of the activity-battles hub: the chapters as a vertical list of rows (name,
// vein holder, state), the climbed chapter opening into its stage rows while the other rows slide
// out of view, the best-ever and current-run progress, the gem shop and the rules. A battle stage
// opens the battle information popup (fight, or sweep when the server allows), a box stage asks
// for its box, a stage's first-pass box shows its award, the open chapter sweeps whole and any
// holder icon opens its vein. The page keeps no state of its own: every tower message refills it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "config/db_configs_fwd.h"
#include "core/msg_id.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/subscription.h"
#include "features/activities/active_battle_popup.h"
#include "net/pending_request.h"

namespace gui {
class UIButton;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UITexture;
class UIWidget;
}  // namespace gui
namespace engine {
class BoxCollider;
}
namespace module_tower {
class PBCSelfTowerInfo;
}

namespace features::heroes {
class HeroCard;
}  // namespace features::heroes
namespace features::challenges {

class ActiveTemplateTowerChapterItem;
class ActiveTemplateTowerStageItem;

namespace tower_rules {
enum class ChapterType { Finish = 0, Current = 1, Lock = 2 };
// The chapter's state against the chapter being climbed.
ChapterType chapterStatus(int32_t chapterId, int32_t nextChapterId);
// The non-player hero that stands for a computer team: its leader's, or -1.
int32_t npcHeroOfTeam(int32_t teamId);
// The root's y on the first refill: the climbed row at the top, but never past the list's end.
float firstScrollY(int rows, float pitch, float clipHeight, float rootY, int currentIndex);
// The local y a row tweens to when a chapter opens: d = row index − opened index; S the root's
// start y, R its current y, H the clip height, P the row pitch.
float openTargetY(int d, float startY, float rootY, float clipHeight, float pitch);
// The stage root's y when a chapter opens: the next stage near the top, within the list's end.
float stageScrollY(int stages, float pitch, float panelHeight, float rootStartY, int stageIndex);

enum class StageState { Passed, Current, Ahead };
struct StageRow {
    StageState state = StageState::Ahead;
    bool canSweep = false;  // the server lets the stage be swept
    bool showBox = false;   // the first-pass box is offered
};
// A stage row's look from the run: passed below the next stage (every stage once the run is
// over, next 0), current at it, ahead beyond it.
StageRow stageRow(int32_t stageId, bool boxStage, const module_tower::PBCSelfTowerInfo& self);
}  // namespace tower_rules

class ActiveTemplateTowerStageItem : public core::MonoBase {
public:
    using Record = std::shared_ptr<const db_configs::tower_stage_config>;
    using OnStageItemClick = std::function<void(ActiveTemplateTowerStageItem*)>;

    engine::Ref<gui::UILabel> _stageName;
    engine::Ref<gui::UISprite> _background;
    engine::Ref<gui::UITexture> _roleTex, _roleTexSpecify;
    engine::Ref<engine::GameObject> _current;
    engine::Ref<gui::UISprite> _box;

    int32_t StageId = 0;
    bool StageSpecial = false;
    int32_t StageBattleId = 0;
    bool StageCanSweep = false;
    int32_t StageIndex = 0;
    OnStageItemClick mOnStageItemClick;

    void SetData(int32_t chapterId, const Record& record, OnStageItemClick onClick);
    void Refresh();
    bool passed() const { return m_passed; }
    void start() override;
    void onDestroy() override { m_subs.reset(); }
    static void describe(engine::Fields& f);

private:
    bool bindParts();
    engine::Ref<gui::UIButton> mBtnCommon;
    engine::Ref<engine::BoxCollider> mBoxCollider;
    bool m_passed = false;
    engine::Subscriptions m_subs;
};

class ActiveTemplateTowerChapterItem : public core::MonoBase {
public:
    using ChapterType = tower_rules::ChapterType;
    using Record = std::shared_ptr<const db_configs::tower_chapter_config>;
    using OnChapterItemClick = std::function<void(ActiveTemplateTowerChapterItem*)>;

    engine::Ref<gui::UIPanel> _stagePanel;
    engine::Ref<engine::GameObject> _stageRoot, _stageItem;
    engine::Ref<gui::UIButton> _sweepChapter;
    engine::Ref<gui::UILabel> _captrueInfo, _captrueName;
    engine::Ref<engine::GameObject> _roleIconRoot, _canOccupy, _currentArrow, _icon;
    engine::Ref<gui::UIWidget> _background;

    int32_t ChapterId = 0;
    int ChapterIndex = 0;
    engine::Vec3 ChapterPosition;
    ChapterType ChapterStatus = ChapterType::Lock;
    engine::Vec4 mStagePanelStartSize, mStagePanelZeroSize;
    engine::Vec2 mStageItemSize;
    float mStageRootStartY = 0;
    // Made at the chapter's first opening, kept for the page's life.
    std::unique_ptr<std::map<int32_t, engine::Ref<ActiveTemplateTowerStageItem>>> mCurrentStages;
    OnChapterItemClick mOnChapterItemClick;
    engine::Ref<heroes::HeroCard> mCard;  // the holder's icon
    bool mInit = false;

    // Whether drags on the row scroll the chapter list.
    bool Drag() const { return m_drag; }
    void setDrag(bool drag);
    void SetData(int index, const Record& record, ChapterType status, OnChapterItemClick onClick,
                 int chapterDepth);
    void CreateStage(float duration);
    void CloseStage(float duration, std::function<void()> callback);
    void fullStageStatus();
    void onStageItemClick(ActiveTemplateTowerStageItem* row);
    void OnClickSweep();
    const net::PendingRequest& sweepGuard() const { return m_sweepGuard; }
    void start() override;
    void onDestroy() override { m_subs.reset(); }
    static void describe(engine::Fields& f);

private:
    void Init(int chapterDepth);
    bool m_drag = true;
    bool m_started = false;
    engine::Subscriptions m_subs;
    // A chapter sweep spends the run's rewards once: until its record arrives or a refusal.
    net::PendingRequest m_sweepGuard{{core::MsgID::TOWER_REFRESH_SELF}, 15, "tower chapter sweep"};
};

class ActiveTemplateTower : public activities::ActiveTemplateBase {
public:
    static constexpr int kSoundChapter = 8028;
    static constexpr int kSoundHolder = 8027;

    engine::Ref<engine::GameObject> _chapterRoot, _chapterItem;
    engine::Ref<gui::UIScrollView> _chapterDrager;
    engine::Ref<gui::UIPanel> _chapterPanel;
    engine::Ref<gui::UILabel> _currentStage, _historyStage;
    engine::Ref<gui::UIButton> _btnShop, _btnReadme;
    float _animDuration = 0.5f;

    engine::Vec2 mChapterItemSize;
    engine::Vec3 mChapterRootStartPosition;
    std::map<int32_t, engine::Ref<ActiveTemplateTowerChapterItem>> mChapters;
    engine::Ref<ActiveTemplateTowerChapterItem> mCurrentChapter;
    std::function<void()> mAnimationCallback;
    int32_t mCurrentChapterId = 0;
    bool mInit = false, mChapterInit = false;

    bool Animing() const { return mAniming; }
    // Setting it false runs the pending animation callback once.
    void setAniming(bool animing);

    void setData(const activities::ActiveClass& active) override;
    void setPanelDepth(int mainDepth) override;
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);
    void fullTowerData();
    void setProgressData();
    void onChapterItemClick(ActiveTemplateTowerChapterItem* row);
    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    void Init();
    void drawOpen(ActiveTemplateTowerChapterItem* opened);
    void drawClose();
    void setChapterDrag(bool enabled);
    bool mAniming = false;
    std::unique_ptr<module_tower::PBCSelfTowerInfo> mTowerSelfInfo;
    engine::Subscriptions m_subs;
};

void registerTowerPage();

}  // namespace features::challenges
