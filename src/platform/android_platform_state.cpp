/*
 * Forwards platform operations to a Java bridge object held in m_AndroidObj. VelaSDKInit is the
 * one place that creates the object, so it has to succeed before the other operations have an
 * effect. Those go through send(), which checks for the object, writes a log line and makes the
 * call. Java method names and argument positions are plain text and order here, so they must agree
 * with the bridge class without help from the compiler.
 */
#include "platform/android_platform_state.h"

#include "engine/log.h"
#include "platform/json_text.h"
#include "platform/platform_services.h"

namespace platform {

using engine::Log;

// Needs no bridge object, so VelaSDKInit can report a failed creation through it. An empty message
// still leaves the tag, as in "init:".
void PlatformState::log(const std::string& tag, const std::string& msg) {
    Log::info(tag + ":" + msg);
}

void PlatformState::send(const std::string& tag, const std::string& line, const char* method,
                         JavaArgs args) {
    // Checked before the log line, so a line from here means that the call was about to be made.
    if (!m_AndroidObj) return;
    log(tag, line);
    m_AndroidObj->call(method, std::move(args));
}

// Creates the bridge object when there is none yet and then calls its init method. A repeated call
// keeps the existing object but runs the Java method again; after a failed creation it tries to
// create the object once more. platformServices().android must be set before the first call, as it
// is dereferenced unchecked.
void PlatformState::VelaSDKInit(const std::string& objName, const std::string& ext) {
    if (!m_AndroidObj) {
        try {
            m_AndroidObj = platformServices().android->createObject(kSdkBridgeClass, {});
        } catch (const AndroidException& e) {
            // A failed creation is logged and goes no further, leaving the member null so that the
            // other operations are skipped.
            log("init", e.what());
        }
        // Covers both a caught exception and a null result from createObject.
        if (!m_AndroidObj) return;
    }
    // The payload carries the application key, so only the tag is written.
    log("init", "");
    m_AndroidObj->call("VelaSDKInit", {objName, ext});
}

void PlatformState::VelaSDKLogin(const std::string& objName, const std::string& ext) {
    send("login", "ext is " + ext, "VelaSDKLogin", {objName, ext});
}

// The object name is dropped: the bridge method takes ext alone. The line goes out under the tag
// "login", shared with VelaSDKLogin.
void PlatformState::onBindAccount(const std::string&, const std::string& ext) {
    Log::info("onBindAccount");
    send("login", "ext is " + ext, "onBindAccount", {ext});
}

void PlatformState::VelaSDKCreateRole(const std::string& json) {
    send("createRole", "json is " + json, "VelaSDKCreateRole", {json});
}

void PlatformState::onOpenUrl(const std::string& url, const std::string& ext) {
    // Written even without a bridge object, unlike the line that send() writes.
    Log::info("onOpenUrl");
    send("onOpenUrl", "url is: " + url + " ext: " + ext, "onOpenUrl", {url, ext});
}

void PlatformState::VelaSDKEnterGame(const std::string& json) {
    send("enterGame", "json is " + json, "VelaSDKEnterGame", {json});
}

void PlatformState::VelaSDKUpdateLevel(const std::string& json) {
    send("updateLevel", "json is " + json, "VelaSDKUpdateLevel", {json});
}

// Writes all six keys even when a value is empty, so the receiver finds the same set for both
// kinds of share.
std::string PlatformState::shareInfo(const std::string& linkUrl, const std::string& imageUrl,
                                     const std::string& shareContent, const std::string& shareTitle,
                                     const std::string& imagePath, const std::string& shareType) {
    return jsonObject({{"linkUrl", linkUrl},
                       {"imageUrl", imageUrl},
                       {"shareContent", shareContent},
                       {"shareTitle", shareTitle},
                       {"imagePath", imagePath},
                       {"shareType", shareType}});
}

void PlatformState::facebookShare(const std::string& objectName, const std::string& receiveMethod,
                                  const std::string& imagePath) {
    Log::info("imagePath: " + imagePath);
    // Sharing a local picture fills just imagePath and the type, which is the text "0" and not a
    // number.
    std::string info = shareInfo("", "", "", "", imagePath, "0");
    send("facebookShare",
         "objectName: " + objectName + " receiveMethod: " + receiveMethod + " shareInfo: " + info,
         "facebookShare", {objectName, receiveMethod, info});
}

// Shares by link through the same Java method as facebookShare; the two differ in which fields of
// the share information are filled.
void PlatformState::facebookShareContentAndUrl(
    const std::string& objName, const std::string& receiveMethod, const std::string& shareType,
    const std::string& shareTitle, const std::string& linkUrl, const std::string& description,
    const std::string& imageUrl) {
    Log::info("facebookShareContentAndUrl " + objName + " " + receiveMethod + " " + shareType +
              " " + shareTitle + " " + linkUrl + " " + description + " " + imageUrl);
    // The order differs from this method's own parameters, and since all are strings a swap would
    // still compile. The description becomes shareContent, and imagePath stays empty because the
    // picture is given by imageUrl.
    std::string info = shareInfo(linkUrl, imageUrl, description, shareTitle, "", shareType);
    send("facebookShare",
         "objectName: " + objName + " receiveMethod: " + receiveMethod + " shareInfo: " + info,
         "facebookShare", {objName, receiveMethod, info});
}

// The Java method is called invokeGCM, unlike this operation, so renaming one must not touch the
// other.
void PlatformState::initGCM(const std::string& objectName, const std::string& userInfo) {
    send("invokeGCM", "objectName: " + objectName + " userInfo: " + userInfo, "invokeGCM",
         {objectName, userInfo});
}

void PlatformState::VelaSDKLogout(const std::string& objName, const std::string& ext) {
    send("logout", "ext is " + ext, "VelaSDKLogout", {objName, ext});
}

void PlatformState::VelaSDKUserCenter(const std::string& ext) {
    send("userCenter", "ext is " + ext, "VelaSDKUserCenter", {ext});
}

// Passes six strings by position, with the product name ahead of the product id, although the log
// line shows the id.
void PlatformState::VelaSDKPay(const std::string& objName, const std::string& amount,
                               const std::string& customInfo, const std::string& productName,
                               const std::string& productId, const std::string& ext) {
    // The custom information names the user and the extra object the user name: the line
    // keeps to the product and the amount.
    send("VelaSDKPay", "product " + productId + " amount " + amount, "VelaSDKPay",
         {objName, amount, customInfo, productName, productId, ext});
}

void PlatformState::VelaSDKEnterBBS(const std::string& ext) {
    send("enterBBS", "ext is " + ext, "VelaSDKEnterBBS", {ext});
}

// Has no details to log, so the line is just the tag, "exit:".
void PlatformState::VelaSDKExit(const std::string& objName) {
    send("exit", "", "VelaSDKExit", {objName});
}

}  // namespace platform
