/*
 * Gives the ids of the reply table something that consumes their frames, and carries out the
 * client's answer to refusals, close notices, time answers and session notices. Installers are
 * filed by owner in one process-wide map; Initialize walks the owners, lets their installers
 * register on the manager, then fills the ids still free with least forms. The client's own
 * handlers are lambdas holding `this`, so this object must live as long as they can be called.
 * OnErrorNotice settles on one error record, acts on its type and then tells the screens. Toasts,
 * alerts and popups go out through the hooks in netServices().
 */
#include "net/net_game_receive.h"

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/error_config.h"
#include "core/bundle.h"
#include "core/call_if_set.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "net/event_steps.h"
#include "net/layer_services.h"
#include "net/net_game_request.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "net/reply_table.h"
#include "protocol/catalogue.h"
#include "protocol/err_code.pb.h"
#include "protocol/id_table.h"
#include "protocol/module_define.pb.h"

namespace net {

namespace {

// OnErrorNotice answers this code with a record built on the spot, so the error table is not asked
// about it.
constexpr int kSessionEndCode = -1811;

// The refusals of a server that no longer knows the session a request carries (it ended, or
// the server did not keep it over a dropped connection): nothing the client sends in it is
// answered again, so the session is over and the player logs in anew, whatever type the error
// table gives the code.
bool sessionLost(int code) {
    return code == err_code::ERR_PLAYER_SESSION_FAIL || code == err_code::E_USER_SESSION_FAIL;
}

// A function-local static, so handlers can be filed from static initialisers of other files before
// this one's globals are set up.
std::map<ReplyOwner, std::vector<NetGameReceive::Installer>>& installers() {
    static std::map<ReplyOwner, std::vector<NetGameReceive::Installer>> all;
    return all;
}

std::string text(std::string_view key) {
    return core::LanguageUtil::Get(key);
}

// Null means the code has no entry here; AddAnalysisEvent uses that to choose between its two
// kinds of event.
const char* errorDescription(int code) {
    switch (code) {
        case -2013:
            return "E_SERVER_NOT_OPEN";
        case -2012:
            return "E_USER_ACCOUNT_WHITE";
        case -2011:
            return "E_USER_ACCOUNT_FROZEN";
        case -2010:
        case -2009:
            return "E_USER_ACCOUNT_PASS";
        case -2007:
            return "E_USER_LOGIN_ERR_CLIENT";
        case -2006:
            return "E_USER_LOGIN_ONLINE_NUM";
        case -2005:
            return "E_USER_ACCOUNT_CANNT_CREATE_ROLE";
        case -2004:
            return "E_USER_ACCOUNT_NOT_ALLOW";
        case -2003:
            return "E_USER_ACCOUNT_CREATE_DUPLICATE_NAME";
        case -2002:
            return "E_USER_ACCOUNT_CREATE_INVALID_NATION";
        case -2001:
            return "E_USER_ACCOUNT_CREATE_INVALID_NAME";
        case -10005:
            return "ERR_USER_ACCOUNT_CREATE_DUPLICATE_NAME";
        case -10003:
            return "ERR_SERVER_SERVICING";
        case -10002:
            return "ERR_GAME_VERSION_FAIL";
        case -1401:
            return "ERR_USER_ACCOUNT_PASSWORD_ERROR";
        default:
            return nullptr;
    }
}

void toast(const std::string& content, ToastLength length) {
    core::callIfSet(netServices().showToast, content, length);
}

void alert(AlertRequest request) {
    core::callIfSet(netServices().showAlert, std::move(request));
}

void popup(const std::string& path, core::BundlePtr bundle) {
    core::callIfSet(netServices().showPopup, path, std::move(bundle));
}

// The least form of a reply: decoded into its class and dropped. The class is known by its
// generated descriptor function, so its schema's descriptors are built when the first frame
// arrives rather than when the form is registered at start-up.
class LeastForm : public ProtocolAnalytical {
public:
    using DescriptorOf = const google::protobuf::Descriptor* (*)();

    LeastForm(protocol::MessageId id, DescriptorOf type) : ProtocolAnalytical(id), m_type(type) {}

    bool AnalyzingContext(std::string_view body) const override {
        // Only a body that fails to decode gives false; a decoded one counts as consumed although
        // nothing uses its content.
        if (!protocol::decode(*m_type(), body, protocolId)) return false;
        engine::Log::debugf("{}: no handler installed; frame dropped",
                            protocol::describeId(protocolId));
        return true;
    }
    const google::protobuf::Descriptor* bodyType() const override { return m_type(); }
    // Lets a caller tell this placeholder from a form with a real handler behind it.
    bool handled() const override { return false; }

private:
    DescriptorOf m_type;
};

// Whether the body's full name ("module_core.PBMsgRoleBaseInfoRes") is that class's, named
// without its package.
bool bodyNamed(std::string_view fullName, std::string_view bodyClass) {
    // For "module_core.PBMsgTimeVerifyRes" the dot is at 11 and the comparison starts at 12. A
    // name without a dot is compared whole.
    const std::size_t dot = fullName.rfind('.');
    return fullName.substr(dot == std::string_view::npos ? 0 : dot + 1) == bodyClass;
}

}  // namespace

// ---- the table ----

void NetGameReceive::installHandlers(ReplyOwner owner, Installer installer) {
    // An empty installer is ignored here, so Initialize can call each filed one without testing
    // it.
    if (installer) installers()[owner].push_back(std::move(installer));
}

void NetGameReceive::clearInstalledHandlers() {
    // Only the filed installers go; handlers they already registered on a manager are not touched.
    installers().clear();
}

void NetGameReceive::Initialize() {
    // Owners come from both the table and the installers, so an owner with installers but no table
    // entry still gets its turn. The set removes duplicates and fixes the ascending order.
    std::set<ReplyOwner> owners;
    for (const ReplyEntry& entry : replyTable()) owners.insert(entry.owner);
    for (const auto& [owner, list] : installers()) owners.insert(owner);
    for (ReplyOwner owner : owners) {
        // The client's own handlers go in before the installers filed for the same owner; as the
        // first registration of an id wins, those installers cannot replace them.
        if (owner == ReplyOwner::Net) registerOwn();
        auto it = installers().find(owner);
        if (it != installers().end()) {
            // A copy: an installer may install further handlers for later managers.
            std::vector<Installer> list = it->second;
            for (const Installer& install : list) install(m_manager);
        }
        // Has to come after the installers: a least form registered earlier would take the id away
        // from the real handler.
        registerLeastForms(owner);
    }
}

void NetGameReceive::registerOwn() {
    m_manager.Register<module_core::PBMsgServerCloseSocketNotice>(
        module_core::ID_SERVER_CLOSE_SOCKET_NOTICE, [this](protocol::MessageId id, auto notice) {
            OnServerCloseSocket(id, std::move(notice));
        });
    m_manager.Register<module_core::PBMsgCommonErrorCode>(
        module_core::ID_ERR_CODE_NOTICE,
        [this](protocol::MessageId id, auto notice) { OnErrorNotice(id, std::move(notice)); });
    m_manager.Register<module_core::PBMsgTimeVerifyRes>(
        module_core::ID_S2C_TIME_VERIFY_RES,
        [this](protocol::MessageId id, auto reply) { onVerifyTime(id, std::move(reply)); });
}

void NetGameReceive::registerLeastForms(ReplyOwner owner) {
    for (const ReplyEntry& entry : replyTable()) {
        if (entry.owner != owner) continue;
        // An id that already has a handler, from this owner or an earlier one, is left alone.
        if (m_manager.protocolAnalyticals().count(entry.id) != 0) continue;
        // This id gets a working handler instead of a least form, because dropping the frame would
        // lose the session id and sequence that later requests carry.
        if (entry.id == module_core::ID_PLAYER_SESSION_NOTIFY) {
            m_manager.Register<module_core::PBMsgPlayerSessionIDNotify>(
                entry.id,
                [this](protocol::MessageId id, auto notice) { OnSessionNotify(id, notice); });
            continue;
        }
        // Looked up in the generated id table, so that no schema's descriptors are built at
        // start-up: the body's are built when the first frame of the id arrives.
        const protocol::IdEntry* body =
            protocol::bodyEntry(entry.id, protocol::Direction::ToClient);
        if (body == nullptr) {
            // Every entry of the table has its schema; one without would be a fault of the
            // table. Its frames are still consumed so that the frames behind them are read.
            engine::Log::errorf("reply table: no schema gives {} ({}) its body {}", entry.member,
                                entry.id, entry.bodyClass);
            std::string what = fmt::format("{} ({}): frame dropped", entry.member, entry.id);
            // The text is built now and captured by value, so the handler does not depend on the
            // table entry.
            m_manager.Register(entry.id, [what](protocol::MessageId, std::string_view) {
                engine::Log::debug(what);
            });
            continue;
        }
        // A mismatch is only logged: the form registered below decodes with the schema's class,
        // not with the one the table lists.
        if (!bodyNamed(body->body, entry.bodyClass)) {
            engine::Log::errorf("reply table: {} is listed with {} but its schema gives {}",
                                protocol::describeId(entry.id), entry.bodyClass, body->body);
        }
        // The descriptor function is handed over uncalled; calling it here would build the
        // schema's descriptors at start-up.
        m_manager.Register(std::make_unique<LeastForm>(entry.id, body->descriptor));
    }
}

// ---- the error notice ----

void NetGameReceive::AddAnalysisEvent(int errorCode) {
    auto& report = netServices().actionStatistic;
    // Widened: the code comes from the peer, and the magnitude of INT_MIN is no int.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(errorCode));
    // Listed codes are tested before the size limit, so -10005 is reported with its name although
    // its magnitude is above 8000. Of the unlisted ones, -500 goes out as a platform error with
    // 500, and -9000 sends nothing. The casts to int fit, because INT_MIN is unlisted and leaves
    // at the limit.
    if (const char* description = errorDescription(errorCode)) {
        if (report) report(event_steps::EVENT_ERROR, 0, static_cast<int>(magnitude), description);
        return;
    }
    if (magnitude > 8000) return;
    if (report) {
        report(event_steps::EVNT_PLATFORM, 0, static_cast<int>(magnitude), "Platform Error");
    }
}

// Works in a fixed order: statistics, the pending login, the choice of a record, the reaction to
// its type, and last the broadcast to the screens. The cases of the switch leave it by break and
// not by return, so the broadcast and ClearReceive follow whatever the type was.
void NetGameReceive::OnErrorNotice(protocol::MessageId /*id*/,
                                   std::shared_ptr<module_core::PBMsgCommonErrorCode> notice) {
    NetServices& services = netServices();
    const int code = notice->err_code();
    AddAnalysisEvent(code);
    engine::Log::warning("error code from server : " + std::to_string(code));

    // A refusal during login ends the attempt: the login's hold on the spinner is released and the
    // status goes back to Logout. Outside a login neither is touched.
    if (services.loginStatus && services.loginStatus() == LoginStatus::Logining) {
        m_manager.DisableLoadingNet(NetManager::kLoginWaiter);
        core::callIfSet(services.setLoginStatus, LoginStatus::Logout);
    }

    // Stays empty when the errorRecord hook is unset or has no row for the code; the player then
    // sees the bare number.
    std::optional<ErrorRecord> record;
    if (code == kSessionEndCode) {
        core::callIfSet(services.platformLogOut);
        if (services.actionStatistic) {
            services.actionStatistic(event_steps::EVENT_STARTCLIENT, 0,
                                     event_steps::STARTCLIENT_STEP_LOGINGAME_FAIL,
                                     "Script_NetGameReceive_1811");
        }
        record = ErrorRecord{code, static_cast<int>(config::ErrorAlertType::LoseEfficacy), "",
                             text("Game_Login_Error")};
    } else if (services.errorRecord) {
        record = services.errorRecord(code);
    }
    // Overrides the type the table gave but keeps its wording. A row of type Common with the
    // content "Expired" becomes a LoseEfficacy prompt saying "Expired"; a missing row or empty
    // content falls back to the State_ConLoseEfficacy text. The content is copied first because
    // the record holding it is replaced.
    if (sessionLost(code)) {
        const std::string content =
            record && !record->content.empty() ? record->content : text("State_ConLoseEfficacy");
        record =
            ErrorRecord{code, static_cast<int>(config::ErrorAlertType::LoseEfficacy), "", content};
    }

    if (!record) {
        toast("unknown error : " + std::to_string(code), ToastLength::Long);
    } else {
        const ErrorRecord& row = *record;
        // The type is a plain number from the record, so it may match no enumerator; such values
        // end in the default case.
        switch (static_cast<config::ErrorAlertType>(row.alertType)) {
            case config::ErrorAlertType::Common:
                toast(core::LanguageUtil::Get("Error_ToastFormat", {row.title, row.content}),
                      ToastLength::Short);
                break;
            case config::ErrorAlertType::CommonNoTitle:
                toast(row.content, ToastLength::Short);
                break;
            case config::ErrorAlertType::FatalNoTitle:
                toast(row.content, ToastLength::Short);
                m_manager.Clear();
                break;
            case config::ErrorAlertType::LoseEfficacy: {
                // Leaves only the switch. If three requests are refused after the session is lost,
                // one prompt is raised, but the screens hear of all three refusals.
                if (m_sessionEndAsked) break;
                core::callIfSet(services.clearGuide);
                core::callIfSet(services.clearStory);
                AlertRequest request;
                request.content = row.content;
                // Dropped behind another alert, the invalid session would go on; it waits
                // instead.
                bool otherAlert = services.alertExist && services.alertExist();
                request.mode = otherAlert ? AlertMode::Queue : AlertMode::None;
                request.onOK = [this] {
                    m_sessionEndAsked = false;
                    endSession();
                };
                // Closing the prompt without OK ends the session only if the connection is already
                // gone. While the socket is still connected the session stays, and the cleared
                // flag lets the next refusal ask again.
                request.onClose = [this] {
                    m_sessionEndAsked = false;
                    if (!m_manager.socket().IsConnected()) endSession();
                };
                // Set before the alert is handed over, so that a callback run at once can clear
                // it; set afterwards, it would stay true and suppress later prompts.
                m_sessionEndAsked = true;
                alert(std::move(request));
                break;
            }
            case config::ErrorAlertType::InsufficientGold: {
                AlertRequest request;
                // The wording is fixed here; the record's own title and content are not shown for
                // this type.
                request.content = text("DrawCard_NotEnough_Diamond");
                request.containsCancel = true;
                request.mode = AlertMode::None;
                request.labelOK = text("Alert_Chongzhi");
                request.labelCancel = text("Alert_toGet");
                request.focusOK = true;
                request.onOK = [this] { m_manager.GameRequest().EnterChargePage(); };
                request.onCancel = [] {
                    core::BundlePtr bundle = core::Bundle::create();
                    bundle->setValue("item_id", 3);
                    popup("panels/ItemCollectPopup", bundle);
                };
                alert(std::move(request));
                // Sent as soon as the alert has been handed over, without waiting for the player's
                // choice.
                core::MsgManager::Instance().SendMsg(core::MsgID::FAIRTEMPLE_ACTIVE_RESETDICE,
                                                     nullptr);
                break;
            }
            case config::ErrorAlertType::InsufficientSilver:
                ShowInsufficientSilver(m_manager);
                break;
            case config::ErrorAlertType::InsufficientEnergy:
                core::callIfSet(services.showAddEnergy, true);
                break;
            case config::ErrorAlertType::BagOverflow: {
                AlertRequest request;
                request.title = row.title;
                request.content = row.content;
                request.containsCancel = true;
                request.mode = AlertMode::None;
                request.labelOK = text("Bag_Buy");
                request.labelCancel = text("Hero_toBag");
                request.focusOK = true;
                // The alert's buttons lead to two ways out of a full bag: OK asks the server about
                // buying space, Cancel opens the pack popup.
                request.onOK = [this] {
                    m_manager.GameRequest().BagBuyInfo(module_define::E_PLAYER_PACK);
                };
                request.onCancel = [] {
                    core::BundlePtr bundle = core::Bundle::create();
                    bundle->setValue("Index", 1);
                    popup("panels/PackPopup", bundle);
                };
                alert(std::move(request));
                break;
            }
            case config::ErrorAlertType::NoEliteTimes:
                core::MsgManager::Instance().SendMsg(core::MsgID::BATTLE_NO_ELITE_TIMES, nullptr);
                break;
            case config::ErrorAlertType::GuildMatchAlter: {
                AlertRequest request;
                request.content = row.content;
                // Queued, so it waits behind an alert that is already up.
                request.mode = AlertMode::Queue;
                alert(std::move(request));
                break;
            }
            default:
                // None, positive values, -4, InsufficientEndurance and values below -12.
                break;
        }
    }

    // Screens hear of every refusal, also of a code the error table does not know.
    core::BundlePtr bundle = core::Bundle::create();
    // Receivers get the notice message itself, not the record, so they read the raw code from it
    // and decide for themselves.
    bundle->setValue("error", notice);
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR, bundle);
    m_manager.ClearReceive();
}

void NetGameReceive::ShowInsufficientSilver(NetManager& manager) {
    AlertRequest request;
    request.content = text("Common_Error_TongQian");
    request.containsCancel = true;
    request.mode = AlertMode::None;
    request.labelOK = text("Hero_EvolutiontoZC");
    request.focusOK = true;
    // Captures the manager by reference because this method is static and has no object; the
    // manager must still exist when the player presses OK.
    request.onOK = [&manager] { manager.GameRequest().RequestBuyMoneyInfo(1); };
    alert(std::move(request));
}

// Reached from either button callback of the session-end prompt. The connection is dropped first,
// then the player's data is cleared, and the login panel comes last, so it opens with the old
// session already gone.
void NetGameReceive::endSession() {
    m_sessionEndAsked = false;
    m_manager.DisConnect(NetState::State_ConLoseEfficacy);
    const NetServices& services = netServices();
    core::callIfSet(services.clearDataByLogout);
    core::callIfSet(services.changeLoginPanel, LoginFrom::Disconnect);
}

// ---- the other core notices ----

void NetGameReceive::OnServerCloseSocket(
    protocol::MessageId /*id*/, std::shared_ptr<module_core::PBMsgServerCloseSocketNotice>) {
    // The notice's content is not read. Only the connection is ended, with its own state; unlike
    // endSession, this neither clears data nor opens the login panel.
    m_manager.DisConnect(NetState::State_ServerClose);
}

void NetGameReceive::onVerifyTime(protocol::MessageId /*id*/,
                                  std::shared_ptr<module_core::PBMsgTimeVerifyRes> reply) {
    // The server time is put in place before the verification is ended and QMTime continues, so
    // whatever runs on from there finds the new time.
    core::TimeUtil::init(reply->server_time());
    m_manager.endTimeVerification();
    core::QMTime::Continue();
}

void NetGameReceive::OnSessionNotify(
    protocol::MessageId /*id*/, std::shared_ptr<module_core::PBMsgPlayerSessionIDNotify> notice) {
    // The id and the sequence come from the same notice and are replaced together; a later notice
    // overwrites both.
    m_manager.sessionId = notice->session_id();
    m_manager.setSequence(notice->msg_sequence());
}

}  // namespace net

// Back to its defaults with the rest of the layer (net::services().reset()).
namespace {
// The initialiser runs at program start and files the clean-up with the layer's services; the
// constant itself is never read. Resetting the layer then drops the filed installers, so they do
// not carry over into a manager built afterwards.
[[maybe_unused]] const bool kFiledNetGameReceive0 =
    net::services().onReset("net::NetGameReceive installed handlers",
                            [] { net::NetGameReceive::clearInstalledHandlers(); });
}  // namespace
