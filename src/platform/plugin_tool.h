// The game's own plug-ins on the Android side, apart from the publisher's SDK: device paths,
// versions and device values, the update check, the web view, photos, the voice plug-in, and the
// statistics, notification and share objects. One handle per plug-in object, made together on
// first use; an operation whose handle is missing does nothing or answers a fixed default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/singleton.h"
#include "platform/android_side.h"
#include "platform/layer_services.h"

namespace platform {

// Class names of the plug-ins on the Android side.
namespace plugin_class {
inline constexpr const char* kUpdateActivity = "com.vermilion.plugins.UpdateActivity";
inline constexpr const char* kStorageManager = "com.vermilion.plugins.StorageManager";
inline constexpr const char* kVoiceWrapper = "com.vermilion.plugins.VoiceWrapper";
inline constexpr const char* kWebView = "com.vermilion.plugins.WebViewPlugin";
inline constexpr const char* kVersion = "com.vermilion.plugins.VersionInfo";
inline constexpr const char* kCheckUpdate = "com.vermilion.plugins.CheckUpdate";
inline constexpr const char* kInitSelectPhoto = "com.vermilion.plugins.InitSelectPhoto";
inline constexpr const char* kPlayer = "com.vermilion.engine.PlayerActivity";
inline constexpr const char* kControlPhoto = "com.vermilion.plugins.ControlPhoto";
inline constexpr const char* kEvent = "com.vermilion.plugins.EventStatistic";
inline constexpr const char* kNotify = "com.vermilion.plugins.LocalNotification";
inline constexpr const char* kShare = "com.vermilion.plugins.ShareWX";
}  // namespace plugin_class

class PluginTool : public core::Singleton<PluginTool> {
public:
    // The name the game's code calls: the property through which the game reaches the plug-ins.
    static PluginTool& getInstance() { return Instance(); }

    // Writes "Pluging Tool Init".
    static void Init();

    // Version object and device values.
    std::string GetVersion();
    std::string GetLanchVersion();
    std::string GetUpdateinforUrl();
    std::string getADID();
    std::string getPhoneInfo();
    bool GetIsShowSpecial();
    std::string GetDeviceMac() const { return {}; }
    bool getBServerListUpdate() const { return false; }

    // Storage class.
    std::string GetFilePath(std::string_view path);
    std::string getAndroidSDDocumentPath();

    // Update check: the text the check returns ("0" without the object).
    std::string GetCheckUpdate(std::string_view name);

    // Web view.
    void setWebViewReceiver(std::string_view objName);
    void showWebView(std::string_view url);
    bool isWebViewSupport() const { return m_Obj_Webview != nullptr; }

    // Photos.
    void startSelectPhotoActivity(std::string_view obj, std::string_view id,
                                  std::string_view imageUrl);
    void deletePhoto(std::string_view id);
    std::string isHasPhoto(std::string_view id);

    AndroidObjectPtr getAndroidVoiceObj() const { return m_Obj_VoiceWrapper; }

    // Event statistics.
    bool isEventStatitisSupport() const { return m_Obj_Event != nullptr; }
    void actionStatistic(int64_t eventId, int eventPId, std::string_view eventDesc);

    // Notifications; delay in milliseconds from now.
    void sendGameNofity(int32_t id, std::string_view title, std::string_view content,
                        int64_t delay);
    void unregisterNotification(int32_t id);
    void registerNotification(int32_t id);
    void initRemoteNotification(std::string_view userName);

    // Sharing.
    void shareText(std::string_view type, std::string_view content);
    void shareImage(std::string_view type, std::string_view imagePath);
    void shareLink(std::string_view type, std::string_view title, std::string_view description,
                   std::string_view imageUrl, std::string_view linkUrl);
    void getandSaveCurrentImage();
    bool isShareSupport() const { return m_Obj_ShareWX != nullptr; }

    bool createFilePath(std::string_view) const { return true; }
    std::string getDocFullPath(std::string_view) const { return {}; }
    void SaveThumbImage(std::string_view) const {}

    // True when `first` is a later version than `second`; only the parts of `first` count. A
    // part that is not a number counts as 0.
    static bool LargerThan(std::string_view first, std::string_view second);

private:
    friend class core::Singleton<PluginTool>;
    PluginTool();

    AndroidObjectPtr m_Obj_UpdateActivity;
    AndroidObjectPtr m_Obj_StorageMgr;
    AndroidObjectPtr m_Obj_VoiceWrapper;
    AndroidObjectPtr m_Obj_Webview;
    AndroidObjectPtr m_Obj_Version;
    AndroidObjectPtr m_Obj_CheckUpdate;
    AndroidObjectPtr m_Obj_SelectPhoto;
    AndroidObjectPtr m_Obj_ControlPhoto;
    AndroidObjectPtr m_Obj_Event;
    AndroidObjectPtr m_Obj_Notify;
    AndroidObjectPtr m_Obj_ShareWX;
};

}  // namespace platform
