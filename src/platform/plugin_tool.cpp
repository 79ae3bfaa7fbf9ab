/*
 * Turns the game's plug-in requests into calls by name on Android objects. The constructor
 * collects the handles once from the installed Android side, and the operations then test their
 * handle and forward the arguments as owned strings or numbers. A handle that could not be made
 * stays null, which switches off its group of operations without touching the others. Statistics
 * and push records also draw on the facade and the player's role, read afresh at each call.
 * Version texts are compared number by number, and that comparison decides whether the newer
 * device queries are attempted.
 */
#include "platform/plugin_tool.h"
#include "engine/web_request.h"

#include <fmt/format.h>

#include "engine/decimal.h"
#include "engine/log.h"
#include "platform/json_text.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"

namespace platform {

namespace {

using engine::Log;

// Makes one handle; an error of the Android side is logged and leaves it empty.
template <typename Make>
AndroidObjectPtr makeHandle(std::string_view what, Make&& make) {
    // Catching here keeps one absent plug-in from stopping the constructor: if the voice class
    // fails, the web view and the rest are still made. Only AndroidException is absorbed; other
    // exceptions pass through.
    try {
        return make();
    } catch (const AndroidException& e) {
        Log::errorf("{}: {}", what, e.what());
        return nullptr;
    }
}

std::vector<std::string_view> splitDots(std::string_view text) {
    // The parts are views into the given text, which must outlive them. There is always at least
    // one part: "1.2.10" gives "1", "2" and "10", empty text gives one empty part, and "1." gives
    // "1" and an empty part.
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (true) {
        size_t dot = text.find('.', pos);
        parts.push_back(text.substr(pos, dot == std::string_view::npos ? dot : dot - pos));
        if (dot == std::string_view::npos) break;
        pos = dot + 1;
    }
    return parts;
}

// A version part as a number; a part that is not one counts as 0.
long long versionPart(std::string_view part) {
    const std::optional<long long> value = engine::parseDecimal<long long>(part);
    // The optional tells a genuine 0 from a failed parse, so only the failure is logged.
    if (!value) {
        Log::warningf("version part '{}' is not a number and counts as 0", part);
        return 0;
    }
    return *value;
}

}  // namespace

PluginTool::PluginTool() {
    // The Android side is read once, here. It must be installed before the first use of
    // PluginTool, since replacing it later does not change the handles already held.
    AndroidSide& side = *platformServices().android;
    using namespace plugin_class;
    // The update and storage handles are classes, not instances; storage operations go through
    // static calls on theirs.
    m_Obj_UpdateActivity =
        makeHandle("m_Obj_UpdateActivity", [&] { return side.findClass(kUpdateActivity); });
    m_Obj_StorageMgr =
        makeHandle("m_Obj_StorageMgr", [&] { return side.findClass(kStorageManager); });
    m_Obj_VoiceWrapper =
        makeHandle("m_Obj_VoiceWrapper", [&] { return side.createObject(kVoiceWrapper, {}); });
    m_Obj_Webview = makeHandle("m_Obj_Webview", [&] { return side.createObject(kWebView, {}); });
    m_Obj_Version = makeHandle("m_Obj_Version", [&] { return side.createObject(kVersion, {}); });
    m_Obj_CheckUpdate =
        makeHandle("m_Obj_CheckUpdate", [&] { return side.createObject(kCheckUpdate, {}); });
    // Made and dropped at once: its creation prepares the picker on the Android side.
    if (makeHandle("m_Obj_InitSelectPhoto",
                   [&] { return side.createObject(kInitSelectPhoto, {}); })) {
        Log::debug("m_Obj_InitSelectPhoto init");
    }
    // The activity is not created but read from the player's static field, so this handle refers
    // to what that field held at construction.
    m_Obj_SelectPhoto = makeHandle(
        "m_Obj_SelectPhoto", [&] { return side.getStaticObject(kPlayer, "currentActivity"); });
    // The object name is a constant of the facade class, so it can be passed on before a facade
    // exists.
    m_Obj_ControlPhoto = makeHandle("m_Obj_ControlPhoto", [&] {
        return side.createObject(kControlPhoto, {std::string(PlatFormInterface::kObjectName)});
    });
    if (m_Obj_ControlPhoto) Log::debug("m_Obj_ControlPhoto init");
    // Read only during construction. With the switch off these three handles stay null, the
    // matching support queries answer false, and event, notification and share calls send nothing.
    if (platformServices().settings.createOptionalPluginObjects) {
        m_Obj_Event = makeHandle("m_Obj_Event", [&] { return side.createObject(kEvent, {}); });
        m_Obj_Notify = makeHandle("m_Obj_Notify", [&] { return side.createObject(kNotify, {}); });
        m_Obj_ShareWX = makeHandle("m_Obj_ShareWX", [&] { return side.createObject(kShare, {}); });
    }
}

void PluginTool::Init() {
    Log::debug("Pluging Tool Init");
}

std::string PluginTool::GetVersion() {
    // The fallback "0.0.0" compares as lower than any release, so version checks treat a missing
    // object as too old.
    if (!m_Obj_Version) return "0.0.0";
    return m_Obj_Version->callText("GetClientVersion");
}

std::string PluginTool::GetLanchVersion() {
    if (!m_Obj_Version) return "0.0.0";
    return m_Obj_Version->callText("GetLanchVersion");
}

std::string PluginTool::GetUpdateinforUrl() {
    std::string url;
    if (m_Obj_Version) url = m_Obj_Version->callText("GetUpdateInfor");
    // Covers both a missing version object and one that answers with empty text.
    if (url.empty()) {
        url = platformServices().settings.defaultUpdateInforUrl;
        Log::debug("no update information address from the version object; the default is used");
    }
    // The address is redacted for the log only; the caller receives it in full.
    Log::debug("updateinforUrl=" + engine::redactUrl(url));
    return url;
}

std::string PluginTool::getADID() {
    std::string adid;
    // The handle is tested first, then the version must be strictly above 1.2.9: "1.2.10" and
    // "1.3" pass, "1.2.9" itself does not.
    if (m_Obj_Version && LargerThan(GetVersion(), "1.2.9")) {
        // A new enough version may still lack the method; that error is logged and the caller gets
        // empty text.
        try {
            adid = m_Obj_Version->callText("GetADID");
        } catch (const AndroidException& e) {
            Log::error(fmt::format("GetADID notfound: {}", e.what()));
            adid.clear();
        }
    }
    Log::debug("getADID: " + adid);
    return adid;
}

std::string PluginTool::getPhoneInfo() {
    std::string info;
    if (m_Obj_Version && LargerThan(GetVersion(), "1.2.9")) {
        try {
            // The method is found by this exact text, so its spelling has to match the Android
            // side.
            info = m_Obj_Version->callText("GetModleInfo");
        } catch (const AndroidException& e) {
            Log::error(fmt::format("GetModleInfo notfound: {}", e.what()));
            info.clear();
        }
    }
    Log::debug("getPhoneInfo: " + info);
    return info;
}

bool PluginTool::GetIsShowSpecial() {
    // Any answer except "0" counts as special, even empty text; a missing object means not
    // special.
    bool special = m_Obj_Version && m_Obj_Version->callText("GetIsShowSpecial") != "0";
    Log::info(fmt::format("IsShowSpecial={}", special));
    return special;
}

std::string PluginTool::GetFilePath(std::string_view path) {
    if (!m_Obj_StorageMgr) {
        Log::info("GetFilePath m_Obj_StorageMgr is null");
        return {};
    }
    return m_Obj_StorageMgr->callStaticText("GetFilePath", {std::string(path)});
}

std::string PluginTool::getAndroidSDDocumentPath() {
    // The handle is not tested, as on the device: a missing storage class is an error here.
    if (!m_Obj_StorageMgr) throw AndroidException("storage class is missing");
    return m_Obj_StorageMgr->callStaticText("GetStreamingAssetPath");
}

std::string PluginTool::GetCheckUpdate(std::string_view name) {
    Log::info("start  GetCheckUpdate");
    // Stays "0" when there is no object; otherwise the object's own answer is returned
    // uninterpreted.
    std::string result = "0";
    if (m_Obj_CheckUpdate) {
        result = m_Obj_CheckUpdate->callText(
            "GetNeedUpdate", {std::string(name), std::string("OnGetNeedUpdateFinish")});
    }
    Log::info("GetCheckUpdate = " + result);
    return result;
}

void PluginTool::setWebViewReceiver(std::string_view objName) {
    if (!m_Obj_Webview) {
        Log::info("setWebViewReceiver m_Obj_Webview is null");
        return;
    }
    m_Obj_Webview->call("setReceiverObjName", {std::string(objName)});
}

void PluginTool::showWebView(std::string_view url) {
    if (!m_Obj_Webview) {
        Log::info("m_Obj_Webview is null");
        return;
    }
    m_Obj_Webview->call("showWebView", {std::string(url)});
}

void PluginTool::startSelectPhotoActivity(std::string_view obj, std::string_view id,
                                          std::string_view /*imageUrl*/) {
    if (!m_Obj_SelectPhoto) return;
    m_Obj_SelectPhoto->call("startSelectPhotoActivity", {std::string(obj), std::string(id)});
}

void PluginTool::deletePhoto(std::string_view id) {
    if (!m_Obj_ControlPhoto) return;
    m_Obj_ControlPhoto->call("deletePhoto", {std::string(id)});
}

std::string PluginTool::isHasPhoto(std::string_view id) {
    if (!m_Obj_ControlPhoto) return {};
    // The answer is passed on as text, not turned into a bool; empty text is also what a missing
    // handle gives.
    return m_Obj_ControlPhoto->callText("isExit", {std::string(id)});
}

// The event id comes before the parent argument eventPId here, the reverse of the network
// statistics slot, and both are integers, so the compiler will not catch a swap.
void PluginTool::actionStatistic(int64_t eventId, int eventPId, std::string_view eventDesc) {
    if (!m_Obj_Event) return;
    // Recording an event does not create the facade; without one, the game id, server id and user
    // id are sent empty.
    PlatFormInterface* facade = PlatFormInterface::existing();
    RoleInfo role = platformServices().roleInfo();
    // A failed report is logged and dropped, so statistics cannot interrupt the action being
    // recorded. The nine values are positional, and unused places are filled with empty text to
    // keep the count.
    try {
        m_Obj_Event->call(
            "onEvent",
            {std::to_string(eventId), std::to_string(eventPId), "Android:" + std::string(eventDesc),
             facade ? facade->getGameId() : std::string(),
             facade ? facade->getServerId() : std::string(),
             facade ? facade->getUser().uid : std::string(), std::to_string(role.roleId),
             std::to_string(role.level), std::string()});
    } catch (const AndroidException& e) {
        Log::error(fmt::format("actionStatistic: {}", e.what()));
    }
}

void PluginTool::sendGameNofity(int32_t id, std::string_view title, std::string_view content,
                                int64_t delay) {
    if (!m_Obj_Notify) {
        Log::info("m_Obj_Notify is null");
        return;
    }
    // Here the id and delay go over as numbers, whereas unregisterNotification sends its id as
    // text; the argument types are part of each call.
    m_Obj_Notify->call("setNotification", {id, std::string(title), std::string(content), delay});
}

void PluginTool::unregisterNotification(int32_t id) {
    if (!m_Obj_Notify) {
        Log::info("m_Obj_Notify is null");
        return;
    }
    m_Obj_Notify->call("unregisterNotification", {std::to_string(id)});
}

void PluginTool::registerNotification(int32_t id) {
    if (!m_Obj_Notify) {
        Log::info("m_Obj_Notify is null");
        return;
    }
    m_Obj_Notify->call("registerNotification", {id});
}

void PluginTool::initRemoteNotification(std::string_view userName) {
    PlatFormInterface* facade = PlatFormInterface::existing();
    // Nothing is sent until there is a user name and a facade that knows its game id, so a call
    // made too early has to be repeated.
    if (userName.empty() || !facade || facade->getGameId().empty()) return;
    Log::info("initRemoteNotification is called ");
    RoleInfo role = platformServices().roleInfo();
    // The guild name is included only with a non-zero guild id, so a leftover name is not reported
    // for a player without a guild.
    std::string record = jsonObject({{"userName", std::string(userName)},
                                     {"gameId", facade->getGameId()},
                                     {"vipLevel", std::to_string(role.vipLevel)},
                                     {"guildName", role.guildId != 0 ? role.guildName : ""}});
    if (m_Obj_Notify) m_Obj_Notify->call("pushMessage", {record});
}

void PluginTool::shareText(std::string_view type, std::string_view content) {
    if (m_Obj_ShareWX) m_Obj_ShareWX->call("shareText", {std::string(type), std::string(content)});
}

void PluginTool::shareImage(std::string_view type, std::string_view imagePath) {
    if (m_Obj_ShareWX)
        m_Obj_ShareWX->call("shareImage", {std::string(type), std::string(imagePath)});
}

void PluginTool::shareLink(std::string_view type, std::string_view title,
                           std::string_view description, std::string_view imageUrl,
                           std::string_view linkUrl) {
    if (m_Obj_ShareWX) {
        m_Obj_ShareWX->call("shareLink",
                            {std::string(type), std::string(title), std::string(description),
                             std::string(imageUrl), std::string(linkUrl)});
    }
}

void PluginTool::getandSaveCurrentImage() {
    // Tested before logging, so the log line appears only when the call is really made.
    if (!m_Obj_ShareWX) return;
    Log::info("getandSaveCurrentImage");
    m_Obj_ShareWX->call("getandSaveCurrentImage");
}

bool PluginTool::LargerThan(std::string_view first, std::string_view second) {
    // The order settles the empty cases: an empty first text is never later, even against another
    // empty one, while any other text is later than an empty second.
    if (first.empty()) return false;
    if (second.empty()) return true;
    std::vector<std::string_view> a = splitDots(first);
    std::vector<std::string_view> b = splitDots(second);
    for (size_t i = 0; i < a.size(); ++i) {
        long long x = versionPart(a[i]);
        long long y = i < b.size() ? versionPart(b[i]) : 0;
        if (x > y) return true;
        if (x < y) return false;
    }
    // Reached when all parts of the first text tie, as with equal versions or "1.2" against
    // "1.2.9".
    return false;
}

}  // namespace platform
