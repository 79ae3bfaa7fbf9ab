// The match world through a bare client: the cross-server bracket's results growing with the
// rounds (a bye won by the guild beside the empty place, the player's guild winning the final),
// and bids that add up to the guild's materials and no further, a refused one changing nothing.
#include <gtest/gtest.h>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/match_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using Stage = testserver::MatchWorld::MatchStage;
using worldtest::await;

constexpr std::int32_t kGuild = static_cast<std::int32_t>(testserver::kOpenGuildId);

class MatchWorldTest : public ::testing::Test {
protected:
    MatchWorldTest() {
        m_world = testserver::GameWorld::create(m_server);
        testserver::PlayerState ann = testserver::sampleAccount("ann", "Su Yun", 20001);
        ann.guildId = kGuild;
        m_world->addAccount(ann);
        EXPECT_EQ(testserver::installWorlds(*m_world, "guild,match"), "");
        m_matches = static_cast<testserver::MatchWorld*>(m_world->module("match"));
    }
    void SetUp() override {
        ASSERT_TRUE(m_ann.login("ann"));
        ASSERT_TRUE(m_ann.waitFor(module_core::ID_ROLE_BASE_RES));
    }
    std::optional<ggm::PBS2CMsgMatchGroupListRes> bracketAt(Stage stage) {
        m_matches->setMatchStage(true, stage);
        m_ann.send(ggm::ID_C2S_MATCH_GROUP_LIST_REQ, ggm::PBC2SMsgMatchGroupListReq());
        return await<ggm::PBS2CMsgMatchGroupListRes>(m_ann, ggm::ID_S2C_MATCH_GROUP_LIST_RES);
    }

    testserver::TestServer m_server;
    std::shared_ptr<testserver::GameWorld> m_world;
    testserver::MatchWorld* m_matches = nullptr;
    testserver::WorldClient m_ann{m_server.port()};
};

TEST_F(MatchWorldTest, BracketResultsFollowTheRounds) {
    struct Case {
        Stage stage;
        int results;
    };
    const Case cases[] = {{{9, 1, 4, 2}, 0}, {{9, 1, 9, 3}, 4}, {{9, 1, 10, 4}, 6}, {{9, 1, 11, 4}, 7}};
    for (const Case& c : cases) {
        auto res = bracketAt(c.stage);
        ASSERT_TRUE(res) << c.stage.stat;
        ASSERT_EQ(res->knockout_guild_list_size(), 8);
        EXPECT_EQ(res->knockout_guild_list(0).guild_id(), kGuild);
        EXPECT_EQ(res->knockout_guild_list(5).guild_id(), 0);
        EXPECT_EQ(res->knockout_fight_result_size(), c.results) << c.stage.stat;
        if (c.results >= 4) {
            // Quarter-final 2 pairs place 4 with the empty place 5: place 4 goes through.
            const ggm::PBCKnockoutFightResult& bye = res->knockout_fight_result(2);
            EXPECT_EQ(bye.des_guild_id(), 0);
            EXPECT_EQ(bye.win_guild_id(), res->knockout_guild_list(4).guild_id());
        }
        if (c.results == 7) {
            EXPECT_EQ(res->knockout_fight_result(6).match_type(), 4);
            EXPECT_EQ(res->knockout_fight_result(6).win_guild_id(), kGuild);
        }
    }
}

TEST_F(MatchWorldTest, BidsAddUpToTheGuildsMaterials) {
    m_matches->setMatchStage(false, Stage{5, 1, 1, 1});
    const std::int32_t materials = static_cast<std::int32_t>(
        static_cast<testserver::GuildWorld*>(m_world->module("guild"))->guild(testserver::kOpenGuildId)->materials);
    ASSERT_GT(materials, 100);
    const std::int32_t bids[] = {100, materials, materials - 100};
    for (std::int32_t amount : bids) {
        gm::PBMsgGuildMatchBidReq bid;
        bid.set_guild_materials(amount);
        m_ann.send(gm::ID_GUILD_MATCH_BID_REQ, bid);
    }
    // The first and the third are taken; the second would pass the materials and changes nothing.
    auto first = await<gm::PBMsgGuildMatchBidRes>(m_ann, gm::ID_GUILD_MATCH_BID_RES);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->guild_materials(), 100);
    auto third = await<gm::PBMsgGuildMatchBidRes>(m_ann, gm::ID_GUILD_MATCH_BID_RES);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->guild_materials(), materials);
    EXPECT_EQ(m_matches->bid(false, kGuild), materials);
    EXPECT_EQ(worldtest::refusalCodes(*m_world), (std::vector<std::int32_t>{err_code::ERR_PROPS_NOT_ENOUGH}));
    // The cross-server tournament keeps bids of its own.
    EXPECT_EQ(m_matches->bid(true, kGuild), 0);
}

}  // namespace
