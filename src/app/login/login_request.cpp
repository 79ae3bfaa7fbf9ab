/*
 * Sends the login request, guards it with a named one-shot timer, and sends two smaller requests,
 * a debug command and the client data upload. Login checks the ids, starts the connect, fills the
 * request from the platform layer and the app state, then marks the app as logging in. Sending the
 * frame arms the timer through a callback. That shared login status decides whether the timer
 * still acts when it fires, so code that ends a login must move the status on.
 */
#include "app/login/login_request.h"


#include "app/app_state.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "core/qm_time.h"
#include "engine/decimal.h"
#include "engine/log.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/event_statistic.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_core.pb.h"

namespace app {

// Writes to out only on success: "12" gives 12, while "-1" and "4294967296" return false and leave
// the caller's value as it was.
bool parseUnsignedDecimal(const std::string& text, std::uint32_t& out) {
    // Digits only: an unsigned parse takes no sign.
    const std::optional<std::uint32_t> value = engine::parseDecimal<std::uint32_t>(text);
    if (value) out = *value;
    return value.has_value();
}

bool LoginRequest::Login(const std::string& uid, const std::string& token, int isGm) {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    std::uint32_t gameId = 0;
    std::uint32_t serverId = 0;
    // Both ids are checked before Connect, so a refused login opens no connection and leaves the
    // login status and the spinner untouched.
    if (!parseUnsignedDecimal(pf.getGameId(), gameId)) {
        engine::Log::error("Login refused: the game id \"" + pf.getGameId() +
                           "\" is not an unsigned number");
        return false;
    }
    if (!parseUnsignedDecimal(pf.getServerId(), serverId)) {
        engine::Log::error("Login refused: the server id \"" + pf.getServerId() +
                           "\" is not an unsigned number");
        return false;
    }
    net::NetManager& manager = net::NetManager::Instance();
    manager.Connect();

    module_core::PBMsgLoginInfoReq request;
    request.set_username(uid);
    request.set_passwd("");
    request.set_gameid(gameId);
    // The selected server goes out twice: as its original text here and as the parsed number in
    // eratingid. For "12" that is the string "12" and the number 12.
    request.set_serverid(pf.getServerId());
    request.set_sessionid(0);
    request.set_os("Android");
    request.set_mac(pf.getMac());
    request.set_eratingid(serverId);
    request.set_ad_id(pf.getAdid());
    request.set_client_type(2);
    request.set_token(token);
    request.set_cp_id("RB-QMR");
    request.set_sdk("1.0");
    request.set_modle_version(pf.getPhoneInfo());
    request.set_is_gm(isGm);
    request.set_version(pf.getVersion());
    // The previous account's name and id come from the app state, not from the arguments of this
    // login.
    request.set_last_username(appState().last_username);
    request.set_last_userid(appState().last_userId);
    request.set_palt_code(pf.gamePlatformCode());

    // Neither log line includes the token; keep it that way when adding fields.
    engine::Log::info("Login device: Mac=" + request.mac() + " version=" + request.version() +
                      " ad_id=" + request.ad_id() + " modle_version=" + request.modle_version());
    engine::Log::info("Login account: ServerID=" + request.serverid() +
                      " GameID=" + std::to_string(gameId) + " UserName=" + uid +
                      " palt_code=" + request.palt_code());

    // Handed over: logging in from now on, so that the time-out acts on the first press too,
    // when the request waits behind the connect.
    manager.SendPbNetMessage(module_core::ID_LOGIN_INFO_REQ, request, 0,
                             [] { onLoginTimeOut(); });
    appState().g_isLogin = EMLoginStatus::Logining;
    manager.EnableLoadingNet(net::NetManager::kLoginWaiter);
    // True means the request was handed over, not that the server accepted the login.
    return true;
}

void LoginRequest::onLoginTimeOut() {
    // The setting is in seconds and the timer takes milliseconds, so a value of 15 would register
    // 15000. The name is what lets other code cancel the timer once the server has answered.
    core::QMTime::Register(kTimerName, net::NetGameRequest::loginTimeOut() * 1000,
                           [] { loginTimedOut(); }, nullptr);
}

void LoginRequest::loginTimedOut() {
    // A timer that fires after the login has moved on, for example to role creation, must not
    // close a working connection or show the alert.
    if (appState().g_isLogin != EMLoginStatus::Logining) return;
    platform::PlatFormInterface::Instance().actionStatistic(
        platform::EventStatistic::EVENT_STARTCLIENT, 0,
        platform::EventStatistic::STARTCLIENT_STEP_LOGIN_SERVER_NOT_RESPOND,
        "LOGIN SERVER NOT RESPOND");
    net::AlertRequest alert;
    alert.title = core::LanguageUtil::Get("Conmon_Disconnect_Title");
    alert.content = core::LanguageUtil::Get("State_DisconTimeout");
    alert.containsCancel = false;
    alert.mode = net::AlertMode::None;
    net::NetManager& manager = net::NetManager::Instance();
    // The connection is dropped and the spinner lowered before the alert is raised, so the player
    // is not left with a waiting screen behind it.
    manager.Clear();
    manager.DisableLoadingNet(net::NetManager::kLoginWaiter);
    // The alert goes through a replaceable slot; while that is empty, the clean-up above still
    // happens and nothing is shown.
    if (net::netServices().showAlert) net::netServices().showAlert(std::move(alert));
}

bool LoginRequest::SendDebug(const std::string& command) {
    module_core::PBDebugCommandReq request;
    request.set_command(command);
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_COMMON_DEBUG, request);
}

bool LoginRequest::ChangeClientData() {
    module_core::PBMsgChangeRoleClientDataReq request;
    const auto& data = PlayerData::Instance().clientData;
    if (data) *request.mutable_client_data() = *data;
    else request.mutable_client_data();
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_CHANGE_CLIENT_DATA_REQ,
                                                        request);
}

}  // namespace app
