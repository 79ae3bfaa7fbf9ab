/*
 * Runs the on-screen controls laid over a battle. On awake the popup takes over the BattleView
 * hooks, whose calls reach it through FightUIManager, and it hands the earlier hooks back when
 * destroyed. initialize() works out from FightData and the config tables which buttons, title and
 * activity counter apply; clicks and hooks then change member state that refresh() draws. Damage
 * lists wait in a queue that update() drains, while single numbers, buffs and skill banners are
 * timed copies of hidden templates. awake() must come before initialize(), and the activity battle
 * ids must be known before the round counter can start an activity counter.
 */
#include "features/battle/fight_ui_popup.h"

#include <algorithm>
#include <cmath>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "battle/logic/fight_manager.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_scale_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/battle_cards.h"
#include "features/battle/battle_deaths.h"
#include "features/battle/battle_drop_effects.h"
#include "features/battle/battle_intro.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/battle_root.h"
#include "features/battle/battle_settings_popup.h"
#include "features/battle/fight.h"
#include "features/battle/fight_data.h"
#include "features/battle/layer_services.h"
#include "features/items/item_controls.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/texture_widget.h"
#include "script/visual_effects.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/widget_ops.h"
#include "ui/widgets/ui_parabolic_img.h"

namespace features::battle {

using engine::Log;
using engine::Vec3;
using BattleUIType = FightUIManager::BattleUIType;

namespace {

// Lifetime given to the copies made by makeEffect() and PlaySkillAnim(). A follow-up number is a
// new copy, so it gets this full time again.
constexpr float kEffectLife = 1.5f;
constexpr float kUnloadEvery = 20.0f;
// This and the next constant are matched against activebattleid in the activity table, not against
// battle ids; activityBattleId() turns them into battle ids.
constexpr int32_t kQltActivity = 31;
constexpr int32_t kMogeActivity = 32;

// The presentation's hooks as they were before the open HUD took them over.
std::optional<BattleHooks>& savedHooks() {
    // A static reference, so the slot is looked up by its name on the first call and reused
    // afterwards.
    static std::optional<BattleHooks>& hooks = ::battle::services().own<std::optional<BattleHooks>>(
        "battle::BattleHooks saved by the HUD");
    return hooks;
}

engine::Ref<FightUIPopup>& instanceRef() {
    static engine::Ref<FightUIPopup> instance;
    return instance;
}

// The HUD that holds the presentation's hooks (a plain pointer: a reference reads null once the
// object is being destroyed).
FightUIPopup*& hookOwner() {
    static FightUIPopup* owner = nullptr;
    return owner;
}

// Prefers the time scale manager and writes the world's scale directly when there is none. With
// neither present the call does nothing.
void setFightSpeed(double value) {
    if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance()) {
        scale->ChangeFightSpeed(value);
    } else if (engine::World* world = engine::World::currentOrNull()) {
        world->time().setTimeScale(value);
    }
}

void shortToast(const std::string& text) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastShort(text));
}

// The first row with this activity wins. A missing table and a missing row both give -1, so
// callers must rule out -1 before comparing the result with the current battle id.
int32_t activityBattleId(int32_t activity) {
    auto rows = config::DBProtoManager::Instance()
                    .GetAllItem<db_configs::active_coolpltaform_battle_config>(
                        config::ConfigFile::active_coolpltaform_battle_config);
    if (!rows) return -1;
    for (const auto& row : *rows) {
        if (row && row->activebattleid() == activity) return row->battleid();
    }
    return -1;
}

// The damage goal of the damage challenge: the last award row's damage, none without rows.
std::optional<std::string> challengeGoal() {
    auto rows = config::DBProtoManager::Instance()
                    .GetAllItem<db_configs::active_challenge_award_description_config>(
                        config::ConfigFile::active_challenge_award_description_config);
    if (!rows || rows->empty() || !rows->back()) return std::nullopt;
    return rows->back()->damage();
}

// Falls back to the config's default level when the unlock table cannot be had, so callers get a
// level in either case.
int32_t unlockLevel(std::string_view key) {
    auto unlock = config::ProtoManager::Instance().getProto<config::ModuleUnlockConfig>();
    return unlock ? unlock->GetModuleUnlockLevel(key) : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
}

bool contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The hooks are saved only if nothing is saved yet: a second HUD that wakes before the first is
// destroyed would otherwise save the HUD's own lambdas as the originals. The lambdas look up
// FightUIManager when called and capture no popup, so they hold no pointer to a HUD that may go
// away.
void installHudHooks() {
    BattleHooks& hooks = BattleView::Instance().hooks;
    if (!savedHooks()) savedHooks() = hooks;
    hooks.updateLoopData = [](int32_t loop) { FightUIManager::Instance().updateLoopData(loop); };
    hooks.playFightUIEffect = [](NumberStyle style, const std::vector<int32_t>& values, Vec3 pos) {
        // Cures and the word effects (no values) show one number now; damage lists queue.
        FightUIManager& hud = FightUIManager::Instance();
        // An empty list becomes one effect with value 0. For AddHP only the first value counts, so
        // {120, 80} shows 120; for the other styles {120, 80} queues two numbers.
        if (values.empty()) {
            hud.PlayFightUIEffect(pos, style, 0);
        } else if (style == NumberStyle::AddHP) {
            hud.PlayFightUIEffect(pos, style, values.front());
        } else {
            hud.PlayFightUIEffect(pos, style, values);
        }
    };
    hooks.playBuffEffect = [](int32_t heroIndex, const std::vector<int32_t>& buffs) {
        // The card is looked up when the hook fires, since the effect is placed at the model's
        // position at that moment. Without a card or a model there is no place to show it and the
        // buffs are dropped.
        BattleCardPtr card = FCardTable::getCardHeroByIndex(heroIndex);
        if (!card || !card->model) return;
        FightUIManager::Instance().playBuffEffect(card->model->position(), buffs);
    };
    hooks.playSkillAnim = [](int32_t skillId, int32_t heroId, int32_t resId) {
        FightUIManager::Instance().PlaySkillAnim(skillId, heroId, resId);
    };
    hooks.createPet = [](const std::vector<int32_t>& indexes) {
        FightUIManager::Instance().CreatePet(indexes);
    };
    hooks.updatePetMoral = [](int32_t heroIndex, int32_t morale) {
        FightUIManager::Instance().UpdatePetMoral(heroIndex, morale);
    };
    hooks.setHudAlpha = [](float alpha) { FightUIManager::Instance().SetAlpha(alpha); };
    hooks.addAwards = [](int32_t items, int32_t silvers) {
        FightUIManager::Instance().addAwards(items, silvers);
    };
    hooks.wordEffect = [](const std::string& key, BattleHooks::Done done) {
        showWordEffect(key, std::move(done));
    };
}

// ---- FightUIPopup ----

FightUIPopup* FightUIPopup::Instance() {
    return instanceRef().get();
}

void FightUIPopup::setBattleSpeed(double speed) const {
    setFightSpeed(speed);
}

void FightUIPopup::awake() {
    // The battle HUD covers the screen: the panel manager hides the home HUD's bars under it and
    // keeps them hidden while the popups over the battle (the pause dialog, the results) open
    // and close. The battle's start hides them too, but closing the battle information on the
    // way in shows them again.
    mStyle = ui::PopupStyle::FullScreen;
    instanceRef() = engine::Ref<FightUIPopup>(this);
    // Must be set for onDestroy() to recognise this HUD as the one that has to restore the hooks.
    // A newer HUD overwrites it, and the older one then leaves the hooks alone.
    hookOwner() = this;
    installHudHooks();
    // The HUD starts fully transparent; the setHudAlpha hook is one way its alpha is raised later.
    SetAlpha(0);
    FightUIManager::Instance().FightUIEffect = engine::Ref<FightUIPopup>(this);
    setBattleSpeed(default_fight_timescale);
}

void FightUIPopup::bindWidgets() {
    m_title = bind<gui::UILabel>("textBattleTitle");
    m_battleUIs = bindObject("battleUIs");
    m_loop = bind<gui::UILabel>("battleUIs/textLoop");
    m_items = bind<gui::UILabel>("battleUIs/textItems");
    m_walkingUIs = bindObject("walkingUIs");
    m_auto = bind<gui::UIButton>("buttonAuto");
    m_autoOpen = bindObject("buttonAuto/open");
    m_autoClose = bindObject("buttonAuto/close");
    m_skip = bind<gui::UIButton>("buttomSkip");
    m_settings = bind<gui::UIButton>("buttonSettings");
    m_nameSwitch = bind<gui::UIButton>("nameSwitch");
    m_parent = bindObject("Parent");
    m_skillEffect = bindObject("SkillEffect");
    m_statusEffect = bindObject("StatusEffect");
    m_loopOrDamage = bindObject("LoopOrDamage");
    m_loopOrDamageLabel = bind<gui::UILabel>("LoopOrDamage/LoopOrDamageLabel");
    m_pveTip = bindObject("pveTip");
    m_proto = bindObject("_proto");
    // The effect templates and the adviser bar stay hidden; their copies show.
    ui::setShown(bindObject("petItem"), false);
    ui::setShown(m_statusEffect, false);
    ui::setShown(m_skillEffect, false);
    ui::setShown(m_proto, false);
}

void FightUIPopup::bindEvents() {
    // onAuto() changes state without redrawing, so the click redraws the on and off marks itself.
    // initialize() calls onAuto() too and leaves out the redraw.
    onClick(m_auto.get(), [this] {
        onAuto(true);
        refresh();
    });
    onClick(m_skip.get(), [this] { onSkipClick(); });
    onClick(m_nameSwitch.get(), [this] { onNameSwitch(); });
    onClick(m_settings.get(), [this] { onSettings(); });
    // The message takes the same path as the button, so the replay, permission and waiting-time
    // checks hold for it as well.
    subscribe(core::MsgID::AUTO_SKIP, [this](int32_t, const core::BundlePtr&) { onSkipClick(); });
}

void FightUIPopup::SetAlpha(float alpha) {
    if (auto* panel = gameObject()->getComponent<gui::UIPanel>()) panel->setAlpha(alpha);
}

// Looks the fight type up in one of two separate lists. A type in neither list gets false from
// both this and GetIsNonautoFightType(), so one is not the negation of the other.
bool FightUIPopup::GetIsAutoFightType() const {
    const FightData& data = FightData::Instance();
    return contains(data.autoFightTypes, data.fightType);
}

bool FightUIPopup::GetIsNonautoFightType() const {
    const FightData& data = FightData::Instance();
    return contains(data.nonautoFightTypes, data.fightType);
}

// Reads the decided state and not the object's visibility, so the answer is right before the first
// refresh(). onSetAuto() relies on this during initialize().
bool FightUIPopup::autoButtonShown() const {
    return m_auto && m_autoShown;
}

void FightUIPopup::initialize(const core::BundlePtr&) {
    // The opening bundle is not read: the battle record and the scene's Fight tell the battle.
    FightData& data = FightData::Instance();
    if (assets::AudioManager* audio = assets::AudioManager::existing()) audio->PlayTalkSound("stop");
    // The skip rules come from the running fight's report if it has them, else from the report
    // provider. With neither, m_SkipControl stays empty, the skip button shows only in a replay,
    // and m_SkipSeconds keeps its negative start value.
    m_SkipControl.reset();
    if (Fight* fight = Fight::current(); fight && fight->report())
        m_SkipControl = fight->report()->SkipControl();
    if (!m_SkipControl && BattleView::Instance().reportProvider)
        m_SkipControl = BattleView::Instance().reportProvider->SkipControl();
    if (m_SkipControl) m_SkipSeconds = static_cast<float>(m_SkipControl->skip_wait_time());
    // Has to be decided before onAuto() below, because onSetAuto() picks its branch by
    // autoButtonShown().
    m_autoShown = GetIsNonautoFightType() && !data.isBattleReplay;

    // The auto rule: a stored "off" holds outside the auto-list battles; otherwise the HUD acts
    // as if the auto button were pressed.
    const std::string key = autoPrefKey(app::PlayerData::Instance().roleId);
    const bool storedOff =
        engine::Preferences::hasKey(key) && engine::Preferences::getInt(key) < 1;
    // isAuto starts false, so this flip turns auto on. A stored 0 in a battle outside the auto
    // list skips the call and auto stays off; with no stored value, or with a type in the auto
    // list, the call is made. Passing false keeps a player below the unlock level from getting a
    // toast on entry.
    if (!(storedOff && !GetIsAutoFightType())) onAuto(false);

    // The skip button.
    if (data.isBattleReplay) {
        m_skipShown = true;
    } else if (m_SkipControl) {
        m_skipShown = m_SkipControl->is_display() > 0;
    }

    // Both ids are read before applyLoop() below, which compares them with the current battle to
    // decide on the activity counter.
    QltBattleId = activityBattleId(kQltActivity);
    MogeBattleId = activityBattleId(kMogeActivity);
    // Without a row m_titleText stays empty, and refresh() then leaves the label's text alone and
    // hides the plate.
    if (auto row = config::DBProtoManager::Instance().GetConfigItem<db_configs::battle_info_config>(
            config::ConfigFile::battle_info_config, data.battleId)) {
        m_titleText = row->battlename();
    }
    // Placed after the auto rule so that it overrides the setAuto(true) that rule may have sent to
    // the fight.
    if (data.fightType == FightData::FirstBattle) {
        if (Fight* fight = Fight::current()) fight->setAuto(false);
    }
    // A battle view entered before the HUD was built starts its round counter now.
    if (m_UIType == BattleUIType::BattleUI) applyLoop(0);
    m_pveTipShown = data.fightType == FightData::MultiPve;
    if (m_pveTip && m_pveTipShown) hudServices().showTeamPveTip(*m_pveTip);
    // Lets update() begin polling the enemy damage.
    m_started = true;
}

// Draws from member state alone and changes none of it, so it can be called after any change and
// as often as needed.
void FightUIPopup::refresh() {
    const FightData& data = FightData::Instance();
    const bool first = data.fightType == FightData::FirstBattle;
    switch (m_UIType) {
        case BattleUIType::BattleUI:
            ui::setShown(m_battleUIs, !first);
            ui::setShown(m_nameSwitch, !first);
            ui::setShown(m_walkingUIs, false);
            break;
        case BattleUIType::WalkingUI:
            ui::setShown(m_battleUIs, false);
            ui::setShown(m_walkingUIs, true);
            break;
        case BattleUIType::None:
            ui::setShown(m_battleUIs, false);
            ui::setShown(m_walkingUIs, false);
            break;
    }
    // Hiding the button also disables the back key here, since onSettings() does nothing while the
    // button is inactive.
    ui::setShown(m_settings, m_UIType == BattleUIType::BattleUI && GetIsNonautoFightType() && !first);
    if (m_title && m_titleText) m_title->setText(*m_titleText);
    // The battle's name reads on a dark plate over whatever scene lies behind it.
    if (engine::GameObject* plate = m_title ? m_title->gameObject()->findChild("Plate") : nullptr)
        plate->setActive(m_titleText && !m_titleText->empty());
    // Round 3 reads "3/30"; the limit is fixed text and not taken from the battle's row.
    if (m_loop) m_loop->setText(std::to_string(m_loopValue) + "/30");
    ui::setShown(m_auto, m_autoShown);
    if (autoButtonShown()) {
        ui::setShown(m_autoOpen, isAuto);
        ui::setShown(m_autoClose, !isAuto);
    }
    ui::setShown(m_skip, m_skipShown);
    ui::setShown(m_pveTip, m_pveTipShown);
    // One-way: once the activity counter has been shown, nothing in refresh() hides it again.
    if (m_loopOrDamageShown) ui::setShown(m_loopOrDamage, true);
}

// Flips the auto state if the player has reached the unlock level or has any VIP level. With an
// unlock level of 20, a level 12 player with VIP 1 passes, while one with VIP 0 is refused and
// sees the toast only after a real click.
void FightUIPopup::onAuto(bool click) {
    app::PlayerData& player = app::PlayerData::Instance();
    const int32_t open = unlockLevel("AUTO_FIGHT_UNLOCK_LEVEL");
    if (player.level >= open || player.vipLevel > 0) {
        onSetAuto(!isAuto);
    } else if (click) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData::ToastLong(
            core::LanguageUtil::Get("Auto_Open", {std::to_string(open)})));
    }
}

void FightUIPopup::onSetAuto(bool on) {
    isAuto = on;
    // With the button on show the choice is the player's, so it is stored, sets the speed and
    // reaches the running fight. The speed is the default plus the step: 2.0 and 0.5 would give
    // 2.5 with auto on and 2.0 with it off. With the step at its default of 0 both speeds are
    // equal.
    if (autoButtonShown()) {
        engine::Preferences::setInt(autoPrefKey(app::PlayerData::Instance().roleId), on ? 1 : 0);
        setBattleSpeed(on ? default_fight_timescale + timescale_step : default_fight_timescale);
        // The fight is told only while the 3D battle root exists; the stored choice and the speed
        // change regardless.
        if (Battle3DRoot::Instance()) {
            if (Fight* fight = Fight::current()) fight->setAuto(on);
        }
        return;
    }
    // A battle that plays by itself: only the speed follows.
    if (on) setBattleSpeed(default_fight_timescale + timescale_step);
}

// The checks run in a fixed order: a replay quits at once, a battle without skip rules ignores the
// click, a forbidden skip explains itself, and only then does the remaining waiting time count.
void FightUIPopup::onSkipClick() {
    FightData& data = FightData::Instance();
    // Stops the world boss auto fight first and then carries on with the normal skip checks. The
    // key is tested before it is read because the fight data need not contain it.
    if (data.fightType == FightData::WorldBoss && data.fightData &&
        data.fightData->contains("isAutoFight") && data.fightData->getValue<bool>("isAutoFight")) {
        if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance()) scale->stopAutoFight();
    }
    if (data.isBattleReplay) {
        QuitBattle();
        return;
    }
    if (!m_SkipControl) return;
    auto row = BattleView::Instance().tables.getFightSkipConfig(m_SkipControl->fight_type());
    // The table row supplies the text that tells the player why skipping is refused; without a row
    // the missing type is only logged.
    if (m_SkipControl->can_skip() < 1) {
        if (row) {
            shortToast(row->tips());
        } else {
            Log::error("Can not find the fight skip type : " +
                       std::to_string(m_SkipControl->fight_type()));
        }
        return;
    }
    // The wait is over. A row with isauto above 0 leaves the battle outright; otherwise, or
    // without a row, the fight is asked to skip.
    if (m_SkipSeconds <= 0) {
        if (row && row->isauto() > 0) {
            QuitBattle();
        } else {
            onSkip();
        }
        return;
    }
    // Whole seconds, rounded down: with 7.8 left the toast says 7.
    shortToast(core::LanguageUtil::Get(
        "Fight_Skip_Delay", {std::to_string(static_cast<int64_t>(std::floor(m_SkipSeconds)))}));
}

void FightUIPopup::onSkip() {
    if (Fight* fight = Fight::current()) fight->setSkipFight(true);
}

// Ends the battle by one of two routes. Self-playing battles outside replays, and plunder replays,
// call FightEnd() directly with true as its first argument; other battles send FIGHT_END with
// "win" set to false. The speed is reset and the scene stopped before either.
void FightUIPopup::QuitBattle() {
    FightData& data = FightData::Instance();
    setBattleSpeed(1);
    stopBattleScene();
    const bool selfPlaying = GetIsAutoFightType() && !data.isBattleReplay;
    const bool plunderReplay = data.fightType == FightData::Plunder && data.isBattleReplay;
    if (selfPlaying || plunderReplay) {
        if (Battle3DRoot* root = Battle3DRoot::Instance()) root->StartBlur();
        // Dropped before FightEnd(), so that initialize() of a later HUD does not fall back to
        // this battle's skip rules.
        BattleView::Instance().reportProvider.reset();
        data.FightEnd(true, nullptr, 0, 0);
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("win", false);
    core::MsgManager::Instance().SendMsg(core::MsgID::FIGHT_END, bundle, 0.0);
}

void FightUIPopup::onSettings() {
    gui::UIButton* button = m_settings.get();
    // The back key also comes here without any click, so the button's visibility has to be tested
    // to keep the popup closed where pausing is not offered.
    if (!button || !button->gameObject()->activeInHierarchy()) return;
    auto bundle = core::Bundle::create();
    // Neither callback captures this HUD, so the popup can call them without depending on its
    // lifetime. One restores the fight speed, or 1 without a time scale manager; the other freezes
    // the battle with a scale of 0.
    bundle->setValue("on_back", BattleSettingsPopup::FCallBack([] {
        if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance()) {
            scale->ResetToFightSpeed();
        } else {
            setBattleTimeScale(1);
        }
    }));
    bundle->setValue("set_timescale", BattleSettingsPopup::FCallBack([] { setBattleTimeScale(0); }));
    ui::PanelManager::Instance().ShowPopup(kBattleSettingsPopup, bundle);
}

bool FightUIPopup::onBackKey() {
    // The answer is true even if the button is hidden and nothing opens.
    onSettings();
    return true;
}

void FightUIPopup::onNameSwitch() {
    app::PlayerData& player = app::PlayerData::Instance();
    // A stored 1 becomes 0 and any other value becomes 1. The choice is kept in the player data
    // and also applied at once to the cards already in the battle.
    const int shown = player.BattleIsShowName() == 1 ? 0 : 1;
    player.setBattleIsShowName(shown);
    FCardTable::setAllCardName(shown == 1);
}

void FightUIPopup::switchUI(BattleUIType type) {
    m_UIType = type;
    // Entering the battle view restarts the round at 0, which also clears the starting point of
    // the damage roll.
    if (type == BattleUIType::BattleUI) applyLoop(0);
    refresh();
}

// Stores the round and starts or updates the activity counter. In the first activity's battle the
// counter follows the round. In the second's it is started once, guarded by isInitMoge, and
// afterwards moves through updateDamageData(), so later rounds do not set it back to 0. The tests
// against -1 keep a missing activity from matching a battle id of -1.
void FightUIPopup::applyLoop(int32_t loop) {
    if (loop < 1) mMogeDamageCount = 0;
    m_loopValue = loop;
    const int32_t battleId = FightData::Instance().battleId;
    if (battleId == QltBattleId && QltBattleId != -1) {
        updateLoopOrDamage(loop, "QLT_Fight_Label");
    } else if (battleId == MogeBattleId && MogeBattleId != -1 && !isInitMoge) {
        isInitMoge = true;
        if (auto goal = challengeGoal()) {
            maxValue = *goal;
            updateLoopOrDamage(0, "Moge_Fight_Label");
        }
    }
}

void FightUIPopup::updateLoopData(int32_t loop) {
    applyLoop(loop);
    refresh();
}

void FightUIPopup::updateDamageData(int64_t total) {
    // The hook side may report damage in any battle; outside the activity's battle it must not
    // bring up the counter.
    if (FightData::Instance().battleId != MogeBattleId || MogeBattleId == -1) return;
    updateLoopOrDamage(total, "Moge_Fight_Label");
}

void FightUIPopup::updateLoopOrDamage(int64_t number, const std::string& key) {
    m_loopOrDamageShown = true;
    ui::setShown(m_loopOrDamage, true);
    gui::UILabel* label = m_loopOrDamageLabel.get();
    if (!label) return;
    if (FightData::Instance().battleId == MogeBattleId && MogeBattleId != -1) {
        // The number rolls from the last total to the new one. With 1000 shown, a total of 2500
        // and a goal of "50000", it runs from 1000 to 2500 with "/50000" after it. The new total
        // is then kept as the start of the next roll.
        script::NumberRollCommon::Init(label, mMogeDamageCount, number, 1.0f,
                                       core::LanguageUtil::Get(key) + "/" + maxValue);
        mMogeDamageCount = number;
        return;
    }
    label->setText(core::LanguageUtil::Get(key, {std::to_string(number)}));
}

// Copies the hidden template under the HUD, so the position is local to the HUD. The copy has to
// be activated because the template is inactive, and its removal is scheduled here, so callers
// need not clean up. Callers must handle null.
engine::GameObject* FightUIPopup::makeEffect(Vec3 at) {
    engine::GameObject* tpl = m_statusEffect.get();
    if (!tpl) {
        Log::warning("FightUIPopup: no StatusEffect template; the number is not shown");
        return nullptr;
    }
    engine::GameObject* go = engine::instantiate(*tpl, gameObject());
    go->transform().setLocalPosition(at);
    go->transform().setLocalScale(Vec3::one());
    go->setActive(true);
    engine::destroy(go, kEffectLife);
    return go;
}

// Writes the glyph sprites under "Offset/NumEffect" (one child per glyph) and the status sprite.
void FightUIPopup::showNumber(Vec3 at, NumberStyle type, int32_t value) {
    const NumberLook look = numberLook(type, value);
    if (!look.shown) return;
    engine::GameObject* go = makeEffect(at);
    if (!go) return;
    auto* effect = go->addComponent<HudEffect>();
    effect->style = type;
    effect->value = value;
    effect->glyphs = look.glyphs;
    effect->status = look.status;
    effect->animation = look.animation;
    engine::GameObject* num = ui::findChild(go, "Offset/NumEffect");
    engine::GameObject* status = ui::findChild(go, "Offset/StatusEffect");
    if (num) {
        num->transform().setLocalPosition({0, look.level ? 0.0f : -45.0f, 0});
        // Centres glyphs 24 apart around 0: three glyphs start at -24 and land on -24, 0 and 24.
        // With no glyphs the loop does not run and the start value is unused.
        float x = -12.0f * static_cast<float>(look.glyphs.size() - 1);
        for (const std::string& glyph : look.glyphs) {
            engine::GameObject* g = engine::GameObject::create(glyph, num);
            auto* sprite = g->addComponent<gui::UISprite>();
            // A new glyph object has no atlas, so it borrows the one on the NumEffect sprite; the
            // glyph's name then selects the picture.
            if (auto* proto = num->getComponent<gui::UISprite>()) sprite->setAtlas(proto->atlas());
            sprite->setSpriteName(glyph);
            g->transform().setLocalPosition({x, 0, 0});
            x += 24.0f;
        }
        ui::setShown(num, !look.glyphs.empty());
    }
    if (status) {
        status->transform().setLocalPosition({0, look.level ? 0.0f : 45.0f, 0});
        if (auto* sprite = status->getComponent<gui::UISprite>()) sprite->setSpriteName(look.status);
        ui::setShown(status, !look.status.empty());
    }
    // Some styles are followed by a second one with the same value and place, 0.3 later. The call
    // goes through showNumber() again, so a chain lasts until a look has no follow-up.
    if (look.followUp) {
        const NumberStyle next = *look.followUp;
        invoke(0.3, [this, at, next, value] { showNumber(at, next, value); });
    }
}

void FightUIPopup::PlayFightUIEffect(Vec3 position, NumberStyle type,
                                     const std::vector<int32_t>& values) {
    // Only queues; update() does the showing. Three values get waits of 0, 0.1 and 0.2, and each
    // is shifted by its own offset so that they do not cover one another. Waits are counted per
    // entry, so lists from separate calls run side by side and not one after the other.
    for (size_t i = 0; i < values.size(); ++i) {
        DamageData d;
        d.offsetPos = queuedOffset(static_cast<int32_t>(i));
        d.position = position - d.offsetPos;
        d.Hp = values[i];
        d.uiType = type;
        d.delta = 0.1f * static_cast<float>(i);
        mData.push_back(d);
    }
    if (!mData.empty()) timer = true;
}

void FightUIPopup::PlayFightUIEffect(Vec3 position, NumberStyle type, int32_t value) {
    showNumber(position, type, value);
}

void FightUIPopup::showBuff(Vec3 at, int32_t buffId) {
    auto row = BattleView::Instance().tables.getBuff(buffId);
    if (!row) return;
    engine::GameObject* go = makeEffect(at);
    if (!go) return;
    auto* effect = go->addComponent<HudEffect>();
    effect->animation = "fight_crit";
    // Up to two sprite names from the buff's row; empty ones are skipped so that they take no
    // space in the centring below.
    for (const std::string& name : {row->attackedeffectname1(), row->attackedeffectname2()})
        if (!name.empty()) effect->glyphs.push_back(name);
    // A negative status marks the buff for grey drawing.
    effect->grey = row->status() < 0;
    engine::GameObject* num = ui::findChild(go, "Offset/NumEffect");
    ui::setShown(ui::findChild(go, "Offset/StatusEffect"), false);
    if (!num) return;
    // Names sit 60 apart around 0: one lands on 0, two on -30 and 30.
    float x = -30.0f * static_cast<float>(effect->glyphs.size() - 1);
    for (const std::string& name : effect->glyphs) {
        engine::GameObject* g = engine::GameObject::create(name, num);
        auto* sprite = g->addComponent<gui::UISprite>();
        if (auto* proto = num->getComponent<gui::UISprite>()) sprite->setAtlas(proto->atlas());
        sprite->setSpriteName(name);
        if (effect->grey) sprite->setColor(engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
        g->transform().setLocalPosition({x, 0, 0});
        x += 60.0f;
    }
}

void FightUIPopup::playBuffEffect(Vec3 position, const std::vector<int32_t>& buffs) {
    // A single buff shows at once. Several are spread out in time and place: three appear after
    // 0.01, 0.11 and 0.21, each moved by its queue offset. An empty list shows nothing.
    if (buffs.size() == 1) {
        showBuff(position, buffs.front());
        return;
    }
    for (size_t i = 0; i < buffs.size(); ++i) {
        const Vec3 at = position - queuedOffset(static_cast<int32_t>(i));
        const int32_t id = buffs[i];
        invoke(0.1 * static_cast<double>(i) + 0.01, [this, at, id] { showBuff(at, id); });
    }
}

void FightUIPopup::PlaySkillAnim(int32_t SkillId, int32_t heroResId) {
    auto row = BattleView::Instance().tables.getSkill(SkillId);
    if (!row) {
        Log::error("Can not find the skill config : " + std::to_string(SkillId));
        return;
    }
    engine::GameObject* tpl = m_skillEffect.get();
    engine::GameObject* parent = m_parent.get();
    if (!tpl) return;
    // Falls back to the HUD itself as parent when the template has no Parent object.
    engine::GameObject* go = engine::instantiate(*tpl, parent ? parent : gameObject());
    go->transform().setLocalPosition({0, 200, 0});
    go->transform().setLocalScale(Vec3::one());
    go->setActive(true);
    auto* banner = go->addComponent<HudEffect>();
    banner->heroResId = heroResId;
    banner->skillSprite = row->skillsprite();
    if (auto* sprite = go->getComponent<gui::UISprite>()) sprite->setSpriteName(row->skillsprite());
    // The banner component draws the hero's battle picture and the skill's name picture into
    // the copy's two textures when it starts.
    auto* skill = go->getComponent<SkillUIEffect>();
    // The template may already carry the component, and a second one on the same copy would draw
    // the banner twice. Textures already assigned on it are kept; the others are found by child
    // name and stay null if the child is missing.
    if (!skill) skill = go->addComponent<SkillUIEffect>();
    skill->ResId = heroResId;
    skill->SkillSpriteName = row->skillsprite();
    auto texture = [go](const char* path) -> gui::UITexture* {
        engine::GameObject* child = go->findPath(path);
        return child ? child->getComponent<gui::UITexture>() : nullptr;
    };
    if (!skill->TexHero) skill->TexHero = texture("TexHero");
    if (!skill->TexSkillName) skill->TexSkillName = texture("TexSkillName");
    engine::destroy(go, kEffectLife);
}

void FightUIPopup::addAwards(int32_t items, int32_t) {
    if (items < 1) return;
    // Rolls the counter to the new total: 3 items on top of 5 run from 5 to 8. A single item uses
    // 0.001 as its duration, so the number changes practically at once. The silver amount is not
    // used by this counter.
    script::NumberRollCommon::Init(m_items.get(), mAmountItems, mAmountItems + items,
                                   items == 1 ? 0.001f : 1.0f, "{0}");
    // The total moves on right away, so an award arriving during a roll starts from the full
    // amount.
    mAmountItems += items;
}

void FightUIPopup::BoxItemsAnimation(const std::vector<module_props::PBPropsInfo>& items) {
    engine::GameObject* proto = m_proto.get();
    if (items.empty() || !proto) return;
    // The flight ends by the item counter, above the bottom padding of a tall screen.
    float endHeight = -50;
    if (auto* config = transform().root()->gameObject()->getComponent<ui::UIConfig>())
        endHeight -= config->PaddingV();
    // Spreads the starts over 0.5 whatever the number of items: five items give a step of 0.125
    // and start at 0.01, 0.135 and so on up to 0.51. One item has no gaps, and the separate case
    // avoids a division by zero.
    const float step = items.size() >= 2 ? 0.5f / static_cast<float>(items.size() - 1) : 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::GameObject* icon = engine::instantiate(*proto, gameObject());
        icon->transform().setLocalPosition({320, 380, 0});
        icon->transform().setLocalScale(Vec3::one());
        icon->setActive(true);
        // The dropped-item icon shows the record's own card and says what it adds to the counter.
        DropAwards award;
        if (auto* drop = icon->getComponent<features::items::DropItemIcon>()) {
            drop->SetPropsInfo(items[i], award.items, award.silvers);
        } else {
            engine::Log::error("FightUIPopup: the item template has no DropItemIcon");
            award = dropAward(items[i]);
        }
        // All widgets of the icon, inactive ones included, start transparent, so icons still
        // waiting for their turn do not lie visible at the starting point.
        for (gui::UIWidget* w : icon->getComponentsInChildren<gui::UIWidget>(true)) w->setAlpha(0);
        // One flight component each, on the HUD (the icon goes at the end of its flight).
        auto* flight = gameObject()->addComponent<ui::UIParabolicImg>();
        // The callback keeps a reference and not the plain pointer, because a reference reads null
        // once the component is gone. The counter is raised from this callback, and the flight
        // component is then removed from the HUD.
        engine::Ref<ui::UIParabolicImg> done(flight);
        flight->addItems = [this, done](int32_t n, int32_t silver) {
            addAwards(n, silver);
            if (done) engine::destroy(done.get());
        };
        flight->TweenImg(*icon, 320, 550, 100, endHeight, 1.5f,
                         step * static_cast<float>(i) + 0.01f, 0.2f, 0.4f, 1.2f, 0.4f, award.items,
                         award.silvers);
    }
}

void FightUIPopup::update() {
    ui::PanelBase::update();
    const float dt = static_cast<float>(world().time().deltaTime());
    // Stops at or just below zero, which onSkipClick() reads as the wait being over.
    if (m_SkipSeconds > 0) m_SkipSeconds -= dt;
    mUnloadTimer += dt;
    if (mUnloadTimer >= kUnloadEvery) {
        mUnloadTimer = 0;
        engine::Resources::unloadUnusedAssets();
    }
    if (timer) {
        for (auto it = mData.begin(); it != mData.end();) {
            // Entries whose wait has run out are shown, the others are counted down, so even an
            // entry with no wait appears on the next update and not inside the call that queued
            // it. The entry is copied before erase() because erasing destroys it.
            if (it->delta <= 0) {
                const DamageData d = *it;
                it = mData.erase(it);
                showNumber(d.position, d.uiType, d.Hp);
            } else {
                it->delta -= dt;
                ++it;
            }
        }
        if (mData.empty()) timer = false;
    }
    // MogeBattleId is filled in by initialize(), hence the started flag. The total is polled, and
    // only a rise is passed on: after 500, a reading of 500 or 450 changes nothing and 620 starts
    // a new roll.
    if (m_started && MogeBattleId != -1 && FightData::Instance().battleId == MogeBattleId) {
        const int64_t total = enemyDamageSoFar();
        if (total > damage) {
            damage = total;
            FightUIManager::Instance().updateDamageData(damage);
        }
    }
}

void FightUIPopup::onDestroy() {
    ui::PanelManager::Instance().ClosePopup(kBattleSettingsPopup);
    // The battle speed is global, so it must go back to 1 or whatever follows would keep running
    // at the fight's pace.
    setBattleSpeed(1);
    // Only the HUD that last took the hooks undoes them. If a newer one has already replaced this
    // one, clearing the instance and the hooks here would cut off the newer HUD.
    if (hookOwner() == this) {
        hookOwner() = nullptr;
        instanceRef() = engine::Ref<FightUIPopup>();
        // Asks whether the manager exists before using it, since at shutdown it may be gone before
        // the HUD.
        if (FightUIManager::isInstance())
            FightUIManager::Instance().FightUIEffect = engine::Ref<FightUIPopup>();
        // The playback reaches what it reached before this HUD opened.
        if (savedHooks() && BattleView::isInstance()) BattleView::Instance().hooks = *savedHooks();
        // Emptied so that the next HUD saves the hooks afresh in installHudHooks().
        savedHooks().reset();
    }
}

}  // namespace features::battle

// Back to their defaults with the rest of the layer (battle::services().reset()).
namespace {
// The constant exists so that its initialiser registers the reset at program start; its value is
// not read. The 2.0 here repeats the default in the class and has to change together with it.
[[maybe_unused]] const bool kFiledBattleHud1 = battle::services().onReset(
    "battle::FightUIPopup::default_fight_timescale",
    [] { features::battle::FightUIPopup::default_fight_timescale = 2.0f; });
// Registered in the same way; the 0.0 must match the class default, or a reset would leave a
// different speed step from a fresh start.
[[maybe_unused]] const bool kFiledBattleHudStep =
    battle::services().onReset("battle::FightUIPopup::timescale_step",
                               [] { features::battle::FightUIPopup::timescale_step = 0.0f; });
}  // namespace
