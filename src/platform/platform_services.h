// What the platform bridge needs of the world around it: the Android side, the player state, the
// quit request, the soft keyboard, the chat's voice component, the login screen, the gift-code
// error table and the notification switches and activity times. Later subsystems install their
// parts at start-up; until then each slot keeps an inert default, and tests install fakes. The
// queue of the Android side's answers lives here too, so it resets with the rest.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "platform/android_side.h"

namespace engine {
class GameObject;
}

namespace platform {

class IPlatformState;
class ISecureCredentialStore;
class WP8UserControl;

// The values of the player's role that the reports and statistics carry.
struct RoleInfo {
    int64_t roleId = 0;
    std::string roleName;
    int level = 0;
    int vipLevel = 0;
    int64_t createRoleTime = 0;
    int64_t guildId = 0;
    std::string guildName;
};

// Deployment settings of the bridge, with their built-in defaults. No service secret is built
// in: the picture service's credentials are empty unless the deployment supplies them.
struct PlatformSettings {
    // The login-notice address used when the version plug-in gives none.
    std::string defaultUpdateInforUrl = "https://update.vermilion.invalid/notice/loginNotice.xml";
    // Built-in values of the channel settings "ActivityURL", "ShareImageUrl", "ShareLinkUrl".
    std::string activityUrl = "https://gift.vermilion.invalid/exchangeCode";
    std::string shareImageUrl = "https://www.vermilion.invalid/share/icon.png";
    std::string shareLinkUrl = "https://www.vermilion.invalid/";
    // The portrait signing service: the file id is appended to this address.
    std::string photoSignUrl = "https://photo.vermilion.invalid/sign?fileId=";
    // The cloud picture service.
    int photoAppId = 0;
    std::string photoBucket = "rbqmr";
    std::string photoSecretId;
    std::string photoSecretKey;
    // The account service of the SDK-less platform state: the method name is appended.
    // Empty: no service, so the account screens cannot log in. Only https:// (or loopback)
    // addresses are used, since passwords travel in the form.
    std::string wp8AccountUrl;
    // The hosts the account-carrying side services (invite codes, player questions) may be
    // reached on over HTTPS; plain HTTP goes to 127.0.0.1 only. Empty: only loopback.
    std::vector<std::string> serviceHosts;
    // The time-out of each side-service request, in seconds.
    double serviceTimeoutSeconds = 10.0;
    // The invite service's signing value: a deployment secret, never shipped in the settings
    // file the client carries. Empty: the invite operations send nothing.
    std::string friendInviteSigningKey;
    // Test switch: also make the plug-in objects this client never makes (event statistics,
    // notifications, sharing), so that their payloads can be checked.
    bool createOptionalPluginObjects = false;
};

struct PlatformServices {
    PlatformSettings settings;

    // The Android side; by default a device on which none of the game's classes exist.
    std::shared_ptr<AndroidSide> android = std::make_shared<AbsentAndroidSide>();

    // Player state.
    std::function<RoleInfo()> roleInfo = [] { return RoleInfo{}; };

    // Quits the application; by default asks the current world to quit.
    std::function<void()> quitApplication;
    // Height in pixels of the screen area the shown soft keyboard covers.
    std::function<int()> keyboardHeight = [] { return 0; };

    // The chat's voice component: made when the SDK starts, told the user at every login.
    std::function<void()> initVoiceTool = [] {};
    std::function<void(const std::string& gameName, const std::string& uid,
                       const std::string& serverUrl)>
        registerVoiceUser = [](const std::string&, const std::string&, const std::string&) {};

    // The login screen: refreshes its buttons when it is shown; false when there is none.
    std::function<bool()> refreshLoginPanel = [] { return false; };

    // The notify text of the gift-code error table's row for a code; nothing without a row.
    std::function<std::optional<std::string>(int code)> giftCodeErrorText = [](int) {
        return std::optional<std::string>{};
    };

    // The player's notification switches ("IsOpenRefresh22Push", "IsOpenServerPush",
    // "IsOpenLunchPush"); by default the refresh switch is on and the others off.
    std::function<bool(const std::string& key)> isSwitchOn = [](const std::string& key) {
        return key == "IsOpenRefresh22Push";
    };
    // The time list (Unix seconds) of the server's activity of a type; nothing when there is no
    // such activity.
    std::function<std::optional<std::vector<int64_t>>(int activityType)> activityTimes = [](int) {
        return std::optional<std::vector<int64_t>>{};
    };

    // The device's secure credential storage; by default one in memory.
    std::shared_ptr<ISecureCredentialStore> credentials;
    // The saved accounts of the SDK-less login, while its popup is open.
    std::shared_ptr<WP8UserControl> wp8UserControl;

    // Makes the platform state when the SDK is started; none: the Android state.
    std::function<std::unique_ptr<IPlatformState>()> makePlatformState;

    // Answers of the Android side not yet delivered, and the pump that delivers them.
    std::deque<AndroidAnswer> answers;
    engine::Ref<engine::GameObject> pump;
    // The facade component, once made.
    engine::Ref<engine::Object> facade;
};

PlatformServices& platformServices();
// Back to the inert defaults, with the answer queue emptied (tests).
void resetPlatformServices();

// Installs the bridge into the layers below it: the network client's statistics and logout
// slots, and the resource paths of the address helper. Start-up calls it once.
void installPlatformBridge();

}  // namespace platform
