// The session group against the test server: the session notice sets the header values of later
// requests; the role base ends the login, fills the player state and posts its local messages in
// their fixed order; numerical notices apply the -1 rule and fire the level triggers only on a
// rise; the refresh notice sends 1043; the level-up notice keeps its record.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/msg_id.h"
#include "net/wire_frame.h"
#include "protocol/module_core.pb.h"

namespace apptest {
namespace {

using core::MsgID;

// Each test scripts what the server sends before it connects, then runs frames until a value in
// the player or network state shows that the notices were handled.
class SessionTest : public AppTest {
protected:
    // The handlers are in place before any test body connects, so the first frame from the server
    // already finds them.
    SessionTest() { app::installSessionHandlers(); }

    // A role base whose values differ from each other, so that a mix-up of two fields shows. It
    // carries no client data and leaves the title and VIP switches unset, which lets the tests see
    // the defaults.
    module_core::PBMsgRoleBaseInfoRes roleBase() {
        module_core::PBMsgRoleBaseInfoRes res;
        res.set_rolename("Consort Lin");
        res.set_roleid(4242);
        res.set_server_time(1700000000000ULL);
        res.set_user_name("lin");
        res.set_user_id(777);
        res.set_erating_id(3001);
        res.set_mail_count(3);
        res.set_friend_num(5);
        res.set_face_version(2);
        res.mutable_numerical()->set_level(9);
        res.mutable_numerical()->set_gold(120);
        module_hero::PBMsgAllHeroInfo* heroes = res.mutable_all_hero_info();
        heroes->mutable_hero_list()->set_pack_limit(60);
        // Heroes 120001 and 120002 sit at pack positions 1 and 2 with powers 100 and 200. Team
        // positions count from 0, so member 0 points to pack position 1 and member 1 to position
        // 2. Both are in the team, and the player's power is expected to be 300.
        for (int pos : {1, 2}) {
            module_hero::PBHero* hero = heroes->mutable_hero_list()->add_hero();
            hero->set_pack_pos(pos);
            hero->mutable_base_info()->set_hero_id(120000 + pos);
            hero->mutable_fight_info()->set_power(100 * pos);
            module_hero::PBHeroTeam* member = heroes->mutable_hero_team_list()->add_hero_team();
            member->set_team_pos(pos - 1);
            member->set_pack_pos(pos);
        }
        heroes->mutable_soul_list()->add_soul()->set_pos(4);
        heroes->mutable_jewel_list()->add_jewel()->set_pos(6);
        // Id 11 is known to the chat face slot of the login test and 99 is not, which covers both
        // the kept and the skipped face.
        res.mutable_chat_expression()->add_expression_list(11);
        res.mutable_chat_expression()->add_expression_list(99);
        return res;
    }

    // The session notice goes out before the role base, so the session is set when the login ends.
    // The wait relies on a role id other than 0, as roleBase() has. A failed ASSERT leaves only
    // this helper, which must return void for it to compile.
    void loginWith(const module_core::PBMsgRoleBaseInfoRes& res) {
        server.awaitConnection()
            .send(module_core::ID_PLAYER_SESSION_NOTIFY, session)
            .send(module_core::ID_ROLE_BASE_RES, res);
        connect();
        ASSERT_TRUE(updateUntil([] { return app::PlayerData::Instance().roleId != 0; }));
    }

    // The id needs more than 32 bits, so a cut to 32 bits anywhere between the notice and a
    // request header would change it.
    module_core::PBMsgPlayerSessionIDNotify session = [] {
        module_core::PBMsgPlayerSessionIDNotify s;
        s.set_session_id(0x1122334455ULL);
        s.set_msg_sequence(40);
        return s;
    }();
};

TEST_F(SessionTest, RoleBaseEndsTheLoginAndPostsItsMessagesInOrder) {
    app::appState().g_isLogin = app::EMLoginStatus::Logining;
    // Stands for the running login time-out. Its callback does nothing, since the test only asks
    // whether the role base removes the timer.
    core::QMTime::Register(
        "LoginTimeOut", 30000, [] {}, nullptr);
    // Starts with a value that is neither the state before the role base nor the one expected
    // after it, so the check also fails if the bag slot is never called.
    app::EMLoginStatus statusAtFirstMessage = app::EMLoginStatus::Logout;
    // The messages are listed here in another order than they arrive; the arrival order is what
    // gets compared below.
    BusRecorder bus({MsgID::MAIL_REFRESH_TAG, MsgID::UPDATE_ROLE_BASE_INFO, MsgID::UPDATE_HERO_LIST,
                     MsgID::UPDATE_HERO_TEAM, MsgID::LOCALPHOTO_CHANGE, MsgID::EQUIP_TEAM_REFRESH,
                     MsgID::SGLY_RED_DOT, MsgID::TASK_ICON_REFRESH, MsgID::GUIDE_TRIGGER,
                     MsgID::UPDATE_PLAYER_POWER});
    std::vector<std::string> slots;
    app::RoleBaseServices& services = app::roleBaseServices();
    services.chatFaceName = [](int id) -> std::optional<std::string> {
        if (id == 11) return "face_smile";
        return std::nullopt;
    };
    // The bag slot is the first of the three to run, so the login state it sees was set before the
    // handler passed any data on.
    services.fillBag = [&](const auto&) {
        slots.push_back("bag");
        statusAtFirstMessage = app::appState().g_isLogin;
    };
    // Spells both switches out in one string: vip false and title true give "switches - title".
    services.setSwitchData = [&](bool vip, bool title) {
        slots.push_back(std::string("switches ") + (vip ? "vip" : "-") + (title ? " title" : " -"));
    };
    services.initGuideRecord = [&](const module_core::PBRoleClientData& data) {
        slots.push_back(data.guide_trigger_size() == 0 ? "guide empty" : "guide");
    };

    loginWith(roleBase());

    EXPECT_EQ(statusAtFirstMessage, app::EMLoginStatus::LoginOn) << "login state set first";
    EXPECT_EQ(app::appState().g_isLogin, app::EMLoginStatus::LoginOn);
    EXPECT_EQ(core::QMTime::GetTimeMeter("LoginTimeOut"), nullptr);
    EXPECT_EQ(net().sessionId, 0x1122334455ULL);
    // Still the sequence number from the notice, unchanged by the handling of the role base.
    EXPECT_EQ(net().Sequence(), 40);

    // The power update comes ahead of the mail, role and hero messages, and the guide trigger
    // comes last. Screens that listen to several of these can depend on the order, so a change
    // here is a change of behaviour.
    const std::vector<int32_t> expected = {MsgID::UPDATE_PLAYER_POWER,   MsgID::MAIL_REFRESH_TAG,
                                           MsgID::UPDATE_ROLE_BASE_INFO, MsgID::UPDATE_HERO_LIST,
                                           MsgID::UPDATE_HERO_TEAM,      MsgID::LOCALPHOTO_CHANGE,
                                           MsgID::EQUIP_TEAM_REFRESH,    MsgID::SGLY_RED_DOT,
                                           MsgID::TASK_ICON_REFRESH,     MsgID::GUIDE_TRIGGER};
    EXPECT_EQ(bus.received, expected);
    EXPECT_EQ(bus.triggers, std::vector<int>{0});
    EXPECT_EQ(slots, (std::vector<std::string>{"bag", "guide empty", "switches - title"}))
        << "is_show_title defaults to 1, is_show_vip_lvl to 0; no client data gives an empty one";

    app::PlayerData& player = app::PlayerData::Instance();
    EXPECT_EQ(player.roleName, "Consort Lin");
    EXPECT_EQ(player.level, 9);
    EXPECT_EQ(player.gold, 120);
    // The sum of the two team members, 100 + 200.
    EXPECT_EQ(player.power, 300);
    EXPECT_EQ(player.heroPackageLimit, 60);
    EXPECT_EQ(player.heroPackage.size(), 2u);
    EXPECT_EQ(player.soulPackage.count(4), 1u);
    EXPECT_EQ(player.jewelPackage.count(6), 1u);
    EXPECT_EQ(player.mUnreadMail, 3u);
    // The unknown face 99 is left out and logged; it does not stop the faces or the rest of the
    // role base from being taken over.
    EXPECT_EQ(player.chatFaces, std::vector<std::string>{"face_smile"});
    EXPECT_TRUE(log.contains("can not find this chat_face_id : 99"));
    EXPECT_TRUE(log.contains("receive role base !!!!!"));
    EXPECT_EQ(player.fashionId, 0) << "no hero table row for the lead: no default fashion";
    // The role base had no client data, yet the player gets an empty record instead of a null
    // pointer.
    ASSERT_NE(player.clientData, nullptr);
    EXPECT_EQ(app::appState().last_username, "lin");
    EXPECT_EQ(app::appState().last_userId, 777);

    platform::PlatFormInterface& bridge = platform::PlatFormInterface::Instance();
    // The bridge holds ids as text: the user id 777 becomes the uid and the erating id 3001
    // becomes the server id.
    EXPECT_EQ(bridge.getUser().uid, "777");
    EXPECT_EQ(bridge.getServerId(), "3001");
    EXPECT_TRUE(bridge.loginHasRespond);
    EXPECT_TRUE(log.contains("setServerId 3001"));
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(server.failures().empty());
}

TEST_F(SessionTest, ShieldingFollowsTheServerIdAtTheRoleBase) {
    // Has to come before the login. The role base brings server id 3001, but the flag is worked
    // out from the id the bridge holds when the message arrives, 73999.
    platform::PlatFormInterface::Instance().setServerId(73999);
    loginWith(roleBase());
    EXPECT_TRUE(app::GameStatus::IsAppStoreShielding) << "taken before the new id is set";
}

TEST_F(SessionTest, LaterRequestsCarryTheSessionAndTheRefreshNoticeAsksForTimes) {
    server.awaitConnection()
        .send(module_core::ID_PLAYER_SESSION_NOTIFY, session)
        .send(module_core::ID_S2C_NUMERICAL_REFRESH_NOTIFY,
              module_core::PBMsgNumericalRefreshNotify{})
        .expect(module_core::ID_PLAYER_REFRESH_TIME_REQ);
    connect();
    ASSERT_TRUE(updateUntil([this] { return server.frameCount() >= 1; }));
    // Waiting until the server is idle gives a surplus request time to arrive, so the size check
    // proves that the refresh notice caused exactly one.
    ASSERT_TRUE(server.waitIdle());
    std::vector<testserver::ClientFrame> frames = server.frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, module_core::ID_PLAYER_REFRESH_TIME_REQ);
    EXPECT_EQ(frames[0].sessionId, 0x1122334455ULL);
    EXPECT_TRUE(server.failures().empty());

    // A request started by the app itself goes out as the second frame, with 88 as the role asked
    // for.
    ASSERT_TRUE(app::onRoleInfo(1, 88));
    ASSERT_TRUE(updateUntil([this] { return server.frameCount() >= 2; }));
    auto detail = server.frames()[1].as<module_core::PBMsgHeroDetailInfoReq>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->role_id(), 88);
}

TEST_F(SessionTest, NumericalNoticeFiresLevelTriggersOnlyWhenTheLevelRose) {
    BusRecorder bus({MsgID::UPDATE_ROLE_BASE_INFO, MsgID::SGLY_RED_DOT, MsgID::GUIDE_TRIGGER,
                     MsgID::NEW_HAND_GIFT_REFRESH, MsgID::GUILD_BASE_NOTIFY});
    // The starting values matter: level 9 is what the notices are compared with, and silver 50
    // must give way to the 70 of the first notice.
    app::PlayerData::Instance().level = 9;
    app::PlayerData::Instance().silver = 50;
    module_core::PBMsgRoleNumericalValueNotify noLevel;
    noLevel.mutable_numerical()->set_silver(70);
    module_core::PBMsgRoleNumericalValueNotify rise;
    rise.mutable_numerical()->set_level(12);  // three levels at once: each trigger once
    rise.mutable_numerical()->mutable_guild()->set_guild_id(0);
    server.awaitConnection()
        .send(module_core::ID_PLAYER_NUMERICAL_NOTIFY, noLevel)
        .send(module_core::ID_PLAYER_NUMERICAL_NOTIFY, rise);
    connect();
    // Only the second notice brings level 12, so reaching it means that both notices were handled.
    ASSERT_TRUE(updateUntil([] { return app::PlayerData::Instance().level == 12; }));

    // The second notice has no silver, and the 70 from the first one survives it: a value that is
    // not sent leaves the stored one alone.
    EXPECT_EQ(app::PlayerData::Instance().silver, 70);
    // Both notices post the role and red dot messages. The first has no level, so nothing follows;
    // the second goes from 9 to 12 and adds six guide triggers, the gift refresh and the guild
    // message.
    const std::vector<int32_t> expected = {
        MsgID::UPDATE_ROLE_BASE_INFO, MsgID::SGLY_RED_DOT,  // first notice
        MsgID::UPDATE_ROLE_BASE_INFO, MsgID::SGLY_RED_DOT,  // second notice
        MsgID::GUIDE_TRIGGER,         MsgID::GUIDE_TRIGGER,    MsgID::GUIDE_TRIGGER,
        MsgID::GUIDE_TRIGGER,         MsgID::GUIDE_TRIGGER,    MsgID::GUIDE_TRIGGER,
        MsgID::NEW_HAND_GIFT_REFRESH, MsgID::GUILD_BASE_NOTIFY};
    EXPECT_EQ(bus.received, expected);
    // One pass through the six trigger values in this fixed order, not one pass for each of the
    // three levels gained.
    EXPECT_EQ(bus.triggers, (std::vector<int>{1, 100, 47, 50, 31, 51}));
}

// The notice is stored whole in levelUpData and marked by isLevelUp, so a screen opened later can
// still read it after the messages have gone by.
TEST_F(SessionTest, LevelUpNoticeIsKeptForTheResultScreen) {
    BusRecorder bus({MsgID::ROLE_LEVELUP_UPDATE, MsgID::ACTIVE_WELFARE});
    module_core::PBMsgRoleLevelUpNotify notice;
    notice.mutable_old_value()->set_level(9);
    notice.mutable_cur_value()->set_level(10);
    server.awaitConnection().send(module_core::ID_ROLE_LEVEL_UP_NOTIFY, notice);
    connect();
    ASSERT_TRUE(updateUntil([] { return app::PlayerData::Instance().isLevelUp; }));
    EXPECT_EQ(app::PlayerData::Instance().levelUpData->cur_value().level(), 10);
    EXPECT_EQ(bus.received,
              (std::vector<int32_t>{MsgID::ROLE_LEVELUP_UPDATE, MsgID::ACTIVE_WELFARE}));
}

// The byte 0x12 is field number 2 shifted left by three plus wire type 2, and 0x03 is the length
// of the text after it. The literal is split because a, b and c are hex digits and would otherwise
// be read as part of the \x03 escape.
TEST_F(SessionTest, AMalformedRoleBaseLeavesTheStateAsItWas) {
    // Field 2 (RoleID) sent with the wire type of a length-delimited field.
    std::string body =
        "\x12\x03"
        "abc";
    std::string frame = *net::buildServerFrame(module_core::ID_ROLE_BASE_RES, body);
    app::appState().g_isLogin = app::EMLoginStatus::Logining;
    // The bad frame is sent as raw bytes, with a good session notice behind it. Frames are handled
    // in order, so once the session id is set the bad one has been dealt with, and the connection
    // has survived it.
    server.awaitConnection().sendRaw(frame).send(module_core::ID_PLAYER_SESSION_NOTIFY, session);
    connect();
    ASSERT_TRUE(updateUntil([this] { return net().sessionId != 0; }));
    // The login is still under way and no role id was taken, so the handler must reject the
    // message before it changes any state.
    EXPECT_EQ(app::appState().g_isLogin, app::EMLoginStatus::Logining);
    EXPECT_EQ(app::PlayerData::Instance().roleId, 0);
}

}  // namespace
}  // namespace apptest
