// The world boss's replies: the enter reply opens the panel or refreshes it, the two ranking
// messages share one local id under different keys, a failed cooldown clearing only logs, and
// the requests carry what the panel gives them.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "features/challenges/world_boss.h"
#include "protocol/module_boss.pb.h"

namespace challengetest {
namespace {

namespace mb = module_boss;
using core::MsgID;

// Feeds single server replies to the client and checks which local messages they become and what
// each bundle holds. The fixture connects first and then records the listed posts; posted and
// bundles grow side by side, so bundles[i] belongs to posted[i]. Requests run the other way: a
// request function is called and its frame is read back from the server.
class WorldBossReplies : public ChallengeServerTest {
protected:
    WorldBossReplies() {
        connect();
        recordPosts({MsgID::WORLD_BOSS_UPDATE_INFO, MsgID::WORLD_BOSS_RANK_UPDATE,
                     MsgID::WORLD_BOSS_CLEARCD, MsgID::WORLD_BOSS_ENTER_FIGHT,
                     MsgID::WORLD_BOSS_HP_REFRESH, MsgID::WORLD_BOSS_INSPIRE});
    }
};

TEST_F(WorldBossReplies, TheEnterReplyOpensThePanelOrRefreshesIt) {
    // A param of 1 is the refresh case: one local message carries the reply, and a closed panel
    // stays closed.
    mb::PBMsgEnterWorldBossRes update;
    update.set_param(1);
    deliver(mb::ID_ENTER_WORLD_BOSS_RES, update);
    EXPECT_FALSE(isOpen(features::challenges::WorldBossReceive::kPanel));
    ASSERT_EQ(posted, std::vector<int32_t>{MsgID::WORLD_BOSS_UPDATE_INFO});
    EXPECT_TRUE(bundles[0]->contains("WorldBossRes"));

    // A default reply reads param as 0, which opens the panel and posts nothing, so the count
    // stays at 1.
    deliver(mb::ID_ENTER_WORLD_BOSS_RES, mb::PBMsgEnterWorldBossRes{});
    EXPECT_TRUE(isOpen(features::challenges::WorldBossReceive::kPanel));
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(WorldBossReplies, RankingsShareOneMessageAndAFailedClearingOnlyLogs) {
    deliver(mb::ID_WORLD_BOSS_DAMAGE_RANK_RES, mb::PBMsgWorldBossDamageRankRes{});
    deliver(mb::ID_WORLD_BOSS_RANK_REFRESH_NOTIFY, mb::PBMsgWorldBossDamageRankRefreshNoitfy{});
    ASSERT_EQ(posted, (std::vector<int32_t>{MsgID::WORLD_BOSS_RANK_UPDATE, MsgID::WORLD_BOSS_RANK_UPDATE}));
    EXPECT_TRUE(bundles[0]->contains("damageRank"));
    EXPECT_TRUE(bundles[1]->contains("damageRankData"));

    // Any post for code 3 would raise the count from 2 to 3; the default reply after it has code 0
    // and does post.
    mb::PBMsgWorldBossClearCDRes failed;
    failed.set_code(3);
    deliver(mb::ID_WORLD_BOSS_CLEAR_CD_RES, failed);
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(log.count("clear cd failed"), 1);
    deliver(mb::ID_WORLD_BOSS_CLEAR_CD_RES, mb::PBMsgWorldBossClearCDRes{});
    EXPECT_EQ(posted.back(), MsgID::WORLD_BOSS_CLEARCD);

    deliver(mb::ID_WORLD_BOSS_FIGHT_RES, mb::PBMsgWorldBossFightRes{});
    EXPECT_EQ(posted.back(), MsgID::WORLD_BOSS_ENTER_FIGHT);
    EXPECT_TRUE(bundles.back()->contains("fightRes"));

    features::challenges::world_boss_request::WorldBossInspireReq(2);
    auto inspire = sent(mb::ID_WORLD_BOSS_INSPIRE_REQ);
    ASSERT_EQ(inspire.size(), 1u);
    EXPECT_EQ(inspire[0].as<mb::PBMsgInspireReq>()->inspire_type(), 2);
}

}  // namespace
}  // namespace challengetest
