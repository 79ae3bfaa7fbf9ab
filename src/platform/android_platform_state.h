// The Android platform state: each operation becomes one call of a method of the publisher
// SDK's bridge object, with one diagnostic line. Without a bridge object every call is skipped
// and no answer ever comes.
#pragma once

#include "platform/android_side.h"
#include "platform/platform_state.h"

namespace platform {

// The class of the SDK bridge object on the Android side.
inline constexpr const char* kSdkBridgeClass = "com.vela.sdk.VelaSDKBridge";

class PlatformState : public IPlatformState {
public:
    void registerKeyBoardListenerIos() override {}
    void removeKeyBoardListenerIos() override {}
    void setMessageObjName(const std::string&) override {}
    void VelaSDKInit(const std::string& objName, const std::string& ext) override;
    void VelaSDKLogin(const std::string& objName, const std::string& ext) override;
    void onBindAccount(const std::string& objName, const std::string& ext) override;
    void VelaSDKCreateRole(const std::string& json) override;
    void onOpenUrl(const std::string& url, const std::string& ext) override;
    void VelaSDKEnterGame(const std::string& json) override;
    void VelaSDKUpdateLevel(const std::string& json) override;
    void facebookShare(const std::string& objectName, const std::string& receiveMethod,
                       const std::string& imagePath) override;
    void facebookShareContentAndUrl(const std::string& objName, const std::string& receiveMethod,
                                    const std::string& shareType, const std::string& shareTitle,
                                    const std::string& linkUrl, const std::string& description,
                                    const std::string& imageUrl) override;
    void initGCM(const std::string& objectName, const std::string& userInfo) override;
    void VelaSDKLogout(const std::string& objName, const std::string& ext) override;
    void VelaSDKUserCenter(const std::string& ext) override;
    void VelaSDKPay(const std::string& objName, const std::string& amount,
                    const std::string& customInfo, const std::string& productName,
                    const std::string& productId, const std::string& ext) override;
    void VelaSDKEnterBBS(const std::string& ext) override;
    void VelaSDKExit(const std::string& objName) override;
    void log(const std::string& tag, const std::string& msg) override;

    bool hasBridgeObject() const { return m_AndroidObj != nullptr; }

    // The share information of the two share operations: six text keys in a fixed order.
    static std::string shareInfo(const std::string& linkUrl, const std::string& imageUrl,
                                 const std::string& shareContent, const std::string& shareTitle,
                                 const std::string& imagePath, const std::string& shareType);

private:
    // Writes the line, then calls the method; nothing without a bridge object.
    void send(const std::string& tag, const std::string& line, const char* method, JavaArgs args);

    AndroidObjectPtr m_AndroidObj;  // mAndroidObj
};

}  // namespace platform
