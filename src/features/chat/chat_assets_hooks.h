// The user settings' reach into the modules above the assets: the voice-over address from the
// platform settings, the local notifications, the screen captures behind popups, the broadcast
// line count, the mini chat window and the player-settings request.
#pragma once

#include <memory>

#include "assets/assets_hooks.h"

namespace features::chat {

class FeatureAssetsHooks : public assets::AssetsHooks {
public:
    std::string getDubPath() override;
    void setRefreshNotification() override;
    void setPalaceNotification() override;
    void setKitchenNotification() override;
    void setShotable(bool shotable) override;
    void setBroadcastMaxCount(int count) override;
    void isShowMiniWindow(bool show) override;
    void isShowSettingReq(int settingsType, bool show) override;
};

// Installs `FeatureAssetsHooks` as the asset layer's hooks.
void installFeatureAssetsHooks();

}  // namespace features::chat
