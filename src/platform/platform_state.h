// The operations of a platform state, in slot order: what the facade asks of the SDK (or of
// what stands in for it). Every argument is a text; objName is the facade's object name.
#pragma once

#include <string>

namespace platform {

class IPlatformState {
public:
    virtual ~IPlatformState() = default;
    virtual void registerKeyBoardListenerIos() = 0;
    virtual void removeKeyBoardListenerIos() = 0;
    virtual void setMessageObjName(const std::string& objName) = 0;
    virtual void VelaSDKInit(const std::string& objName, const std::string& ext) = 0;
    virtual void VelaSDKLogin(const std::string& objName, const std::string& ext) = 0;
    virtual void onBindAccount(const std::string& objName, const std::string& ext) = 0;
    virtual void VelaSDKCreateRole(const std::string& json) = 0;
    virtual void onOpenUrl(const std::string& url, const std::string& ext) = 0;
    virtual void VelaSDKEnterGame(const std::string& json) = 0;
    virtual void VelaSDKUpdateLevel(const std::string& json) = 0;
    virtual void facebookShare(const std::string& objectName, const std::string& receiveMethod,
                               const std::string& imagePath) = 0;
    virtual void facebookShareContentAndUrl(
        const std::string& objName, const std::string& receiveMethod, const std::string& shareType,
        const std::string& shareTitle, const std::string& linkUrl, const std::string& description,
        const std::string& imageUrl) = 0;
    virtual void initGCM(const std::string& objectName, const std::string& userInfo) = 0;
    virtual void VelaSDKLogout(const std::string& objName, const std::string& ext) = 0;
    virtual void VelaSDKUserCenter(const std::string& ext) = 0;
    virtual void VelaSDKPay(const std::string& objName, const std::string& amount,
                            const std::string& customInfo, const std::string& productName,
                            const std::string& productId, const std::string& ext) = 0;
    virtual void VelaSDKEnterBBS(const std::string& ext) = 0;
    virtual void VelaSDKExit(const std::string& objName) = 0;
    virtual void log(const std::string& tag, const std::string& msg) = 0;
};

}  // namespace platform
