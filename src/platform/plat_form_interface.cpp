/*
 * Connects the game to the platform SDK and to the phone's plug-ins through one component that
 * survives scene changes. Requests go out through mPlatformState or PluginTool, some with a
 * callback kept in a field; the answers return as named messages, which onMessage routes to the
 * matching handler. Init comes first: it loads the settings, then initPlatform creates
 * mPlatformState and starts the SDK. Before that the account calls send nothing. The login and
 * logout answers hold a Ref while they run a callback, as the callback may destroy the component.
 */
#include "platform/plat_form_interface.h"

#include <fmt/format.h>

#include "config/address_config.h"
#include "core/key_value_loader.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/ascii.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "net/net_services.h"
#include "platform/android_platform_state.h"
#include "platform/call_once.h"
#include "platform/event_statistic.h"
#include "platform/json_text.h"
#include "platform/platform_services.h"
#include "platform/plugin_tool.h"
#include "platform/qm_input_manager.h"

namespace platform {

using engine::Log;

namespace {

// The game's own login state, separate from the platform login kept in mPlatformUser._pfstatus.
bool gameLoggedIn() {
    return net::netServices().loginStatus() == net::LoginStatus::LoginOn;
}

// "1" gives 1; an empty text or "1x" gives 0, so a missing setting counts as 0.
int parseIntOrZero(const std::string& text) {
    std::optional<long long> value = parseInteger(text);
    return value ? static_cast<int>(*value) : 0;
}

}  // namespace

// The host object and component are made on the first call and registered in
// platformServices().facade. Use existing() where asking must not create them.
PlatFormInterface& PlatFormInterface::Instance() {
    if (PlatFormInterface* facade = existing()) return *facade;
    engine::GameObject* host = engine::GameObject::create(kObjectName);
    engine::dontDestroyOnLoad(host);
    PlatFormInterface* facade = host->addComponent<PlatFormInterface>();
    platformServices().facade = facade;
    return *facade;
}

PlatFormInterface* PlatFormInterface::existing() {
    return static_cast<PlatFormInterface*>(platformServices().facade.get());
}

// ---- life cycle ----

void PlatFormInterface::Init(core::FCallBack onFinish) {
    core::KeyValueLoader* loader = gameObject()->addComponent<core::KeyValueLoader>();
    configLoader = loader;
    // The load may finish after the component is gone, and onFinish may destroy it too, so self is
    // tested before each use. The order matters: initPlatform sends the application id and key
    // that readSettings has just filled in.
    engine::Ref<PlatFormInterface> self(this);
    loader->Load(config::AddressConfig::GetResPath(kSettingsFile, true),
                 [self, onFinish = std::move(onFinish)] {
                     if (!self) return;
                     self->readSettings();
                     if (onFinish) onFinish();
                     if (self) self->initPlatform(nullptr);
                 });

    PluginTool& plugins = PluginTool::getInstance();
    _version = plugins.GetVersion();
    Log::debug("version=" + _version);
    _lanchVersion = plugins.GetLanchVersion();
    Log::debug("lanchVersion=" + _lanchVersion);
    _bUpdateServerList = false;
    _updateInforUrl = plugins.GetUpdateinforUrl();
    _mac = plugins.GetDeviceMac();
    Log::debug("mac=" + _mac);
    _adid = plugins.getADID();
    _phoneInfo = plugins.getPhoneInfo();
}

// A text read with take replaces the field even when it comes out empty; one read with keep leaves
// the earlier value in place then. Without a loader every take is empty.
void PlatFormInterface::readSettings() {
    core::KeyValueLoader* loader = configLoader.get();
    auto take = [&](std::string_view key) {
        return loader ? loader->getValue(key) : std::string();
    };
    auto keep = [&](std::string_view key, std::string& field) {
        std::string value = take(key);
        if (!value.empty()) field = std::move(value);
    };
    _gameId = take("GameID");
    _gameKey = take("GameKey");
    _appID = take("AppID");
    _appKey = take("AppKey");
    _notifyUrl = take("NotifyURL");
    _serverListUrl = take("ServerListURL");
    _productList = take("productList");
    _platformCode = take("PlatformCode");
    _showKeFu = take("ShowKeFu");
    _showLogoutBtn = parseIntOrZero(take("BtnLogoutShow"));
    _useSDKBackHandler = parseIntOrZero(take("useSDKBackHandler"));
    _EServicePopup_WechatText = take("EServicePopup_WechatText");
    _EServicePopup_BbsText = take("EServiceBbs_Text");
    _EServicePopup_VIPQQGroup = take("EServicePopup_VIPQQGroup");
    _EServiceGMPage_WechatText = take("EServiceGMPage_WechatText");
    _EServiceGMPage_TelText = take("EServiceGMPage_TelText");
    _EServiceInsertQuestionURL = take("EServiceInsertQuestionURL");
    _EServiceQueryQuestionURL = take("EServiceQueryQuestionURL");
    _EServiceQuerySingleQuestionURL = take("EServiceQuerySingleQuestionURL");
    _FBUrl = take("FBURL");
    _Guanwang = take("GuanWangURL");
    _VoiceServerUrl = take("VoiceServerUrl");
    FriendInviteKey = take("FriendInviteKey");
    FriendInviteKeyGenerateURL = take("FriendInviteKeyGenerateURL");
    FriendInviteKeyUseURL = take("FriendInviteKeyUseURL");
    FriendInviteKeySearch = take("FriendInviteKeySearch");
    FriendInviteKeyAmount = take("FriendInviteKeyAmount");
    DubPath = take("DubPath");
    const PlatformSettings& settings = platformServices().settings;
    // The deployment addresses are filled in first so that the settings file can override them
    // below: an empty _showShareLinkUrl ends up as settings.shareLinkUrl unless the file gives a
    // ShareLinkUrl.
    if (_ActivityUrl.empty()) _ActivityUrl = settings.activityUrl;
    if (_showShareImageUrl.empty()) _showShareImageUrl = settings.shareImageUrl;
    if (_showShareLinkUrl.empty()) _showShareLinkUrl = settings.shareLinkUrl;
    keep("ShareTextContent", _shareTextContent);
    keep("ActivityURL", _ActivityUrl);
    keep("showShareButton", _isShowShareBtn);
    keep("AndroidBackKeyShowQuitAlert", _AndroidBackKeyShowQuitAlert);
    keep("ShareImageUrl", _showShareImageUrl);
    keep("ShareLinkUrl", _showShareLinkUrl);
    keep("ShareTitle", _showShareTitle);
    keep("ShareContent", _showShareContent);
    if (loader && loader->values()) mSettingValues = *loader->values();
    if (loader) engine::destroy(loader);
    configLoader = nullptr;
}

// Reads from the loader, so it answers only until readSettings drops it; after that the result is
// empty and the values are in mSettingValues.
std::string PlatFormInterface::getValueOfKey(std::string_view key) const {
    if (core::KeyValueLoader* loader = configLoader.get()) return loader->getValue(key);
    return {};
}

// Once the SDK has reported success the callback runs at once and nothing is sent. Before that,
// each call starts the SDK again and replaces the callback kept for onInitFinish, also with an
// empty one.
void PlatFormInterface::initPlatform(core::FCallBack callback) {
    if (bPlatformInitComplete) {
        if (callback) callback();
        return;
    }
    roleInited = true;
    onSDKInitCompleteCallback = std::move(callback);
    if (!mPlatformState) {
        const auto& make = platformServices().makePlatformState;
        mPlatformState = make ? make() : std::make_unique<PlatformState>();
    }
    // kObjectName is also the name of the host object made in Instance(), so the receiver named
    // here and that object must keep the same name.
    mPlatformState->setMessageObjName(kObjectName);
    // Carries the application key: never logged.
    std::string ext = jsonObject({{"appId", _appID}, {"gameId", _gameId}, {"appKey", _appKey}});
    mPlatformState->VelaSDKInit(kObjectName, ext);
    platformServices().initVoiceTool();
}

// Only the account callbacks are dropped; those for SDK start and photos stay.
void PlatFormInterface::ClearCallback() {
    onLoginCallback = nullptr;
    onLogoutCallback = nullptr;
}

void PlatFormInterface::reportStartStep(int step, const std::string& desc) {
    actionStatistic(EventStatistic::EVENT_STARTCLIENT, 0, step, desc);
}

// ---- account ----

void PlatFormInterface::logIn(core::FCallBack callback) {
    if (mPlatformState)
        mPlatformState->VelaSDKLogin(kObjectName, jsonObject({{"loginType", loginType}}));
    onLoginCallback = std::move(callback);
    reportStartStep(EventStatistic::STARTCLIENT_STEP_LOGINPLATFORM_BEGIN,
                    "Script_PlatformInterface_LoginPlatformBegin");
}

// The callback waits for onLogoutFinish with code 1 or for onLoginCancel, whichever comes first.
void PlatFormInterface::logOut(core::FCallBack callback) {
    Log::info("platformInterface call logout");
    if (mPlatformState) mPlatformState->VelaSDKLogout(kObjectName, "");
    onLogoutCallback = std::move(callback);
}

void PlatFormInterface::onBindAccount() {
    if (mPlatformState) mPlatformState->onBindAccount(kObjectName, "");
}

void PlatFormInterface::enterUserCenter() {
    if (mPlatformState) mPlatformState->VelaSDKUserCenter("");
}

void PlatFormInterface::enterBBS() {
    if (mPlatformState) mPlatformState->VelaSDKEnterBBS("");
}

void PlatFormInterface::enterFBUrl() {
    if (mPlatformState) mPlatformState->onOpenUrl(_FBUrl, "");
}

void PlatFormInterface::enterGuanWang() {
    if (mPlatformState) mPlatformState->onOpenUrl(_Guanwang, "");
}

void PlatFormInterface::deInit() {
    if (mPlatformState) mPlatformState->VelaSDKExit(kObjectName);
}

void PlatFormInterface::setServerId(int id) {
    serverId = std::to_string(id);
    Log::info("setServerId " + serverId);
}

void PlatFormInterface::setServerName(const std::string& name) {
    serverName = name;
    Log::info("setServerName " + serverName);
}

void PlatFormInterface::setLoginType(const std::string& type) {
    loginType = type;
    Log::info("setLoginType " + loginType);
}

bool PlatFormInterface::isTaiwanSpecial() const {
    bool special = _gameId == "135";
    Log::info(special ? "isTaiwanSpecial true" : "isTaiwanSpecial false");
    return special;
}

const std::string& PlatFormInterface::gamePlatformCode() const {
    Log::info("platformCode=" + _platformCode);
    return _platformCode;
}

// The method is appended as it stands, so the setting must end with whatever separates the two. An
// address that is not set gives nothing silently, while a refused one is logged.
std::optional<std::string> PlatFormInterface::getWP8PlatformUrl(std::string_view method) const {
    const std::string& base = platformServices().settings.wp8AccountUrl;
    if (base.empty()) return std::nullopt;
    const bool loopback =
        base.starts_with("http://127.0.0.1") || base.starts_with("http://localhost");
    if (!base.starts_with("https://") && !loopback) {
        Log::error("the account service address must use https; none is used");
        return std::nullopt;
    }
    return base + std::string(method);
}

std::string PlatFormInterface::getDocPath(std::string_view name) const {
    if (name.empty()) Log::info("FileName is empty");
    return {};
}

// ---- answers ----

void PlatFormInterface::onInitFinish(const std::string& msg) {
    std::string error;
    std::optional<nlohmann::json> answer = parseJsonObject(msg, error);
    if (!answer) {
        Log::error("onInitFinish " + error);
        return;
    }
    // Only code 1 counts as success. Anything else leaves the SDK marked as not started, so
    // initPlatform can be called again.
    std::optional<long long> code = jsonCode(*answer);
    if (!code || *code != 1) {
        if (answer->contains("code")) {
            Log::error("onInitFinish:" + jsonText(*answer, "code").value_or(""));
        } else {
            Log::error("onInitFinish is null  !!!!!");
        }
        return;
    }
    if (std::optional<std::string> center = jsonText(*answer, "hasUserCenter")) {
        // A JSON true arrives here as "true", and text such as "True" is accepted as well. Any
        // other value ends the handling before the start is marked complete.
        const std::string lower = engine::asciiLower(*center);
        if (lower != "true" && lower != "false") {
            Log::error("onInitFinish hasUserCenter is not a boolean: " + *center);
            return;
        }
        hasUserCenter = lower == "true";
    }
    // A repeated answer may still update hasUserCenter above, but callback and statistics run
    // once.
    if (bPlatformInitComplete) return;
    // Set before the callback, so that an initPlatform call made from it returns at once.
    bPlatformInitComplete = true;
    if (onSDKInitCompleteCallback) onSDKInitCompleteCallback();
    reportStartStep(EventStatistic::STARTCLIENT_STEP_SDKINICOMPLETE,
                    "Script_Platforminteface_onSdkInitFinish");
}

void PlatFormInterface::onLoginFinish(const std::string& msg) {
    handleLoginAnswer("onLoginFinish", msg);
}

void PlatFormInterface::handleLoginAnswer(const std::string& name, const std::string& msg) {
    if (mPlatformState) mPlatformState->registerKeyBoardListenerIos();
    std::string error;
    std::optional<nlohmann::json> answer = parseJsonObject(msg, error);
    if (!answer) {
        Log::error(name + " " + error);
        return;
    }
    std::optional<std::string> codeText = jsonText(*answer, "code");
    if (codeText && *codeText != "1") Log::info("onLoginFinish code = " + *codeText);
    std::optional<long long> code = jsonCode(*answer);
    // A refused login marks the user as unconnected, whereas an unreadable answer above leaves the
    // status as it was.
    if (!code || *code != 1) {
        mPlatformUser._pfstatus = PlatformUser::pf_unconnect;
        return;
    }
    // extPara is itself a JSON text inside the answer, so it is parsed a second time. If that
    // fails the login goes on with the previous userName and userType.
    if (std::optional<std::string> extPara = jsonText(*answer, "extPara")) {
        std::string extError;
        if (std::optional<nlohmann::json> ext = parseJsonObject(*extPara, extError)) {
            if (auto value = jsonText(*ext, "userName")) userName = *value;
            if (auto value = jsonText(*ext, "userType")) userType = *value;
        } else {
            Log::error("onLoginFinish Exception extPara: " + extError);
        }
    }
    // Stops a repeated answer before it overwrites uid and token or runs the callback again. An
    // account switch gets past this because onSwitchAccountFinish resets the status first.
    if (mPlatformUser._pfstatus == PlatformUser::pf_connected) {
        Log::warning("already in the game: no second login");
        return;
    }
    reportStartStep(EventStatistic::STARTCLIENT_STEP_LOGINPLATFORM_FINISH,
                    "Script_PlatformInterface_LoginPlatformFinish");
    // Status, uid and token are all set before the callback, which may read them.
    mPlatformUser._pfstatus = PlatformUser::pf_connected;
    mPlatformUser._isLogoutUser = false;
    mPlatformUser.uid = jsonText(*answer, "userId").value_or("");
    if (mPlatformState) mPlatformState->log("onLoginFinish", "uid=" + mPlatformUser.uid);
    mPlatformUser.token = jsonText(*answer, "token").value_or("");
    engine::Ref<PlatFormInterface> self(this);
    if (onLoginCallback) {
        // The copy keeps the running function alive if it calls ClearCallback or logIn, which
        // overwrite the field.
        core::FCallBack callback = onLoginCallback;  // stays kept
        callback();
        if (!self) return;
    }
    platformServices().registerVoiceUser(_gameName, mPlatformUser.uid, _VoiceServerUrl);
    // Being logged in already means the account changed during play: the old data is cleared and
    // the login panel changed before the message goes out.
    if (gameLoggedIn()) {
        net::netServices().clearDataByLogout();
        net::netServices().changeLoginPanel(net::LoginFrom::Switch);
    }
    core::MsgManager::Instance().SendMsg(core::MsgID::PLATFORM_LOGIN_FINISH);
}

void PlatFormInterface::onSwitchAccountFinish(const std::string& msg) {
    // Reset before the answer is read, so even an unreadable one leaves the user unconnected.
    mPlatformUser._pfstatus = PlatformUser::pf_unconnect;
    handleLoginAnswer("onSwitchAccountFinish", msg);
}

void PlatFormInterface::onLogoutFinish(const std::string& msg) {
    if (mPlatformState) mPlatformState->removeKeyBoardListenerIos();
    std::string error;
    std::optional<nlohmann::json> answer = parseJsonObject(msg, error);
    std::optional<long long> code = answer ? jsonCode(*answer) : std::nullopt;
    // An unreadable answer or another code leaves the session and the waiting logout callback
    // untouched.
    if (!code || *code != 1) return;
    Log::info("onLogoutFinish:1");
    mPlatformUser._pfstatus = PlatformUser::pf_unconnect;
    mPlatformUser._isLogoutUser = true;
    engine::Preferences::setString("recentUser", "");
    engine::Ref<PlatFormInterface> self(this);
    callOnce(onLogoutCallback);
    if (!self) return;
    net::NetServices& net = net::netServices();
    if (gameLoggedIn()) {
        net.clearDataByLogout();
        net.changeLoginPanel(net::LoginFrom::Logout);
        return;
    }
    // Outside the game an open login panel only needs refreshing; when there is none, the same
    // clearing and panel change follow as for a logged-in player.
    if (platformServices().refreshLoginPanel()) return;
    Log::info("panel is not exist");
    net.clearDataByLogout();
    net.changeLoginPanel(net::LoginFrom::Logout);
}

// Unlike onLoginCancel, this runs no callback; a waiting logout callback stays kept.
void PlatFormInterface::onLoginFailed(const std::string&) {
    mPlatformUser._pfstatus = PlatformUser::pf_unconnect;
    mPlatformUser._isLogoutUser = true;
    Log::info("onLoginFailed");
}

void PlatFormInterface::onLoginCancel(const std::string&) {
    mPlatformUser._pfstatus = PlatformUser::pf_unconnect;
    mPlatformUser._isLogoutUser = true;
    callOnce(onLogoutCallback);
}

// Quits without looking at the message, whereas onExitFinish demands code 1.
void PlatFormInterface::onLeavePlatform(const std::string&) {
    Log::warning("onLeavePlatform: the application quits");
    platformServices().quitApplication();
}

void PlatFormInterface::onExitFinish(const std::string& msg) {
    std::string error;
    std::optional<nlohmann::json> answer = parseJsonObject(msg, error);
    if (!answer) {
        Log::error("onExitFinish " + error);
        return;
    }
    std::optional<long long> code = jsonCode(*answer);
    if (code && *code == 1) platformServices().quitApplication();
}

void PlatFormInterface::onUserCenter(const std::string& msg) {
    Log::info("onUserCenter:" + msg);
}

void PlatFormInterface::onCheckFinish(const std::string& msg) {
    Log::info("onCheckFinish:" + msg);
}

void PlatFormInterface::onSelectPhotoFinish(const std::string& path) {
    callOnce(selectCallback, path);
}

void PlatFormInterface::onDeletePhotoFinish(const std::string& result) {
    callOnce(deleCallback, result);
}

void PlatFormInterface::onShowKeyboard(const std::string& height) {
    // A height that is no whole number still reaches ShowKeyboard, as 0.
    std::optional<long long> value = parseInteger(height);
    QMInputManager::Instance().ShowKeyboard(value ? static_cast<int>(*value) : 0);
}

void PlatFormInterface::onHiddenKeyboard(const std::string&) {
    QMInputManager::Instance().HideKeyboard();
}

// Names are matched exactly, including case, and an unknown name is ignored. A new answer needs
// both a handler and a row in this table.
void PlatFormInterface::onMessage(std::string_view name, const engine::MessageArg& arg) {
    using Handler = void (PlatFormInterface::*)(const std::string&);
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    // Several spellings lead to one handler: onsdkInitFinish and onInitFinish, for example, or
    // onLeaveLoginPlatform, which is handled as a cancelled login.
    static constexpr Entry kAnswers[] = {
        {"onInitFinish", &PlatFormInterface::onInitFinish},
        {"onsdkInitFinish", &PlatFormInterface::onInitFinish},
        {"onLoginFinish", &PlatFormInterface::onLoginFinish},
        {"onloginFinish", &PlatFormInterface::onLoginFinish},
        {"onSwitchAccountFinish", &PlatFormInterface::onSwitchAccountFinish},
        {"onLogoutFinish", &PlatFormInterface::onLogoutFinish},
        {"onLoginFailed", &PlatFormInterface::onLoginFailed},
        {"onLoginCancel", &PlatFormInterface::onLoginCancel},
        {"onLeaveLoginPlatform", &PlatFormInterface::onLoginCancel},
        {"onLeavePlatform", &PlatFormInterface::onLeavePlatform},
        {"onExitFinish", &PlatFormInterface::onExitFinish},
        {"onUserCenter", &PlatFormInterface::onUserCenter},
        {"onCheckFinish", &PlatFormInterface::onCheckFinish},
        {"onPayFinish", &PlatFormInterface::onPayFinish},
        {"onShareWXFinish", &PlatFormInterface::onShareWXFinish},
        {"onGetandSaveCurrentImage", &PlatFormInterface::onGetandSaveCurrentImage},
        {"onSelectPhotoFinish", &PlatFormInterface::onSelectPhotoFinish},
        {"onDeletePhotoFinish", &PlatFormInterface::onDeletePhotoFinish},
        {"onShowKeyboard", &PlatFormInterface::onShowKeyboard},
        {"onHiddenKeyboard", &PlatFormInterface::onHiddenKeyboard},
    };
    for (const Entry& entry : kAnswers) {
        if (entry.name != name) continue;
        // An argument that holds no string reaches the handler as an empty text: onLoginFinish
        // then logs a parse error, onShowKeyboard takes height 0.
        const std::string* text = std::get_if<std::string>(&arg);
        (this->*entry.handler)(text ? *text : std::string());
        return;
    }
}

// ---- plug-in wrappers and statistics ----

void PlatFormInterface::selectHeroPhoto(const std::string& id, TextCallback callback,
                                        const std::string& imageUrl) {
    // Kept before the activity starts, so the callback is in place when onSelectPhotoFinish
    // arrives. There is one slot only: a second selection replaces a callback still waiting.
    selectCallback = std::move(callback);
    PluginTool::getInstance().startSelectPhotoActivity(kObjectName, id, imageUrl);
}

void PlatFormInterface::deleteHeroPhoto(const std::string& id, TextCallback callback) {
    deleCallback = std::move(callback);
    PluginTool::getInstance().deletePhoto(id);
}

std::string PlatFormInterface::isExitFile(const std::string& id) {
    return PluginTool::getInstance().isHasPhoto(id);
}

void PlatFormInterface::checkUpdate() {
    PluginTool::getInstance().GetCheckUpdate(kObjectName);
}

void PlatFormInterface::actionStatistic(int eventPId, int eventId, int eventStepId,
                                        const std::string& eventDesc) {
    PluginTool& plugins = PluginTool::getInstance();
    // Without support in the plug-in the event is dropped, not queued.
    if (!plugins.isEventStatitisSupport()) return;
    plugins.actionStatistic(EventStatistic::getEventId(eventPId, eventId, eventStepId), eventPId,
                            eventDesc);
}

}  // namespace platform
