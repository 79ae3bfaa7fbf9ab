/*
 * Keeps one table of replaceable functions through which the campaign reaches alerts, sound,
 * texts, the bag and the energy offer. The table starts with the defaults written in its struct,
 * and the install step overwrites the slots this module owns, leaving those of the guide, growth
 * and home modules alone. A reset puts the defaults back in every slot, so the installs have to
 * run again afterwards. Two constants at the end of the file do their work through their
 * initializers: one files the reset with the feature layer, the other describes the slots and who
 * fills them.
 */
#include "features/campaign/campaign_services.h"

#include "app/player_energy_data.h"
#include "core/game_common.h"
#include "core/call_if_set.h"
#include "assets/audio_manager.h"
#include "core/language_util.h"
#include "core/slots.h"
#include "features/base/layer_services.h"
#include "features/items/pack_data.h"
#include "net/net_services.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"

namespace features::campaign {

namespace {

// The table is built on the first call, not at program load, so code running in another file's
// static initializers can already use it.
CampaignServices& storage() {
    static CampaignServices services;
    return services;
}

}  // namespace

CampaignServices& campaignServices() {
    return storage();
}

// Assigns into the existing object, so references handed out by campaignServices() stay valid and
// see the defaults. Slots filled by other modules are lost too.
void resetCampaignServices() {
    storage() = CampaignServices{};
}

void installCampaignServices() {
    CampaignServices& s = storage();
    // Builds the alert data afresh for each call and turns the panel manager's answer into a bool:
    // a null result means the alert was refused. The last constructor argument tells whether there
    // is a cancel handler.
    s.showAlert = [](const CampaignAlert& alert) {
        auto data = std::make_shared<ui::AlertData>(alert.title, alert.content,
                                                    static_cast<bool>(alert.onCancel));
        if (alert.noQueue) data->alertMode = ui::AlertData::AlertMode::none;
        data->labelOK = alert.okLabel;
        data->labelCancel = alert.cancelLabel;
        // A handler is set only when the caller gave one, since calling an empty std::function
        // throws. The int and its 0 just satisfy the handler's signature and are ignored. The
        // callback is captured by copy because `alert` is only a reference and may be gone when
        // the button is pressed.
        if (alert.onOk) {
            data->setOKHandler<int>([ok = alert.onOk](int) { ok(); }, 0);
        }
        if (alert.onCancel) {
            data->setCancelHandler<int>([cancel = alert.onCancel](int) { cancel(); }, 0);
        }
        return ui::PanelManager::Instance().ShowAlert(data) != nullptr;
    };
    s.showToast = [](const std::string& text) {
        net::netServices().showToast(text, net::ToastLength::Short);
    };
    s.text = [](const std::string& key) { return core::LanguageUtil::Get(key); };
    s.textWith = [](const std::string& key, const std::vector<std::string>& values) {
        return core::LanguageUtil::Get(key, values);
    };
    // The audio manager is looked up at each call, here and in the next two slots. While there is
    // none, the request is dropped and not kept for later.
    s.playSound = [](const std::string& path) {
        if (auto* audio = assets::AudioManager::existing()) audio->PlayOneShortSound(path);
    };
    s.playAudio = [](int audioId) {
        if (auto* audio = assets::AudioManager::existing()) audio->PlayAudio(audioId);
    };
    s.playMusic = [](const std::string& path) {
        if (auto* audio = assets::AudioManager::existing()) audio->PlayMusic(path);
    };
    // Item counts from the bag, worn items included.
    s.itemCount = [](int itemId) {
        return items::PackData::Instance().GetPropNumById(itemId, true);
    };
    // A stage's talk line, by the stage's id, through the shared voice player.
    s.playTalkSound = [](const std::string& name) {
        // Reads the shared slot at the time of the call, so a voice player installed after this
        // function has run is still picked up.
        core::callIfSet(core::GameCommon::services().playTalkSound, name);
    };
    // The sweep's way to more stamina: the stamina offer.
    s.addEnergy = [] { app::PlayerEnergyData::Instance().showAddEnergy(false); };
}

}  // namespace features::campaign

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The constant exists only so that its initializer runs at load and files the reset; its value is
// not read.
[[maybe_unused]] const bool kFiledCampaignServices0 = features::base::services().onReset(
    "features::CampaignServices", [] { features::campaign::resetCampaignServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
// Each entry pairs a slot's name with its member pointer and the module that fills it. A slot
// added to the struct needs an entry here as well, and one that changes owner needs its module
// text changed. refreshTaskBadge names no module because its default in the struct is already the
// working function.
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::campaign::CampaignServices>("features::CampaignServices",
                                                          &features::campaign::campaignServices)
        .slot("forcedPanel", "features/guide (the guide view)",
              &features::campaign::CampaignServices::forcedPanel)
        .slot("guideRunning", "features/guide (the guide view)",
              &features::campaign::CampaignServices::guideRunning)
        .slot("guideJumping", "features/guide (the guide view)",
              &features::campaign::CampaignServices::guideJumping)
        .slot("guideTriggerType", "features/guide (the guide view)",
              &features::campaign::CampaignServices::guideTriggerType)
        .slot("playSound", "features/campaign", &features::campaign::CampaignServices::playSound)
        .slot("playTalkSound", "features/campaign",
              &features::campaign::CampaignServices::playTalkSound)
        .slot("playMusic", "features/campaign", &features::campaign::CampaignServices::playMusic)
        .slot("playAudio", "features/campaign", &features::campaign::CampaignServices::playAudio)
        .slot("showAlert", "features/campaign", &features::campaign::CampaignServices::showAlert)
        .slot("showToast", "features/campaign", &features::campaign::CampaignServices::showToast)
        .slot("showLevelPopup", "features/growth (the level popup)",
              &features::campaign::CampaignServices::showLevelPopup)
        .slot("itemCount", "features/campaign", &features::campaign::CampaignServices::itemCount)
        .slot("addEnergy", "features/campaign", &features::campaign::CampaignServices::addEnergy)
        .slot("makeMoneyBar", "features/home", &features::campaign::CampaignServices::makeMoneyBar)
        .builtIn("refreshTaskBadge")
        .slot("text", "features/campaign", &features::campaign::CampaignServices::text)
        .slot("textWith", "features/campaign", &features::campaign::CampaignServices::textWith)
        .declare();
});
}  // namespace
