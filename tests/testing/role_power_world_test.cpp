// The role's max power as the worlds tell it: every role base carries the main team's power (the
// heroines' fight values as the worlds compute them), and an answer after which the team is
// stronger than ever is followed by the new max power; an answer that leaves the team as strong
// or weaker, or a refusal, sends none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace powerhero = module_hero;
namespace powercore = module_core;

constexpr std::int32_t kGreatBook = 21403;

class RolePowerWorldTest : public ::testing::Test {
protected:
    RolePowerWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_EQ(testserver::installWorlds(*world, "growth"), "");
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.level = 20;
        // A heroine outside the main team, and books for all.
        me.heroes.push_back(testserver::OwnedHero{3, 1003, 12});
        for (testserver::OwnedHero& h : me.heroes) h.exp = 100LL * h.level * h.level;
        me.addItem(kGreatBook, 30);
        world->addAccount(me);
    }
    std::int64_t power() const { return testserver::teamPower(*world->account("me")); }
    // The max powers the numerical notices sent with the answer to the request carry.
    std::vector<std::int32_t> maxPowersAfter(testserver::WorldClient& client, protocol::MessageId id,
                                             const google::protobuf::Message& body, protocol::MessageId answer) {
        const size_t before = client.received().size();
        client.send(id, body);
        EXPECT_TRUE(client.waitFor(answer)) << "no answer to " << id;
        // The notice comes after the answer; a second request fences it.
        client.send(powerhero::ID_HERO_UPGRADE_INFO_REQ, upgradeInfo(1));
        EXPECT_TRUE(client.waitFor(powerhero::ID_HERO_UPGRADE_INFO_RES));
        std::vector<std::int32_t> out;
        for (size_t i = before; i < client.received().size(); ++i) {
            const testserver::ServerFrame& f = client.received()[i];
            if (f.id != powercore::ID_PLAYER_NUMERICAL_NOTIFY) continue;
            auto values = f.as<powercore::PBMsgRoleNumericalValueNotify>();
            if (values && values->numerical().max_power() >= 0) out.push_back(values->numerical().max_power());
        }
        return out;
    }
    static powerhero::PBMsgHeroUpgradeInfoReq upgradeInfo(std::int32_t pos) {
        powerhero::PBMsgHeroUpgradeInfoReq ask;
        ask.set_hero_pos(pos);
        return ask;
    }
    static powerhero::PBMsgHeroUseExpPillReq books(std::int32_t pos) {
        powerhero::PBMsgHeroUseExpPillReq ask;
        ask.set_hero_pack_pos(pos);
        ask.set_exp_pill_id(kGreatBook);
        ask.set_use_type(powerhero::USE_10_EXP_PILLS);
        return ask;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

TEST_F(RolePowerWorldTest, TheRoleBaseAndAStrongerTeamTellTheMaxPower) {
    const std::int64_t start = power();
    ASSERT_GT(start, 0);
    {
        testserver::WorldClient client(server.port());
        ASSERT_TRUE(client.login("me"));
        auto role = worldtest::await<powercore::PBMsgRoleBaseInfoRes>(client, powercore::ID_ROLE_BASE_RES);
        ASSERT_TRUE(role);
        EXPECT_EQ(role->numerical().max_power(), start);
    }

    auto client = worldtest::loggedIn(server.port(), "me");
    using Powers = std::vector<std::int32_t>;
    // Books for the heroine outside the team: the team is as strong as before.
    EXPECT_EQ(maxPowersAfter(*client, powerhero::ID_HERO_USE_EXP_PILL_REQ, books(3), powerhero::ID_HERO_USE_EXP_PILL_RES),
              Powers{});
    // Books for a heroine of the team: her levels raise the max power to the team's new power.
    const Powers told =
        maxPowersAfter(*client, powerhero::ID_HERO_USE_EXP_PILL_REQ, books(2), powerhero::ID_HERO_USE_EXP_PILL_RES);
    const std::int64_t raised = power();
    EXPECT_EQ(told, Powers{static_cast<std::int32_t>(raised)});
    EXPECT_GT(raised, start);
    // A refused use (the main heroine takes no books) sends none.
    EXPECT_EQ(maxPowersAfter(*client, powerhero::ID_HERO_USE_EXP_PILL_REQ, books(1), powercore::ID_ERR_CODE_NOTICE),
              Powers{});
    EXPECT_EQ(power(), raised);

    // The next login's role base carries the highest power reached.
    auto again = std::make_unique<testserver::WorldClient>(server.port());
    ASSERT_TRUE(again->login("me"));
    auto role = worldtest::await<powercore::PBMsgRoleBaseInfoRes>(*again, powercore::ID_ROLE_BASE_RES);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->numerical().max_power(), raised);
}

}  // namespace
