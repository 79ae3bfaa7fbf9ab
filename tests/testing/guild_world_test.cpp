// The guild world's study, building, applications, join rule, posts (with their log line), titles,
// impeachment and the wait before joining again, the member list's levels and powers and the
// sample member's seat, through bare clients: each answer changes the account's or the
// guild's state, and each refusal comes back as the error notice with the schema's code and
// changes nothing. Ann leads the reviewing guild (the sample leader); Bob and Cara are players.
#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mg = module_guild;
namespace ec = err_code;
using testserver::GuildWorld;
using testserver::WorldClient;
using worldtest::await;

// Role ids of the three played accounts. Roles that the sample guilds already hold, such as leader
// 90001 and applicant 90021, have ids outside this range, so a search by role id never mixes the
// two groups.
constexpr std::int32_t kAnn = 20001, kBob = 20002, kCara = 20003;

// Three logged-in clients share one server and one world. A test sends a request through a client,
// reads the reply, then compares it with the state read straight from the guild module or the
// account. Only Ann starts with a seat in a guild; Bob and Cara join within the tests that need
// them as members.
class GuildWorldTest : public ::testing::Test {
protected:
    GuildWorldTest() {
        world = testserver::GameWorld::create(server);
        // The module has to be installed first, because guilds() looks it up by name a few lines
        // below.
        EXPECT_EQ(testserver::installWorlds(*world, "guild"), "");
        testserver::PlayerState ann = testserver::sampleAccount("ann", "Su Yun", kAnn);
        // Level and silver feed later figures: ten experience a level gives 250 a study, and 50000
        // silver pays for three builds at 10000 with 20000 to spare.
        ann.level = 25;
        ann.values[module_props::NUMERICAL_SILVER] = 50000;
        // Seated while the state is still a local variable, so whatever seating writes into it
        // goes along into the account added next.
        guilds()->seatSampleLeader(ann);
        world->addAccount(ann);
        world->addAccount(testserver::sampleAccount("bob", "Lan Xi", kBob));
        world->addAccount(testserver::sampleAccount("cara", "Mu Qin", kCara));
    }
    // Waits for the role base as well as the login, so a test body starts with all three roles
    // loaded. A fatal failure here keeps GoogleTest from running the body.
    void SetUp() override {
        // The first element spells out std::pair so that the list's element type can be deduced;
        // the other two braces convert to it.
        for (auto [client, name] : {std::pair{&ann, "ann"}, {&bob, "bob"}, {&cara, "cara"}}) {
            ASSERT_TRUE(client->login(name));
            ASSERT_TRUE(client->waitFor(module_core::ID_ROLE_BASE_RES));
        }
    }
    // The cast is unchecked: it relies on the name "guild" standing for the GuildWorld that the
    // constructor installed.
    GuildWorld* guilds() { return static_cast<GuildWorld*>(world->module("guild")); }
    // Returns a copy, a snapshot that later requests do not change. Tests use this to keep a
    // "before" state, and must call it again to see an effect.
    GuildWorld::Guild guild(std::uint32_t id) { return guilds()->guild(id).value(); }
    // The pointer leads into the guild passed in and is null when the role has no seat. With a
    // temporary, as in member(guild(id), role)->title, it is valid only until the end of that full
    // expression.
    const GuildWorld::Member* member(const GuildWorld::Guild& g, std::int32_t roleId) {
        auto it = std::find_if(g.members.begin(), g.members.end(), [&](const auto& m) { return m.roleId == roleId; });
        return it == g.members.end() ? nullptr : &*it;
    }
    // Sends and returns the code of the error notice that answers it.
    std::int32_t refusal(WorldClient& c, protocol::MessageId id, const google::protobuf::Message& m) {
        c.send(id, m);
        auto notice = await<module_core::PBMsgCommonErrorCode>(c, module_core::ID_ERR_CODE_NOTICE);
        // Zero stands for no notice at all, so a missing refusal shows up as a failed comparison
        // with the expected code.
        return notice ? notice->err_code() : 0;
    }
    // Waits for the reply without reading its join_result. In a guild that reviews applications
    // the same call therefore leaves the player an applicant, not a member. The assertion ends
    // this helper alone; the calling test goes on after a failure.
    void join(WorldClient& c, std::uint32_t guildId) {
        mg::PBMsgJoinGuildReq req;
        req.set_join_type(1);
        req.set_guild_id(guildId);
        c.send(mg::ID_JOIN_GUILD_REQ, req);
        ASSERT_TRUE(c.waitFor(mg::ID_JOIN_GUILD_RES));
    }
    // Kind 1 is paid in silver and kind 2 in gold; tests pass other numbers to provoke the
    // refusal.
    static mg::PBMsgGuildBuildReq build(int type) {
        mg::PBMsgGuildBuildReq req;
        req.set_build_type(type);
        return req;
    }
    // Type 1 accepts the applicant and type 2 drops the application.
    static mg::PBMsgHandleGuildApplicationReq handle(std::int32_t roleId, int type) {
        mg::PBMsgHandleGuildApplicationReq req;
        req.set_role_id(roleId);
        req.set_handle_type(type);
        return req;
    }

    // The server is declared first because the clients' initializers need its port, and it is
    // destroyed last. The clients are constructed before the constructor body creates the world,
    // which is why logging in is left to SetUp.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    WorldClient ann{server.port()}, bob{server.port()}, cara{server.port()};
};

// Follows the silver from a study into the guild's masterSilver and from there into the leader's
// account, first with the leader studying and then with a common member.
TEST_F(GuildWorldTest, StudyGivesExperienceAndLeavesSilverForTheLeader) {
    EXPECT_EQ(refusal(bob, mg::ID_ENTER_GUILD_STUDY_REQ, mg::PBMsgEnterGuildStudyReq()), ec::ERR_ROLE_HAD_NO_GUILD);
    ann.send(mg::ID_ENTER_GUILD_STUDY_REQ, mg::PBMsgEnterGuildStudyReq());
    auto state = await<mg::PBMsgEnterGuildStudyRes>(ann, mg::ID_ENTER_GUILD_STUDY_RES);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->total_study_num(), GuildWorld::kStudiesPerDay);
    EXPECT_EQ(state->cur_study_num(), 0);
    EXPECT_EQ(state->master_get_silver(), 1500);
    EXPECT_EQ(state->student_get_role_exp(), 250);  // ten a role level

    // Read before the first study, so the later check measures the studies alone.
    const std::int64_t exp = world->account("ann")->value(module_props::NUMERICAL_EXP);
    for (int i = 1; i <= GuildWorld::kStudiesPerDay; ++i) {
        ann.send(mg::ID_GUILD_STUDY_REQ, mg::PBMsgGuildStudyReq());
        auto study = await<mg::PBMsgGuildStudyRes>(ann, mg::ID_GUILD_STUDY_RES);
        ASSERT_TRUE(study);
        EXPECT_EQ(study->cur_study_num(), i);
        EXPECT_EQ(study->student_get_role_exp(), 250);
    }
    EXPECT_EQ(refusal(ann, mg::ID_GUILD_STUDY_REQ, mg::PBMsgGuildStudyReq()), ec::ERR_ROLE_STUDY_NUM_NOT_ENOUGH);
    // Two studies at 250 each make the 500, which also ties the daily limit to two.
    EXPECT_EQ(world->account("ann")->value(module_props::NUMERICAL_EXP), exp + 500);
    // The leader's own studies leave nothing for the leader; a member's study leaves silver.
    EXPECT_EQ(guild(testserver::kReviewGuildId).masterSilver, 1500);

    // Read after the studies and before collecting, so the difference is exactly the 1500
    // collected.
    const std::int64_t silver = world->account("ann")->value(module_props::NUMERICAL_SILVER);
    ann.send(mg::ID_GET_STUDY_AWARD_REQ, mg::PBMsgGetStudyAwardReq());
    auto award = await<mg::PBMsgGetStudyAwardRes>(ann, mg::ID_GET_STUDY_AWARD_RES);
    ASSERT_TRUE(award);
    EXPECT_EQ(award->get_silver(), 1500);
    EXPECT_EQ(world->account("ann")->value(module_props::NUMERICAL_SILVER), silver + 1500);
    // The first collection emptied masterSilver, so the second finds nothing.
    EXPECT_EQ(refusal(ann, mg::ID_GET_STUDY_AWARD_REQ, mg::PBMsgGetStudyAwardReq()), ec::ERR_ROLE_HAS_NO_MASTER_SILVER);

    // A member of the open guild studies: its leader has no account, and the member collects nothing.
    join(bob, testserver::kOpenGuildId);
    bob.send(mg::ID_GUILD_STUDY_REQ, mg::PBMsgGuildStudyReq());
    ASSERT_TRUE(bob.waitFor(mg::ID_GUILD_STUDY_RES));
    // A single study accounts for the whole sum, so the guild's masterSilver must have been zero
    // before it.
    EXPECT_EQ(guild(testserver::kOpenGuildId).masterSilver, GuildWorld::kStudySilver);
    // The silver is there this time, yet Bob gets the same code as a leader with nothing to
    // collect, because he does not lead the guild.
    EXPECT_EQ(refusal(bob, mg::ID_GET_STUDY_AWARD_REQ, mg::PBMsgGetStudyAwardReq()), ec::ERR_ROLE_HAS_NO_MASTER_SILVER);
}

// Checks one build from four sides: the reply, the broadcast, the account and the stored guild.
// The silver kind runs up to the daily limit in Ann's guild, then the gold kind runs in the open
// guild.
TEST_F(GuildWorldTest, BuildingPaysAndRaisesContributionExperienceAndMaterials) {
    ann.send(mg::ID_ENTER_GUILD_BUILD_REQ, mg::PBMsgEnterGuildBuildReq());
    auto offers = await<mg::PBMsgEnterGuildBuildRes>(ann, mg::ID_ENTER_GUILD_BUILD_RES);
    ASSERT_TRUE(offers);
    ASSERT_EQ(offers->build_list().build_list_size(), 2);
    EXPECT_EQ(offers->build_list().build_list(0).build_type(), 1);
    EXPECT_EQ(offers->build_list().build_list(1).build_type(), 2);
    EXPECT_EQ(offers->cur_build_num(), 0);
    EXPECT_EQ(offers->total_build_num(), GuildWorld::kBuildsPerDay);

    // The reviewing guild is at level 1: no gold build yet; an unknown kind is refused.
    EXPECT_EQ(refusal(ann, mg::ID_GUILD_BUILD_REQ, build(2)), ec::ERR_GUILD_BUILD_OPEN_LVL_NOT_REACH);
    // Neither refused request uses up a build: the loop below still counts from 1 to the full
    // daily number.
    EXPECT_EQ(refusal(ann, mg::ID_GUILD_BUILD_REQ, build(7)), ec::ERR_GUILD_BUILD_TYPE);
    // Taken after the refusals, as the base for the experience and material figures in the loop.
    const GuildWorld::Guild before = guild(testserver::kReviewGuildId);
    for (int i = 1; i <= GuildWorld::kBuildsPerDay; ++i) {
        ann.send(mg::ID_GUILD_BUILD_REQ, build(1));
        auto res = await<mg::PBMsgGuildBuildRes>(ann, mg::ID_GUILD_BUILD_RES);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->build_type(), 1);
        EXPECT_EQ(res->cur_guild_num(), i);
        // Ann's seat starts with 120 contribution, so the three builds give 130, 140 and 150.
        EXPECT_EQ(res->role_cur_contribution(), 120 + 10 * i);
        EXPECT_EQ(res->cur_guild_exp(), before.exp + 100u * static_cast<unsigned>(i));
        EXPECT_EQ(res->guild_cur_materials(), before.materials + 20u * static_cast<unsigned>(i));
        // The guild's new figures reach the members online, the builder too.
        auto numbers = await<mg::PBMsgGuildBroadcastNotify>(ann, mg::ID_GUILD_BROADCAST_NOTIFY);
        ASSERT_TRUE(numbers);
        // Type 7 marks a change of the guild's own figures, as opposed to a change of a member.
        EXPECT_EQ(numbers->modify_type(), 7);
        EXPECT_EQ(numbers->guild_modify().total_materials(), res->guild_cur_materials());
    }
    // Ann still has 20000 silver, enough for two more builds, so the count is what stops her and
    // not the price.
    EXPECT_EQ(refusal(ann, mg::ID_GUILD_BUILD_REQ, build(1)), ec::ERR_ROLE_BUILD_NUM_NOT_ENOUGH);
    EXPECT_EQ(world->account("ann")->value(module_props::NUMERICAL_SILVER), 50000 - 3 * 10000);
    const GuildWorld::Guild after = guild(testserver::kReviewGuildId);
    EXPECT_EQ(after.materials, before.materials + 60);
    EXPECT_EQ(member(after, kAnn)->contribution, 150);

    // A member of the level-2 open guild builds for gold, which lifts the guild to level 3; one
    // who cannot pay is refused with the currency's code and nothing changes.
    join(bob, testserver::kOpenGuildId);
    // Ten gold is too little for a gold build. The open guild's level already allows that kind,
    // which leaves the price as the reason for the refusal.
    world->editAccount("cara", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 10; });
    join(cara, testserver::kOpenGuildId);
    EXPECT_EQ(refusal(cara, mg::ID_GUILD_BUILD_REQ, build(2)), ec::ERR_GOLD_NOT_ENOUGH);
    EXPECT_EQ(member(guild(testserver::kOpenGuildId), kCara)->contribution, 0);
    bob.send(mg::ID_GUILD_BUILD_REQ, build(2));
    auto gold = await<mg::PBMsgGuildBuildRes>(bob, mg::ID_GUILD_BUILD_RES);
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->guild_cur_level(), 3);
    EXPECT_EQ(gold->role_cur_contribution(), 60);
    // Cara did not build, so hearing the new level shows that the broadcast reaches members other
    // than the builder.
    auto heard = await<mg::PBMsgGuildBroadcastNotify>(cara, mg::ID_GUILD_BROADCAST_NOTIFY);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->guild_modify().guild_lvl(), 3);
}

// Takes three applicants through the possible ends: Bob is accepted, 90021 is dropped, and Lady
// Fang stays on the list.
TEST_F(GuildWorldTest, ManagersAcceptOrDropApplications) {
    join(bob, testserver::kReviewGuildId);  // waits for review
    // Having applied is not membership: Bob is refused as a player without a guild. After his
    // acceptance the same request fails for lack of authority instead.
    EXPECT_EQ(refusal(bob, mg::ID_GET_GUILD_APPLICATION_REQ, mg::PBMsgGetGuildApplicationReq()), ec::ERR_ROLE_HAD_NO_GUILD);
    ann.send(mg::ID_GET_GUILD_APPLICATION_REQ, mg::PBMsgGetGuildApplicationReq());
    auto list = await<mg::PBMsgGetGuildApplicationRes>(ann, mg::ID_GET_GUILD_APPLICATION_RES);
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    for (const auto& a : list->application_list().application_list()) names.push_back(a.role_name());
    // The two sample applicants come first and Bob, who applied last, is at the end. The
    // comparison depends on that order.
    EXPECT_EQ(names, (std::vector<std::string>{"Miss Qiao", "Lady Fang", "Lan Xi"}));
    EXPECT_TRUE(list->application_list().application_list(0).has_role_display());

    EXPECT_EQ(refusal(ann, mg::ID_HANDLE_GUILD_APPLICATION_REQ, handle(kCara, 1)), ec::ERR_ROLE_NO_APPLY_GUILD);
    // Bob did apply, so only the unknown type 3 can be at fault. His application must survive
    // this, since it is accepted next.
    EXPECT_EQ(refusal(ann, mg::ID_HANDLE_GUILD_APPLICATION_REQ, handle(kBob, 3)), ec::ERR_GUILD_HANDLE_TYPE);
    // Counted after the refusals and just before the acceptance, so the later "+ 1" is Bob alone.
    const std::size_t members = guild(testserver::kReviewGuildId).members.size();

    ann.send(mg::ID_HANDLE_GUILD_APPLICATION_REQ, handle(kBob, 1));
    auto accepted = await<mg::PBMsgHandleGuildApplicationRes>(ann, mg::ID_HANDLE_GUILD_APPLICATION_RES);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->handle_type(), 1);
    EXPECT_EQ(accepted->member_info().role_display().role_id(), kBob);
    // Positions run from 1 for the leader over 2 for an elder to 3 for a common member.
    EXPECT_EQ(accepted->member_info().guild_position(), 3);
    // The new member's guild record names the guild.
    auto notice = await<module_core::PBMsgRoleNumericalValueNotify>(bob, module_core::ID_PLAYER_NUMERICAL_NOTIFY);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->numerical().guild().guild_id(), testserver::kReviewGuildId);
    EXPECT_EQ(world->account("bob")->guildId, static_cast<std::int32_t>(testserver::kReviewGuildId));

    ann.send(mg::ID_HANDLE_GUILD_APPLICATION_REQ, handle(90021, 2));
    auto dropped = await<mg::PBMsgHandleGuildApplicationRes>(ann, mg::ID_HANDLE_GUILD_APPLICATION_RES);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->role_id(), 90021);
    // A dropped applicant gets no seat, so the reply carries the role id without a member record.
    EXPECT_FALSE(dropped->has_member_info());
    const GuildWorld::Guild g = guild(testserver::kReviewGuildId);
    EXPECT_EQ(g.members.size(), members + 1);
    // Three applicants less Bob and 90021 leave one.
    ASSERT_EQ(g.applicants.size(), 1u);
    EXPECT_EQ(g.applicants[0].name, "Lady Fang");

    // A common member may neither see nor handle applications.
    EXPECT_EQ(refusal(bob, mg::ID_GET_GUILD_APPLICATION_REQ, mg::PBMsgGetGuildApplicationReq()), ec::ERR_GUILD_HAS_NO_AUTHORITY);
    EXPECT_EQ(refusal(bob, mg::ID_HANDLE_GUILD_APPLICATION_REQ, handle(90022, 1)), ec::ERR_GUILD_HAS_NO_AUTHORITY);
    // The refused request asked to accept someone, so an unchanged count shows that the authority
    // check came before any change.
    EXPECT_EQ(guild(testserver::kReviewGuildId).applicants.size(), 1u);
}

// Ann sets the join rule, a post and a title in turn, then Bob tries the same three requests as a
// common member of the open guild.
TEST_F(GuildWorldTest, JoinRulePostsAndTitles) {
    mg::PBMsgGuildApplyLevelLimitReq rule;
    rule.set_apply_type(5);
    EXPECT_EQ(refusal(ann, mg::ID_GUILD_APPLY_LEVEL_LIMIT_REQ, rule), ec::ERR_GUILD_APPLY_LEVEL_LIMIT_TYPE);
    rule.set_apply_type(2);
    rule.set_power_limit(30000);
    ann.send(mg::ID_GUILD_APPLY_LEVEL_LIMIT_REQ, rule);
    auto stored = await<mg::PBMsgGuildApplyLevelLimitRes>(ann, mg::ID_GUILD_APPLY_LEVEL_LIMIT_RES);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->apply_type(), 2);
    EXPECT_EQ(stored->power_limit(), 30000);
    EXPECT_EQ(guild(testserver::kReviewGuildId).applyType, 2);
    EXPECT_EQ(guild(testserver::kReviewGuildId).needPower, 30000);
    mg::PBMsgJoinGuildReq apply;
    apply.set_join_type(1);
    apply.set_guild_id(testserver::kReviewGuildId);
    // Under the stored rule Bob is turned away at once, where the guild's earlier rule let his
    // application wait for review.
    EXPECT_EQ(refusal(bob, mg::ID_JOIN_GUILD_REQ, apply), ec::ERR_GUILD_APPLY_DENY);

    // The leader makes a common member an elder; the broadcast carries the new record.
    mg::PBMsgAppointGuildPositionReq appoint;
    // The appoint type is also the position given: the reply, the broadcast and the log's param
    // all show 2.
    appoint.set_appoint_type(2);
    appoint.add_role_id(90012);
    ann.send(mg::ID_APPOINT_GUILD_POSITION_REQ, appoint);
    auto post = await<mg::PBMsgAppointGuildPositionRes>(ann, mg::ID_APPOINT_GUILD_POSITION_RES);
    ASSERT_TRUE(post);
    ASSERT_EQ(post->member_list().position_list_size(), 1);
    EXPECT_EQ(post->member_list().position_list(0).guild_position(), 2);
    auto up = await<mg::PBMsgGuildBroadcastNotify>(ann, mg::ID_GUILD_BROADCAST_NOTIFY);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->modify_type(), 4);
    EXPECT_EQ(up->member_modify(0).newest_guild_memeber().guild_position(), 2);
    // The same request again fails, because 90012 is an elder by now.
    EXPECT_EQ(refusal(ann, mg::ID_APPOINT_GUILD_POSITION_REQ, appoint), ec::ERR_GUILD_MEMBER_CAN_NOT_PROMOTION);
    // Overwrites the single entry of the repeated field. Another add_role_id would send both
    // roles.
    appoint.set_role_id(0, kCara);
    EXPECT_EQ(refusal(ann, mg::ID_APPOINT_GUILD_POSITION_REQ, appoint), ec::ERR_ROLE_NOT_IN_GUILD);

    mg::PBMsgSetGuildTitleReq title;
    title.set_role_id(90012);
    title.set_guild_title(5);
    ann.send(mg::ID_SET_GUILD_TITLE_REQ, title);
    auto titled = await<mg::PBMsgSetGuildTitleRes>(ann, mg::ID_SET_GUILD_TITLE_RES);
    ASSERT_TRUE(titled);
    EXPECT_EQ(titled->guild_title(), 5);
    auto retitled = await<mg::PBMsgGuildBroadcastNotify>(ann, mg::ID_GUILD_BROADCAST_NOTIFY);
    ASSERT_TRUE(retitled);
    EXPECT_EQ(retitled->modify_type(), 6);
    EXPECT_EQ(member(guild(testserver::kReviewGuildId), 90012)->title, 5);
    // The log names the leader who appointed and the new elder, with the elder's position.
    ann.send(mg::ID_GET_GUILD_LOG_REQ, mg::PBMsgGetGuildLogReq());
    auto log = await<mg::PBMsgGetGuildLogRes>(ann, mg::ID_GET_GUILD_LOG_RES);
    ASSERT_TRUE(log);
    // Guards the index below, which would be -1 for an empty log.
    ASSERT_GT(log->log_list().log_list_size(), 0);
    // The newest line is last. The title was set after the appointment, so finding the appointment
    // here also shows that setting a title adds no line.
    const mg::PBGuildLog& appointed = log->log_list().log_list(log->log_list().log_list_size() - 1);
    EXPECT_EQ(appointed.log_type(), 6);
    EXPECT_EQ(appointed.role1().role_name(), "Su Yun");
    EXPECT_EQ(appointed.role2().role_name(), "Lady Hua");
    EXPECT_EQ(appointed.param(), 2);
    title.set_guild_title(1);  // the emperor's title is never given
    EXPECT_EQ(refusal(ann, mg::ID_SET_GUILD_TITLE_REQ, title), ec::ERR_SET_GUILD_TITLE_NO_TITLE_TYPE);
    // Moves off the forbidden title 1, so that Cara's missing seat is what gets refused.
    title.set_guild_title(7);
    title.set_role_id(kCara);
    EXPECT_EQ(refusal(ann, mg::ID_SET_GUILD_TITLE_REQ, title), ec::ERR_SET_GUILD_TITLE_NO_DATA);

    // A common member of another guild has none of these rights.
    join(bob, testserver::kOpenGuildId);
    // 90002 sits in Bob's own guild, so the target is valid and only his rank stands in the way.
    title.set_role_id(90002);
    EXPECT_EQ(refusal(bob, mg::ID_SET_GUILD_TITLE_REQ, title), ec::ERR_SET_GUILD_TITLE_NO_AUTHORITY);
    appoint.set_role_id(0, 90002);
    EXPECT_EQ(refusal(bob, mg::ID_APPOINT_GUILD_POSITION_REQ, appoint), ec::ERR_GUILD_HAS_NO_AUTHORITY);
    EXPECT_EQ(refusal(bob, mg::ID_GUILD_APPLY_LEVEL_LIMIT_REQ, rule), ec::ERR_GUILD_HAS_NO_AUTHORITY);
    EXPECT_EQ(guild(testserver::kOpenGuildId).applyType, 0);
    EXPECT_EQ(member(guild(testserver::kOpenGuildId), 90002)->title, 0);
}

// Moves the leader's last logout back step by step: online, four days away, five days away. The
// impeachment succeeds at five.
TEST_F(GuildWorldTest, ImpeachmentNeedsTheLeaderAwayLongEnough) {
    join(bob, testserver::kOpenGuildId);
    const mg::PBMsgImpeachGuildLeaderReq impeach;
    EXPECT_EQ(refusal(cara, mg::ID_IMPEACH_GUILD_LEADER_REQ, impeach), ec::ERR_ROLE_HAD_NO_GUILD);
    EXPECT_EQ(refusal(bob, mg::ID_IMPEACH_GUILD_LEADER_REQ, impeach), ec::ERR_GUILD_IMPEACH_LEADER_ONLINE);
    // Counts from the world's configured time in seconds, not from the clock of the machine
    // running the test.
    const std::int64_t now = static_cast<std::int64_t>(world->settings().serverTimeMs / 1000);
    // Four days are 345600 seconds, still short of the limit. The request at five days, 432000
    // seconds, goes through.
    ASSERT_TRUE(guilds()->setLastLogout(testserver::kOpenGuildId, 90001, now - 4 * 86400));
    EXPECT_EQ(refusal(bob, mg::ID_IMPEACH_GUILD_LEADER_REQ, impeach), ec::ERR_GUILD_COMMON_IMPEACH_LEADER);
    EXPECT_EQ(member(guild(testserver::kOpenGuildId), 90001)->position, 1);

    ASSERT_TRUE(guilds()->setLastLogout(testserver::kOpenGuildId, 90001, now - 5 * 86400));
    bob.send(mg::ID_IMPEACH_GUILD_LEADER_REQ, impeach);
    auto card = await<mg::PBMsgImpeachGuildLeaderRes>(bob, mg::ID_IMPEACH_GUILD_LEADER_RES);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->guild_card().leader_id(), kBob);
    auto handed = await<mg::PBMsgGuildBroadcastNotify>(bob, mg::ID_GUILD_BROADCAST_NOTIFY);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->modify_type(), 8);
    // Two seats change together: Bob rises to leader and 90001 falls to common member.
    EXPECT_EQ(handed->member_modify_size(), 2);
    const GuildWorld::Guild g = guild(testserver::kOpenGuildId);
    EXPECT_EQ(member(g, kBob)->position, 1);
    EXPECT_EQ(member(g, 90001)->position, 3);
    // The new leader impeaches nobody.
    EXPECT_EQ(refusal(bob, mg::ID_IMPEACH_GUILD_LEADER_REQ, impeach), ec::ERR_GUILD_HAS_NO_AUTHORITY);
}

// Cara leaves, finds herself held back, fails to pay, pays, and joins with the very request that
// was turned away before.
TEST_F(GuildWorldTest, LeavingAGuildMakesAPlayerWaitOrPayToJoinAgain) {
    // She has not left a guild yet, so there is no wait to clear.
    EXPECT_EQ(refusal(cara, mg::ID_CLEAR_JOIN_GUILD_CD_REQ, mg::PBMsgClearJoinGuildCdReq()), ec::ERR_INVALID_PARAME);
    join(cara, testserver::kOpenGuildId);
    mg::PBMsgGuildMemberManageReq quit;
    // Type 5 with the sender's own role id is how a member leaves.
    quit.set_manage_type(5);
    quit.set_role_id(kCara);
    cara.send(mg::ID_GUILD_MEMBER_MANAGE_REQ, quit);
    ASSERT_TRUE(cara.waitFor(mg::ID_GUILD_MEMBER_MANAGE_RES));

    cara.send(mg::ID_JOIN_GUILD_CD_INFO_REQ, mg::PBMsgJoinGuildCdInfoReq());
    auto info = await<mg::PBMsgJoinGuildCdInfoRes>(cara, mg::ID_JOIN_GUILD_CD_INFO_RES);
    ASSERT_TRUE(info);
    // Asked right after leaving, the wait is still at its full length. The check after the next
    // join attempt is looser and asks only for time remaining.
    EXPECT_EQ(info->clear_cd_info().join_guild_cd(), GuildWorld::kJoinWaitSeconds);
    ASSERT_EQ(info->clear_cd_info().consume().props_list_size(), 1);
    EXPECT_EQ(info->clear_cd_info().consume().props_list(0).props_num(), GuildWorld::kJoinWaitGold);

    // Joining meanwhile answers with the wait, and the player stays out.
    mg::PBMsgJoinGuildReq again;
    again.set_join_type(1);
    again.set_guild_id(testserver::kOpenGuildId);
    cara.send(mg::ID_JOIN_GUILD_REQ, again);
    auto waiting = await<mg::PBMsgJoinGuildRes>(cara, mg::ID_JOIN_GUILD_RES);
    ASSERT_TRUE(waiting);
    // This refusal comes as an ordinary join reply with a false result, not as an error notice, so
    // refusal() would not see it and join() would take it for a success.
    EXPECT_FALSE(waiting->join_result());
    EXPECT_GT(waiting->clear_cd_info().join_guild_cd(), 0);
    EXPECT_EQ(world->account("cara")->guildId, 0);

    // First too little gold, then 500, so the remainder checked below is 500 less the price.
    world->editAccount("cara", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 10; });
    EXPECT_EQ(refusal(cara, mg::ID_CLEAR_JOIN_GUILD_CD_REQ, mg::PBMsgClearJoinGuildCdReq()), ec::ERR_GOLD_NOT_ENOUGH);
    world->editAccount("cara", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = 500; });
    cara.send(mg::ID_CLEAR_JOIN_GUILD_CD_REQ, mg::PBMsgClearJoinGuildCdReq());
    auto cleared = await<mg::PBMsgClearJoinGuildCdRes>(cara, mg::ID_CLEAR_JOIN_GUILD_CD_RES);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->join_guild_cd(), 0);
    EXPECT_EQ(world->account("cara")->value(module_props::NUMERICAL_GOLD), 500 - GuildWorld::kJoinWaitGold);
    cara.send(mg::ID_JOIN_GUILD_REQ, again);
    auto joined = await<mg::PBMsgJoinGuildRes>(cara, mg::ID_JOIN_GUILD_RES);
    ASSERT_TRUE(joined);
    // Reads the result itself, since the arrival of a reply proves nothing here.
    EXPECT_TRUE(joined->join_result());
}

TEST_F(GuildWorldTest, TheMemberListShowsEachMembersLevelAndPower) {
    join(bob, testserver::kOpenGuildId);
    // Changed after joining, so the list has to take the level from the account and not from a
    // copy made when Bob joined.
    world->editAccount("bob", [](testserver::PlayerState& p) { p.level = 33; });
    bob.send(mg::ID_ENTER_GUILD_REQ, mg::PBMsgEnterGuildReq());
    auto entered = await<mg::PBMsgEnterGuildRes>(bob, mg::ID_ENTER_GUILD_RES);
    ASSERT_TRUE(entered);
    const auto& rows = entered->guild_detail_info().member_list().memeber_list();
    // The open guild's two sample members and Bob.
    ASSERT_EQ(rows.size(), 3);
    struct Row {
        std::int32_t roleId, level;
        std::int64_t power;
    };
    const std::int64_t bobPower = testserver::teamPower(*world->account("bob"));
    // With a power of zero, a field that was never filled in would pass the comparison below.
    ASSERT_GT(bobPower, 0);
    // The sample members keep their own figures; a played member's are its account's.
    for (const Row& want : {Row{90001, 40, 88000}, Row{90002, 35, 61000}, Row{kBob, 33, bobPower}}) {
        auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const mg::PBGuildMember& m) { return m.role_display().role_id() == want.roleId; });
        // Stops before the iterator is dereferenced when a role is missing; the streamed id tells
        // which one.
        ASSERT_NE(row, rows.end()) << want.roleId;
        EXPECT_EQ(row->role_display().role_lvl(), want.level) << want.roleId;
        EXPECT_EQ(row->role_display().power(), want.power) << want.roleId;
    }
}

// Goes from a guild id without a seat, to seating the same role twice, to a build that works from
// that single seat.
TEST_F(GuildWorldTest, TheSeatedSampleMemberActsAsAMemberAndIsSeatedOnce) {
    // The guild's id alone, without a seat in its member list, is no membership.
    world->editAccount("cara", [](testserver::PlayerState& p) {
        p.guildId = static_cast<std::int32_t>(testserver::kOpenGuildId);
    });
    const std::int32_t unseated = refusal(cara, mg::ID_GUILD_BUILD_REQ, build(1));
    // Any refusal will do here. Zero would mean that no error notice came.
    EXPECT_NE(unseated, 0);
    EXPECT_EQ(member(guild(testserver::kOpenGuildId), kCara), nullptr);

    // The second round has to find the existing seat and add no other, which the count below
    // checks.
    for (int i = 0; i < 2; ++i)
        world->editAccount("cara", [&](testserver::PlayerState& p) { guilds()->seatSampleMember(p, 5); });
    const GuildWorld::Guild seated = guild(testserver::kOpenGuildId);
    EXPECT_EQ(std::count_if(seated.members.begin(), seated.members.end(),
                            [](const GuildWorld::Member& m) { return m.roleId == kCara; }),
              1);
    cara.send(mg::ID_GUILD_BUILD_REQ, build(1));
    auto built = await<mg::PBMsgGuildBuildRes>(cara, mg::ID_GUILD_BUILD_RES);
    ASSERT_TRUE(built);
    // The first counted build: the attempt refused before the seating did not use one up.
    EXPECT_EQ(built->cur_guild_num(), 1);
    // Five is the contribution given at seating and ten comes from the silver build. Seating twice
    // did not double the five.
    EXPECT_EQ(built->role_cur_contribution(), 5 + 10);
}

}  // namespace
