// The role's own figures and name through bare clients: the role base's next level's experience
// (as the shipped experience table has it), friend count, stamina refresh times and creation
// time; the rename's price and the rename with every refusal leaving the name and the diamonds
// as they were; the reserved role's notice, its login's whole answer, before its server opens; the month-card mark of a
// chat line; the friend's status notice after a visit to the friend's palace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_friend.pb.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/role_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

// Named, since the binary's sources compile in batches whose anonymous names are shared.
namespace roleworldtest {

namespace mc = module_core;
namespace mf = module_friend;
namespace mp = module_props;
using testserver::PlayerState;
using testserver::WorldClient;

// Unix milliseconds of the world's time while clockMs is 0. The expectations below take the
// current time as kStartMs plus clockMs, so the start in seconds is kStartMs / 1000 =
// 1,700,000,000.
constexpr std::uint64_t kStartMs = 1'700'000'000'000ULL;

// Two friends (ann with a month card, bea) and a stranger, on a world whose clock the test moves.
class RoleWorldTest : public ::testing::Test {
protected:
    // Everything is in place before a client connects: the clock, the modules, then the accounts.
    // A test that needs an account in another state edits it with editAccount and logs in
    // afterwards, so that the login's role base shows the change.
    RoleWorldTest() {
        testserver::WorldSettings settings;
        // The lambda holds this fixture and reads clockMs at each call, so a test moves the
        // world's time just by storing to clockMs.
        settings.clockMs = [this] { return clockMs.load(); };
        world = testserver::GameWorld::create(server, settings);
        EXPECT_TRUE(testserver::installWorlds(*world, "palace,friends,chat,charge,roles").empty());
        // The cast gives null when no such module is installed, so the tests that use roles or
        // charge first assert that the pointer is set.
        roles = dynamic_cast<testserver::RoleWorld*>(world->module("roles"));
        charge = dynamic_cast<testserver::ChargeWorld*>(world->module("charge"));
        PlayerState ann = testserver::sampleAccount("ann", "Su Yun", 20001);
        // Friendship is kept as account names on each side, so it is entered for both ann and bea.
        // The role ids 20001 and 20002 are what requests and answers carry instead.
        ann.friends = {"bea"};
        testserver::addLoudSpeakerSample(ann);
        PlayerState bea = testserver::sampleAccount("bea", "Lan Xi", 20002);
        bea.friends = {"ann"};
        testserver::addLoudSpeakerSample(bea);
        world->addAccount(ann);
        world->addAccount(bea);
        world->addAccount(testserver::sampleAccount("cat", "Mu Qin", 20003));
    }
    // Uses EXPECT, since gtest's ASSERT macros cannot return from a function with a result. The
    // client comes back even after a failed login, and the caller's next wait then tells.
    std::unique_ptr<WorldClient> login(const std::string& account) {
        auto client = std::make_unique<WorldClient>(server.port());
        EXPECT_TRUE(client->login(account)) << account;
        return client;
    }
    // Makes a connection of its own for each call and drops it on return. Calling it while a
    // test's client is on the same account therefore logs that account in a second time.
    std::optional<mc::PBMsgRoleBaseInfoRes> roleBaseOf(const std::string& account) {
        auto client = login(account);
        return worldtest::await<mc::PBMsgRoleBaseInfoRes>(*client, mc::ID_ROLE_BASE_RES);
    }
    // Only sends. The caller awaits either the rename's answer or the refusal, which lets accepted
    // and refused renames share this helper.
    void rename(WorldClient& client, const std::string& name) {
        mc::PBMsgRoleRenameReq req;
        req.set_name(name);
        client.send(mc::ID_C2S_ROLE_RENAME_REQ, req);
    }

    // An offset from kStartMs, not a full time. It is atomic because the world may read it while
    // the test writes it, and it is declared before server and world so that it is destroyed after
    // them and the clock lambda never reads a dead member.
    std::atomic<std::int64_t> clockMs{0};
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    testserver::RoleWorld* roles = nullptr;
    testserver::ChargeWorld* charge = nullptr;
};

// ---- the role base ----

TEST(RoleLevelExp, FollowsTheShippedExperienceTable) {
    std::ifstream file(std::filesystem::path(VERMILION_SOURCE_DIR) / "content/tables/hero_exp_config.json");
    ASSERT_TRUE(file) << "no experience table";
    const nlohmann::json rows = nlohmann::json::parse(file);
    ASSERT_FALSE(rows.empty());
    std::int32_t top = 0;
    for (const nlohmann::json& row : rows) {
        // The row's NextLevel is the level its roleExp is compared for, with no shift by one: a
        // row with NextLevel 13 must equal roleLevelExp(13).
        const std::int32_t level = row.at("NextLevel").get<std::int32_t>();
        EXPECT_EQ(testserver::roleLevelExp(level), row.at("roleExp").get<std::int64_t>()) << "level " << level;
        // The highest level is gathered over all rows, so the table's row order does not matter
        // when it is compared with kTopRoleLevel.
        top = std::max(top, level);
    }
    EXPECT_EQ(top, testserver::kTopRoleLevel);
    EXPECT_EQ(testserver::roleLevelExp(1), 0);
}

// The upgrade figure is the threshold of the level after the one held: level 12 gives that of 13,
// and 59 gives that of 60. From 60 on it stays at level 60's threshold, and 200 shows that a level
// past the top is held to it too.
TEST(RoleLevelExp, TheNextLevelsExperienceStopsAtTheTopLevel) {
    struct Case {
        std::int32_t level;
        std::int64_t upgrade;
    };
    for (const Case& c : std::vector<Case>{{1, testserver::roleLevelExp(2)},
                                           {12, testserver::roleLevelExp(13)},
                                           {40, testserver::roleLevelExp(41)},
                                           {59, testserver::roleLevelExp(60)},
                                           {60, testserver::roleLevelExp(60)},
                                           {200, testserver::roleLevelExp(60)}}) {
        EXPECT_EQ(testserver::roleUpgradeExp(c.level), c.upgrade) << "level " << c.level;
    }
}

TEST_F(RoleWorldTest, TheRoleBaseCarriesTheNextLevelsExperienceTheFriendsAndTheStaminaTimes) {
    world->editAccount("ann", [](PlayerState& p) {
        testserver::openEveryFeature(p);
        p.values[mp::NUMERICAL_ENERGY] = 96;
        p.energyMax = 120;
    });
    // Taken before the login; the test does not move clockMs in between, so the role base is
    // computed for this same moment.
    const std::uint64_t now = world->nowMs();
    auto base = roleBaseOf("ann");
    ASSERT_TRUE(base);
    const mc::PBRoleNumericalValue& n = base->numerical();
    EXPECT_EQ(n.level(), testserver::kOpenLevel);
    EXPECT_EQ(n.upgrade_exp(), testserver::roleLevelExp(testserver::kOpenLevel + 1));
    EXPECT_GE(n.exp(), testserver::roleLevelExp(testserver::kOpenLevel)) << "within the level it holds";
    EXPECT_LT(n.exp(), n.upgrade_exp());
    EXPECT_EQ(base->friend_num(), 1);
    // The next point within one step of now, the full bar 23 steps after it.
    const std::int64_t next = n.energy().refresh_time();
    // Strictly later than now: if now falls exactly on a step, the next point is a whole step
    // away, which the upper bound below still admits.
    EXPECT_GT(next, static_cast<std::int64_t>(now));
    EXPECT_LE(next, static_cast<std::int64_t>(now) + testserver::kEnergyPointMs);
    // With 96 of 120, 24 points are missing. The first comes at next, and the other 23 take one
    // step each, hence next + 23 steps.
    EXPECT_EQ(n.energy().refresh_max(), next + 23 * testserver::kEnergyPointMs);
}

TEST_F(RoleWorldTest, TheStaminaTimesMoveWithTheClockAndAFullBarHasNone) {
    auto first = roleBaseOf("ann");
    ASSERT_TRUE(first);
    // Moving by exactly one step must move the refresh time by exactly one step, wherever within a
    // step the start lies. A full bar would carry no time in either answer and fail the
    // comparison, so ann has to be below her cap in both.
    clockMs += testserver::kEnergyPointMs;
    auto later = roleBaseOf("ann");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->numerical().energy().refresh_time(),
              first->numerical().energy().refresh_time() + testserver::kEnergyPointMs);

    world->editAccount("bea", [](PlayerState& p) { p.values[mp::NUMERICAL_ENERGY] = p.energyMax; });
    auto full = roleBaseOf("bea");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->numerical().energy().energy(), full->numerical().energy().energy_max());
    // Checks that the fields are absent rather than zero, since reading an unset protobuf field
    // gives 0 as well.
    EXPECT_FALSE(full->numerical().energy().has_refresh_time());
    EXPECT_FALSE(full->numerical().energy().has_refresh_max());
}

// Below its cap stamina comes back a point at each whole step of the world's clock, up to the
// cap; the client's ask at the end of its countdown is answered with the numerical notice of the
// points and the next point's time, which the next role base gives too.
TEST_F(RoleWorldTest, StaminaComesBackAPointAtEachStepUpToItsCapWithItsNotice) {
    world->editAccount("ann", [](PlayerState& p) {
        p.values[mp::NUMERICAL_ENERGY] = 96;
        p.energyMax = 120;
    });
    constexpr std::int64_t kStep = testserver::kEnergyPointMs;
    // The division rounds down and the + 1 goes to the next boundary. With a step of 10, a time of
    // 25 gives 30, and a time of 30 gives 40, not 30.
    const std::int64_t firstPoint = (static_cast<std::int64_t>(kStartMs) / kStep + 1) * kStep;
    auto client = login("ann");
    auto base = worldtest::await<mc::PBMsgRoleBaseInfoRes>(*client, mc::ID_ROLE_BASE_RES);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->numerical().energy().refresh_time(), firstPoint);
    const struct {
        const char* what;
        std::int64_t at;  // Unix milliseconds
        std::int32_t stamina;
    } cases[] = {
        {"just before the first step", firstPoint - 1, 96},
        {"at the first step", firstPoint, 97},
        {"within the step after it", firstPoint + kStep - 1, 97},
        {"five steps on", firstPoint + 5 * kStep, 102},
        {"past the steps to the cap", firstPoint + 100 * kStep, 120},
        {"further on at the cap", firstPoint + 200 * kStep, 120},
    };
    // The cases share one account and build on each other, so their times must rise. Five steps
    // after the first point six points have come back, 96 + 6 = 102; a hundred steps after it the
    // sum would be 197, which the cap holds at 120.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table holds absolute times while clockMs is an offset, so the start is taken off.
        clockMs = c.at - static_cast<std::int64_t>(kStartMs);
        client->send(mc::ID_PLAYER_REFRESH_TIME_REQ, mc::PBMsgPlayerEnergyRefreshTimeReq{});
        auto notice = worldtest::await<mc::PBMsgRoleNumericalValueNotify>(*client, mc::ID_PLAYER_NUMERICAL_NOTIFY);
        ASSERT_TRUE(notice);
        const mc::PBEnergy& energy = notice->numerical().energy();
        EXPECT_EQ(energy.energy(), c.stamina);
        EXPECT_EQ(energy.energy_max(), 120);
        // The points must be in the account itself, not just worked out for the notice.
        EXPECT_EQ(world->account("ann")->value(mp::NUMERICAL_ENERGY), c.stamina);
        if (c.stamina < 120) {
            // The same boundary rule as for firstPoint. At 97 of 120 the bar is full 120 - 97 - 1
            // = 22 steps after the next point, since that point is itself one of the 23 missing.
            const std::int64_t next = (c.at / kStep + 1) * kStep;
            EXPECT_EQ(energy.refresh_time(), next);
            EXPECT_EQ(energy.refresh_max(), next + (120 - c.stamina - 1) * kStep);
            auto again = roleBaseOf("ann");
            ASSERT_TRUE(again);
            EXPECT_EQ(again->numerical().energy().energy(), c.stamina);
            EXPECT_EQ(again->numerical().energy().refresh_time(), next);
            // roleBaseOf has just logged ann in on another connection, so the next case asks
            // through a fresh login instead of the earlier client.
            client = login("ann");
        } else {
            EXPECT_FALSE(energy.has_refresh_time());
        }
    }
    // The ask reports what the clock gave and spends nothing: its currency notice is no change the
    // client should have awaited.
    const std::vector<std::string> failures = server.failures();
    EXPECT_TRUE(failures.empty()) << (failures.empty() ? "" : failures.front());
}

TEST_F(RoleWorldTest, TheCreationTimeIsTheFirstLoginsOrTheNewRolesAndIsKept) {
    auto base = roleBaseOf("ann");
    ASSERT_TRUE(base);
    // The creation time is in seconds, unlike the world's clock; 1,700,000,000 fits the 32-bit
    // field, where the milliseconds would not.
    EXPECT_EQ(base->create_time(), static_cast<std::int32_t>(kStartMs / 1000));
    clockMs += 3'600'000;
    base = roleBaseOf("ann");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->create_time(), static_cast<std::int32_t>(kStartMs / 1000)) << "not moved by a later login";
    // The time must also survive the account's way to JSON and back, or a reloaded account would
    // lose its creation time.
    EXPECT_EQ(testserver::playerFromJson(testserver::toJson(*world->account("ann"))).createTime,
              static_cast<std::int64_t>(kStartMs / 1000));

    // No account dee was added, so the login leads to role creation. ID_CREATE_ROLE_RES is awaited
    // before the test has sent any create request, and the role base comes only once the role is
    // made.
    auto fresh = login("dee");
    ASSERT_TRUE(fresh->waitFor(mc::ID_CREATE_ROLE_RES));
    mc::PBMsgCreateRoleReq create;
    create.set_rolename("Yu Zhu");
    create.set_leader(1);
    fresh->send(mc::ID_CREATE_ROLE_REQ, create);
    auto created = worldtest::await<mc::PBMsgRoleBaseInfoRes>(*fresh, mc::ID_ROLE_BASE_RES);
    ASSERT_TRUE(created);
    // The clock was moved on by 3,600,000 ms above, so a role made now is dated 3600 seconds after
    // the start, at 1,700,003,600.
    EXPECT_EQ(created->create_time(), static_cast<std::int32_t>(kStartMs / 1000 + 3600));
}

// ---- the rename ----

TEST_F(RoleWorldTest, TheRenameIsPricedInDiamondsAndRenamesTheRoleForThem) {
    auto ann = login("ann");
    ASSERT_TRUE(ann->waitFor(mc::ID_ROLE_BASE_RES));
    ann->send(mc::ID_C2S_ROLE_RENAME_CONSUME_REQ, mc::PBMsgRoleRenameConsumeReq{});
    auto price = worldtest::await<mc::PBMsgRoleRenameConsumeRes>(*ann, mc::ID_S2C_ROLE_RENAME_CONSUME_RES);
    ASSERT_TRUE(price);
    // The price is a list of props with a single entry, and that entry is the numerical value
    // NUMERICAL_GOLD, the diamonds the purse is checked for below.
    ASSERT_EQ(price->consume().props_list_size(), 1);
    EXPECT_EQ(price->consume().props_list(0).props_type(), mp::DROP_TYPE_NUMERICAL);
    EXPECT_EQ(price->consume().props_list(0).props_id(), mp::NUMERICAL_GOLD);
    EXPECT_EQ(price->consume().props_list(0).props_num(), testserver::kRenamePrice);

    rename(*ann, "Yu Lan");
    auto gold = worldtest::await<mc::PBMsgRoleNumericalValueNotify>(*ann, mc::ID_PLAYER_NUMERICAL_NOTIFY);
    ASSERT_TRUE(gold);
    // 880 is what the sample account holds in diamonds before the rename. A change to that
    // sample's purse has to be followed here and in the account check below.
    EXPECT_EQ(gold->numerical().gold(), 880 - testserver::kRenamePrice);
    auto renamed = worldtest::await<mc::PBMsgRoleRenameRes>(*ann, mc::ID_S2C_ROLE_RENAME_RES);
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(renamed->success());
    EXPECT_EQ(renamed->new_role_name(), "Yu Lan");
    EXPECT_EQ(world->account("ann")->roleName, "Yu Lan");
    EXPECT_EQ(world->account("ann")->value(mp::NUMERICAL_GOLD), 880 - testserver::kRenamePrice);
    // Others see the new name, and the old one is free again.
    auto base = roleBaseOf("ann");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->rolename(), "Yu Lan");
    auto bea = login("bea");
    ASSERT_TRUE(bea->waitFor(mc::ID_ROLE_BASE_RES));
    // Proves that the old name was released: bea can take "Su Yun" only if ann's rename freed it
    // as well as claiming the new one.
    rename(*bea, "Su Yun");
    auto taken = worldtest::await<mc::PBMsgRoleRenameRes>(*bea, mc::ID_S2C_ROLE_RENAME_RES);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->new_role_name(), "Su Yun");
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(RoleWorldTest, ARenameTheRulesOrThePurseDoNotAllowIsRefusedAndChangesNothing) {
    // One diamond short of the price, the nearest purse that must still be refused.
    world->editAccount("cat", [](PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = testserver::kRenamePrice - 1; });
    struct Case {
        const char* account;
        std::string name;
        std::int32_t code;
    };
    // Each case breaks one rule. "Seven u" has seven characters, where the six of "Yu Lan" are
    // accepted in the test above. "Su Yun" is ann's own name and still counts as taken. Cat asks
    // for a valid, free name, so that only her purse can refuse it.
    const std::vector<Case> cases = {
        {"ann", "", err_code::E_USER_ACCOUNT_CREATE_INVALID_NAME},
        {"ann", " Yu Lan", err_code::E_USER_ACCOUNT_CREATE_INVALID_NAME},
        {"ann", "Yu Lan ", err_code::E_USER_ACCOUNT_CREATE_INVALID_NAME},
        {"ann", "Seven u", err_code::E_USER_ACCOUNT_CREATE_INVALID_NAME},
        {"ann", "Lan Xi", err_code::E_USER_ACCOUNT_CREATE_DUPLICATE_NAME},
        {"ann", "Su Yun", err_code::E_USER_ACCOUNT_CREATE_DUPLICATE_NAME},
        {"cat", "Yu Lan", err_code::ERR_GOLD_NOT_ENOUGH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " to '" + c.name + "'");
        // A copy taken before the request, so that the name and the diamonds can be compared with
        // the account's state after the refusal.
        const PlayerState before = *world->account(c.account);
        auto client = login(c.account);
        ASSERT_TRUE(client->waitFor(mc::ID_ROLE_BASE_RES));
        EXPECT_EQ(worldtest::refusedCode(*world, *client, [&] { rename(*client, c.name); }), c.code);
        const PlayerState after = *world->account(c.account);
        EXPECT_EQ(after.roleName, before.roleName);
        EXPECT_EQ(after.value(mp::NUMERICAL_GOLD), before.value(mp::NUMERICAL_GOLD));
    }
    {
        auto ann = login("ann");
        ASSERT_TRUE(ann->waitFor(mc::ID_ROLE_BASE_RES));
        // sendBody puts raw bytes in place of a built request, so this reaches the parsing of the
        // message rather than the name rules. It has its own code, ERR_INVALID_PARAME, and must
        // leave the name alone as well.
        EXPECT_EQ(worldtest::refusedCode(*world, *ann, [&] { ann->sendBody(mc::ID_C2S_ROLE_RENAME_REQ, "\xff\x01"); }),
                  err_code::ERR_INVALID_PARAME);
        EXPECT_EQ(world->account("ann")->roleName, "Su Yun");
    }
}

// ---- the reserved role ----

TEST_F(RoleWorldTest, AReservedRoleHearsOfItsServersOpeningUntilTheServerOpens) {
    ASSERT_NE(roles, nullptr);
    world->editAccount("ann", [](PlayerState& p) { p.curFaceId = 1002; });
    // The opening is given in seconds, one day after the start: 1,700,000,000 + 86,400 =
    // 1,700,086,400.
    const std::int64_t openAt = static_cast<std::int64_t>(kStartMs / 1000) + 86400;
    roles->reserve("ann", openAt);
    {
        // Sends the login request by hand, because the login helper expects the login to succeed
        // and a reserved role's does not.
        auto ann = std::make_unique<WorldClient>(server.port());
        mc::PBMsgLoginInfoReq request;
        request.set_username("ann");
        ann->send(mc::ID_LOGIN_INFO_REQ, request);
        auto notice = worldtest::await<mc::PBMsgRoleListNotify>(*ann, mc::ID_S2C_ROLE_LIST_NOTIFY);
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->begin(), openAt);
        ASSERT_EQ(notice->rolelist_size(), 1);
        EXPECT_EQ(notice->rolelist(0).rolename(), "Su Yun");
        EXPECT_EQ(notice->rolelist(0).roleid(), 20001u);
        EXPECT_EQ(notice->rolelist(0).face(), 1002);
        // The notice is the login's whole answer: the role is not let into the game, and the
        // connection is logged in as no one, so a request on it is refused.
        for (const auto& frame : ann->received()) {
            EXPECT_NE(frame.id, mc::ID_ROLE_BASE_RES);
            EXPECT_NE(frame.id, mc::ID_PLAYER_SESSION_NOTIFY);
        }
        EXPECT_EQ(worldtest::refusedCode(*world, *ann, [&] {
                      ann->send(mc::ID_C2S_ROLE_RENAME_CONSUME_REQ, mc::PBMsgRoleRenameConsumeReq{});
                  }),
                  err_code::ERR_PLAYER_SESSION_FAIL);
        // The refused login must not leave ann counted as online either.
        EXPECT_TRUE(world->onlineAccounts().empty());
    }
    // Other accounts, and the reserved one once the server has opened, log in without it.
    for (const char* account : {"bea", "ann"}) {
        if (std::string(account) == "ann") clockMs += 86400LL * 1000;
        auto client = login(account);
        // The module status notice shows that the account was let into the game; the frames
        // received up to then are searched for the role list notice.
        ASSERT_TRUE(client->waitFor(module_core::ID_S2C_MODULE_STATUS_NOTIFY)) << account;
        for (const auto& frame : client->received())
            EXPECT_NE(frame.id, mc::ID_S2C_ROLE_LIST_NOTIFY) << account;
    }
}

// ---- the month-card mark ----

TEST_F(RoleWorldTest, ALineCarriesTheMonthCardMarkWhileTheSpeakersCardRuns) {
    ASSERT_NE(charge, nullptr);
    // A card of 30 days for ann only, so that bea's line serves as the unmarked one.
    charge->runMonthCard("ann", 30);
    auto ann = login("ann");
    auto bea = login("bea");
    ASSERT_TRUE(ann->waitFor(mc::ID_ROLE_BASE_RES));
    ASSERT_TRUE(bea->waitFor(mc::ID_ROLE_BASE_RES));
    // The speaker's own line: the listeners' lines reach the speaker too.
    auto speak = [](WorldClient& client, std::int32_t roleId) {
        module_chat::PBMsgChatSpeakReq req;
        req.mutable_chat_content()->set_channel_type(testserver::kChatLoudSpeakerChannel);
        req.mutable_chat_content()->set_content_type(testserver::kChatLoudSpeakerContent);
        req.mutable_chat_content()->set_content("hear ye");
        client.send(module_chat::ID_CHAT_SPEAK_REQ, req);
        // Skips lines by other speakers. When ann speaks the second time, bea's line may be
        // waiting ahead of hers: its speaker is 20002, so the loop reads on to 20001. If no more
        // lines come, the loop ends and the empty content returned fails the caller's check of the
        // speaker.
        while (auto res = worldtest::await<module_chat::PBMsgChatSpeakRes>(client, module_chat::ID_CHAT_SPEAK_RES)) {
            if (res->chat_content().speaker_id() == roleId) return res->chat_content();
        }
        return module_chat::PBChatContent2{};
    };
    struct Case {
        WorldClient* speaker;
        std::int32_t roleId;
        std::int64_t passSeconds;
        bool marked;
    };
    for (const Case& c : std::vector<Case>{
             {ann.get(), 20001, 0, true}, {bea.get(), 20002, 0, false}, {ann.get(), 20001, 31 * 86400, false}}) {
        // Time passed adds up over the cases, and clockMs is not touched. The last case goes 31
        // days on, beyond the 30 of the card, so the same speaker loses the mark.
        charge->passTime(c.passSeconds);
        const module_chat::PBChatContent2 said = speak(*c.speaker, c.roleId);
        ASSERT_EQ(said.speaker_id(), c.roleId);
        EXPECT_EQ(said.month_card_active(), c.marked) << said.speaker_name();
        // The mark is told twice, as a flag on the line and as 1 or 0 in the speaker's role
        // display, and the two must agree.
        EXPECT_EQ(said.role_display().is_month_active(), c.marked ? 1 : 0) << said.speaker_name();
    }
    EXPECT_TRUE(world->refusals().empty());
}

// ---- the visit to a friend's palace ----

TEST_F(RoleWorldTest, AVisitToAFriendsPalaceAfterTheGiftPaysTheDaysRespectsOnce) {
    auto ann = login("ann");
    ASSERT_TRUE(ann->waitFor(mc::ID_ROLE_BASE_RES));
    auto visit = [&](std::int32_t roleId) {
        module_palace::PBMsgEnterFriendPalaceReq req;
        req.set_friend_role_id(roleId);
        ann->send(module_palace::ID_C2S_ENTER_FRIEND_PALACE_REQ, req);
    };
    // The list's answer comes after anything a visit sent before it.
    auto statusNow = [&] {
        ann->send(mf::ID_C2S_FRIENDS_QUERY_LIST_REQ, mf::PBMsgC2SQueryListReq{});
        auto list = worldtest::await<mf::PBMsgS2CQueryListRes>(*ann, mf::ID_S2C_FRIENDS_QUERY_LIST_RES);
        return list && list->friend_list_size() == 1 ? list->friend_list(0).status() : -1;
    };
    // Counts over everything received since the login, so the figures are running totals: 0 before
    // the gift, 1 after the paid visit, and still 1 at the end.
    auto notices = [&] {
        int n = 0;
        for (const auto& frame : ann->received()) n += frame.id == mf::ID_S2C_QINGAN_REFRESH_NOTIFY ? 1 : 0;
        return n;
    };

    // Before the day's gift the visit pays nothing.
    visit(20002);
    ASSERT_TRUE(ann->waitFor(module_palace::ID_S2C_ENTER_FRIEND_PALACE_RES));
    EXPECT_EQ(statusNow(), mf::E_GIVE_ENERGY_STATUS);
    EXPECT_EQ(notices(), 0);

    mf::PBMsgC2SSendPropsReq give;
    give.set_role_id(20002);
    ann->send(mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, give);
    ASSERT_TRUE(ann->waitFor(mf::ID_S2C_FRIENDS_SEND_PROPS_RES));
    // The gift moves the friend's status on from E_GIVE_ENERGY_STATUS, and only from this state
    // does a visit pay.
    EXPECT_EQ(statusNow(), mf::E_GO_QINGAN_STATUS);

    visit(20002);
    ASSERT_TRUE(ann->waitFor(module_palace::ID_S2C_ENTER_FRIEND_PALACE_RES));
    auto paid = worldtest::await<mf::PBMsgS2CQinganRefreshNotify>(*ann, mf::ID_S2C_QINGAN_REFRESH_NOTIFY);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->role_id(), 20002);
    EXPECT_EQ(paid->status(), mf::E_QIAN_END_STATUS);
    // The notice and the friend list must tell the same status, so the change is kept and not just
    // announced.
    EXPECT_EQ(statusNow(), mf::E_QIAN_END_STATUS);

    // A second visit pays nothing more; a stranger's palace is refused and changes nothing.
    visit(20002);
    ASSERT_TRUE(ann->waitFor(module_palace::ID_S2C_ENTER_FRIEND_PALACE_RES));
    EXPECT_EQ(statusNow(), mf::E_QIAN_END_STATUS);
    EXPECT_EQ(notices(), 1);
    // Cat, role 20003, is on no friend list. The status and the count are read again after the
    // refusal to show that it neither paid nor sent a notice.
    EXPECT_EQ(worldtest::refusedCode(*world, *ann, [&] { visit(20003); }), err_code::ERR_PALACE_NOT_FRIEND);
    EXPECT_EQ(statusNow(), mf::E_QIAN_END_STATUS);
    EXPECT_EQ(notices(), 1);
}

}  // namespace roleworldtest
