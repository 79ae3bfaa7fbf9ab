#include "features/campaign/campaign_services.h"

#include "assets/audio_manager.h"
#include "core/language_util.h"
#include "features/base/layer_services.h"
#include "net/net_services.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"

namespace features {

namespace {

CampaignServices& storage() {
    static CampaignServices services;
    return services;
}

}  // namespace

CampaignServices& campaignServices() {
    return storage();
}

void resetCampaignServices() {
    storage() = CampaignServices{};
}

void installCampaignServices() {
    CampaignServices& s = storage();
    s.showAlert = [](const CampaignAlert& alert) {
        auto data = std::make_shared<ui::AlertData>(alert.title, alert.content,
                                                    static_cast<bool>(alert.onCancel));
        if (alert.noQueue) data->alertMode = ui::AlertData::AlertMode::none;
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
    s.playSound = [](const std::string& path) {
        if (auto* audio = assets::AudioManager::existing()) audio->PlayOneShortSound(path);
    };
    s.playAudio = [](int audioId) {
        if (auto* audio = assets::AudioManager::existing()) audio->PlayAudio(audioId);
    };
    s.playMusic = [](const std::string& path) {
        if (auto* audio = assets::AudioManager::existing()) audio->PlayMusic(path);
    };
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledCampaignServices0 = features::services().onReset(
    "features::CampaignServices", [] { features::resetCampaignServices(); });
}  // namespace
