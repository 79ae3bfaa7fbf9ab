/*
 * Holds the one set of replaceable functions through which the team screens reach popups, toasts,
 * sound and other features. The set is built with working defaults on first access, and other
 * modules or tests then assign their own functions to its members. A reset puts the defaults back
 * over whatever was installed. Two static initialisers tie the set to the layer's common reset and
 * describe its slots by name.
 */
#include "features/team/team_services.h"

#include <memory>
#include <random>

#include "assets/audio_manager.h"
#include "core/slots.h"
#include "features/base/layer_services.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::team {

namespace {

TeamServices makeDefaults() {
    TeamServices s;
    // The generator sits behind a shared pointer, so copies of this function draw from one
    // sequence. A count of 0 or less answers 0 without drawing, because the distribution needs a
    // lower bound no greater than its upper one; a count of 3 gives 0, 1 or 2.
    s.randomIndex = [engine = std::make_shared<std::mt19937>(std::random_device{}())](int count) {
        return count <= 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(*engine);
    };
    s.showPopup = [](const std::string& path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ShowPopup(path, std::move(bundle));
    };
    s.changePanel = [](const std::string& path, core::BundlePtr bundle) {
        ui::PanelManager::Instance().ChangePanel(path, std::move(bundle));
    };
    s.showToast = [](const std::string& text, double seconds) {
        ui::PanelManager::Instance().ShowToast(ui::ToastData(text, seconds), 0);
    };
    s.showAlert = [](std::shared_ptr<ui::AlertData> alert) {
        ui::PanelManager::Instance().ShowAlert(std::move(alert));
    };
    s.playAudio = [](int audioId) {
        // Without an audio manager the sound is skipped.
        if (assets::AudioManager* audio = assets::AudioManager::Instance()) audio->PlayAudio(audioId);
    };
    s.playTalkSound = [](int audioId) {
        if (assets::AudioManager* audio = assets::AudioManager::Instance())
            audio->PlayTalkSound(audioId);
    };
    return s;
}

// The static is built on the first call rather than at program start, so code that runs during
// static initialisation can already use it.
TeamServices& storage() {
    static TeamServices services = makeDefaults();
    return services;
}

}  // namespace

TeamServices& teamServices() {
    return storage();
}

void resetTeamServices() {
    // The whole struct is assigned, so functions installed by other modules are replaced too. The
    // object stays the same one, and references from teamServices() remain valid.
    storage() = makeDefaults();
}

}  // namespace features::team

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists so that the call runs during static initialisation; its value is not read.
[[maybe_unused]] const bool kFiledTeamServices0 = features::base::services().onReset(
    "features::TeamServices", [] { features::team::resetTeamServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// Each slot entry gives a name, the module expected to fill it and the member it stands for. The
// entries marked builtIn have no installer, as makeDefaults fills them.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::team::TeamServices>("features::TeamServices",
                                                  &features::team::teamServices)
        .slot("statusByTeam", "features/home", &features::team::TeamServices::statusByTeam)
        .slot("tabRedDot", "features/home", &features::team::TeamServices::tabRedDot)
        .slot("equipIndexData", "features/home", &features::team::TeamServices::equipIndexData)
        .slot("equipRowInfo", "features/equipment", &features::team::TeamServices::equipRowInfo)
        .slot("isGuiding", "features/home", &features::team::TeamServices::isGuiding)
        .slot("makeMoneyBar", "features/home", &features::team::TeamServices::makeMoneyBar)
        .slot("heroTeamPanelData", "features/guide (the guide view)",
              &features::team::TeamServices::heroTeamPanelData)
        .slot("teamState", "features/guide (the guide view)",
              &features::team::TeamServices::teamState)
        .slot("titleSprite", "features/social (titles)", &features::team::TeamServices::titleSprite)
        .slot("registerTitleTip", "features/social (titles)",
              &features::team::TeamServices::registerTitleTip)
        .slot("playTalkSound", "features/team", &features::team::TeamServices::playTalkSound)
        .builtIn("randomIndex")
        .slot("wornEquipment", "features/equipment", &features::team::TeamServices::wornEquipment)
        .slot("awakeRecipe", "features/growth", &features::team::TeamServices::awakeRecipe)
        .builtIn("showPopup")
        .builtIn("changePanel")
        .builtIn("showToast")
        .builtIn("showAlert")
        .builtIn("playAudio")
        .declare();
});
}  // namespace
