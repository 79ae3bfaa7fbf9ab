// Roles and heroines at the levels a server keeps them at: an account made at a level below the
// sandbox's open level holds that level's experience and no heroine above it, and the military
// exam shows the role's own card with its level and power, the account's heroines at their
// levels, and an examiner at the role's level with its power.
#include <gtest/gtest.h>

#include <string>

#include "protocol/module_kungfuexam.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/kungfu_world.h"
#include "testing/server/world/team_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace levelexam = module_kungfuexam;

// An account as the test server makes one for `--account NAME:LEVEL`.
testserver::PlayerState madeAt(const std::string& name, std::int32_t level) {
    testserver::PlayerState state = testserver::sampleAccount(name, name, 7001);
    testserver::openEveryFeature(state);
    testserver::addTeamSample(state);
    testserver::addTrainingSample(state);
    testserver::settleRoleLevel(state, level);
    testserver::addGrowthSample(state);
    return state;
}

TEST(RoleLevel, AnAccountMadeAtALevelHoldsItsExperienceAndNoHeroineAboveIt) {
    for (std::int32_t level : {1, 12, 25, 39, 40, 59, 60}) {
        const testserver::PlayerState state = madeAt("a", level);
        EXPECT_EQ(state.level, level);
        const std::int64_t exp = state.value(module_props::NUMERICAL_EXP);
        EXPECT_GE(exp, testserver::roleLevelExp(level)) << level;
        if (level < testserver::kTopRoleLevel) {
            EXPECT_LT(exp, testserver::roleUpgradeExp(level)) << level;
        } else {
            EXPECT_EQ(exp, testserver::roleLevelExp(level)) << level;
        }
        ASSERT_FALSE(state.heroes.empty());
        for (const testserver::OwnedHero& h : state.heroes) {
            EXPECT_LE(h.level, level) << "heroine " << h.heroId << " of a level-" << level << " role";
            EXPECT_GE(h.exp, testserver::growthLevelExp(h.level)) << h.heroId;
            EXPECT_LT(h.exp, testserver::growthLevelExp(h.level + 1)) << h.heroId;
        }
    }
}

TEST(RoleLevel, TheExamShowsTheHeroinesLevelsAndAnExaminerAtTheRolesLevelWithItsPower) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    ASSERT_EQ(testserver::installWorlds(*world, "kungfu"), "");
    const struct {
        const char* account;
        std::int32_t role, heroine;  // the role's level and that of the exam's heroine (0: not held)
        std::int32_t shown;          // the heroine's level the exam shows
    } cases[] = {{"low", 20, 14, 14}, {"mid", 30, 30, 30}, {"high", 45, 40, 40}, {"without", 35, 0, 35}};
    std::int32_t roleId = 7400;
    for (const auto& c : cases) {
        testserver::PlayerState state = testserver::sampleAccount(c.account, c.account, ++roleId);
        state.level = c.role;
        std::erase_if(state.heroes, [](const testserver::OwnedHero& h) {
            return h.heroId == testserver::KungfuWorldSettings{}.heroId;
        });
        if (c.heroine > 0) state.heroes.push_back({7, testserver::KungfuWorldSettings{}.heroId, c.heroine});
        world->addAccount(state);
    }
    std::int64_t lastPower = 0;
    for (const auto& c : cases) {
        auto client = worldtest::loggedIn(server.port(), c.account);
        client->send(levelexam::ID_ENTER_KUNGFU_REQ, levelexam::PBMsgEnterKungfuReq{});
        auto exam = worldtest::await<levelexam::PBMsgEnterKungfuRes>(*client, levelexam::ID_ENTER_KUNGFU_RES);
        ASSERT_TRUE(exam) << c.account;
        const auto& own = exam->kungfu_info().player().hero_list();
        ASSERT_EQ(own.hero_list_size(), 1) << c.account;
        EXPECT_EQ(own.hero_list(0).simple_info().hero_level(), c.shown) << c.account;
        // The player's card: the role's level and its team's power.
        const auto& mine = exam->kungfu_info().player().role_display();
        EXPECT_EQ(mine.role_lvl(), c.role) << c.account;
        EXPECT_EQ(mine.role_name(), c.account);
        EXPECT_EQ(mine.power(), testserver::teamPower(*world->account(c.account))) << c.account;
        EXPECT_GT(mine.power(), 0) << c.account;
        const auto& enemy = exam->kungfu_info().enemy();
        EXPECT_EQ(enemy.role_display().role_lvl(), c.role) << c.account;
        for (const auto& hero : enemy.hero_list().hero_list())
            EXPECT_EQ(hero.simple_info().hero_level(), c.role) << c.account;
        // The examiner's power grows with its level.
        EXPECT_GT(enemy.role_display().power(), 0) << c.account;
        if (c.role > cases[0].role && std::string(c.account) != "without") {
            EXPECT_GT(enemy.role_display().power(), lastPower) << c.account;
        }
        lastPower = enemy.role_display().power();
    }
}

}  // namespace
