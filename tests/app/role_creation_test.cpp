// The role creation road against the test server: 1030 ends the login wait and asks for the
// first battle, the name proposals reach the bus, and the create-role request carries the lead
// and the name as the server expects them.
#include <gtest/gtest.h>

#include "app/login/login_request.h"
#include "app/login/role_creation.h"
#include "app_fixture.h"
#include "core/msg_id.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"

namespace apptest {
namespace {

// Each test built on this class starts with the session and role-creation handlers installed and
// the login address pointed at the in-process server, whose port is known only at run time. The
// scripted server checks the client's requests in order while the test pumps updates, so a reply
// takes effect only inside updateUntil.
class RoleCreationTest : public AppTest {
protected:
    RoleCreationTest() {
        app::installSessionHandlers();
        app::installRoleCreationHandlers();
        platform::PlatFormInterface::Instance().setServerId(3001);
        net().chooseIP = "127.0.0.1";
        net().choosePort = server.port();
    }
};

TEST_F(RoleCreationTest, CreateRoleReplyAsksForTheFirstBattleAndEndsTheLoginWait) {
    module_core::PBMsgPlayerSessionIDNotify session;
    session.set_session_id(77);
    session.set_msg_sequence(10);
    module_core::PBMsgCreateRoleNameRes names;
    names.add_name("Su Yun");
    names.set_gender(2);
    server.awaitConnection()
        .expect(module_core::ID_LOGIN_INFO_REQ)
        .send(module_core::ID_PLAYER_SESSION_NOTIFY, session)
        .send(module_core::ID_CREATE_ROLE_RES, module_core::PBMsgCreateRoleRes{})
        .expect(module_core::ID_FIRST_FIGHT_REQ)
        .expect(module_core::ID_C2S_GET_ROLE_NAME_REQ,
                [](const testserver::ClientFrame& f) -> std::string {
                    // The request is tested for a failed decode before its field is read; an empty
                    // string accepts the frame, and other text lands in server.failures().
                    auto req = f.as<module_core::PBMsgCreateRoleNameReq>();
                    return req && req->gender() == 2 ? "" : "1084 without gender 2";
                })
        .send(module_core::ID_S2C_GET_ROLE_NAME_RES, names)
        .expect(module_core::ID_CREATE_ROLE_REQ, [](const testserver::ClientFrame& f) -> std::string {
            auto req = f.as<module_core::PBMsgCreateRoleReq>();
            if (!req) return "1029 did not decode";
            if (req->leader() != 0 || req->rolename() != "Su Yun" || !req->has_palt_code())
                return "1029 fields: " + req->ShortDebugString();
            return "";
        });
    // The recorder exists before the login starts, so the proposals cannot reach the bus unseen.
    BusRecorder bus({core::MsgID::CREATE_ROLE_NAME_REFRESH});

    ASSERT_TRUE(app::LoginRequest::Login("u-9", "t", 0));
    ASSERT_TRUE(net().socket().waitForConnect(3000));
    ASSERT_TRUE(updateUntil(
        [] { return app::appState().g_isLogin == app::EMLoginStatus::CreateRole; }));
    EXPECT_EQ(core::QMTime::GetTimeMeter("LoginTimeOut"), nullptr);
    EXPECT_EQ(net().waitorFlag() & net::NetManager::kLoginWaiter, 0);

    app::RoleCreationRequest::CreateRoleNameReq(2);
    ASSERT_TRUE(updateUntil([&] { return !bus.received.empty(); }));
    app::RoleCreationRequest::CreateRole(app::trimRoleName("  Su Yun \t"), false);
    // Four frames are due: login, first battle, name proposals and create role.
    ASSERT_TRUE(updateUntil([this] { return server.frameCount() >= 4; }));
    EXPECT_TRUE(server.waitIdle());
    EXPECT_TRUE(server.failures().empty()) << ::testing::PrintToString(server.failures());
    const auto frames = server.frames();
    // Stops the test before frames[1] could read past the end of a short list.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[1].sessionId, 77u) << "the first-battle request carries the session";
}

// Trimming keeps inner spaces, and length counts UTF-16 units, not bytes: the six Chinese
// characters take 18 bytes of UTF-8 but count 6, the four-byte emoji counts 2, and a lone lead
// byte still counts 1.
TEST(RoleName, TrimmingAndUtf16Length) {
    EXPECT_EQ(app::trimRoleName("  a b \n"), "a b");
    EXPECT_EQ(app::trimRoleName(" \t "), "");
    EXPECT_EQ(app::utf16Units("abcdef"), 6u);
    EXPECT_EQ(app::utf16Units("苏云苏云苏云"), 6u);
    EXPECT_EQ(app::utf16Units("\xF0\x9F\x98\x80"), 2u) << "outside the BMP: a surrogate pair";
    EXPECT_EQ(app::utf16Units("\xE8"), 1u) << "cut sequence";
}

}  // namespace
}  // namespace apptest
