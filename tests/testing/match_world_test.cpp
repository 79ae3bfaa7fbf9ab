// The match world through a bare client: the cross-server bracket's results growing with the
// rounds (a bye won by the guild beside the empty place, the player's guild winning the final),
// bids that add up to the guild's materials and no further, the bid popup's offer and the ranked
// bid list, the member choice becoming the line-up, inspirations paid until full, the rooms'
// fights listed and fetched as replayable reports, the member lists, leaving a room, the quick
// schedule of the demo, and every refusal of those answers changing nothing.
#include <gtest/gtest.h>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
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

// The messages and the match world's calls take the guild id as a 32-bit number, so it is
// converted once here.
constexpr std::int32_t kGuild = static_cast<std::int32_t>(testserver::kOpenGuildId);

// Puts one player of the open guild into a world with the guild and match modules. Tests set a
// tournament's stage directly in the module, send requests as the player and compare the replies
// with the module's state.
class MatchWorldTest : public ::testing::Test {
protected:
    MatchWorldTest() {
        m_world = testserver::GameWorld::create(m_server);
        testserver::PlayerState ann = testserver::sampleAccount("ann", "Su Yun", 20001);
        ann.guildId = kGuild;
        // The gold pays for a full row of inspirations, and the refusal test compares against this
        // same 1000.
        ann.values[module_props::NUMERICAL_GOLD] = 1000;
        // Just one item, so a second item inspiration has to fail.
        ann.addItem(testserver::MatchWorld::kInspireItem, 1);
        m_world->addAccount(ann);
        EXPECT_EQ(testserver::installWorlds(*m_world, "guild,match"), "");
        // This cast is not checked at run time. It relies on the line above having installed the
        // match world under that name.
        m_matches = static_cast<testserver::MatchWorld*>(m_world->module("match"));
    }
    // The login stands here and not in the constructor because the fatal ASSERT macros need a
    // function returning void, and a failure here also keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(m_ann.login("ann"));
        ASSERT_TRUE(m_ann.waitFor(module_core::ID_ROLE_BASE_RES));
    }
    std::optional<ggm::PBS2CMsgMatchGroupListRes> bracketAt(Stage stage) {
        // The flag chooses the tournament in all the match world's calls: true is the cross-server
        // one, false the local one.
        m_matches->setMatchStage(true, stage);
        m_ann.send(ggm::ID_C2S_MATCH_GROUP_LIST_REQ, ggm::PBC2SMsgMatchGroupListReq());
        return await<ggm::PBS2CMsgMatchGroupListRes>(m_ann, ggm::ID_S2C_MATCH_GROUP_LIST_RES);
    }
    // Sends the request and waits for its error notice: the code the world refused it with.
    std::int32_t refusal(protocol::MessageId id, const google::protobuf::Message& body) {
        // The number of refusals is kept first, so that an older refusal is not taken for the
        // answer to this request.
        const size_t before = m_world->refusals().size();
        m_ann.send(id, body);
        // The result is 0 when no notice arrives, and also when one arrives without a new refusal
        // on record, so a comparison with an expected error code fails in both cases.
        if (!m_ann.waitFor(module_core::ID_ERR_CODE_NOTICE)) return 0;
        const auto all = m_world->refusals();
        return all.size() > before ? all.back().code : 0;
    }
    std::int64_t gold() const { return m_world->account("ann")->value(module_props::NUMERICAL_GOLD); }

    testserver::TestServer m_server;
    std::shared_ptr<testserver::GameWorld> m_world;
    testserver::MatchWorld* m_matches = nullptr;
    // Built from the server's port, so m_server has to stay declared above it: members are
    // initialised in the order of their declaration.
    testserver::WorldClient m_ann{m_server.port()};
};

// Fills any request that has a repeated role_id. The type cannot be deduced from the ids and has
// to be named in the call. Order and duplicates are passed on as they are, since the tests depend
// on both.
template <typename Req>
Req roles(std::vector<std::int32_t> ids) {
    Req req;
    for (std::int32_t id : ids) req.add_role_id(id);
    return req;
}

TEST_F(MatchWorldTest, BracketResultsFollowTheRounds) {
    struct Case {
        Stage stage;
        int results;
    };
    // Eight places make four quarter-finals, two semi-finals and a final, so the results grow from
    // 0 to 4, 6 and 7. The third number of a stage is its stat, here 4, 9, 10 and 11.
    const Case cases[] = {{{9, 1, 4, 2}, 0}, {{9, 1, 9, 3}, 4}, {{9, 1, 10, 4}, 6}, {{9, 1, 11, 4}, 7}};
    for (const Case& c : cases) {
        auto res = bracketAt(c.stage);
        ASSERT_TRUE(res) << c.stage.stat;
        ASSERT_EQ(res->knockout_guild_list_size(), 8);
        EXPECT_EQ(res->knockout_guild_list(0).guild_id(), kGuild);
        // Guild id 0 marks an empty place; the list keeps its eight entries all the same.
        EXPECT_EQ(res->knockout_guild_list(5).guild_id(), 0);
        EXPECT_EQ(res->knockout_fight_result_size(), c.results) << c.stage.stat;
        // Before the first round is decided there is no result to look at, and index 2 would not
        // exist.
        if (c.results >= 4) {
            // Quarter-final 2 pairs place 4 with the empty place 5: place 4 goes through.
            const ggm::PBCKnockoutFightResult& bye = res->knockout_fight_result(2);
            // The absent opponent is reported with the id 0 instead of the result being left out,
            // so the final keeps its index 6.
            EXPECT_EQ(bye.des_guild_id(), 0);
            EXPECT_EQ(bye.win_guild_id(), res->knockout_guild_list(4).guild_id());
        }
        if (c.results == 7) {
            // The final comes last, after four quarter-finals and two semi-finals.
            EXPECT_EQ(res->knockout_fight_result(6).match_type(), 4);
            EXPECT_EQ(res->knockout_fight_result(6).win_guild_id(), kGuild);
        }
    }
}

// The finals sample: the local tournament at its decided finals (type 3, the final and the
// third-place match, each won by its first guild, the player's guild in the final) and the
// cross-server bracket with every round fought, the player's guild its champion.
TEST_F(MatchWorldTest, TheFinalsSampleDecidesTheLocalFinalsAndTheWholeBracket) {
    // One call prepares both tournaments, so the requests below need no stage of their own.
    testserver::startMatchFinalsSample(*m_matches);
    EXPECT_EQ(m_matches->stage(false).type, 3);
    m_ann.send(gm::ID_GUILD_MATCH_LIST_REQ, gm::PBMsgMatchListReq());
    auto local = await<gm::PBMsgMatchListRes>(m_ann, gm::ID_GUILD_MATCH_LIST_RES);
    ASSERT_TRUE(local);
    ASSERT_EQ(local->match_list().match_brief_size(), 2);
    EXPECT_EQ(local->match_list().match_brief(0).guild_1().guild_id(), kGuild);
    for (const gm::PBMatchPairBrief& pair : local->match_list().match_brief()) {
        // In a pair, 1 marks the winning side and 2 the losing one.
        EXPECT_EQ(pair.guild_1().fight_result(), 1);
        EXPECT_EQ(pair.guild_2().fight_result(), 2);
    }
    m_ann.send(ggm::ID_C2S_MATCH_GROUP_LIST_REQ, ggm::PBC2SMsgMatchGroupListReq());
    auto bracket = await<ggm::PBS2CMsgMatchGroupListRes>(m_ann, ggm::ID_S2C_MATCH_GROUP_LIST_RES);
    ASSERT_TRUE(bracket);
    for (const ggm::PBCGuildFightInfo& g : bracket->knockout_guild_list()) {
        // The empty place has no guild and so no name to check.
        if (g.guild_id() != 0) {
            EXPECT_FALSE(g.guild_name().empty()) << g.guild_id();
        }
    }
    ASSERT_EQ(bracket->knockout_fight_result_size(), 7);
    EXPECT_EQ(bracket->knockout_fight_result(6).match_type(), 4);
    EXPECT_EQ(bracket->knockout_fight_result(6).win_guild_id(), kGuild);
}

TEST_F(MatchWorldTest, BidsAddUpToTheGuildsMaterials) {
    m_matches->setMatchStage(false, Stage{5, 1, 1, 1});
    // The amount is read from the guild world, so the bids below fit whatever the open guild owns.
    const std::int32_t materials = static_cast<std::int32_t>(
        static_cast<testserver::GuildWorld*>(m_world->module("guild"))->guild(testserver::kOpenGuildId)->materials);
    // With 100 or less the third bid would be zero or negative and would test nothing.
    ASSERT_GT(materials, 100);
    // With 800 materials the bids are 100, 800 and 700. The second would make 900 and is refused;
    // the third makes exactly 800, so the limit itself is allowed.
    const std::int32_t bids[] = {100, materials, materials - 100};
    for (std::int32_t amount : bids) {
        gm::PBMsgGuildMatchBidReq bid;
        bid.set_guild_materials(amount);
        // The bids go out without waiting in between. The refused one brings no bid reply, so the
        // two replies awaited below belong to the first and the third.
        m_ann.send(gm::ID_GUILD_MATCH_BID_REQ, bid);
    }
    // The first and the third are taken; the second would pass the materials and changes nothing.
    auto first = await<gm::PBMsgGuildMatchBidRes>(m_ann, gm::ID_GUILD_MATCH_BID_RES);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->guild_materials(), 100);
    auto third = await<gm::PBMsgGuildMatchBidRes>(m_ann, gm::ID_GUILD_MATCH_BID_RES);
    ASSERT_TRUE(third);
    // The reply gives the guild's sum of bids, not the amount just sent.
    EXPECT_EQ(third->guild_materials(), materials);
    EXPECT_EQ(m_matches->bid(false, kGuild), materials);
    EXPECT_EQ(worldtest::refusalCodes(*m_world), (std::vector<std::int32_t>{err_code::ERR_PROPS_NOT_ENOUGH}));
    // The cross-server tournament keeps bids of its own.
    EXPECT_EQ(m_matches->bid(true, kGuild), 0);
}

TEST_F(MatchWorldTest, TheBidPopupOffersItsAmountsAndTheListRanksTheGuildsBids) {
    m_matches->setMatchStage(false, Stage{5, 0, 1, 2});
    m_ann.send(gm::ID_GUILD_MATCH_BID_INFO_REQ, gm::PBMsgGuildMatchBidInfoReq());
    auto offer = await<gm::PBMsgGuildMatchBidInfoRes>(m_ann, gm::ID_GUILD_MATCH_BID_INFO_RES);
    ASSERT_TRUE(offer);
    ASSERT_EQ(offer->bid_materials_list_size(), 2);
    EXPECT_EQ(offer->bid_materials_list(1).props_num(), 300);
    EXPECT_EQ(offer->cur_guild_materials().props_num(), 800);  // the open guild's materials
    gm::PBMsgGuildMatchBidReq bid;
    // The second amount offered above. It is also chosen to equal a rival's bid, so that the tie
    // in the list gets tested.
    bid.set_guild_materials(300);
    m_ann.send(gm::ID_GUILD_MATCH_BID_REQ, bid);
    ASSERT_TRUE(m_ann.waitFor(gm::ID_GUILD_MATCH_BID_RES));
    m_ann.send(gm::ID_GUILD_MATCH_REFRESH_BID_LIST_REQ, gm::PBMsgGuildMatchRefreshBidListReq());
    // The guild's materials left reach the member's guild record first, then the ranked list.
    auto values = await<module_core::PBMsgRoleNumericalValueNotify>(m_ann, module_core::ID_PLAYER_NUMERICAL_NOTIFY);
    ASSERT_TRUE(values);
    // Of the 800 materials 300 are bid, so 500 are left.
    EXPECT_EQ(values->numerical().guild().guild_total_materials(), 500u);
    auto list = await<gm::PBMsgGuildMatchRefreshBidListRes>(m_ann, gm::ID_GUILD_MATCH_REFRESH_BID_LIST_RES);
    ASSERT_TRUE(list);
    const auto& rank = list->list().rank();
    ASSERT_EQ(rank.rank_list_size(), 5);
    // 300 ties with a rival's standing bid: the lower guild id goes first.
    EXPECT_EQ(rank.role_cur_rank(), 2);
    // The player's place 2 is counted from one, while the list is indexed from zero, so its row is
    // number 1.
    EXPECT_EQ(rank.rank_list(1).param(), 300);
    EXPECT_EQ(rank.rank_list(1).role_display().role_name(), "Plum");
    EXPECT_EQ(list->list().bid_guild_materials().props_num(), 300);
    EXPECT_EQ(list->list().cur_guild_materials().props_num(), 500);
    // The cross-server offer comes under its own reply.
    m_matches->setMatchStage(true, Stage{9, 0, 2, 1});
    m_ann.send(ggm::ID_C2S_BIDDING_INFO_REQ, ggm::PBC2SMsgBiddingInfoReq());
    auto global = await<ggm::PBS2CMsgBiddingInfoRes>(m_ann, ggm::ID_S2C_BIDDING_INFO_RES);
    ASSERT_TRUE(global);
    EXPECT_EQ(global->guild_material_size(), 2);
    // The local bid of 300 does not lower this amount: the cross-server offer still shows the full
    // 800.
    EXPECT_EQ(global->cur_guild_materials().props_num(), 800);
    EXPECT_TRUE(worldtest::refusalCodes(*m_world).empty());
}

TEST_F(MatchWorldTest, TheQuickScheduleEndsEachStageOnceTheGuildHasDoneItsPart) {
    // Switched on before the stage is set, so the bidding already opens under the quick schedule.
    m_matches->setQuickSchedule(true);
    m_matches->setMatchStage(false, Stage{5, 0, 1, 2});
    ASSERT_TRUE(m_ann.waitFor(module_core::ID_S2C_ACTIVE_LIST_NOTIFY));  // the bidding opens
    // A list asked before any bid changes nothing.
    m_ann.send(gm::ID_GUILD_MATCH_BID_LIST_REQ, gm::PBMsgMatchListReq());
    ASSERT_TRUE(m_ann.waitFor(gm::ID_GUILD_MATCH_BID_LIST_RES));
    // Still bidding: asking for the list is not enough, the guild must have bid first.
    EXPECT_EQ(m_matches->stage(false).stat, 1);
    gm::PBMsgGuildMatchBidReq bid;
    bid.set_guild_materials(100);
    m_ann.send(gm::ID_GUILD_MATCH_BID_REQ, bid);
    // The bid and the request for the list go out together. It takes both, in this order, to move
    // the stage on.
    m_ann.send(gm::ID_GUILD_MATCH_REFRESH_BID_LIST_REQ, gm::PBMsgGuildMatchRefreshBidListReq());
    ASSERT_TRUE(m_ann.waitFor(gm::ID_GUILD_MATCH_REFRESH_BID_LIST_RES));
    // The bid listed back ends the bidding: the line-up, told through the activity notice.
    auto notice = await<module_core::PBMsgActiveListNotify>(m_ann, module_core::ID_S2C_ACTIVE_LIST_NOTIFY);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->active_list(0).param(0), 2);
    EXPECT_EQ(m_matches->stage(false).stat, 2);
    // A single member is enough to finish the guild's part in the line-up.
    m_ann.send(gm::ID_SELECT_GUILD_MEMBER_REQ, roles<gm::PBMsgSelectGuildMemberReq>({20001}));
    ASSERT_TRUE(m_ann.waitFor(gm::ID_SELECT_GUILD_MEMBER_RES));
    ASSERT_TRUE(m_ann.waitFor(module_core::ID_S2C_ACTIVE_LIST_NOTIFY));
    EXPECT_EQ(m_matches->stage(false).stat, 3);
    // The fights open round 1, where the stage was set with round 0, and the tournament keeps its
    // version 5.
    EXPECT_EQ(m_matches->stage(false).round, 1);
    EXPECT_EQ(m_matches->stage(false).version, 5);
    // The cross-server twin: its bidding ends in the score round's preparation, its line-up in
    // the score round's fights.
    m_matches->setMatchStage(true, Stage{9, 0, 2, 1});
    // The same two steps under the other messages. The stat goes from 2 to 3 after the bid is
    // listed and to 7 after the members are set.
    ggm::PBC2SMsgBiddingReq globalBid;
    globalBid.set_guild_materials(100);
    m_ann.send(ggm::ID_C2S_BIDDING_REQ, globalBid);
    m_ann.send(ggm::ID_C2S_BIDDING_LIST_REQ, ggm::PBC2SMsgBiddingListReq());
    ASSERT_TRUE(m_ann.waitFor(ggm::ID_S2C_BIDDING_LIST_RES));
    EXPECT_EQ(m_matches->stage(true).stat, 3);
    m_ann.send(ggm::ID_C2S_SET_MEMBER_REQ, roles<ggm::PBC2SMsgSetMemberReq>({20001}));
    ASSERT_TRUE(m_ann.waitFor(ggm::ID_S2C_SET_MEMBER_RES));
    EXPECT_EQ(m_matches->stage(true).stat, 7);
    EXPECT_EQ(m_matches->stage(true).round, 1);
}

TEST_F(MatchWorldTest, TheChosenMembersBecomeTheLineUpInTheirOrder) {
    m_matches->setMatchStage(false, Stage{5, 0, 2, 2});
    m_ann.send(gm::ID_SELECT_GUILD_MEMBER_INFO_REQ, gm::PBMsgSelectGuildMemberInfoReq());
    auto members = await<gm::PBMsgSelectGuildMemberInfoRes>(m_ann, gm::ID_SELECT_GUILD_MEMBER_INFO_RES);
    ASSERT_TRUE(members);
    // The player, the guild's own members and the five sample members.
    const auto guild = static_cast<testserver::GuildWorld*>(m_world->module("guild"))->guild(testserver::kOpenGuildId);
    ASSERT_TRUE(guild);
    const int guildMembers = static_cast<int>(guild->members.size());
    // The player comes first, then the guild's own members, then the five sample members. The
    // indexes 0 and 1 below rely on that order.
    ASSERT_EQ(members->role_list_size(), 1 + guildMembers + 5);
    EXPECT_EQ(members->role_list(0).role_id(), 20001);
    EXPECT_EQ(members->role_list(1).role_name(), guild->members[0].name);
    const std::int32_t elder = guild->members[0].roleId;
    const std::int32_t bench = testserver::MatchWorld::kBenchMembers[0];
    // The order differs from the member list, where the player stands first. A world that sorted
    // the ids back into list order would fail the comparison below.
    m_ann.send(gm::ID_SELECT_GUILD_MEMBER_REQ, roles<gm::PBMsgSelectGuildMemberReq>({bench, elder, 20001}));
    ASSERT_TRUE(m_ann.waitFor(gm::ID_SELECT_GUILD_MEMBER_RES));
    const std::vector<std::int32_t> chosen{bench, elder, 20001};
    EXPECT_EQ(m_matches->chosen(false, kGuild), chosen);
    // Until a fighting order is set, the order of choice stands for it.
    EXPECT_EQ(m_matches->order(false, kGuild, 20001), chosen);
    // The fighting order offers the chosen members; the other tournament keeps its own.
    m_ann.send(gm::ID_GUILD_MATCH_SET_SQUARE_INFO_REQ, gm::PBMsgGuildMatchSetSquareInfoReq());
    auto order = await<gm::PBMsgGuildMatchSetSquareInfoRes>(m_ann, gm::ID_GUILD_MATCH_SET_SQUARE_INFO_RES);
    ASSERT_TRUE(order);
    ASSERT_EQ(order->role_list_size(), 3);
    EXPECT_EQ(order->role_list(1).role_name(), guild->members[0].name);
    // The choice was made in the local tournament, so the cross-server one still has none.
    EXPECT_TRUE(m_matches->chosen(true, kGuild).empty());
    // The guild's member list in the room shows the line-up; a rival's its own three.
    gm::PBMsgMemberInfoReq mine;
    mine.set_guild_id(kGuild);
    mine.set_guild_match_index(0);
    m_ann.send(gm::ID_GUILD_MATCH_MEMBER_INFO_REQ, mine);
    auto listed = await<gm::PBMsgMemberInfoRes>(m_ann, gm::ID_GUILD_MATCH_MEMBER_INFO_RES);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->role_display_size(), 3);
    // The bench member was chosen first, so the room's list starts with that member and not with
    // the player.
    EXPECT_EQ(listed->role_display(0).role_id(), bench);
    m_matches->setMatchStage(true, Stage{9, 0, 3, 1});
    m_ann.send(ggm::ID_C2S_GET_GUILD_MEMBER_INFO_REQ, ggm::PBC2SMsgGetGuildMemberInfoReq());
    auto globalMembers = await<ggm::PBS2CMsgGetGuildMemberInfoRes>(m_ann, ggm::ID_S2C_GET_GUILD_MEMBER_INFO_RES);
    ASSERT_TRUE(globalMembers);
    // The choice of the local line-up does not shorten the list offered here.
    EXPECT_EQ(globalMembers->role_list_size(), 1 + guildMembers + 5);
    ggm::PBC2SMsgMemberInfoReq rival;
    rival.set_guild_id(9101);
    rival.set_match_group_idx(0);
    m_ann.send(ggm::ID_C2S_MEMBER_INFO_REQ, rival);
    auto theirs = await<ggm::PBS2CMsgMemberInfoRes>(m_ann, ggm::ID_S2C_MEMBER_INFO_RES);
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->role_display_size(), 3);
    EXPECT_EQ(theirs->match_group_idx(), 0);
    EXPECT_TRUE(worldtest::refusalCodes(*m_world).empty());
}

TEST_F(MatchWorldTest, InspirationsCostMoreEachTimeUntilTheGuildIsFull) {
    m_matches->setMatchStage(false, Stage{5, 1, 3, 2});
    // Index 0 is the pairing the player's guild fights in. Type 1 pays with gold, type 2 with the
    // item.
    auto inspire = [&](std::int32_t type) {
        gm::PBMsgGuildMatchInspireReq req;
        req.set_inspire_type(type);
        req.set_guild_match_index(0);
        return req;
    };
    std::int64_t spent = 0;
    for (int n = 1; n <= testserver::MatchWorld::kInspireMax; ++n) {
        m_ann.send(gm::ID_GUILD_MATCH_INSPIRE_REQ, inspire(1));
        auto res = await<gm::PBMsgGuildMatchInspireRes>(m_ann, gm::ID_GUILD_MATCH_INSPIRE_RES);
        ASSERT_TRUE(res) << n;
        // The price rises by one step each time: the first costs one step, the second two, and the
        // sum is compared with the gold after the loop.
        spent += testserver::MatchWorld::kInspireGoldStep * n;
        const gm::PBGuildMatchBuff& goldBuff = res->buff_list().buff_list(0);
        EXPECT_EQ(goldBuff.role_buff_value(), n * testserver::MatchWorld::kInspireValue);
        // The reply already names the price of the following inspiration, n + 1 steps, and still
        // does so after the last one allowed.
        EXPECT_EQ(goldBuff.next_consume().props_list(0).props_num(), testserver::MatchWorld::kInspireGoldStep * (n + 1));
        // Taking the notice of the new gold in each turn confirms that every payment is told to
        // the client.
        ASSERT_TRUE(m_ann.waitFor(module_core::ID_PLAYER_NUMERICAL_NOTIFY));
    }
    EXPECT_EQ(gold(), 1000 - spent);
    EXPECT_EQ(refusal(gm::ID_GUILD_MATCH_INSPIRE_REQ, inspire(1)), err_code::ERR_GUILD_MATCH_INSPIRE_FULL);
    // The item inspiration takes the one item, then there is none.
    m_ann.send(gm::ID_GUILD_MATCH_INSPIRE_REQ, inspire(2));
    ASSERT_TRUE(m_ann.waitFor(gm::ID_GUILD_MATCH_INSPIRE_RES));
    EXPECT_EQ(m_world->account("ann")->itemCount(testserver::MatchWorld::kInspireItem), 0);
    // Here the missing item is the reason and not a full count, as this kind has been used just
    // once.
    EXPECT_EQ(refusal(gm::ID_GUILD_MATCH_INSPIRE_REQ, inspire(2)), err_code::ERR_PROPS_NOT_ENOUGH);
    // The two kinds are counted apart: the full gold count did not stop the item inspiration.
    EXPECT_EQ(m_matches->inspirations(kGuild, 1), testserver::MatchWorld::kInspireMax);
    EXPECT_EQ(m_matches->inspirations(kGuild, 2), 1);
    // Neither the item inspiration nor the two refusals took any gold.
    EXPECT_EQ(gold(), 1000 - spent);
}

TEST_F(MatchWorldTest, TheRoomsFightsAreListedAndFetchedAsReplayableReports) {
    // The local second round: two fights of the first pairing fought.
    m_matches->setMatchStage(false, Stage{5, 2, 3, 2});
    gm::PBGuildMatchReportListReq list;
    list.set_guild_match_index(0);
    m_ann.send(gm::ID_GUILD_MATCH_REPORT_LIST_REQ, list);
    auto reports = await<gm::PBGuildMatchReportListRes>(m_ann, gm::ID_GUILD_MATCH_REPORT_LIST_RES);
    ASSERT_TRUE(reports);
    ASSERT_EQ(reports->match_brief_size(), 2);
    EXPECT_EQ(reports->match_brief(0).guild_id(), kGuild);
    ASSERT_EQ(reports->match_report_size(), 2);
    // The attacker wins the first fight, the defender the second.
    EXPECT_EQ(reports->match_report(0).pair_display(0).fight_result(), 1);
    // The side is the index of pair_display, 0 for the attacker and 1 for the defender, and a
    // fight_result of 1 marks the side that won.
    EXPECT_EQ(reports->match_report(1).pair_display(1).fight_result(), 1);
    EXPECT_EQ(reports->match_report(0).pair_display(0).role_display().role_id(), 20001);
    gm::PBMsgGuildMatchReportByFightNumReq round;
    round.set_guild_match_index(0);
    // Fights are numbered from one, so number 2 is the entry with index 1 in the list above.
    round.set_cur_fight_num(2);
    m_ann.send(gm::ID_GUILD_MATCH_REPORT_BY_FIGHT_NUM_REQ, round);
    auto byRound = await<gm::PBMsgGuildMatchReportByFightNumRes>(m_ann, gm::ID_GUILD_MATCH_REPORT_BY_FIGHT_NUM_RES);
    ASSERT_TRUE(byRound);
    EXPECT_EQ(byRound->report_id(), reports->match_report(1).report_id());
    module_fight::PBMsgC2SLoadFightReport fetch;
    fetch.set_report_id(byRound->report_id());
    // The local fights are fetched with battle type 0 and the cross-server ones below with 21.
    fetch.set_battle_type(0);
    m_ann.send(module_core::ID_C2S_LOAD_FIGHT_REPORT, fetch);
    auto loaded = await<module_fight::PBMsgS2CLoadFightReport>(m_ann, module_core::ID_S2C_LOAD_FIGHT_REPORT);
    ASSERT_TRUE(loaded);
    const module_fight::PBFightEndReport& r = loaded->report();
    EXPECT_EQ(r.report_type(), 1);
    // The report has one result for the whole fight, so 2 means that the defender won. This agrees
    // with the list, where the defender's side has the 1.
    EXPECT_EQ(r.fight_result(), 2);
    // A replay needs the heroes of both sides, so neither list may be empty.
    EXPECT_GT(r.src_client().herolist_size(), 0);
    EXPECT_GT(r.dec_client().herolist_size(), 0);
    EXPECT_EQ(r.name1(), "Plum");
    EXPECT_EQ(r.role_display1().role_id(), reports->match_report(1).pair_display(0).role_display().role_id());
    // The cross-server score round's first fight: the newest report of the group is that one.
    m_matches->setMatchStage(true, Stage{9, 1, 7, 1});
    ggm::PBC2SMsgReportListReq globalList;
    globalList.set_group_idx(0);
    globalList.set_match_type(1);
    m_ann.send(ggm::ID_C2S_REPORT_LIST_REQ, globalList);
    auto fights = await<ggm::PBS2CMsgReportListRes>(m_ann, ggm::ID_S2C_REPORT_LIST_RES);
    ASSERT_TRUE(fights);
    ASSERT_EQ(fights->fight_list_size(), 1);
    EXPECT_EQ(fights->src_guild_info().guild_id(), kGuild);
    ggm::PBC2SNewestFightReportReq newest;
    newest.set_group_index(0);
    m_ann.send(ggm::ID_C2S_NEWEST_FIGHT_REPORT_REQ, newest);
    auto last = await<ggm::PBS2CNewestFightReportRes>(m_ann, ggm::ID_S2C_NEWEST_FIGHT_REPORT_RES);
    ASSERT_TRUE(last);
    // One fight has been fought, so the newest report and the only one listed must have the same
    // id.
    EXPECT_EQ(last->newest_report_id(), fights->fight_list(0).report_id());
    // The request is reused, so both its id and its battle type have to be set again for the other
    // tournament.
    fetch.set_report_id(last->newest_report_id());
    fetch.set_battle_type(21);
    m_ann.send(module_core::ID_C2S_LOAD_FIGHT_REPORT, fetch);
    auto globalLoaded = await<module_fight::PBMsgS2CLoadFightReport>(m_ann, module_core::ID_S2C_LOAD_FIGHT_REPORT);
    ASSERT_TRUE(globalLoaded);
    EXPECT_EQ(globalLoaded->report().fight_result(), 1);
    EXPECT_TRUE(worldtest::refusalCodes(*m_world).empty());
    // A new cross-server tournament has fought nothing yet: the old fight is gone; the local
    // tournament's fights stay.
    m_matches->setMatchStage(true, Stage{10, 0, 3, 1});
    EXPECT_EQ(refusal(module_core::ID_C2S_LOAD_FIGHT_REPORT, fetch), err_code::ERR_NOT_FOUND);
    // The local report was served before the cross-server tournament was replaced, and it can
    // still be fetched by its old id.
    fetch.set_report_id(byRound->report_id());
    fetch.set_battle_type(0);
    m_ann.send(module_core::ID_C2S_LOAD_FIGHT_REPORT, fetch);
    EXPECT_TRUE(m_ann.waitFor(module_core::ID_S2C_LOAD_FIGHT_REPORT));
}

TEST_F(MatchWorldTest, EnteringAndLeavingARoom) {
    m_matches->setMatchStage(false, Stage{5, 0, 2, 2});
    gm::PBMsgEnterGuildMatchFightReq enter;
    // The player enters room 1, so index 0 below names a room the player is not in.
    enter.set_guild_match_index(1);
    m_ann.send(gm::ID_ENTER_GUILD_MATCH_FIGHT_REQ, enter);
    ASSERT_TRUE(m_ann.waitFor(gm::ID_ENTER_GUILD_MATCH_FIGHT_RES));
    EXPECT_EQ(m_matches->room("ann"), 1);
    gm::PBMsgQuitGuildMatchFightReq leave;
    leave.set_guild_match_index(0);
    // Naming another room is refused and the player stays in room 1.
    EXPECT_EQ(refusal(gm::ID_QUIT_GUILD_MATCH_FIGHT_REQ, leave), err_code::ERR_GUILD_MATCH_MEMBER_CANNOT_QUIT);
    EXPECT_EQ(m_matches->room("ann"), 1);
    leave.set_guild_match_index(1);
    m_ann.send(gm::ID_QUIT_GUILD_MATCH_FIGHT_REQ, leave);
    ASSERT_TRUE(m_ann.waitFor(gm::ID_QUIT_GUILD_MATCH_FIGHT_RES));
    // -1 means in no room, as 0 is a room's index.
    EXPECT_EQ(m_matches->room("ann"), -1);
    // The same request that has just been taken is refused the second time, because there is no
    // room left to quit.
    EXPECT_EQ(refusal(gm::ID_QUIT_GUILD_MATCH_FIGHT_REQ, leave), err_code::ERR_GUILD_MATCH_MEMBER_CANNOT_QUIT);
}

// A fight report the match world never served goes to the world that answered the fetch before
// it (the arena's, in the sandbox), and is refused when there is none.
TEST(MatchWorldReports, AnotherWorldsReportIsLeftToThatWorld) {
    testserver::TestServer server;
    auto world = testserver::GameWorld::create(server);
    world->addAccount(testserver::sampleAccount("ann", "Su Yun", 20001));
    // This handler has to be registered before the match world is installed: it plays the part of
    // the world that answered the fetch earlier. It just sends the asked id back, which is enough
    // to see who answered.
    world->handle(module_core::ID_C2S_LOAD_FIGHT_REPORT, [](testserver::Session&, const testserver::ClientFrame& f) {
        module_fight::PBMsgS2CLoadFightReport res;
        res.set_report_id(f.as<module_fight::PBMsgC2SLoadFightReport>()->report_id());
        return testserver::Reply{{testserver::TestServer::frame(module_core::ID_S2C_LOAD_FIGHT_REPORT, res)}};
    });
    ASSERT_EQ(testserver::installWorlds(*world, "guild,match"), "");
    testserver::WorldClient ann(server.port());
    ASSERT_TRUE(ann.login("ann"));
    module_fight::PBMsgC2SLoadFightReport fetch;
    // No match was fought in this test, so the match world cannot have served this id and passes
    // the request on.
    fetch.set_report_id(880001);
    fetch.set_battle_type(3);
    ann.send(module_core::ID_C2S_LOAD_FIGHT_REPORT, fetch);
    auto other = await<module_fight::PBMsgS2CLoadFightReport>(ann, module_core::ID_S2C_LOAD_FIGHT_REPORT);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->report_id(), 880001);
}

// One row of the table below: the tournament and the stage to set, the request to send and the
// code it must be refused with.
struct RefusedCase {
    const char* name;
    bool global;
    Stage stage;
    protocol::MessageId request;
    // A function and not a message, because Message is abstract and a unique_ptr cannot be copied
    // out of the table's initializer list. It makes a new body at each call.
    std::function<std::unique_ptr<google::protobuf::Message>()> body;
    std::int32_t code;
};

// Wraps a message type and an optional filler into such a function. The filler is copied into the
// result, so it may be a temporary at the call. Without one the message is sent with its default
// values.
template <typename T>
std::function<std::unique_ptr<google::protobuf::Message>()> bodyOf(std::function<void(T&)> fill = {}) {
    return [fill] {
        auto m = std::make_unique<T>();
        // Calling an empty std::function would throw, so requests without a filler skip this step.
        if (fill) fill(*m);
        return std::unique_ptr<google::protobuf::Message>(std::move(m));
    };
}

TEST_F(MatchWorldTest, RefusedAnswersChangeNothing) {
    namespace ec = err_code;
    // Each stage is named after what it allows. The rows pair a request with a stage that does not
    // accept it, or with a suitable stage and a wrong argument.
    const Stage bidding{5, 0, 1, 2}, lineUp{5, 0, 2, 2}, fights{5, 1, 3, 2}, globalPrepare{9, 0, 3, 1},
        globalFights{9, 1, 7, 1};
    // The lambda inside takes auto&, as bodyOf already fixes the message type. It copies type and
    // index, because it runs later, when the row's body is made.
    auto inspire = [](std::int32_t type, std::int32_t index) {
        return bodyOf<gm::PBMsgGuildMatchInspireReq>([=](auto& m) {
            m.set_inspire_type(type);
            m.set_guild_match_index(index);
        });
    };
    auto choose = [](std::vector<std::int32_t> ids) {
        return bodyOf<gm::PBMsgSelectGuildMemberReq>([=](auto& m) {
            for (std::int32_t id : ids) m.add_role_id(id);
        });
    };
    // The local tournament has two pairings here, with the player's guild in index 0. Index 1 is
    // therefore another guild's pairing, while 2 and 5 name none. The first round has seen one
    // fight, so asking for fight number 2 finds no report.
    const RefusedCase cases[] = {
        {"bid offer outside bidding", false, lineUp, gm::ID_GUILD_MATCH_BID_INFO_REQ, bodyOf<gm::PBMsgGuildMatchBidInfoReq>(),
         ec::ERR_GUILD_MATCH_NOT_IN_BID_STAT},
        {"cross-server bid offer outside bidding", true, globalPrepare, ggm::ID_C2S_BIDDING_INFO_REQ,
         bodyOf<ggm::PBC2SMsgBiddingInfoReq>(), ec::ERR_GGM_NOT_IN_BID_STAT},
        {"bid list refresh outside bidding", false, lineUp, gm::ID_GUILD_MATCH_REFRESH_BID_LIST_REQ,
         bodyOf<gm::PBMsgGuildMatchRefreshBidListReq>(), ec::ERR_GUILD_MATCH_NOT_IN_BID_STAT},
        {"member list outside the line-up", false, fights, gm::ID_SELECT_GUILD_MEMBER_INFO_REQ,
         bodyOf<gm::PBMsgSelectGuildMemberInfoReq>(), ec::ERR_GUILD_MATCH_NOT_IN_SET_SQUARE_STAT},
        {"cross-server member list outside the preparation", true, globalFights, ggm::ID_C2S_GET_GUILD_MEMBER_INFO_REQ,
         bodyOf<ggm::PBC2SMsgGetGuildMemberInfoReq>(), ec::ERR_GGM_NOT_IN_PREPARE_STAT},
        {"members chosen outside the line-up", false, bidding, gm::ID_SELECT_GUILD_MEMBER_REQ, choose({20001}),
         ec::ERR_GUILD_MATCH_NOT_IN_SET_SQUARE_STAT},
        {"a stranger chosen", false, lineUp, gm::ID_SELECT_GUILD_MEMBER_REQ, choose({20001, 4242}),
         ec::ERR_GUILD_MATCH_DECIDE_MEMBER_WRONG_PARAM},
        {"a member chosen twice", false, lineUp, gm::ID_SELECT_GUILD_MEMBER_REQ, choose({20001, 20001}),
         ec::ERR_GUILD_MATCH_DECIDE_MEMBER_WRONG_PARAM},
        {"nobody chosen", false, lineUp, gm::ID_SELECT_GUILD_MEMBER_REQ, choose({}), ec::ERR_GUILD_MATCH_DECIDE_MEMBER_WRONG_PARAM},
        {"cross-server stranger chosen", true, globalPrepare, ggm::ID_C2S_SET_MEMBER_REQ,
         bodyOf<ggm::PBC2SMsgSetMemberReq>([](auto& m) { m.add_role_id(4242); }), ec::ERR_GGM_SET_MEMBER_CLIENT_PARAM},
        {"inspiration before the fights", false, lineUp, gm::ID_GUILD_MATCH_INSPIRE_REQ, inspire(1, 0),
         ec::ERR_GUILD_MATCH_WRONG_STAT},
        {"inspiration of no kind", false, fights, gm::ID_GUILD_MATCH_INSPIRE_REQ, inspire(3, 0), ec::ERR_GUILD_MATCH_INSPIRE_TYPE},
        {"inspiration in another guild's pairing", false, fights, gm::ID_GUILD_MATCH_INSPIRE_REQ, inspire(1, 1),
         ec::ERR_GUILD_MATCH_GUILD_NOT_IN_MATCH},
        {"inspiration in no pairing", false, fights, gm::ID_GUILD_MATCH_INSPIRE_REQ, inspire(1, 5), ec::ERR_GUILD_MATCH_INDEX},
        {"reports of no pairing", false, fights, gm::ID_GUILD_MATCH_REPORT_LIST_REQ,
         bodyOf<gm::PBGuildMatchReportListReq>([](auto& m) { m.set_guild_match_index(2); }), ec::ERR_GUILD_MATCH_INDEX},
        {"reports while bidding", false, bidding, gm::ID_GUILD_MATCH_REPORT_LIST_REQ, bodyOf<gm::PBGuildMatchReportListReq>(),
         ec::ERR_GUILD_MATCH_WRONG_STAT},
        {"cross-server reports of a later round", true, globalFights, ggm::ID_C2S_REPORT_LIST_REQ,
         bodyOf<ggm::PBC2SMsgReportListReq>([](auto& m) { m.set_match_type(2); }), ec::ERR_GGM_MATCH_TYPE},
        {"a fight not fought yet", false, fights, gm::ID_GUILD_MATCH_REPORT_BY_FIGHT_NUM_REQ,
         bodyOf<gm::PBMsgGuildMatchReportByFightNumReq>([](auto& m) { m.set_cur_fight_num(2); }),
         ec::ERR_GUILD_MATCH_REPORT_NOT_EXIST},
        {"the newest fight before any", true, globalPrepare, ggm::ID_C2S_NEWEST_FIGHT_REPORT_REQ,
         bodyOf<ggm::PBC2SNewestFightReportReq>(), ec::ERR_NOT_FOUND},
        {"members of a guild not in the pairing", false, lineUp, gm::ID_GUILD_MATCH_MEMBER_INFO_REQ,
         bodyOf<gm::PBMsgMemberInfoReq>([](auto& m) { m.set_guild_id(9102); }), ec::ERR_GUILD_MATCH_MEMBER_INFO_NOT_EXIST},
        {"cross-server members of another guild", true, globalPrepare, ggm::ID_C2S_MEMBER_INFO_REQ,
         bodyOf<ggm::PBC2SMsgMemberInfoReq>([](auto& m) { m.set_guild_id(9102); }), ec::ERR_GGM_WRONG_GUILD_ID},
        {"a report nobody served", false, fights, module_core::ID_C2S_LOAD_FIGHT_REPORT,
         bodyOf<module_fight::PBMsgC2SLoadFightReport>([](auto& m) { m.set_report_id(101); }), ec::ERR_NOT_FOUND},
    };
    // The rows share one world and one player, so a change left behind by a refused request would
    // also show up in the rows after it.
    for (const RefusedCase& c : cases) {
        // Set again for each row, as the rows switch between the tournaments and the stages.
        m_matches->setMatchStage(c.global, c.stage);
        EXPECT_EQ(refusal(c.request, *c.body()), c.code) << c.name;
        // The stat is compared with the one just set: a refused request must not move the
        // schedule.
        EXPECT_EQ(m_matches->stage(c.global).stat, c.stage.stat) << c.name;
        // This also covers the row with one valid member and one stranger: the valid one is not
        // kept from a refused choice.
        EXPECT_TRUE(m_matches->chosen(c.global, kGuild).empty()) << c.name;
        EXPECT_EQ(m_matches->inspirations(kGuild, 1), 0) << c.name;
        // The amount is the fixture's starting gold, so a refused inspiration must not have been
        // paid for, not even in part.
        EXPECT_EQ(gold(), 1000) << c.name;
    }
}

}  // namespace
