/*
 * Builds the messages of a login and queues them as steps on the test server. addLoginSteps()
 * joins the pieces: it waits for the login request, then sends the session notice, the role base
 * and an empty world message in that order. The time verification is a standing answer instead, so
 * it can come at any point of the script.
 */
#include "testing/server/scripts.h"

#include "protocol/module_battle.pb.h"

namespace testserver {

module_core::PBMsgRoleBaseInfoRes sampleRoleBase(const LoginScript& script) {
    module_core::PBMsgRoleBaseInfoRes role;
    role.set_rolename(script.roleName);
    role.set_roleid(script.roleId);
    role.set_server_time(script.serverTimeMs);
    module_core::PBRoleNumericalValue* numerical = role.mutable_numerical();
    numerical->set_level(12);
    numerical->set_exp(3400);
    numerical->set_silver(125000);
    numerical->set_gold(880);
    numerical->set_vip_lvl(2);
    // The sample role's stamina: the campaign's battles cost it and the HUD shows it.
    numerical->mutable_energy()->set_energy(96);
    numerical->mutable_energy()->set_energy_max(120);
    // Touching the two sub-messages marks them as present, so the client receives an empty hero
    // list and bag, not absent ones.
    role.mutable_all_hero_info();
    role.mutable_props_pack();
    role.set_erating_id(7);
    role.set_user_name("player-one");
    role.set_user_id(4242);
    // Runs last, so the edit sees the filled role and can overwrite any value set above.
    if (script.editRole) script.editRole(role);
    return role;
}

module_core::PBMsgPlayerSessionIDNotify sessionNotice(std::uint64_t sessionId,
                                                      std::int32_t sequenceBase) {
    module_core::PBMsgPlayerSessionIDNotify session;
    session.set_session_id(sessionId);
    session.set_msg_sequence(sequenceBase);
    return session;
}

void addLoginSteps(TestServer& server, const LoginScript& script) {
    // The messages are built here, when the steps are queued, so editRole runs now and not when
    // the login request arrives. An empty loginCheck accepts any request with the right id.
    server.expect(module_core::ID_LOGIN_INFO_REQ, script.loginCheck)
        .send(module_core::ID_PLAYER_SESSION_NOTIFY,
              sessionNotice(script.sessionId, script.sequenceBase))
        .send(module_core::ID_ROLE_BASE_RES, sampleRoleBase(script))
        .send(module_battle::ID_S2C_SEND_WORLD_INFO, module_battle::PBMsgWorldInfo{});
}

void answerTimeVerification(TestServer& server, std::uint64_t serverTimeMs) {
    answerTimeVerification(server, [serverTimeMs] { return serverTimeMs; });
}

void answerTimeVerification(TestServer& server, std::function<std::uint64_t()> serverTimeMs) {
    // The clock function is called once per request, on the server's thread, so it must not block.
    server.answer(module_core::ID_C2S_TIME_VERIFY_REQ, [serverTimeMs = std::move(serverTimeMs)](const ClientFrame&) {
        module_core::PBMsgTimeVerifyRes reply;
        reply.set_server_time(serverTimeMs());
        return std::vector<std::string>{
            TestServer::frame(module_core::ID_S2C_TIME_VERIFY_RES, reply)};
    });
}

}  // namespace testserver
