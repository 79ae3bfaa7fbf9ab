/*
 * Opens the word effect popup for a story text and keeps the services that the battle introduction
 * asks of other features. `showWordEffect` passes the popup its settings in a bundle and makes
 * sure the caller's continuation also runs when the popup cannot be shown. The services sit in one
 * static struct, reached through `introServices()` and put back to defaults by the layer reset.
 */
#include "features/battle/battle_intro.h"

#include <memory>

#include "core/bundle.h"
#include "core/slots.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "features/battle/fight_intro_popup.h"
#include "features/battle/layer_services.h"
#include "features/battle/word_effect_popup.h"
#include "ui/framework/panel_manager.h"

namespace features::battle {

namespace {

IntroServices& introStorage() {
    static IntroServices services;
    return services;
}

}  // namespace

// These slots start as empty functions, and calling an empty std::function throws
// std::bad_function_call, so a caller must test a slot first.
IntroServices& introServices() {
    return introStorage();
}

void resetIntroServices() {
    introStorage() = IntroServices{};
}

void showWordEffect(const std::string& key, std::function<void()> done) {
    if (!engine::Templates::exists(kWordEffectPopup)) {
        engine::Log::warning(std::string("no ") + kWordEffectPopup + "; the story text is skipped");
        // `done` may be empty, which is why it is tested here and on both later paths.
        if (done) done();
        return;
    }
    auto bundle = core::Bundle::create();
    bundle->setValue("count", 1);
    bundle->setValue("fontSize", 34);
    bundle->setValue("key", key);
    // `done` is moved into shared storage because two places need it: the popup's callback, which
    // can outlive this call, and the fallback below for a popup that did not open.
    auto once = std::make_shared<std::function<void()>>(std::move(done));
    bundle->setValue("callback", WordEffectPopup::FCallBack([once] {
                         if (*once) (*once)();
                     }));
    // A popup that cannot open still lets the battle go on.
    if (!ui::PanelManager::Instance().ShowPopup(kWordEffectPopup, bundle) && *once) (*once)();
}

// Called from `registerHudComponents`, which makes these types available together with the HUD's.
void registerIntroComponents() {
    engine::ComponentTypes::add<WordEffectPopup>("WordEffectPopup");
    engine::ComponentTypes::add<FightIntroPopup>("FightIntroPopup");
}

}  // namespace features::battle

// Back to its defaults with the rest of the layer (battle::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledBattleIntro0 = battle::services().onReset(
    "battle::IntroServices", [] { features::battle::resetIntroServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kIntroServicesDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::battle::IntroServices>("battle::IntroServices",
                                                     &features::battle::introServices)
        .slot("battleRow", "features/campaign", &features::battle::IntroServices::battleRow)
        .slot("makeFormationView", "features/campaign",
              &features::battle::IntroServices::makeFormationView)
        .slot("whereGoFight", "features/challenges (the hunt)",
              &features::battle::IntroServices::whereGoFight)
        .declare();
});
}  // namespace
