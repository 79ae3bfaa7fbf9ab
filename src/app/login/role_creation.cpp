/*
 * Handles the server's replies about creating, naming and renaming a role, and sends the matching
 * requests. The create-role reply and the role-list notice can end a login in progress, so they
 * also change the shared login status, lower the login spinner and cancel the login timer. The
 * name and rename replies are only passed on over the message bus, where screens pick them up. Two
 * text helpers at the end trim a role name and measure it.
 */
#include "app/login/role_creation.h"

#include "app/app_state.h"
#include "app/login/login_request.h"
#include "app/login/vie_role_panel.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "engine/log.h"
#include "engine/utf8.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "platform/plat_form_interface.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"

namespace app {

namespace {


// The reply's arrival is the whole signal; its body is not read. The status leaves logging-in
// first, so a login time-out that comes due from here on does nothing.
void ReceiveCreateRoleInfo(protocol::MessageId, std::shared_ptr<module_core::PBMsgCreateRoleRes>) {
    appState().g_isLogin = EMLoginStatus::CreateRole;
    net::NetManager& manager = net::NetManager::Instance();
    manager.DisableLoadingNet(net::NetManager::kLoginWaiter);
    // The first battle decides between the scripted battle and the role-creation screen.
    manager.SendPbNetMessage(module_core::ID_FIRST_FIGHT_REQ, module_fight::PBMsgFirstFightReq{});
    // The server has answered, so the timer armed when the login request was written is no longer
    // needed.
    core::QMTime::Unregister(LoginRequest::kTimerName);
}

// Posts a reply on the bus under "res".
template <typename Reply>
void postReply(int32_t msgID, std::shared_ptr<Reply> res) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("res", std::move(res));
    core::MsgManager::Instance().SendMsg(msgID, bundle);
}

void OnCreateRoleNameRes(protocol::MessageId,
                         std::shared_ptr<module_core::PBMsgCreateRoleNameRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    postReply(core::MsgID::CREATE_ROLE_NAME_REFRESH, std::move(res));
}

}  // namespace

// Handlers are registered inside a callback that receives the manager, filed under the App owner,
// rather than on the manager directly.
void installRoleCreationHandlers() {
    net::NetGameReceive::installHandlers(net::ReplyOwner::App, [](net::NetManager& manager) {
        manager.Register<module_core::PBMsgCreateRoleRes>(module_core::ID_CREATE_ROLE_RES,
                                                          ReceiveCreateRoleInfo);
        manager.Register<module_core::PBMsgCreateRoleNameRes>(
            module_core::ID_S2C_GET_ROLE_NAME_RES, OnCreateRoleNameRes);
        manager.Register<module_core::PBMsgRoleListNotify>(
            module_core::ID_S2C_ROLE_LIST_NOTIFY,
            [](protocol::MessageId, std::shared_ptr<module_core::PBMsgRoleListNotify> notice) {
                // Checked before the status is touched, so an empty notice does not end a running
                // login.
                if (!net::NetGameReceive::DataNullChecker(notice)) return;
                // Heard while logging in, the notice is the server's answer to the login: the
                // role's server has not opened, so the login is over and waits no longer.
                if (appState().g_isLogin == EMLoginStatus::Logining) {
                    appState().g_isLogin = EMLoginStatus::Logout;
                    net::NetManager::Instance().DisableLoadingNet(net::NetManager::kLoginWaiter);
                    core::QMTime::Unregister(LoginRequest::kTimerName);
                }
                // Runs in every login state: a notice that arrives outside a login leaves the
                // status alone but still reaches the panel.
                VieRolePanel::VieRoleName(notice);
            });
        manager.Register<module_core::PBMsgRoleRenameConsumeRes>(
            module_core::ID_S2C_ROLE_RENAME_CONSUME_RES,
            [](protocol::MessageId, std::shared_ptr<module_core::PBMsgRoleRenameConsumeRes> res) {
                postReply(core::MsgID::ROLE_RENAME_CONSUME, std::move(res));
            });
        manager.Register<module_core::PBMsgRoleRenameRes>(
            module_core::ID_S2C_ROLE_RENAME_RES,
            [](protocol::MessageId, std::shared_ptr<module_core::PBMsgRoleRenameRes> res) {
                postReply(core::MsgID::ROLE_RENAME_RESULT, std::move(res));
            });
    });
}

// The return value tells only about the sending. The name itself comes later through
// OnCreateRoleNameRes, which posts CREATE_ROLE_NAME_REFRESH.
bool RoleCreationRequest::CreateRoleNameReq(int gender) {
    module_core::PBMsgCreateRoleNameReq request;
    request.set_gender(gender);
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_GET_ROLE_NAME_REQ,
                                                        request);
}

bool RoleCreationRequest::CreateRole(const std::string& roleName, bool leader) {
    module_core::PBMsgCreateRoleReq request;
    request.set_rolename(roleName);
    // The flag travels as a number, 1 for true and 0 for false.
    request.set_leader(leader ? 1 : 0);
    request.set_palt_code(platform::PlatFormInterface::Instance().gamePlatformCode());
    engine::Log::info("CreateRoleReq.palt_code is " + request.palt_code() + ";");
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_CREATE_ROLE_REQ, request);
}

std::string trimRoleName(const std::string& name) {
    const char* space = " \t\r\n\v\f";
    const auto first = name.find_first_not_of(space);
    // A name of nothing but whitespace has no first character to keep and must return here, before
    // the positions are used in substr.
    if (first == std::string::npos) return {};
    const auto last = name.find_last_not_of(space);
    // For two spaces, "Bo Li" and a tab, first is 2 and last is 6, so 5 characters are kept. Inner
    // spaces stay, and only the ASCII whitespace listed above is trimmed.
    return name.substr(first, last - first + 1);
}

// Counts neither bytes nor code points: a common Chinese character is 3 bytes in UTF-8 but 1 unit
// here, while an emoji above U+FFFF counts 2.
std::size_t utf16Units(const std::string& text) { return engine::utf8::toUtf16(text).size(); }

}  // namespace app
