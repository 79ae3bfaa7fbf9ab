/*
 * Plays the server's side of creating a new role. addNewRoleSteps queues the login exchange that
 * leads into role creation and the first fight, while answerRoleCreation registers handlers for
 * the name and creation requests. It does not call the other, so a test needing both must call
 * both, with the same script.
 */
#include "testing/server/new_role.h"

#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"

namespace testserver {

namespace {

// Counts lead bytes only, assuming valid UTF-8. A four-byte character needs a surrogate pair and
// counts as two, so "a" plus one emoji gives 3.
std::size_t utf16Units(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Inner spaces pass; an empty name fails before the size() - 1 below could wrap around.
bool trimmed(const std::string& name) {
    const char* space = " \t\r\n\v\f";
    return !name.empty() && name.find_first_of(space) != 0 &&
           name.find_last_of(space) != name.size() - 1;
}

}  // namespace

bool roleNameAcceptable(const std::string& name) {
    return trimmed(name) && utf16Units(name) <= 6;
}

void answerNameProposals(TestServer& server, const std::vector<std::string>& proposals) {
    module_core::PBMsgCreateRoleNameRes names;
    for (const std::string& name : proposals) names.add_name(name);
    // The handler keeps its own copy of the names, since it runs after this function has returned;
    // mutable lets it set the gender for each request.
    server.answer(module_core::ID_C2S_GET_ROLE_NAME_REQ, [names](const ClientFrame& f) mutable {
        auto req = f.as<module_core::PBMsgCreateRoleNameReq>();
        names.set_gender(req ? req->gender() : 0);
        return std::vector<std::string>{
            TestServer::frame(module_core::ID_S2C_GET_ROLE_NAME_RES, names)};
    });
}

// Without a battle, is_show is 0 and the report stays unset.
module_fight::PBMsgFirstFightRes firstFightReply(
    const std::optional<module_fight::PBFightReport>& battle) {
    module_fight::PBMsgFirstFightRes reply;
    reply.set_is_show(battle ? 1 : 0);
    if (battle) *reply.mutable_fight_report() = *battle;
    return reply;
}

void answerRoleCreation(TestServer& server, const NewRoleScript& script) {
    answerNameProposals(server, script.proposals);

    // The role is created under the name the client asks for; a name the server would not take
    // is refused as an invalid name, and the client may try again.
    server.answer(module_core::ID_CREATE_ROLE_REQ, [login = script.login](const ClientFrame& f) {
        auto req = f.as<module_core::PBMsgCreateRoleReq>();
        // The null test must come first, because the later conditions dereference req. An
        // unparsable request is thus refused like a bad name.
        if (!req || (req->leader() != 0 && req->leader() != 1) ||
            !roleNameAcceptable(req->rolename())) {
            module_core::PBMsgCommonErrorCode refusal;
            refusal.set_err_code(kInvalidName);
            return std::vector<std::string>{
                TestServer::frame(module_core::ID_ERR_CODE_NOTICE, refusal)};
        }
        // Works on a copy, so the captured login stays as scripted for any later request.
        LoginScript role = login;
        role.roleName = req->rolename();
        return std::vector<std::string>{
            TestServer::frame(module_core::ID_ROLE_BASE_RES, sampleRoleBase(role)),
            TestServer::frame(module_battle::ID_S2C_SEND_WORLD_INFO,
                              module_battle::PBMsgWorldInfo{})};
    });
}

void addNewRoleSteps(TestServer& server, const NewRoleScript& script) {
    server.expect(module_core::ID_LOGIN_INFO_REQ, script.login.loginCheck)
        .send(module_core::ID_PLAYER_SESSION_NOTIFY,
              sessionNotice(script.login.sessionId, script.login.sequenceBase))
        .send(module_core::ID_CREATE_ROLE_RES, module_core::PBMsgCreateRoleRes{})
        .expect(module_core::ID_FIRST_FIGHT_REQ)
        .send(module_core::ID_FIRST_FIGHT_RES, firstFightReply(script.firstBattle));
}

}  // namespace testserver
