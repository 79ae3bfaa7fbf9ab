#include "platform/desktop_android_side.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "config/address_config.h"
#include "core/key_value_loader.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "platform/android_platform_state.h"
#include "platform/json_text.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "platform/plugin_tool.h"
#include "platform/voice_tool_state.h"

namespace platform {

std::string AndroidCall::text(size_t index) const {
    if (index >= args.size()) return {};
    return std::visit(
        [](const auto& value) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                return value;
            } else {
                return std::to_string(value);
            }
        },
        args[index]);
}

namespace {

using Reply = DesktopAndroidSide::Reply;

Reply answer(std::string target, std::string method, std::string text) {
    Reply reply;
    reply.answers.push_back({std::move(target), std::move(method), std::move(text)});
    return reply;
}

Reply returns(std::string text) {
    Reply reply;
    reply.returned = std::move(text);
    return reply;
}

// The default answers, keyed by setting; every value is a text.
const std::map<std::string, std::string>& defaults() {
    static const std::map<std::string, std::string> values = {
        {"sdk.init.code", "1"},
        {"sdk.init.hasUserCenter", "true"},
        {"sdk.login.answer", "onLoginFinish"},
        {"sdk.login.code", "1"},
        {"sdk.login.userId", "10001"},
        {"sdk.login.token", "desktop-token"},
        {"sdk.login.extPara", ""},
        {"sdk.logout.code", "1"},
        {"sdk.pay.code", "1"},
        // A file the store's record of paid orders is also appended to, one order a line
        // (custom information, product id, amount, tab-separated), for a game server in
        // another process; empty: kept in memory only.
        {"sdk.pay.store", ""},
        {"sdk.exit.code", "1"},
        {"share.result", "success"},
        {"voice.recordId", "record-1"},
        {"voice.seconds", "5"},
        {"voice.uploadCode", "0"},
        {"version.client", "1.3.0"},
        {"version.launcher", "1.3.0"},
        {"version.updateInfo", ""},
        {"version.adid", "desktop-adid"},
        {"version.model", "desktop"},
        {"version.showSpecial", "0"},
        {"update.need", "0"},
        {"photo.selected", "textures/photo_fixture.png"},
        {"photo.deleteResult", "0"},
        {"photo.exists", "0"},
    };
    return values;
}

}  // namespace

DesktopAndroidSide::DesktopAndroidSide() {
    m_values = defaults();
    // The files the first start copies live under "assets/" of the data folder.
    m_values["storage.root"] = (engine::FileSystem::dataFolder() / "assets").string() + "/";
    m_values["storage.streamingAssets"] = engine::FileSystem::contentFolder().string();
    m_values["storage.samples"] = (engine::FileSystem::contentFolder() / "downloads").string() + "/";
    // The packaged files the phone reads in place, without a copy.
    m_values["storage.packaged"] = (engine::FileSystem::contentFolder() / "package").string() + "/";
    // The objects this client never makes are missing here too.
    for (const char* name : {plugin_class::kEvent, plugin_class::kNotify, plugin_class::kShare})
        m_missing.insert(name);
    installDefaults();
}

std::shared_ptr<DesktopAndroidSide> DesktopAndroidSide::install() {
    auto side = std::make_shared<DesktopAndroidSide>();
    side->loadSettings();
    platformServices().android = side;
    return side;
}

const std::string& DesktopAndroidSide::value(const std::string& key) const {
    static const std::string empty;
    auto it = m_values.find(key);
    return it == m_values.end() ? empty : it->second;
}

void DesktopAndroidSide::loadSettings() {
    auto path = engine::FileSystem::dataFolder() / kSettingsFile;
    // The file is optional: a data folder without it is the usual case, not a failed read.
    if (!engine::FileSystem::exists(path)) return;
    std::optional<std::string> text = engine::FileSystem::readText(path);
    if (!text) return;
    for (auto& [key, value] : core::KeyValueLoader::parse(*text)) {
        if (key == "missing") {
            m_missing.clear();
            size_t pos = 0;
            while (pos <= value.size()) {
                size_t comma = value.find(',', pos);
                std::string name =
                    value.substr(pos, comma == std::string::npos ? comma : comma - pos);
                if (!name.empty()) m_missing.insert(name);
                if (comma == std::string::npos) break;
                pos = comma + 1;
            }
        } else {
            m_values[key] = value;
        }
    }
    engine::Log::info(fmt::format("android stand-in: settings read from {}", path.string()));
}

void DesktopAndroidSide::setMissing(const std::string& className, bool missing) {
    if (missing)
        m_missing.insert(className);
    else
        m_missing.erase(className);
}

void DesktopAndroidSide::respond(const std::string& className, const std::string& method,
                                 Responder responder) {
    m_responders[{className, method}] = std::move(responder);
}

void DesktopAndroidSide::inject(AndroidAnswer answer) {
    AndroidMessages::post(std::move(answer));
}

std::vector<AndroidCall> DesktopAndroidSide::callsTo(const std::string& method) const {
    std::vector<AndroidCall> out;
    for (const AndroidCall& call : m_calls)
        if (call.method == method) out.push_back(call);
    return out;
}

AndroidObjectPtr DesktopAndroidSide::make(std::string_view className, bool isClass) {
    if (m_missing.count(className))
        throw AndroidException(fmt::format("java.lang.ClassNotFoundException: {}", className));
    return std::make_shared<AndroidObject>(*this, std::string(className), isClass, m_nextId++);
}

AndroidObjectPtr DesktopAndroidSide::createObject(std::string_view className, JavaArgs args) {
    AndroidObjectPtr object = make(className, false);
    m_calls.push_back({std::string(className), "<init>", std::move(args)});
    return object;
}

AndroidObjectPtr DesktopAndroidSide::findClass(std::string_view className) {
    return make(className, true);
}

AndroidObjectPtr DesktopAndroidSide::getStaticObject(std::string_view className,
                                                     std::string_view field) {
    AndroidObjectPtr holder = make(className, true);
    return std::make_shared<AndroidObject>(*this, std::string(className) + "." + std::string(field),
                                           false, m_nextId++);
}

std::optional<std::string> DesktopAndroidSide::invoke(const AndroidObject& target,
                                                      std::string_view method,
                                                      const JavaArgs& args) {
    m_calls.push_back({target.className(), std::string(method), args});
    const AndroidCall& call = m_calls.back();
    auto it = m_responders.find({target.className(), std::string(method)});
    if (it == m_responders.end()) return std::nullopt;
    // Copied: a responder may replace itself.
    Responder responder = it->second;
    Reply reply = responder(AndroidCall(call));
    for (AndroidAnswer& answer : reply.answers) AndroidMessages::post(std::move(answer));
    return reply.returned;
}

void DesktopAndroidSide::installDefaults() {
    const std::string sdk = kSdkBridgeClass;
    auto code = [this](const std::string& key) { return jsonObject({{"code", value(key)}}); };

    respond(sdk, "VelaSDKInit", [this](const AndroidCall& call) {
        return answer(call.text(0), "onInitFinish",
                      jsonObject({{"code", value("sdk.init.code")},
                                  {"hasUserCenter", value("sdk.init.hasUserCenter")}}));
    });
    respond(sdk, "VelaSDKLogin", [this](const AndroidCall& call) {
        const std::string& kind = value("sdk.login.answer");
        if (kind != "onLoginFinish" && kind != "onloginFinish")
            return answer(call.text(0), kind, "");
        JsonMembers members = {{"code", value("sdk.login.code")},
                               {"userId", value("sdk.login.userId")},
                               {"token", value("sdk.login.token")}};
        if (!value("sdk.login.extPara").empty())
            members.emplace_back("extPara", value("sdk.login.extPara"));
        return answer(call.text(0), kind, jsonObject(members));
    });
    respond(sdk, "VelaSDKLogout", [code](const AndroidCall& call) {
        return answer(call.text(0), "onLogoutFinish", code("sdk.logout.code"));
    });
    respond(sdk, "VelaSDKPay", [this, code](const AndroidCall& call) {
        // Arguments: object, amount, custom information, product name, product id, extra.
        if (value("sdk.pay.code") == "1") recordPaid({call.text(2), call.text(4), call.text(1)});
        return answer(call.text(0), "onPayFinish", code("sdk.pay.code"));
    });
    respond(sdk, "VelaSDKExit", [code](const AndroidCall& call) {
        return answer(call.text(0), "onExitFinish", code("sdk.exit.code"));
    });
    respond(sdk, "VelaSDKUserCenter", [](const AndroidCall&) {
        return answer(PlatFormInterface::kObjectName, "onUserCenter", "shown");
    });
    respond(sdk, "facebookShare", [this](const AndroidCall& call) {
        return answer(call.text(0), call.text(1), value("share.result"));
    });

    using namespace plugin_class;
    // A file the data folder lacks is answered from the sample downloads when they hold it,
    // so the desktop client shows pictures the phone would have downloaded; the packaged
    // server list is answered from the package, where the phone reads it.
    respond(kStorageManager, "GetFilePath", [this](const AndroidCall& call) {
        const std::string& name = call.text(0);
        std::string path = value("storage.root") + name;
        const bool inside = name.find("..") == std::string::npos;
        // The local server list is read in place (the first-run copy leaves it in the package).
        const bool inPlace = name == config::AddressConfig::kLocalServerList;
        for (const char* key : {"storage.samples", "storage.packaged"}) {
            const std::string other = value(key) + name;
            if (key == std::string_view("storage.packaged") && !inPlace) continue;
            if (!value(key).empty() && inside && !engine::FileSystem::exists(path) &&
                engine::FileSystem::exists(other))
                path = other;
        }
        return returns(engine::FileSystem::toFileUrl(path));
    });
    respond(kStorageManager, "GetStreamingAssetPath",
            [this](const AndroidCall&) { return returns(value("storage.streamingAssets")); });
    respond(kVersion, "GetClientVersion",
            [this](const AndroidCall&) { return returns(value("version.client")); });
    respond(kVersion, "GetLanchVersion",
            [this](const AndroidCall&) { return returns(value("version.launcher")); });
    respond(kVersion, "GetUpdateInfor",
            [this](const AndroidCall&) { return returns(value("version.updateInfo")); });
    respond(kVersion, "GetADID",
            [this](const AndroidCall&) { return returns(value("version.adid")); });
    respond(kVersion, "GetModleInfo",
            [this](const AndroidCall&) { return returns(value("version.model")); });
    respond(kVersion, "GetIsShowSpecial",
            [this](const AndroidCall&) { return returns(value("version.showSpecial")); });
    respond(kCheckUpdate, "GetNeedUpdate",
            [this](const AndroidCall&) { return returns(value("update.need")); });

    const std::string activity = std::string(kPlayer) + ".currentActivity";
    respond(activity, "startSelectPhotoActivity", [this](const AndroidCall& call) {
        return answer(call.text(0), "onSelectPhotoFinish", value("photo.selected"));
    });
    respond(kControlPhoto, "deletePhoto", [this](const AndroidCall&) {
        return answer(PlatFormInterface::kObjectName, "onDeletePhotoFinish",
                      value("photo.deleteResult"));
    });
    respond(kControlPhoto, "isExit",
            [this](const AndroidCall&) { return returns(value("photo.exists")); });

    respond(kVoiceWrapper, "setReceiverObjName", [this](const AndroidCall& call) {
        m_voiceReceiver = call.text(0);
        return Reply{};
    });
    respond(kVoiceWrapper, "startRecord",
            [this](const AndroidCall&) { return answer(m_voiceReceiver, "onRecordStart", ""); });
    respond(kVoiceWrapper, "stopRecord", [this](const AndroidCall&) {
        const std::string& id = value("voice.recordId");
        Reply reply = answer(m_voiceReceiver, "onRecordFinish", id + ":" + value("voice.seconds"));
        reply.answers.push_back(
            {m_voiceReceiver, "onUploadFinish", id + ":" + value("voice.uploadCode")});
        return reply;
    });
    respond(kVoiceWrapper, "uploadRecord", [this](const AndroidCall& call) {
        return answer(m_voiceReceiver, "onUploadFinish",
                      call.text(0) + ":" + value("voice.uploadCode"));
    });
    respond(kVoiceWrapper, "startPlay", [this](const AndroidCall& call) {
        Reply reply = answer(m_voiceReceiver, "onPlayerStart", call.text(0));
        reply.answers.push_back({m_voiceReceiver, "onPlayerFinish", call.text(0)});
        return reply;
    });
    respond(kVoiceWrapper, "stopPlay", [this](const AndroidCall&) {
        return answer(m_voiceReceiver, "onPlayerStatus", "stopped");
    });
    respond(kShare, "getandSaveCurrentImage", [](const AndroidCall&) {
        return answer(PlatFormInterface::kObjectName, "onGetandSaveCurrentImage",
                      "screenshots/current.png");
    });
}

void DesktopAndroidSide::recordPaid(PaidOrder order) {
    m_paid.push_back(order);
    const std::string& store = value("sdk.pay.store");
    if (store.empty()) return;
    std::filesystem::path path(store);
    if (path.is_relative()) path = engine::FileSystem::dataFolder() / path;
    std::ofstream file(path, std::ios::app);
    file << order.customInfo << '\t' << order.productId << '\t' << order.amount << '\n';
    if (!file) engine::Log::warning("android stand-in: the store record could not be written");
}

}  // namespace platform
