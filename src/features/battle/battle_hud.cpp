/*
 * Holds the rules of the battle's floating numbers and passes playback events on to the HUD.
 * FightUIManager's calls go to `FightUIEffect` and are dropped while that reference is empty. The
 * service slots live in one static struct that other modules fill and the layer reset returns to
 * its defaults. The rest changes the time scale, stops the scene and registers component types.
 */
#include "features/battle/battle_hud.h"

#include "battle/logic/fight_manager.h"
#include "core/slots.h"
#include "core/time_scale_manager.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "features/battle/battle_intro.h"
#include "features/battle/battle_presentation.h"
#include "features/battle/battle_root.h"
#include "features/battle/battle_settings_popup.h"
#include "features/battle/fight_data.h"
#include "features/battle/fight_ui_popup.h"
#include "features/battle/layer_services.h"
#include "features/items/item_controls.h"
#include "gui/tween.h"

namespace features::battle {

using engine::Vec3;
using BattleUIType = FightUIManager::BattleUIType;

namespace {

HudServices& storage() {
    // Built on first use, so code that runs during static initialisation can reach the slots
    // whatever the order of the source files.
    static HudServices services;
    return services;
}

}  // namespace

HudServices& hudServices() {
    return storage();
}

int64_t enemyDamageSoFar() {
    const HudServices& hud = hudServices();
    // The slot has no default function, and calling an empty std::function throws, hence the test
    // before the call.
    return hud.enemyDamage ? hud.enemyDamage() : liveEngine().fight_result.SrcKillDamage();
}

void resetHudServices() {
    // Assigns into the same object, so references obtained from `hudServices()` stay valid and
    // simply see the default slots.
    storage() = HudServices{};
}

// ---- the rules ----

std::vector<std::string> numberGlyphs(const std::string& sign, const std::string& prefix,
                                      int64_t value) {
    std::vector<std::string> out;
    if (!sign.empty()) out.push_back(sign);
    // The value's own minus never becomes a glyph; only `sign` shows one. For "-", "red_" and 120,
    // or -120, the result is "-", "red_1", "red_2", "red_0".
    for (char digit : std::to_string(value < 0 ? -value : value)) out.push_back(prefix + digit);
    return out;
}

// Starts from a shown look with the normal hit animation, and each style changes what differs.
// Styles that lead to a follow-up number clear the animation and leave the digits to that second
// look: Block with 35 shows only "gedang", then SubHP with its own digits and "fight_damage".
NumberLook numberLook(NumberStyle style, int32_t value) {
    NumberLook look;
    look.shown = true;
    look.animation = "fight_damage";
    switch (style) {
        case NumberStyle::AddHP:
            look.glyphs = numberGlyphs("+", "green_", value);
            look.level = true;
            break;
        case NumberStyle::SubHP:
            // A loss of 0 gets no digits, yet the look still counts as shown and keeps its hit
            // animation.
            if (value != 0) look.glyphs = numberGlyphs("-", "red_", value);
            look.level = true;
            break;
        case NumberStyle::Dodge:
            look.status = "shanbi";
            // A dodge with a value shows the status and the number apart; without one the status
            // stands alone, level with the point.
            if (value >= 1) {
                look.glyphs = numberGlyphs("_", "red_", value);
            } else {
                look.level = true;
            }
            break;
        case NumberStyle::Critical:
            look.glyphs = numberGlyphs("bao_-", "bao_", value);
            look.status = "baoji";
            look.animation = "fight_crit";
            break;
        case NumberStyle::Block:
            look.status = "gedang";
            look.followUp = NumberStyle::SubHP;
            look.animation.clear();
            break;
        case NumberStyle::CritBlock:
            look.status = "gedang";
            look.followUp = NumberStyle::Critical;
            look.animation.clear();
            break;
        case NumberStyle::BuQu:
        case NumberStyle::JianRen:
            look.status = style == NumberStyle::BuQu ? "buqu" : "jianren";
            // With a value below 1 the status sprite is all that shows, as there is no loss to
            // follow it.
            if (value >= 1) look.followUp = NumberStyle::SubHP;
            look.animation.clear();
            break;
        case NumberStyle::Fanji:
        case NumberStyle::Lianji:
        case NumberStyle::Wudi:
            look.status = style == NumberStyle::Fanji    ? "fanji"
                          : style == NumberStyle::Lianji ? "lianji"
                                                         : "mianyi";
            look.followUp = NumberStyle::SubHP;
            look.animation.clear();
            break;
        default:
            // A fresh look discards the `shown` flag and animation set above, so an unlisted style
            // shows nothing.
            return NumberLook{};
    }
    return look;
}

Vec3 queuedOffset(int32_t i) {
    // Heights repeat in threes: 50, 100, 150, then 50 again for the fourth number, so a long list
    // does not keep drifting away.
    return {0, 50.0f + 50.0f * static_cast<float>(i % 3), 0};
}

std::string autoPrefKey(int32_t roleId) {
    return std::to_string(roleId) + "isAuto";
}

// ---- FightUIManager ----

void FightUIManager::PlayFightUIEffect(Vec3 position, NumberStyle type,
                                       const std::vector<int32_t>& values) {
    if (FightUIEffect) FightUIEffect->PlayFightUIEffect(position, type, values);
}

void FightUIManager::PlayFightUIEffect(Vec3 position, NumberStyle type, int32_t value) {
    if (FightUIEffect) FightUIEffect->PlayFightUIEffect(position, type, value);
}

void FightUIManager::playBuffEffect(Vec3 position, const std::vector<int32_t>& buffs) {
    if (FightUIEffect) FightUIEffect->playBuffEffect(position, buffs);
}

void FightUIManager::updateLoopData(int32_t loop) {
    // Stored before the HUD is told, so the record already holds the new round when the HUD's own
    // update runs.
    FightData::Instance().loop = loop;
    if (FightUIEffect) FightUIEffect->updateLoopData(loop);
}

void FightUIManager::updateDamageData(int64_t damage) {
    if (FightUIEffect) FightUIEffect->updateDamageData(damage);
}

// The unnamed second argument, the hero id, is not passed on; the HUD gets only the skill and the
// hero's picture id.
void FightUIManager::PlaySkillAnim(int32_t SkillId, int32_t, int32_t heroResId) {
    if (FightUIEffect) FightUIEffect->PlaySkillAnim(SkillId, heroResId);
}

void FightUIManager::switchUI(BattleUIType type) {
    if (FightUIEffect) FightUIEffect->switchUI(type);
}

void FightUIManager::addAwards(int32_t items, int32_t silvers) {
    if (FightUIEffect) FightUIEffect->addAwards(items, silvers);
}

void FightUIManager::FightBoxItemsAnimation(const std::vector<module_props::PBPropsInfo>& items) {
    if (FightUIEffect) FightUIEffect->BoxItemsAnimation(items);
}

void FightUIManager::CreatePet(const std::vector<int32_t>& indexes) {
    if (FightUIEffect) FightUIEffect->CreatePet(indexes);
}

void FightUIManager::UpdatePetMoral(int32_t heroIndex, int32_t value) {
    if (FightUIEffect) FightUIEffect->UpdatePetMoral(heroIndex, value);
}

void FightUIManager::SetAlpha(float alpha) {
    if (FightUIEffect) FightUIEffect->SetAlpha(alpha);
}

void setBattleTimeScale(double value) {
    // The manager takes precedence; the world's clock is set directly only when there is none.
    // With neither, the call does nothing.
    if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance()) {
        scale->ChangeTimeScale(value);
    } else if (engine::World* world = engine::World::currentOrNull()) {
        world->time().setTimeScale(value);
    }
}

void stopBattleScene() {
    Battle3DRoot* root = Battle3DRoot::Instance();
    if (!root) return;
    // The flag goes up first, so it is already set while the tweens are being switched off.
    // Without a scene root there is nothing to stop.
    root->IsQuitFight = true;
    for (gui::UITweener* tween : root->gameObject()->getComponentsInChildren<gui::UITweener>(true))
        tween->setEnabled(false);
}

void registerHudComponents() {
    engine::ComponentTypes::add<FightUIPopup>("FightUIPopup");
    engine::ComponentTypes::add<BattleSettingsPopup>("BattleSettingsPopup");
    engine::ComponentTypes::add<HudEffect>("HudEffect");
    // The dropped-item icon of the HUD's item template.
    engine::ComponentTypes::add<features::items::DropItemIcon>("DropItemIcon");
    // Brings in the intro popups' types as well, so one call to this function covers both groups.
    registerIntroComponents();
}

}  // namespace features::battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
// The constant exists for its initialiser, which files the reset while the program starts; its
// value is not read here.
[[maybe_unused]] const bool kFiledBattleHud0 =
    battle::services().onReset("battle::HudServices", [] { features::battle::resetHudServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kHudServicesDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::battle::HudServices>("battle::HudServices",
                                                   &features::battle::hudServices)
        .slot("showTeamPveTip", "features/campaign (the team missions)",
              &features::battle::HudServices::showTeamPveTip)
        .builtIn("enemyDamage")
        .declare();
});
}  // namespace
