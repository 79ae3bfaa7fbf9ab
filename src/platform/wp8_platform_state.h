// The platform state of a build without the publisher's SDK: login goes through the game's own
// account screens and account service; every other SDK operation does nothing. Its answers reach
// the facade the way the SDK's do, as named messages in a later frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_state.h"

namespace platform {

class WP8PlatformState : public IPlatformState {
public:
    static constexpr const char* kLoginPopup = "panels/WP8UserLoginPopup";
    // The bundle key of the login popup's completion: void(userName, token).
    static constexpr const char* kOnFinish = "on_finish";
    using LoginFinish = std::function<void(const std::string& userName, const std::string& token)>;

    void registerKeyBoardListenerIos() override {}
    void removeKeyBoardListenerIos() override {}
    void setMessageObjName(const std::string& objName) override { mMessageObjectName = objName; }
    void VelaSDKInit(const std::string& objName, const std::string& ext) override;
    void VelaSDKLogin(const std::string& objName, const std::string& ext) override;
    void onBindAccount(const std::string&, const std::string&) override {}
    void VelaSDKCreateRole(const std::string&) override {}
    void onOpenUrl(const std::string&, const std::string&) override {}
    void VelaSDKEnterGame(const std::string&) override {}
    void VelaSDKUpdateLevel(const std::string&) override {}
    void facebookShare(const std::string&, const std::string&, const std::string&) override {}
    void facebookShareContentAndUrl(const std::string&, const std::string&, const std::string&,
                                    const std::string&, const std::string&, const std::string&,
                                    const std::string&) override {}
    void initGCM(const std::string&, const std::string&) override {}
    void VelaSDKLogout(const std::string& objName, const std::string& ext) override;
    void VelaSDKUserCenter(const std::string&) override {}
    void VelaSDKPay(const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&, const std::string&) override {}
    void VelaSDKEnterBBS(const std::string&) override {}
    void VelaSDKExit(const std::string&) override {}
    void log(const std::string&, const std::string&) override {}

    void sendMessage(const std::string& message, const std::string& text);

private:
    std::string mMessageObjectName;
};

// One saved account.
struct WP8UserData {
    std::string username;
    std::string password;  // the remembered password, from the secure storage
    bool savePassword = false;
};

// The accounts saved on this device and the requests of the account service. Exists while a
// login popup is open.
class WP8UserControl {
public:
    // (error text or none, token or none); an error text that is empty means an unreadable reply.
    using LoginDone =
        std::function<void(std::optional<std::string> error, std::optional<std::string> token)>;
    using RegisterDone = std::function<void(std::optional<std::string> error)>;
    using FastRegisterDone =
        std::function<void(std::optional<std::string> name, std::optional<std::string> password)>;

    // Throws std::logic_error("already inited") while an instance exists.
    static void Init();
    static void DeInit();
    // The instance, or null.
    static WP8UserControl* Instance();

    const std::map<std::string, WP8UserData>& getSavedUsers();
    std::optional<WP8UserData> getUser(const std::string& name);
    std::string getDefaultUser() const;
    void setDefaultUser(const std::string& name);
    bool addUser(const std::string& name, const std::string& password, bool remember);

    void Register(const std::string& name, const std::string& password, RegisterDone done);
    void FastRegister(FastRegisterDone done);
    void UserLogin(const std::string& name, const std::string& password, LoginDone done);

    // None for success; the text of "WP8PlatformError_<code>" for a failing code; the empty text
    // for a reply that is no JSON object or carries no "resultCode".
    static std::optional<std::string> parseResponseError(const std::string& json);

private:
    void writeUsers();

    std::map<std::string, WP8UserData> mSavedUsers;
    bool m_read = false;
};

}  // namespace platform
