/*
 * Opens the three result popups and holds the callbacks they share. Each show function hands its
 * data to PanelManager in a bundle under string keys and returns what ShowPopup gives back. The
 * callbacks live in one ResultServices object that resultServices() hands out by reference, so
 * whoever fills a callback and whoever calls it meet there. Two constants at the end hook that
 * object into the battle layer's reset and declare its slots.
 */
#include "features/battle/result_screens.h"

#include "features/battle/battle_root.h"
#include "features/battle/military_control_move.h"

#include "core/slots.h"
#include "engine/component_types.h"
#include "features/battle/battle_drop_effects.h"
#include "features/battle/battle_hud.h"
#include "features/battle/battle_lose_popup.h"
#include "features/battle/battle_sweep_result_popup.h"
#include "features/battle/battle_win_popup.h"
#include "features/battle/layer_services.h"
#include "features/battle/result_cards.h"
#include "protocol/module_battle.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::battle {

namespace {

ResultServices& storage() {
    // Built on the first call, so it is ready even when another file's static initialiser asks for
    // it.
    static ResultServices services;
    return services;
}

}  // namespace

ResultServices& resultServices() {
    return storage();
}

void resetResultServices() {
    // Assigns into the same object: references from resultServices() stay valid, but the installed
    // callbacks are gone until they are set again.
    storage() = ResultServices{};
}

engine::GameObject* showVictory(const FightData::EndContext& ctx,
                                std::shared_ptr<const module_battle::PBMsgPassBattleDrop> drop,
                                core::BundlePtr extra) {
    // A bundle passed by the caller is used itself, so the drop is added to that one and its other
    // keys reach the popup too.
    core::BundlePtr bundle = extra ? extra : core::Bundle::create();
    // Without a drop reply the key is not set here.
    if (drop) bundle->setValue("drop", drop);
    (void)ctx;  // the stars and the battle type are read from FightData, which the end set
    return ui::PanelManager::Instance().ShowPopup(kWinPopup, bundle);
}

engine::GameObject* showDefeat(const FightData::EndContext&, core::BundlePtr extra) {
    // Passed on as it is, null included; no bundle is made in its place.
    return ui::PanelManager::Instance().ShowPopup(kLosePopup, extra);
}

engine::GameObject* showSweepResult(std::vector<std::shared_ptr<module_battle::PBBattleDrop>> drops,
                                    int32_t battleType) {
    auto bundle = core::Bundle::create();
    bundle->setValue("drops", std::move(drops));
    bundle->setValue("BattleType", battleType);
    return ui::PanelManager::Instance().ShowPopup(kSweepPopup, bundle);
}

// The names are the strings the component types are filed under, so renaming a class must not
// change its string by accident.
void registerResultComponents() {
    registerDropEffectComponents();
    registerHudComponents();
    engine::ComponentTypes::add<BattleWinPopup>("BattleWinPopup");
    engine::ComponentTypes::add<BattleLosePopup>("BattleLosePopup");
    engine::ComponentTypes::add<MilitaryControlMove>("MilitaryControlMove");
    engine::ComponentTypes::add<Battle3DRoot>("Battle3DRoot");
    engine::ComponentTypes::add<BattleSweepResultPopup>("BattleSweepResultPopup");
    engine::ComponentTypes::add<BattleWinHeroItem>("BattleWinHeroItem");
    engine::ComponentTypes::add<BattleWinDropItem>("BattleWinDropItem");
}

}  // namespace features::battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
// Nothing reads the constant; it exists so that its initialiser files the reset at start-up.
[[maybe_unused]] const bool kFiledResultScreens0 = battle::services().onReset(
    "battle::ResultServices", [] { features::battle::resetResultServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// Pairs each callback with a name and the module that fills it. The rows are written by hand, so a
// callback added to ResultServices has no slot until it gets a row here.
[[maybe_unused]] const bool kResultServicesDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::battle::ResultServices>("battle::ResultServices",
                                                      &features::battle::resultServices)
        .slot("checkLevelUp", "features/growth (the level-up result)",
              &features::battle::ResultServices::checkLevelUp)
        .slot("advices", "features/home", &features::battle::ResultServices::advices)
        .slot("guideRunning", "features/guide (the guide view)",
              &features::battle::ResultServices::guideRunning)
        .slot("sendTrigger", "features/campaign", &features::battle::ResultServices::sendTrigger)
        .slot("storyPassBattle", "features/campaign",
              &features::battle::ResultServices::storyPassBattle)
        .slot("enterBattle", "features/campaign", &features::battle::ResultServices::enterBattle)
        .slot("activeEnterBattle", "features/campaign",
              &features::battle::ResultServices::activeEnterBattle)
        .slot("playSound", "features/battle", &features::battle::ResultServices::playSound)
        .declare();
});
}  // namespace
