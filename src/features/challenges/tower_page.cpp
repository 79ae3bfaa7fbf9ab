/*
 * Shows the tower as a scrolling list of chapters in which the current one unfolds into its
 * stages. A refresh message makes the page copy the player's progress from ActiveTowerManager,
 * refill the chapter rows and, through them, restyle the stage rows already made. Clicks travel
 * the other way, from stage row to chapter row and from chapter row to page, by callbacks handed
 * down with the data. Opening and closing share mAniming, which drops clicks while rows move, and
 * one queued callback that opens the next chapter.
 */
#include "features/challenges/tower_page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "assets/audio_manager.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/const_define.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/challenges/active_tower_manager.h"
#include "features/challenges/tower_chapter_config.h"
#include "features/challenges/tower_request.h"
#include "features/challenges/tower_stage_config.h"
#include "features/heroes/hero_card.h"
#include "features/shop/shop_requests.h"
#include "gui/atlas.h"
#include "gui/button.h"
#include "gui/drag_forwarder.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "gui/panel.h"
#include "gui/scroll_view.h"
#include "gui/spring.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "protocol/module_tower.pb.h"
#include "script/tweeners.h"
#include "script/widget_tweeners.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace features::challenges {

namespace mt = module_tower;

namespace tower_rules {

// Compares ids by size, so chapter ids must rise in climbing order. With nextChapterId 3, chapter
// 2 is Finish, 3 is Current and 4 is Lock.
ChapterType chapterStatus(int32_t chapterId, int32_t nextChapterId) {
    if (chapterId == nextChapterId) return ChapterType::Current;
    return chapterId < nextChapterId ? ChapterType::Finish : ChapterType::Lock;
}

// Goes from the team to its leader and from the leader's record to npcHeroId. A missing table or
// record at either step gives -1, so the caller has a single failure value to expect.
int32_t npcHeroOfTeam(int32_t teamId) {
    auto& protos = config::ProtoManager::Instance();
    auto npcs = protos.getProto<config::NPCConfig>();
    auto team = npcs ? npcs->getNPCConfigData(teamId) : nullptr;
    if (!team) return -1;
    auto heroes = protos.getProto<config::NPCHeroConfig>();
    auto leader = heroes ? heroes->getNPCHeroConfigData(team->leader) : nullptr;
    return leader ? leader->npcHeroId : -1;
}

// Puts the current row at the top of the list, but no further than where the last row meets the
// bottom of the clip. With 10 rows of pitch 100, a clip of 400 and rootY 0, index 3 gives min(600,
// 300) = 300 and index 8 gives min(600, 800) = 600.
float firstScrollY(int rows, float pitch, float clipHeight, float rootY, int currentIndex) {
    return std::min(static_cast<float>(rows) * pitch - clipHeight + rootY,
                    rootY + static_cast<float>(currentIndex) * pitch);
}

// The result is a local Y under the chapter root, so subtracting rootY cancels the current scroll.
// With startY 0, rootY 300, clip 400 and pitch 100, the opened row (d = 0) goes to -300, which is
// the top of the list. The row before it (d = -1) goes to -200, one pitch above the top. The row
// after it (d = 1) goes to -750, half a pitch below the clip's bottom edge at -700, and d = 2 goes
// to -850.
float openTargetY(int d, float startY, float rootY, float clipHeight, float pitch) {
    if (d == 0) return startY - rootY;
    if (d < 0) return startY - rootY + static_cast<float>(std::abs(d)) * pitch;
    return -clipHeight - rootY - pitch / 2 - pitch * static_cast<float>(d - 1);
}

// Works like firstScrollY, except that stageIndex counts from 1. With 10 stages of pitch 50, a
// panel of 200 and a start of 0, stage 4 gives min(300, 150) = 150 and stage 9 gives min(300, 400)
// = 300.
float stageScrollY(int stages, float pitch, float panelHeight, float rootStartY, int stageIndex) {
    return std::min(static_cast<float>(stages) * pitch - panelHeight + rootStartY,
                    rootStartY + pitch * static_cast<float>(stageIndex - 1));
}

// Ids are compared by size here too: with next stage 105, stage 104 is Passed, 105 is Current and
// 106 is Ahead. A next stage of 0 or less makes each row Passed. The box is shown on ordinary
// stages above the player's best ever, so with a best of 103 it appears on 104 but not on 103,
// even when the current climb has not reached 103 again.
StageRow stageRow(int32_t stageId, bool boxStage, const mt::PBCSelfTowerInfo& self) {
    StageRow row;
    const int32_t next = self.next_stage_id();
    row.canSweep = next >= stageId && self.stage_can_sd() > 0;
    if (stageId < next || next <= 0)
        row.state = StageState::Passed;
    else if (stageId == next)
        row.state = StageState::Current;
    else
        row.state = StageState::Ahead;
    row.showBox = !boxStage && stageId > self.history_highest_stage_id();
    return row;
}

}  // namespace tower_rules

namespace {
void playAudio(int id) {
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(id);
}
void toast(const char* key) {
    // A null key gives a toast with empty text, so the key must be tested before it is looked up.
    ui::PanelManager::Instance().ShowToast(ui::ToastData(key ? core::LanguageUtil::Get(key) : std::string(), 1.0f));
}
std::shared_ptr<TowerStageConfig> stageTable() {
    return config::ProtoManager::Instance().getProto<TowerStageConfig>();
}
constexpr engine::Color kPassedColor{0.5f, 0.5f, 0.5f, 1};
constexpr float kBoxScale = 0.85f;
constexpr const char* kGateInfoPopup = "panels/GateInfoPopup";

// Every widget under `root` (inactive ones included) but those under `except` takes the colour.
void tint(engine::Transform& root, const engine::GameObject* except, engine::Color color) {
    // Returning here leaves out the whole subtree, because children are reached only through this
    // call.
    if (root.gameObject() == except) return;
    if (auto* widget = root.gameObject()->getComponent<gui::UIWidget>()) widget->setColor(color);
    for (int i = 0; i < root.childCount(); ++i) tint(*root.child(i), except, color);
}
}  // namespace

// ---- ActiveTemplateTowerStageItem ------------------------------------------------------------

void ActiveTemplateTowerStageItem::describe(engine::Fields& f) {
    f.ref("_stageName", &ActiveTemplateTowerStageItem::_stageName)
        .ref("_background", &ActiveTemplateTowerStageItem::_background)
        .ref("_roleTex", &ActiveTemplateTowerStageItem::_roleTex)
        .ref("_roleTexSpecify", &ActiveTemplateTowerStageItem::_roleTexSpecify)
        .ref("_current", &ActiveTemplateTowerStageItem::_current)
        .ref("_box", &ActiveTemplateTowerStageItem::_box);
}

// Finds the two components on first need and keeps them. start, SetData and Refresh each call it,
// so it does not matter which of them runs first, and a false result means the row cannot be used.
bool ActiveTemplateTowerStageItem::bindParts() {
    if (!mBtnCommon) mBtnCommon = gameObject()->getComponent<gui::UIButton>();
    if (!mBoxCollider) mBoxCollider = gameObject()->getComponent<engine::BoxCollider>();
    return mBtnCommon && mBoxCollider;
}

void ActiveTemplateTowerStageItem::start() {
    engine::Ref<ActiveTemplateTowerStageItem> self(this);
    if (_box)
        if (auto* button = _box->gameObject()->getComponent<gui::UIButton>())
            m_subs += button->onClicked.subscribe([self] {
                if (self) tower_request::TowerGetStageAwardInfo(self->StageId);
            });
    // The callback is read from the row at click time, so a later SetData can replace
    // mOnStageItemClick without subscribing again. The Ref is tested first because the row may be
    // gone when the click arrives.
    if (bindParts())
        m_subs += mBtnCommon->onClicked.subscribe([self] {
            if (self && self->mOnStageItemClick) self->mOnStageItemClick(self.get());
        });
}

void ActiveTemplateTowerStageItem::SetData(int32_t, const Record& record,
                                           OnStageItemClick onClick) {
    // Checked before anything is stored, so a row without its button or collider keeps its earlier
    // data instead of being half filled.
    if (!bindParts()) {
        engine::Log::error("ActiveTemplateTowerStageItem: the row has no button or collider");
        return;
    }
    if (!record) return;
    StageId = record->towerstageid();
    StageBattleId = record->towerstagebattleid();
    StageIndex = record->towerstageindex();
    mOnStageItemClick = std::move(onClick);
    if (_stageName) _stageName->setText(record->towerstagename());
    StageSpecial = record->towerstagespecial() > 0;
    if (_background)
        _background->setSpriteName(StageSpecial ? "button_guanqia_bz" : "button_guanqia_n");
    if (_roleTexSpecify) {
        const std::string& path = record->towerstageherotexpath();
        ui::setShown(_roleTexSpecify, !path.empty());
        if (!path.empty()) _roleTexSpecify->setTexturePath(path);
    }
    // Comes last because Refresh works out the row's state from the StageId and StageSpecial
    // stored above.
    Refresh();
}

void ActiveTemplateTowerStageItem::Refresh() {
    const mt::PBCSelfTowerInfo* self = ActiveTowerManager::Instance().TowerSelfInfo();
    if (!self || !bindParts()) return;
    const tower_rules::StageRow row = tower_rules::stageRow(StageId, StageSpecial, *self);
    StageCanSweep = row.canSweep;
    ui::setShown(_current, row.state == tower_rules::StageState::Current);
    m_passed = row.state == tower_rules::StageState::Passed;
    // Passed rows stop taking clicks, while rows still ahead keep their button on purpose: their
    // click has to reach the chapter row, which answers with the toast that the stage is closed.
    mBtnCommon->setIsEnabled(!m_passed);
    mBoxCollider->setEnabled(!m_passed);
    // The box is left out of the tint and keeps its own colour on a greyed row. Without a box the
    // exception is null and the whole row is coloured.
    tint(gameObject()->transform(), _box ? _box->gameObject() : nullptr,
         m_passed ? kPassedColor : engine::Color::white());
    if (_box) {
        ui::setShown(_box, row.showBox);
        // The size is taken from the sprite's own data and not from the widget, so repeated
        // refreshes do not shrink the box further. It is rounded, not cut: a width of 67 gives
        // 56.95 and so 57.
        if (const gui::UISpriteData* sprite = _box->sprite())
            _box->setDimensions(static_cast<int>(std::lround(sprite->width * kBoxScale)),
                                static_cast<int>(std::lround(sprite->height * kBoxScale)));
    }
}

// ---- ActiveTemplateTowerChapterItem ----------------------------------------------------------

void ActiveTemplateTowerChapterItem::describe(engine::Fields& f) {
    f.ref("_stagePanel", &ActiveTemplateTowerChapterItem::_stagePanel)
        .ref("_stageRoot", &ActiveTemplateTowerChapterItem::_stageRoot)
        .ref("_stageItem", &ActiveTemplateTowerChapterItem::_stageItem)
        .ref("_sweepChapter", &ActiveTemplateTowerChapterItem::_sweepChapter)
        .ref("_captrueInfo", &ActiveTemplateTowerChapterItem::_captrueInfo)
        .ref("_captrueName", &ActiveTemplateTowerChapterItem::_captrueName)
        .ref("_roleIconRoot", &ActiveTemplateTowerChapterItem::_roleIconRoot)
        .ref("_canOccupy", &ActiveTemplateTowerChapterItem::_canOccupy)
        .ref("_currentArrow", &ActiveTemplateTowerChapterItem::_currentArrow)
        .ref("_background", &ActiveTemplateTowerChapterItem::_background)
        .ref("_icon", &ActiveTemplateTowerChapterItem::_icon);
}

void ActiveTemplateTowerChapterItem::setDrag(bool drag) {
    m_drag = drag;
    // Presses reach the list only to start drags, so the forwarder goes with the flag.
    if (auto* forward = gameObject()->getComponent<gui::UIDragScrollView>())
        forward->setEnabled(drag);
}

void ActiveTemplateTowerChapterItem::start() {
    // SetData calls this directly to be sure it has run, so a further call must do nothing;
    // otherwise each button would be subscribed twice and one click would send two requests.
    if (m_started) return;
    m_started = true;
    ui::setShown(_stageItem, false);
    engine::Ref<ActiveTemplateTowerChapterItem> self(this);
    if (_sweepChapter)
        m_subs += _sweepChapter->onClicked.subscribe([self] {
            if (self) self->OnClickSweep();
        });
    if (_roleIconRoot)
        if (auto* button = _roleIconRoot->getComponent<gui::UIButton>())
            m_subs += button->onClicked.subscribe([self] {
                if (!self) return;
                playAudio(ActiveTemplateTower::kSoundHolder);
                tower_request::TowerGetVeinDetail(self->ChapterId);
            });
    if (auto* button = gameObject()->getComponent<gui::UIButton>())
        m_subs += button->onClicked.subscribe([self] {
            if (self && self->mOnChapterItemClick) self->mOnChapterItemClick(self.get());
        });
}

void ActiveTemplateTowerChapterItem::OnClickSweep() {
    // The id is copied out so that the request lambda holds no pointer to this row.
    const int32_t chapter = ChapterId;
    if (!m_sweepGuard.send([chapter] { tower_request::TowerSweepChapter(chapter); })) return;
}

// Measures the row once, before anything moves it. ChapterPosition is the resting place drawClose
// returns the row to, so the page must have placed the row before its first SetData. An early
// return leaves mInit false, and the next SetData tries again; until it succeeds CreateStage does
// nothing.
void ActiveTemplateTowerChapterItem::Init(int chapterDepth) {
    if (mInit) return;
    ChapterPosition = transform().localPosition();
    if (!_stagePanel || !_stageItem || !_stageRoot) return;
    mStagePanelStartSize = _stagePanel->baseClipRegion();
    _stagePanel->setDepth(chapterDepth + 1);
    // The folded clip keeps x and z and takes 1 for y and w, w being the height. The full region
    // has to be read before this one is applied below, or the unfolding would have no size to grow
    // back to.
    mStagePanelZeroSize = {mStagePanelStartSize.x, 1, mStagePanelStartSize.z, 1};
    auto* collider = _stageItem->getComponent<engine::BoxCollider>();
    if (!collider) {
        engine::Log::error("ActiveTemplateTowerChapterItem: the stage row has no collider");
        return;
    }
    mStageItemSize = {collider->size().x, collider->size().y};
    _stagePanel->setBaseClipRegion(mStagePanelZeroSize);
    ui::setShown(_stagePanel, false);
    mStageRootStartY = _stageRoot->transform().localPosition().y;
    mInit = true;
}

// Fills the row in three steps, each needing more data. Id, callback, status and name come from
// the record alone, so a click works even if the rest is missing. The holder's icon and name need
// the vein, and the marks, background and stage rows need the player's own progress. Where one of
// these is absent the row stops there and keeps what it showed before.
void ActiveTemplateTowerChapterItem::SetData(int index, const Record& record, ChapterType status,
                                             OnChapterItemClick onClick, int chapterDepth) {
    // The stage template is hidden before the first refill can copy it.
    start();
    Init(chapterDepth);
    if (!record) return;
    ChapterIndex = index;
    ChapterId = record->towerchapterid();
    mOnChapterItemClick = std::move(onClick);
    ChapterStatus = status;
    if (_captrueName) _captrueName->setText(record->towerchaptername());
    // Hidden before the checks that may return early, so a refill without vein data does not keep
    // an old mark.
    ui::setShown(_canOccupy, false);
    const mt::PBCVein* vein = ActiveTowerManager::Instance().GetVeinInfoById(ChapterId);
    if (!vein) return;
    const module_define::PBRoleDisplay& holder = vein->role_display();
    // The holder's icon, made anew: a computer holder's team leader, or the player's face.
    if (mCard) engine::destroyNow(mCard->gameObject());
    // Cleared so that a row with no _roleIconRoot, or a failed attach, is caught by the check
    // below instead of going on with a destroyed card.
    mCard = nullptr;
    if (_roleIconRoot)
        mCard = engine::Ref<heroes::HeroCard>(
            heroes::HeroCard::attachSmallCard(_roleIconRoot->transform(), 10));
    if (!mCard) {
        engine::Log::error("Create role icon error roleId : " + std::to_string(holder.role_id()));
        return;
    }
    if (holder.is_npc()) {
        mCard->npcId(tower_rules::npcHeroOfTeam(holder.face_id()));
    } else {
        mCard->SetHeroCardFace(&holder);
    }
    mCard->isGray(false);
    // A computer holder is named by its team record; a player's name is another player's
    // text, escaped before it is coloured.
    std::string name = holder.role_name();
    if (holder.is_npc()) {
        auto npcs = config::ProtoManager::Instance().getProto<config::NPCConfig>();
        auto team = npcs ? npcs->getNPCConfigData(holder.role_id()) : nullptr;
        name = team ? team->npcName() : std::string();
    }
    // The name's colour is asked of the card, so this has to follow the check that a card was
    // made.
    if (_captrueInfo)
        _captrueInfo->setText(core::LanguageUtil::Get(
            "Tower_Chapter_Vein",
            {core::ConstDefine::GetColoredString(gui::escapeMarkup(name), mCard->CardColor())}));
    const mt::PBCSelfTowerInfo* self = ActiveTowerManager::Instance().TowerSelfInfo();
    if (!self) return;
    ui::setShown(_canOccupy, self->vein_id() <= 0 && vein->passed_pre_stage() > 0);
    ui::setShown(_currentArrow, status == ChapterType::Current);
    ui::setShown(_sweepChapter, status == ChapterType::Current && self->chapter_can_sd() > 0);
    if (_background) _background->setSaturation(status == ChapterType::Finish ? 0.0f : 1.0f);
    ui::setShown(_icon, status == ChapterType::Finish);
    fullStageStatus();
}

void ActiveTemplateTowerChapterItem::fullStageStatus() {
    // Null until the chapter is first opened, so refilling a chapter that was never unfolded costs
    // nothing here.
    if (!mCurrentStages) return;
    for (auto& [id, row] : *mCurrentStages)
        if (row) row->Refresh();
}

// Unfolds the stage panel and scrolls to the player's next stage. The stage rows are made on the
// first opening and kept, so later openings only animate and scroll; changes in progress reach the
// kept rows through fullStageStatus. The map is created before the table is asked, which means the
// lookup is made once per row.
void ActiveTemplateTowerChapterItem::CreateStage(float duration) {
    if (!_stagePanel || !mInit) return;
    ui::setShown(_stagePanel, true);
    if (auto* clip = script::TweenerPanelClip::To(*_stagePanel->gameObject(), duration,
                                                  mStagePanelStartSize))
        clip->onFinish().clear();
    if (_currentArrow) script::TweenerRotationZ::To(*_currentArrow, duration, 0);
    if (!mCurrentStages) {
        mCurrentStages =
            std::make_unique<std::map<int32_t, engine::Ref<ActiveTemplateTowerStageItem>>>();
        auto table = stageTable();
        const auto* stages = table ? table->getStagesConfigByChaterId(ChapterId) : nullptr;
        if (!stages) return;
        engine::Ref<ActiveTemplateTowerChapterItem> self(this);
        for (size_t i = 0; i < stages->size(); ++i) {
            const auto& record = (*stages)[i];
            // mInit is set only after Init has found _stageItem and _stageRoot, which is why both
            // are used here without a test.
            engine::GameObject* go = engine::instantiate(*_stageItem, _stageRoot.get());
            if (!go) continue;
            go->setName("Stage" + std::to_string(record->towerstageid()));
            go->setActive(true);
            // Rows hang downwards in table order: with a row height of 50 the third one, i = 2, is
            // placed at -100.
            go->transform().setLocalPosition({0, -static_cast<float>(i) * mStageItemSize.y, 0});
            go->transform().setLocalScale({1, 1, 1});
            auto* row = go->getComponent<ActiveTemplateTowerStageItem>();
            if (!row) continue;
            row->SetData(ChapterId, record, [self](ActiveTemplateTowerStageItem* stage) {
                if (self) self->onStageItemClick(stage);
            });
            (*mCurrentStages)[record->towerstageid()] = engine::Ref<ActiveTemplateTowerStageItem>(row);
        }
    }
    const mt::PBCSelfTowerInfo* self = ActiveTowerManager::Instance().TowerSelfInfo();
    if (!self || !_stageRoot) return;
    auto it = mCurrentStages->find(self->next_stage_id());
    // When the next stage belongs to another chapter, or its row is gone, the root keeps its
    // present scroll.
    if (it == mCurrentStages->end() || !it->second) return;
    engine::Vec3 pos = _stageRoot->transform().localPosition();
    // Both the start position and the height are the values saved by Init. The live clip is still
    // growing at this point, and starting from the live position would add one scroll to another
    // at each opening. The result fits the rows only if StageIndex counts from 1 in table order,
    // since the rows were placed by that order.
    pos.y = tower_rules::stageScrollY(static_cast<int>(mCurrentStages->size()), mStageItemSize.y,
                                mStagePanelStartSize.w, mStageRootStartY, it->second->StageIndex);
    _stageRoot->transform().setLocalPosition(pos);
}

// Folds the stage panel and then runs the callback exactly once per finished fold, whether or not
// there was anything to animate. The page depends on this, as its callback is what ends mAniming.
void ActiveTemplateTowerChapterItem::CloseStage(float duration, std::function<void()> callback) {
    if (_currentArrow) script::TweenerRotationZ::To(*_currentArrow, duration, 180);
    auto* clip = _stagePanel ? script::TweenerPanelClip::To(*_stagePanel->gameObject(), duration,
                                                             mStagePanelZeroSize)
                             : nullptr;
    engine::Ref<ActiveTemplateTowerChapterItem> self(this);
    auto done = [self, callback = std::move(callback)] {
        // The callback comes before the hiding and may already start the opening of another
        // chapter; only this row's own panel is hidden afterwards.
        if (callback) callback();
        if (self) ui::setShown(self->_stagePanel, false);
    };
    if (!clip || !clip->enabled()) {
        // Nothing to animate (no panel, or no time): the fold is done at once.
        done();
        return;
    }
    clip->onFinish().clear();
    clip->onFinish().push_back([done](script::TweenerBase&) { done(); });
}

// Decides in order: a stage beyond the next one gives a toast, a special stage asks for its box,
// and the rest open the gate popup. With next stage 105, a click on 106 ends at the toast even if
// 106 is special.
void ActiveTemplateTowerChapterItem::onStageItemClick(ActiveTemplateTowerStageItem* row) {
    if (!row) return;
    const mt::PBCSelfTowerInfo* self = ActiveTowerManager::Instance().TowerSelfInfo();
    if (self && self->next_stage_id() < row->StageId) {
        toast("Tower_Stage_Close");
        return;
    }
    if (row->StageSpecial) {
        tower_request::TowerGetBoxInfo(row->StageId);
        return;
    }
    // Copied because the fight callback runs later from the popup, when this row may no longer
    // exist.
    const int32_t stageId = row->StageId;
    auto bundle = core::Bundle::create();
    bundle->setValue("BattleId", static_cast<int>(row->StageBattleId));
    bundle->setValue("BattleType", ActiveTowerManager::kBattleTypeTower);
    // Carries the stage id when the stage can be swept and 0 when it cannot, so 0 must not be used
    // as a stage id.
    bundle->setValue("BattleParam", static_cast<int>(row->StageCanSweep ? stageId : 0));
    bundle->setValue("fightCall",
                     std::make_shared<std::function<void(int32_t)>>([stageId](int32_t) {
                         tower_request::TowerBeginStageFight(stageId);
                         ui::PanelManager::Instance().ClosePopup(kGateInfoPopup);
                     }));
    ui::PanelManager::Instance().ShowPopup(kGateInfoPopup, bundle);
}

// ---- ActiveTemplateTower ---------------------------------------------------------------------

void ActiveTemplateTower::describe(engine::Fields& f) {
    f.ref("_chapterRoot", &ActiveTemplateTower::_chapterRoot)
        .ref("_chapterItem", &ActiveTemplateTower::_chapterItem)
        .ref("_chapterDrager", &ActiveTemplateTower::_chapterDrager)
        .ref("_chapterPanel", &ActiveTemplateTower::_chapterPanel)
        .ref("_currentStage", &ActiveTemplateTower::_currentStage)
        .ref("_historyStage", &ActiveTemplateTower::_historyStage)
        .ref("_btnShop", &ActiveTemplateTower::_btnShop)
        .ref("_btnReadme", &ActiveTemplateTower::_btnReadme)
        .value("_animDuration", &ActiveTemplateTower::_animDuration);
}

// Ending an animation also starts the queued one. mAniming must already be false when the callback
// runs, because onChapterItemClick ignores clicks while it is set.
void ActiveTemplateTower::setAniming(bool animing) {
    mAniming = animing;
    if (animing || !mAnimationCallback) return;
    auto callback = std::move(mAnimationCallback);
    // Emptied before the call because the opening can finish at once when there is no time to
    // animate. It then comes back into this method, and a callback still in place would run again.
    mAnimationCallback = nullptr;
    callback();
}

// With mainDepth 10 the page's own panel gets 7 and the chapter list 8, and the stage panels get
// 9, because a row adds 1 to the list's depth. A row takes that depth once, in its Init, so this
// call has to come before the first fill for the stage panels to follow it.
void ActiveTemplateTower::setPanelDepth(int mainDepth) {
    // The page's own panel (its ground, the progress labels, the shop and rules buttons) goes
    // just under the chapter list: left at its template depth it would lie under the hub's veil
    // and the screens behind the hub, where no touch reaches its buttons.
    if (auto* own = gameObject()->getComponent<gui::UIPanel>()) own->setDepth(mainDepth - 3);
    if (_chapterPanel) _chapterPanel->setDepth(mainDepth - 2);
}

void ActiveTemplateTower::start() {
    ui::setShown(_chapterItem, false);
    if (_btnShop) m_subs += _btnShop->onClicked.subscribe([] { shop::ShopRequests::GemShopReq(); });
    if (_btnReadme)
        m_subs += _btnReadme->onClicked.subscribe([] {
            auto bundle = core::Bundle::create();
            bundle->setValue("title", core::LanguageUtil::Get("Tower_Readme_Title"));
            bundle->setValue("notice", core::LanguageUtil::Get("Tower_Readme_Content"));
            ui::PanelManager::Instance().ShowPopup("panels/SevenDayNoticePopup", bundle);
        });
}

void ActiveTemplateTower::onDestroy() {
    // Dropped first, so no click or message reaches the page while the base class takes it down.
    m_subs.reset();
    // The page base hands back the background and marks the page gone.
    activities::ActiveTemplateBase::onDestroy();
}

void ActiveTemplateTower::setData(const activities::ActiveClass&) {
    Init();
    ActiveTowerManager::Instance().GetTowerInfo();
}

void ActiveTemplateTower::Init() {
    if (mInit) return;
    if (m_subs.empty()) {
        auto& bus = core::MsgManager::Instance();
        engine::Ref<ActiveTemplateTower> self(this);
        auto on = [self](int32_t id, const core::BundlePtr& bundle) {
            if (self) self->HandleMessage(id, bundle);
        };
        for (int32_t id : {core::MsgID::ACTIVE_DATA_REFRESH, core::MsgID::TOWER_REFRESH,
                           core::MsgID::TOWER_REFRESH_SELF, core::MsgID::TOWER_REFRESH_VEIN})
            m_subs += bus.subscribe(id, on, this, "ActiveTemplateTower");
    }
    auto* collider = _chapterItem ? _chapterItem->getComponent<engine::BoxCollider>() : nullptr;
    if (!collider) return;  // tried again on the next call
    mChapterItemSize = {collider->size().x, collider->size().y};
    // Taken before fullTowerData scrolls the root for the first time; drawOpen needs this
    // unscrolled position to place the opened row at the top of the list.
    if (_chapterRoot) mChapterRootStartPosition = _chapterRoot->transform().localPosition();
    ui::setShown(_chapterItem, false);
    mInit = true;
}

void ActiveTemplateTower::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    switch (msgID) {
        case core::MsgID::TOWER_REFRESH_VEIN:
        case core::MsgID::TOWER_REFRESH:
        case core::MsgID::TOWER_REFRESH_SELF:
            fullTowerData();
            return;
        case core::MsgID::ACTIVE_DATA_REFRESH: {
            if (!bundle || !bundle->contains("RefreshIds")) return;
            const auto ids = bundle->getValue<std::vector<int>>("RefreshIds");
            if (std::find(ids.begin(), ids.end(), ActiveTowerManager::kActiveTower) == ids.end())
                return;
            const auto* cell =
                activities::ActiveData::Instance().getActive(ActiveTowerManager::kActiveTower);
            const mt::PBCSelfTowerInfo* self = ActiveTowerManager::Instance().TowerSelfInfo();
            if (!cell || cell->ActiveOpenData.param_size() < 2 || !self || !mCurrentChapter) return;
            // The open chapter is folded only when param(0) is below the chapter this client still
            // holds as next: 1 against 5 goes on, 5 against 5 stops here.
            if (cell->ActiveOpenData.param(0) >= self->next_chapter_id()) return;
            playAudio(kSoundChapter);
            if (mAniming) return;
            setAniming(true);
            drawClose();
            mCurrentChapter = nullptr;
            return;
        }
        default:
            return;
    }
}

// Redraws the page from the manager's progress: it starts the change of chapter if there is one,
// updates the labels, then makes or refills a row for each chapter. It may run at any time, even
// during an animation, so rows that already exist are refilled but never moved here.
void ActiveTemplateTower::fullTowerData() {
    const mt::PBCSelfTowerInfo* record = ActiveTowerManager::Instance().TowerSelfInfo();
    if (!record) return;
    if (!mInit) Init();
    if (!mInit || !_chapterRoot || !_chapterItem) return;
    // A copy, so the labels and the click check keep one consistent state until the next refresh.
    mTowerSelfInfo = std::make_unique<mt::PBCSelfTowerInfo>(*record);
    const int32_t next = mTowerSelfInfo->next_chapter_id();
    engine::Ref<ActiveTemplateTower> self(this);
    if (mCurrentChapterId > 0 && mCurrentChapterId != next) {
        // The climbed chapter changed: the old one closes, then the new one opens.
        auto old = mChapters.find(mCurrentChapterId);
        // Must come before the refill below. The old row still has the status Current, which
        // onChapterItemClick requires; after the refill it would be Finish, and the call would
        // show a toast instead of closing it. Going from chapter 3 to 4, row 3 is closed here and
        // becomes Finish further down.
        if (mCurrentChapter && old != mChapters.end() && old->second)
            onChapterItemClick(old->second.get());
        auto fresh = mChapters.find(next);
        if (fresh != mChapters.end() && fresh->second) {
            engine::Ref<ActiveTemplateTowerChapterItem> row = fresh->second;
            // Queued and not called, because the old chapter is still folding and the new row has
            // not yet been given the status Current. setAniming(false) runs it once the fold is
            // over.
            mAnimationCallback = [self, row] {
                if (self && row) self->onChapterItemClick(row.get());
            };
        }
    }
    mCurrentChapterId = next;
    setProgressData();

    auto chapters = config::ProtoManager::Instance().getProto<TowerChapterConfig>();
    const auto records =
        chapters ? chapters->getAllChapterConfig() : std::vector<TowerChapterConfig::Record>{};
    const int depth = _chapterPanel ? _chapterPanel->depth() : 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        if (!record) continue;
        const int32_t id = record->towerchapterid();
        ActiveTemplateTowerChapterItem* row = nullptr;
        auto it = mChapters.find(id);
        // A row whose object has been destroyed leaves an empty Ref in the map, and it is made
        // again like a new one.
        if (it != mChapters.end() && it->second) {
            row = it->second.get();
        } else {
            engine::GameObject* go = engine::instantiate(*_chapterItem, _chapterRoot.get());
            if (!go) continue;
            go->setName("Chapter" + std::to_string(id));
            go->setActive(true);
            // Set before SetData, whose Init records this as the row's resting place. With a row
            // height of 120, the record at i = 3 is placed at -360. The same i becomes
            // ChapterIndex, so positions and the distances in drawOpen agree.
            go->transform().setLocalPosition({0, -static_cast<float>(i) * mChapterItemSize.y, 0});
            go->transform().setLocalScale({1, 1, 1});
            row = go->getComponent<ActiveTemplateTowerChapterItem>();
            if (!row) continue;
            mChapters[id] = engine::Ref<ActiveTemplateTowerChapterItem>(row);
        }
        row->SetData(static_cast<int>(i), record, tower_rules::chapterStatus(id, next),
                     [self](ActiveTemplateTowerChapterItem* clicked) {
                         if (self) self->onChapterItemClick(clicked);
                     },
                     depth);
    }

    // Only the first fill scrolls and opens by itself. On later refreshes this would pull the list
    // away from where the player left it, and since onChapterItemClick toggles, it would fold an
    // open chapter.
    if (!mChapterInit) {
        auto current = mChapters.find(next);
        if (current != mChapters.end() && current->second) {
            engine::Vec3 pos = _chapterRoot->transform().localPosition();
            const float clip = _chapterPanel ? _chapterPanel->baseClipRegion().w : 0;
            pos.y = tower_rules::firstScrollY(static_cast<int>(mChapters.size()), mChapterItemSize.y,
                                        clip, pos.y, current->second->ChapterIndex);
            // The root is moved before the chapter is opened because drawOpen reads its position
            // to work out where the rows go.
            _chapterRoot->transform().setLocalPosition(pos);
            onChapterItemClick(current->second.get());
        }
    }
    mChapterInit = true;
}

void ActiveTemplateTower::setProgressData() {
    if (!mTowerSelfInfo) return;
    auto stages = stageTable();
    // Turns a stage id into its number within the chapter. The id is passed by value and the
    // result by reference, so the calls below can give the same variable for both. On failure it
    // leaves that variable as it was.
    auto stageNumber = [&](int32_t chapter, int32_t stage, int32_t& out) {
        auto record = stages ? stages->getStageConfig(chapter, stage) : nullptr;
        if (!record) return false;
        out = record->towerstageindex();
        return true;
    };
    const int32_t bestChapter = mTowerSelfInfo->history_highest_chapter_id();
    int32_t bestStage = mTowerSelfInfo->history_highest_stage_id();
    // Zeros mean no record yet and are shown as they are. Ids that are set but not in the table
    // end the update here, and both labels keep their old text instead of showing a raw id.
    if (bestChapter != 0 && bestStage != 0 && !stageNumber(bestChapter, bestStage, bestStage))
        return;
    if (_historyStage)
        _historyStage->setText(core::LanguageUtil::Get(
            "Tower_Histroy_Progress", {std::to_string(bestChapter), std::to_string(bestStage)}));
    const int32_t curChapter = mTowerSelfInfo->cur_highest_chapter_id();
    int32_t curStage = mTowerSelfInfo->cur_highest_stage_id();
    // Only two zeros count as no progress. Otherwise the id is looked up: chapter 2 with a stage
    // whose index is 5 shows 2 and 5.
    if (curChapter == 0 && curStage == 0) {
        if (_currentStage)
            _currentStage->setText(core::LanguageUtil::Get("Tower_Current_Progress_None"));
        return;
    }
    if (!stageNumber(curChapter, curStage, curStage)) return;
    if (_currentStage)
        _currentStage->setText(core::LanguageUtil::Get(
            "Tower_Current_Progress", {std::to_string(curChapter), std::to_string(curStage)}));
}

// Toggles the open chapter, for the player's clicks and for the page's own calls from
// fullTowerData. The row matters for the status check and for opening; closing works on
// mCurrentChapter whichever row was passed. The sound is played even when the click is then
// refused.
void ActiveTemplateTower::onChapterItemClick(ActiveTemplateTowerChapterItem* row) {
    if (!row) return;
    playAudio(kSoundChapter);
    if (mTowerSelfInfo && row->ChapterStatus != tower_rules::ChapterType::Current) {
        toast(row->ChapterStatus == tower_rules::ChapterType::Lock     ? "Tower_Chapter_Lock"
              : row->ChapterStatus == tower_rules::ChapterType::Finish ? "Tower_Chapter_Finish"
                                                                 : nullptr);
        return;
    }
    // The rows are still moving; a second toggle now would set new targets before the first move
    // had ended.
    if (mAniming) return;
    mAniming = true;
    if (!mCurrentChapter) {
        mCurrentChapter = engine::Ref<ActiveTemplateTowerChapterItem>(row);
        drawOpen(row);
    } else {
        drawClose();
        // Cleared only after drawClose, which needs it to find the chapter to fold. With it
        // already null, the stage panel would stay unfolded.
        mCurrentChapter = nullptr;
    }
}

void ActiveTemplateTower::setChapterDrag(bool enabled) {
    if (_chapterDrager) _chapterDrager->setEnabled(enabled);
}

// Slides the opened row to the top and the others out of view on both sides, and starts unfolding
// its stages with the same duration. The root itself does not move: the rows' targets make up for
// its scroll, so closing brings the list back as it was.
void ActiveTemplateTower::drawOpen(ActiveTemplateTowerChapterItem* opened) {
    const float P = mChapterItemSize.y;
    const float S = mChapterRootStartPosition.y;
    const float R = _chapterRoot ? _chapterRoot->transform().localPosition().y : 0;
    const float H = _chapterPanel ? _chapterPanel->baseClipRegion().w : 0;
    engine::Ref<ActiveTemplateTower> self(this);
    // Tells whether the opened row's tween will end the animation. If it stays false, for instance
    // because that row is not in mChapters, nothing later would clear mAniming and each further
    // click would be dropped.
    bool finishes = false;
    for (auto& [id, row] : mChapters) {
        if (!row) continue;
        const int d = row->ChapterIndex - opened->ChapterIndex;
        row->setDrag(false);
        auto* tween = script::TweenerPositionY::To(*row->gameObject(), _animDuration,
                                                   tower_rules::openTargetY(d, S, R, H, P));
        engine::Ref<ActiveTemplateTowerChapterItem> ref = row;
        auto finish = [self, ref, d] {
            // At the end of the slide only the opened row stays visible; drawClose shows the
            // others again before moving them back.
            if (ref) ui::setShown(ref->gameObject(), d == 0);
            if (d == 0 && self) self->setAniming(false);
        };
        if (tween && tween->enabled()) {
            tween->onFinish().clear();
            tween->onFinish().push_back([finish](script::TweenerBase&) { finish(); });
            finishes = finishes || d == 0;
        } else {
            finish();  // no time to animate: at its place at once
        }
    }
    if (!finishes && mAniming && opened) {
        // The opened row did not animate; the opening is over now.
        setAniming(false);
    }
    // A spring still running from the last drag would go on shifting the panel under rows whose
    // targets are already fixed.
    if (_chapterPanel)
        if (auto* spring = _chapterPanel->gameObject()->getComponent<gui::SpringPanel>())
            spring->setEnabled(false);
    setChapterDrag(false);
    opened->CreateStage(_animDuration);
}

// Folds the open chapter while the rows slide back, both over _animDuration. The end of the fold,
// not of the slide, makes the list draggable and clears mAniming.
void ActiveTemplateTower::drawClose() {
    engine::Ref<ActiveTemplateTower> self(this);
    // The list may be dragged again before a queued opening takes it back.
    auto done = [self] {
        if (!self) return;
        self->setChapterDrag(true);
        self->setAniming(false);
    };
    if (mCurrentChapter)
        mCurrentChapter->CloseStage(_animDuration, done);
    else
        done();
    for (auto& [id, row] : mChapters) {
        if (!row) continue;
        row->setDrag(true);
        ui::setShown(row->gameObject(), true);
        // Returns the row to the place recorded in its Init. The finish callbacks are emptied
        // because one left by drawOpen would hide the row again when it arrives.
        if (auto* tween = script::TweenerPositionY::To(*row->gameObject(), _animDuration,
                                                       row->ChapterPosition.y))
            tween->onFinish().clear();
    }
}

// The names are plain strings, so renaming one of these classes does not change the name it is
// registered under.
void registerTowerPage() {
    engine::ComponentTypes::add<ActiveTemplateTower>("ActiveTemplateTower");
    engine::ComponentTypes::add<ActiveTemplateTowerChapterItem>("ActiveTemplateTowerChapterItem");
    engine::ComponentTypes::add<ActiveTemplateTowerStageItem>("ActiveTemplateTowerStageItem");
}

}  // namespace features::challenges
