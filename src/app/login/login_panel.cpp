/*
 * Drives the login screen from the notices through the platform login and the server list to the
 * game login. The steps are chained by callbacks and messages, and three shared states decide how
 * far the chain may go: LoginNoticeLoader::status, the platform user's _pfstatus and
 * ServerListLoader::status. A step that finds its precondition missing returns, and a later
 * message, a frame of update or another press tries it again. refresh redraws the buttons from the
 * platform user's state, so code that changes the login calls it afterwards. Callbacks that can
 * outlive the screen carry a Ref and test it before touching the panel.
 */
#include "app/login/login_panel.h"


#include "app/app_state.h"
#include "app/battle_hand_over.h"
#include "app/game_status.h"
#include "app/login/choose_server_popup.h"
#include "app/login/law_state_popup.h"
#include "app/login/login_notice_popup.h"
#include "app/login/choose_default_hero_panel.h"
#include "app/login/login_request.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/audio_manager.h"
#include "assets/scenes/scene_manager.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_scale_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/decimal.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/web_request.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "net/net_manager.h"
#include "platform/event_statistic.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace app {

namespace {

using platform::EventStatistic;
using platform::PlatformUser;

void statistic(int step, const std::string& text) {
    platform::PlatFormInterface::Instance().actionStatistic(EventStatistic::EVENT_STARTCLIENT, 0,
                                                            step, text);
}

// Yields no value for text that is not a decimal int. Comparing such a result with an int is
// false, so a malformed server id never matches the remembered one; other callers fall back to 0.
std::optional<int> decimalId(const std::string& text) {
    return engine::parseDecimal<int>(text);
}

}  // namespace

// Fills a slot of the net services, so code that knows only those services can bring up this
// screen.
void installLoginPanelSlot() {
    net::netServices().changeLoginPanel = [](net::LoginFrom from) {
        LoginPanel::ChangeLoginPanel(from);
    };
}

void LoginPanel::ChangeLoginPanel(EMLoginFrom fromWhere) {
    core::BundlePtr bundle = core::Bundle::create();
    // The origin travels as an int under "FromWhere"; initialize casts it back and, when the key
    // is absent, keeps the value mFromWhere already has.
    bundle->setValue("FromWhere", static_cast<int>(fromWhere));
    ui::PanelManager::Instance().ChangePanel(kPath, bundle);
}

void LoginPanel::describe(engine::Fields& f) {
    PanelBase::describe(f);
}

void LoginPanel::bindWidgets() {
    btnLoginGame = bindObject("offset/BtnLoginGame");
    btnLoginPlatform = bindObject("offset/BtnLoginPlatform");
    btnSelectServer = bindObject("offset/BtnSelectServer");
    btnLogoutPlatform = bindObject("offset/BtnLogoutPlatform");
    btnLoginPlatformWechat = bindObject("offset/BtnLoginPlatformWechat");
    btnLoginPlatformQQ = bindObject("offset/BtnLoginPlatformQQ");
    user_Privacy_Agreement = bindObject("offset/user_Privacy_Agreement");
    btn_Privacy_Select = bindObject("offset/user_Privacy_Agreement/btn_Privacy_Select");
    btn_Privacy_Select_Sprite = bindObject("offset/user_Privacy_Agreement/btn_Privacy_Select/Sprite");
    btn_Privacy_Show = bindObject("offset/user_Privacy_Agreement/btn_Privacy_Show");
    textCurServer = bind<gui::UILabel>("offset/BtnSelectServer/TextCurServer");
    textVersion = bind<gui::UILabel>("offset/TextVersion");
    btnLoginPlatform2 = bindObject("offset/BtnLoginPlatform2");
    btnShiLing = bindObject("offset/BtnShiLing");
    shiLingShow = bindObject("offset/ShiLingShow");
    shilingLabel = bind<gui::UILabel>("offset/ShiLingShow/Label");
    shilingbtnExit = bindObject("offset/ShiLingShow/BtnExit");
    shilingbtnOK = bindObject("offset/ShiLingShow/BtnOK");
    textShowKeFu = bind<gui::UILabel>("offset/TextShowKeFu");
    m_AccountTypeGo = bindObject("offset/AccountType");
    m_AccountTypeLabel = bind<gui::UILabel>("offset/AccountType/Label");
    logoEffectRoot = bindObject("offset/LogoEffectRoot");
    flowerEffectRoot = bindObject("offset/FlowerEffectRoot");
    topRightTex = bind<gui::UITexture>("offset/TopRight");
    // The effects and pulses hang on the widgets just bound, once per screen.
    startDecorations();
}

void LoginPanel::bindEvents() {
    for (int32_t id : {core::MsgID::ON_SERVER_ERROR, core::MsgID::NOTICE_BE_CLOSED,
                       core::MsgID::SERVERLIST_LOAD_FINISH, core::MsgID::PLATFORM_LOGIN_FINISH}) {
        // One handler serves the four messages, and HandleMessage sorts them by id. An id added to
        // this list also needs a case there, or it ends in the default branch.
        subscribe(id, [this](int32_t msgID, const core::BundlePtr& bundle) {
            HandleMessage(msgID, bundle);
        });
    }
    onClick(btnLoginGame.get(), [this] {
        // The consent check sits on the button and not in TryLoginGame, so another caller of
        // TryLoginGame would have to make it itself.
        if (isShowLaw()) {
            net::netServices().showToast(core::LanguageUtil::Get("Login_ReadPrivacy"), net::ToastLength::Short);
            return;
        }
        TryLoginGame();
    });
    onClick(btnLoginPlatform.get(), [this] { TryLoginPlatform(); });
    onClick(btnLoginPlatform2.get(), [this] { TryLoginPlatform(); });
    onClick(btnShiLing.get(), [this] { btnShiLingOnClick(); });
    onClick(shilingbtnExit.get(), [this] { shilingbtnExitOnClick(); });
    onClick(shilingbtnOK.get(), [this] { shilingbtnOKOnClick(); });
    onClick(btnSelectServer.get(), [this] { onSelectServer(); });
    onClick(btnLogoutPlatform.get(), [this] { LogoutPlatform(); });
    onClick(btnLoginPlatformWechat.get(), [this] { TryLoginTencentPlatform("WX"); });
    onClick(btnLoginPlatformQQ.get(), [this] { TryLoginTencentPlatform("QQ"); });
    onClick(btn_Privacy_Select.get(), [this] { Btn_Privacy_Select(); });
    onClick(btn_Privacy_Show.get(), [this] { Btn_Privacy_Show(); });
}

void LoginPanel::start() {
    // Withdraws any earlier consent record.
    engine::Preferences::setString("lawuserid", "-1");
    if (auto& clear = net::netServices().clearDataByLogout) clear();
    ui::PanelManager::Instance().HideAllPopups();
    statistic(EventStatistic::STARTCLIENT_STEP_LOGINPANEL, "Script_LoginPanel_Start");
    // Puts game time back to normal speed, whatever scale was in force before this screen.
    if (core::TimeScaleManager* scale = core::TimeScaleManager::Instance()) scale->ChangeTimeScale(1);
    // The remembered login keeps the account name only: no password is read.
    engine::Log::debug("user_name " + engine::Preferences::getString("user_name"));
    // The server entered last time, or 0 when none was saved. onServerListLoaded looks for this id
    // first and takes a random server when it is not in the list.
    mServerId = engine::Preferences::getInt("server_id", 0);
    PanelBase::start();
    if (assets::AudioManager* audio = assets::AudioManager::existing()) audio->PlayMusic(kMusic);
}

// Brings the platform user and the server list back to a starting state, then leads into the
// notices. The notices come last because their callback may go straight on to the platform login.
void LoginPanel::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("FromWhere"))
        mFromWhere = static_cast<EMLoginFrom>(bundle->getValue<int>("FromWhere"));
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    PlatformUser& user = pf.getUser();
    if (mFromWhere != EMLoginFrom::Common) {
        // Back from anywhere but start-up: the platform login is forgotten.
        if (user.islogin() && pf.gamePlatformCode() == "zav") {
            engine::Ref<engine::Object> alive(this);
            pf.logOut([this, alive] {
                if (alive) refresh();
            });
        }
        // TryLoginPlatform goes ahead only from pf_unconnect, so a status left from the earlier
        // login would block the new one.
        user._pfstatus = PlatformUser::pf_unconnect;
        pf.checkUpdate();
    }
    statistic(4, "Script_LoginPanel_complete");
    pulseLoginPlatform();
    // Forces a fresh list: until onServerListLoaded sets em_loaded again, the server button and
    // the game login request the list instead of using the one held.
    ServerListLoader::status = ServerListLoader::em_unload;
    if (!user.islogin()) {
        TryShowNoticePanel();
    } else {
        // A user who is still logged in is logged out first. The notices wait for that callback,
        // so the login that follows them does not start on the old session.
        engine::Ref<engine::Object> alive(this);
        pf.logOut([this, alive] {
            if (!alive) return;
            refresh();
            TryShowNoticePanel();
        });
    }
}

bool LoginPanel::isShowLaw() {
    return LawStatePopup::isShowLaw();
}

void LoginPanel::TryShowNoticePanel() {
    // After an SDK logout or a failed login the notices are not shown again.
    if (platform::PlatFormInterface::Instance().getUser()._isLogoutUser) {
        // Set before the call below, which would return without logging in under any other status.
        LoginNoticeLoader::status = LoginNoticeLoader::em_closed;
        TryLoginPlatform();
        return;
    }
    engine::Ref<engine::Object> alive(this);
    LoginNoticeLoader::Load([this, alive](LoginNoticeDataPtr data) {
        if (!alive) return;
        // A failed download and an empty board are treated alike: there is nothing to dismiss, so
        // no NOTICE_BE_CLOSED would come, and the status and the login are handled here directly.
        if (!data || data->items.empty()) {
            engine::Log::info(!data ? "Notice is null file" : "notice has no items");
            LoginNoticeLoader::status = LoginNoticeLoader::em_closed;
            TryLoginPlatform();
            return;
        }
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("notice", data);
        // Chooses only the page the popup opens on. From the publishing-rights page the popup
        // turns to the notices by itself, so the list is passed in both cases.
        const bool banQuan = platform::PlatFormInterface::Instance().isNeedPushBanQuanNotice();
        bundle->setValue("noticeType", static_cast<int>(banQuan ? LoginNoticeType::BanQuan
                                                                : LoginNoticeType::Notice));
        if (auto& show = net::netServices().showPopup) show(LoginNoticePopup::kPath, bundle);
    });
}

void LoginPanel::TryLoginTencentPlatform(const std::string& loginType) {
    if (isShowLaw()) {
        net::netServices().showToast(core::LanguageUtil::Get("Login_ReadPrivacyAndAgreement"), net::ToastLength::Short);
        return;
    }
    // The type has to be stored first: on these platforms TryLoginPlatform refuses to start while
    // the login type is still "COMMON".
    platform::PlatFormInterface::Instance().setLoginType(loginType);
    TryLoginPlatform();
}

// Works as a toggle on "lawuserid": while isShowLaw() is false it writes "-1", otherwise the
// user's uid. Before a platform login the uid can be empty; then nothing is written and refresh
// draws the tick from the unchanged state.
void LoginPanel::Btn_Privacy_Select() {
    const platform::PlatformUser& user = platform::PlatFormInterface::Instance().getUser();
    if (!isShowLaw())
        engine::Preferences::setString("lawuserid", "-1");
    else if (!user.uid.empty())
        engine::Preferences::setString("lawuserid", user.uid);
    refresh();
}

void LoginPanel::Btn_Privacy_Show() {
    core::BundlePtr bundle = core::Bundle::create();
    // The popup keeps this handler and may call it after the panel has gone, so the Ref is tested
    // before LawStateAgree runs.
    engine::Ref<engine::Object> alive(this);
    bundle->setValue("OnClickAgree", std::make_shared<LawStatePopup::OnClickAgree>(
                                         [this, alive](engine::GameObject&) {
                                             if (alive) LawStateAgree();
                                         }));
    if (auto& show = net::netServices().showPopup) show(LawStatePopup::kPath, bundle);
}

void LoginPanel::LawStateAgree() {
    const platform::PlatformUser& user = platform::PlatFormInterface::Instance().getUser();
    // An empty uid is not stored, so agreeing before the platform user is known leaves the record
    // as it was.
    if (!user.uid.empty()) engine::Preferences::setString("lawuserid", user.uid);
    refresh();
}

void LoginPanel::setBtnStatus() { refresh(); }

// Derives each button from the login state and the platform kind, with no memory of the previous
// drawing, so it can be called at any time. Logged out on a Tencent platform, for instance, the
// WeChat and QQ buttons show and both general login buttons hide; once logged in, all four give
// way to the server and game login buttons.
void LoginPanel::refresh() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    const bool loggedIn = pf.getUser().islogin();
    const bool tencent = pf.isTancentQQorWeiXin();
    // A launch version 1.2 with resource version 34 is passed as "1.2(34)".
    if (textVersion) {
        // The entry's one argument is the launch version with the resource version after it.
        textVersion->setText(core::LanguageUtil::Get(
            "LoginPanel_version", {pf.getLanchVersion() + "(" + pf.getVersion() + ")"}));
    }
    refreshInfoLabels(loggedIn);
    ui::setShown(btnLoginPlatform, !loggedIn && !tencent);
    ui::setShown(btnLoginPlatform2, !loggedIn && !tencent);
    ui::setShown(btnLoginPlatformWechat, !loggedIn && tencent);
    ui::setShown(btnLoginPlatformQQ, !loggedIn && tencent);
    ui::setShown(user_Privacy_Agreement, false);
    ui::setShown(btn_Privacy_Select_Sprite, !isShowLaw());
    // Being logged in is not enough here: the platform can also withhold the logout button.
    ui::setShown(btnLogoutPlatform, loggedIn && pf.getBtnLogoutState());
    ui::setShown(btnSelectServer, loggedIn);
    ui::setShown(btnLoginGame, loggedIn);
}

// Starts the platform login if all its conditions hold, and otherwise returns quietly. It is
// reached from the buttons, the end of the notices, update and TryLoginGame, so it has to bear
// being called too early or repeatedly.
void LoginPanel::TryLoginPlatform() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    // These platforms need the player to pick WeChat or QQ first; that press sets the type and
    // comes back here.
    if (pf.isTancentQQorWeiXin() && pf.getLoginType() == "COMMON") {
        engine::Log::info("currentPlatform is ancentQQorWeiXin, not autoLogin");
        return;
    }
    ui::setShown(btn_Privacy_Select_Sprite, !isShowLaw());
    // While the notices are loading or open the login waits; NOTICE_BE_CLOSED calls this method
    // again.
    if (LoginNoticeLoader::status != LoginNoticeLoader::em_closed) return;
    if (!pf.isPlatformInitComplete()) {
        // The notices can close before the SDK answers its init; the login is tried again when
        // that answer arrives, so the automatic login does not wait for a button.
        m_loginAwaitsSdkInit = true;
        return;
    }
    // Cleared before the login starts, since update would otherwise call this method on each frame
    // once the SDK is ready.
    m_loginAwaitsSdkInit = false;
    PlatformUser& user = pf.getUser();
    // Only one login runs at a time: the first call moves the status to pf_connecting before logIn
    // is called, so a second press during the attempt stops here.
    if (user._pfstatus != PlatformUser::pf_unconnect) return;
    user._pfstatus = PlatformUser::pf_connecting;
    engine::Ref<engine::Object> alive(this);
    pf.logIn([this, alive] {
        if (!alive) return;
        setBtnStatus();
        startIconPreload();
        // The role marks need the platform user, so that list load waits for the login.
        if (ServerListLoader::askRoleInfo) loadServerList();
    });
    // Without role marks the list needs no user and loads alongside the login. With them the
    // callback above loads it, so one attempt requests the list from one of the two places.
    if (!ServerListLoader::askRoleInfo) loadServerList();
}

void LoginPanel::loadServerList() {
    engine::Ref<engine::Object> alive(this);
    auto loaded = [this, alive](ServerListPtr list) {
        if (alive) onServerListLoaded(std::move(list));
    };
    // Role marks need both the setting and a logged-in user. A request made before the login, such
    // as from the server button, falls back to the plain list.
    if (ServerListLoader::askRoleInfo && platform::PlatFormInterface::Instance().getUser().islogin())
        ServerListLoader::loadWithRoleInfo(std::move(loaded));
    else
        ServerListLoader::load(std::move(loaded));
}

// Only notes that the preload is wanted; update carries it out once the configuration is there.
// The flag in the app state outlasts this panel, so a return to the login screen does not repeat a
// finished preload.
void LoginPanel::startIconPreload() {
    if (appState().g_isIconInited) {
        engine::Log::info("Icon and Protocol has inited!");
        return;
    }
    m_iconPreloadPending = true;
}

void LoginPanel::update() {
    // Picks up a login that TryLoginPlatform put off because the SDK was not ready. This is polled
    // here, as none of the messages the panel subscribes to reports that readiness.
    if (m_loginAwaitsSdkInit && platform::PlatFormInterface::Instance().isPlatformInitComplete())
        TryLoginPlatform();
    // The icon preload waits for the configuration, then takes every listed icon once so its
    // picture is in the atlas before the first screen asks.
    if (m_iconPreloadPending && appState().g_isProtoInited) {
        // Cleared before the atlas is asked, so the next frame does not start a second preload
        // while the first is running.
        m_iconPreloadPending = false;
        // The callback captures nothing and touches only static and app-wide state, so it does not
        // matter whether the panel still exists when the atlas is ready.
        assets::IconAtlas::Instance().initialize([] {
            preloadIcons();
            appState().g_isIconInited = true;
        });
    }
}

void LoginPanel::preloadIcons() {
    auto rows = config::DBProtoManager::Instance().GetAllItem<db_configs::DBIconPath>(
        config::ConfigFile::icon_preload_config);
    if (!rows) {
        engine::Log::error("Icon pre load config read error.");
        return;
    }
    assets::IconAtlas& atlas = assets::IconAtlas::Instance();
    for (const auto& row : *rows) {
        if (!row) continue;
        std::shared_ptr<engine::Material> material;
        engine::Rect uv;
        atlas.getItem(row->iconres(), material, uv);
        // Gives back what getItem took, so the preload itself holds on to no icon.
        atlas.releaseItem(row->iconres());
    }
}

// Takes in a finished list request and settles on a server. A null or empty list sets the status
// back to em_unload, the state in which TryShowServerListError offers the player a retry.
void LoginPanel::onServerListLoaded(ServerListPtr serverlist) {
    mServerList = serverlist;
    if (!serverlist || serverlist->servers.empty()) {
        ServerListLoader::status = ServerListLoader::em_unload;
        return;
    }
    engine::Log::info("version : " + serverlist->version + "    open : " + serverlist->open);
    ServerList::ItemPtr chosen;
    for (const auto& item : serverlist->servers) {
        // With 12 remembered, the item whose id reads "12" is taken and the search ends at the
        // first match.
        if (decimalId(item->id) == mServerId) {
            chosen = item;
            break;
        }
    }
    if (!chosen) chosen = serverlist->RandomServers();
    if (chosen) onServerSelected(*chosen);
    // Set after the selection, so whoever sees em_loaded finds the address, id and tag of a server
    // in place.
    ServerListLoader::status = ServerListLoader::em_loaded;
}

void LoginPanel::onServerSelected(const ServerList::ServerListItem& server) {
    if (textCurServer) textCurServer->setText(server.label);
    // The address is split at its first colon: "host:9000" gives the host "host" and port 9000.
    // Without a colon find returns npos, so the whole text becomes the host; npos + 1 wraps to 0,
    // the whole text is also read as the port, and a name that is no number gives port 0.
    const auto colon = server.addr.find(':');
    net::NetManager& manager = net::NetManager::Instance();
    manager.chooseIP = server.addr.substr(0, colon);
    manager.choosePort = decimalId(server.addr.substr(colon + 1)).value_or(0);
    mServerId = decimalId(server.id).value_or(0);
    mTag = server.tag;
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    pf.setServerId(mServerId);
    pf.setServerName(server.label);
}

void LoginPanel::onSelectServer() {
    // Without a loaded list the press only requests one; the chooser opens on a later press.
    if (ServerListLoader::status != ServerListLoader::em_loaded) {
        loadServerList();
        return;
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("serverlist", mServerList);
    bundle->setValue("server_id", mServerId);
    engine::Ref<engine::Object> alive(this);
    bundle->setValue("onSelected",
                     std::make_shared<std::function<void(const ServerList::ServerListItem&)>>(
                         [this, alive](const ServerList::ServerListItem& item) {
                             if (alive) onServerSelected(item);
                         }));
    if (auto& show = net::netServices().showPopup) show(ChooseServerPopup::kPath, bundle);
}

// Checks in turn the configuration, the server list, the platform user, the server's state and the
// time since the last accepted click. A missing list or login is started here, but the game login
// does not continue by itself afterwards: the player presses again.
void LoginPanel::TryLoginGame() {
    if (!appState().g_isProtoInited) {
        engine::Log::warning("The config has not inited.");
        return;
    }
    if (ServerListLoader::status != ServerListLoader::em_loaded) {
        loadServerList();
        return;
    }
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    if (!pf.getUser().islogin()) {
        TryLoginPlatform();
        return;
    }
    // mTag comes from the last onServerSelected, so it reflects the list as loaded and not the
    // server's state at this moment.
    if (mTag == ServerTag::Stop) {
        statistic(EventStatistic::STARTCLIENT_STEP_SERVERLIST_WEIHU, "SERVERLIST_WEIH");
        net::netServices().showToast(core::LanguageUtil::Get("Offline_Weihu_Server"),
                                     net::ToastLength::Medium);
        return;
    }
    const std::int64_t now = core::TimeUtil::UnixTimeStamp();
    engine::Log::info("LoginGame is called-" + std::to_string(now - timestamp));
    // A refused click leaves timestamp alone, so the wait counts from the last accepted click and
    // rapid pressing does not prolong it.
    if (now - timestamp < kClickGuardMs) return;
    timestamp = now;
    // Stored when the login is made and not on selection, so a server merely looked at in the
    // chooser is not remembered.
    engine::Preferences::setInt("server_id", mServerId);
    statistic(EventStatistic::STARTCLIENT_STEP_LOGINGAME_CLICK, "Script_LoginPanel_LOGINGAME_CLICK");
    LoginRequest::Login(pf.getUser().uid, pf.getUser().token, 0);
}

// Brings the spinner and the alert in line with the state of the list. Before the platform login
// it does nothing, because a list still missing then does not hold the player up yet.
void LoginPanel::TryShowServerListError() {
    if (!platform::PlatFormInterface::Instance().getUser().islogin()) return;
    net::NetServices& services = net::netServices();
    switch (ServerListLoader::status) {
        case ServerListLoader::em_loading:
            services.showLoadingNet(true);
            break;
        // No list is held and none is on its way: the player is told, and OK starts a new request.
        // The spinner is taken away so it does not stay up with the alert.
        case ServerListLoader::em_unload: {
            net::AlertRequest alert;
            alert.title = core::LanguageUtil::Get("Conmon_Disconnect_Title");
            alert.content = core::LanguageUtil::Get("ServerList_Miss");
            alert.labelOK = core::LanguageUtil::Get("Common_OK");
            alert.focusOK = true;
            alert.mode = net::AlertMode::None;
            engine::Ref<engine::Object> alive(this);
            alert.onOK = [this, alive] {
                if (alive) loadServerList();
            };
            services.showAlert(std::move(alert));
            services.showLoadingNet(false);
            break;
        }
        case ServerListLoader::em_load_failure:
            // A failed request is repeated without asking the player.
            loadServerList();
            break;
        case ServerListLoader::em_loaded:
            services.showLoadingNet(false);
            break;
    }
}

void LoginPanel::LogoutPlatform() {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    if (!pf.getUser().islogin()) {
        engine::Log::info("user already logout");
        return;
    }
    net::AlertRequest alert;
    alert.content = core::LanguageUtil::Get("Logout_Tip");
    alert.containsCancel = true;
    alert.mode = net::AlertMode::None;
    engine::Ref<engine::Object> alive(this);
    // The logout goes ahead even if the panel has gone by the time the player confirms; only the
    // redraw afterwards depends on the panel.
    alert.onOK = [this, alive] {
        platform::PlatFormInterface::Instance().logOut([this, alive] {
            if (alive) setBtnStatus();
        });
    };
    net::netServices().showAlert(std::move(alert));
}

void LoginPanel::HandleMessage(int32_t msgID, const core::BundlePtr&) {
    switch (msgID) {
        case core::MsgID::NOTICE_BE_CLOSED: TryLoginPlatform(); break;
        // Login and list can finish in either order, so both messages run the same check and the
        // later one finds both results.
        case core::MsgID::PLATFORM_LOGIN_FINISH:
        case core::MsgID::SERVERLIST_LOAD_FINISH: TryShowServerListError(); break;
        case core::MsgID::ON_SERVER_ERROR: net::netServices().showLoadingNet(false); break;
        default: break;
    }
}

void LoginPanel::onEnable() {
    battleServices().setSkipVisible(false);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_TOP, nullptr);
    core::MsgManager::Instance().SendMsg(core::MsgID::HIDE_BASE_UI_BOTTOM, nullptr);
    // The 3D scene is cleared behind the screen; initialize waits until that scene is placed
    // (at once when it is already the current one). Once the screen has initialised, the hold
    // and its release change nothing.
    increaseInitCount();
    // The scene change may finish after the panel was destroyed, so the hold is released through a
    // Ref.
    engine::Ref<LoginPanel> self(this);
    assets::SceneManager::ChangeScene(assets::SceneManager::SCENE_CLEAR, [self] {
        if (self) self->decreaseInitCount();
    });
    PanelBase::onEnable();
}

void LoginPanel::onDestroy() {
    // The spinner belongs to the net services and not to this panel, so it would stay on screen
    // after it. The slot is tested because it may be empty.
    if (auto& spinner = net::netServices().showLoadingNet) spinner(false);
    m_textures.releaseAll();
    destroyEffects();
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    // Drops the callbacks handed to the platform interface, several of which capture this panel.
    pf.ClearCallback();
    GameStatus::IsAppStoreShielding = pf.isAppStoreShielding();
    PanelBase::onDestroy();
}

// Registers this panel, its popups and their list items under the names given here, and brings in
// the role screens through registerRoleScreens, so one call covers the whole login flow.
void registerLoginComponents() {
    engine::ComponentTypes::add<LoginPanel>("LoginPanel");
    engine::ComponentTypes::add<ServerListItemPrefab>("ServerListItemPrefab");
    engine::ComponentTypes::add<ChooseServerPopup>("ChooseServerPopup");
    engine::ComponentTypes::add<LoginNoticeItem>("LoginNoticeItem");
    engine::ComponentTypes::add<LoginNoticePopup>("LoginNoticePopup");
    engine::ComponentTypes::add<LawStatePopup>("LawStatePopup");
    registerRoleScreens();
}

}  // namespace app
