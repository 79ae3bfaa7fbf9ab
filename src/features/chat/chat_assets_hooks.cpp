/*
 * Forwards the asset layer's hook calls to the services that carry them out: platform,
 * notifications, screenshots, the system broadcast lane, mini chat and network. The hooks object
 * keeps no state here and looks up each singleton when called.
 */
#include "features/chat/chat_assets_hooks.h"

#include "features/chat/broadcast_lanes.h"
#include "features/chat/chat_mini_manager.h"
#include "net/net_manager.h"
#include "platform/local_notification_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/screen_shot.h"

namespace features::chat {

std::string FeatureAssetsHooks::getDubPath() {
    return platform::PlatFormInterface::Instance().getDubPath();
}

void FeatureAssetsHooks::setRefreshNotification() {
    platform::LocalNotificationManager::Instance().setRefreshNotification();
}

void FeatureAssetsHooks::setPalaceNotification() {
    platform::LocalNotificationManager::Instance().setPalaceNotification();
}

void FeatureAssetsHooks::setKitchenNotification() {
    platform::LocalNotificationManager::Instance().setKitchenNotification();
}

void FeatureAssetsHooks::setShotable(bool shotable) { ui::ScreenShot::setShotable(shotable); }

// Only the limit changes. Lowering it from 2 to 1 leaves two shown banners in place, and showStep
// makes no new one until none is left.
void FeatureAssetsHooks::setBroadcastMaxCount(int count) {
    BroadcastManager::Instance().setMaxCount(count);
}

void FeatureAssetsHooks::isShowMiniWindow(bool show) {
    // Before the home screen has made the mini chat there is nothing to tell: it reads the
    // stored choice when it is made.
    if (ChatMiniManager* mini = ChatMiniManager::Instance()) mini->isShowMiniWindow(show);
}

// The choice travels as a number, 1 for show and 0 for hide, beside the settings type; no local
// state changes here.
void FeatureAssetsHooks::isShowSettingReq(int settingsType, bool show) {
    module_core::PBMsgPlayerSettingsReq request;
    request.set_settings_type(settingsType);
    request.set_param(show ? 1 : 0);
    net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_PLAYER_SETTINGS_REQ, request);
}

void installFeatureAssetsHooks() {
    assets::installAssetsHooks(std::make_shared<FeatureAssetsHooks>());
}

}  // namespace features::chat
