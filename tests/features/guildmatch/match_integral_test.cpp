// The integral round panels of both tournaments from their shipped templates: n pairings give n
// rows at the pitch, row i asks for room i (the cross-server body carrying the tournament's
// type), a pairing without both guilds is an empty unclickable row, the own pairing's
// background, the stage tips and a fresh deadline checker at every rebuild.
#include "features/guildmatch/match_integral.h"

#include <gtest/gtest.h>

#include "match_panel_fixture.h"
#include "app/player_data.h"
#include "features/guildmatch/match_handlers.h"
#include "features/guildmatch/match_paths.h"
#include "protocol/module_core.pb.h"

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;
using features::guildmatch::GuildMatchIntegralRules;

using matchtest::kGlobalRoomReq;
using matchtest::kRoomReq;

using MatchIntegralTest = matchtest::MatchPanelTest;

TEST_F(MatchIntegralTest, RowsFollowThePairingsAndAskForTheirRooms) {
    module_core::PBRoleGuildBase base;
    base.set_guild_id(4);
    app::PlayerData::Instance().guildBase = base;
    features::guildmatch::GuildMatchManager::Instance().MatchStatus =
        features::guildmatch::GuildMatchManager::E_GUILD_MATCH_FIGHT;
    auto res = std::make_shared<gm::PBMsgMatchListRes>();
    for (int i = 0; i < 3; ++i) {
        gm::PBMatchPairBrief* pair = res->mutable_match_list()->add_match_brief();
        guild(pair->mutable_guild_1(), 2 * i + 1);
        if (i != 1) guild(pair->mutable_guild_2(), 2 * i + 2);
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const gm::PBMsgMatchListRes>(res));
    auto* panel = openPanel<features::guildmatch::GuildMatchIntegralPanel>(
        features::guildmatch::match_paths::kIntegralPanel, bundle);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->mItems.size(), 3u);
    EXPECT_GT(panel->mSizeY, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(panel->mItems[i]->transform().localPosition().y, -i * panel->mSizeY);
    // The middle pairing lacks a guild: an empty row that does not react.
    EXPECT_FALSE(panel->mItems[1]->clickable());
    EXPECT_TRUE(panel->mItems[2]->clickable());
    // Guilds 1 and 2 are not the player's (4): the ordinary background.
    EXPECT_TRUE(panel->mItems[0]->_background->activeSelf());
    panel->onItemClick(*panel->mItems[2]);
    auto asked = sentOf<gm::PBMsgEnterGuildMatchFightReq>(kRoomReq);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->guild_match_index(), 2);
    EXPECT_TRUE(panel->hasTimeChecker());

    // A new list rebuilds the rows and the checker; a pairing with guild 4 is drawn on the own
    // background with only that half marked; an empty list clears the rows.
    res->mutable_match_list()->clear_match_brief();
    gm::PBMatchPairBrief* own = res->mutable_match_list()->add_match_brief();
    guild(own->mutable_guild_1(), 3);
    guild(own->mutable_guild_2(), 4);
    panel->refreshPanel(bundle);
    ASSERT_EQ(panel->mItems.size(), 1u);
    EXPECT_TRUE(panel->mItems[0]->_selfBackground->activeSelf());
    EXPECT_FALSE(panel->mItems[0]->_background->activeSelf());
    EXPECT_FALSE(panel->mItems[0]->_player1->_myGuild->activeSelf());
    EXPECT_TRUE(panel->mItems[0]->_player2->_myGuild->activeSelf());
    EXPECT_TRUE(panel->hasTimeChecker());
    res->mutable_match_list()->clear_match_brief();
    panel->refreshPanel(bundle);
    EXPECT_TRUE(panel->mItems.empty());
}

TEST_F(MatchIntegralTest, CrossServerRowsAskWithTheTournamentsType) {
    features::guildmatch::GuildGlobalMatchManager::Instance().MatchType =
        features::guildmatch::GuildGlobalMatchManager::E_MATCH_TYPE_SCORE;
    auto res = std::make_shared<ggm::PBS2CMsgMatchGroupListRes>();
    for (int i = 0; i < 2; ++i) {
        ggm::PBCMatchGroupFightInfo* pair = res->add_score_group_list();
        pair->mutable_src_guild()->set_guild_id(10 + i);
        pair->mutable_des_guild()->set_guild_id(20 + i);
    }
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("Res", std::shared_ptr<const ggm::PBS2CMsgMatchGroupListRes>(res));
    auto* panel = openPanel<features::guildmatch::GuildGlobalMatchIntegralPanel>(
        features::guildmatch::match_paths::kGlobalIntegralPanel, bundle);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->mItems.size(), 2u);
    panel->onItemClick(*panel->mItems[1]);
    auto asked = sentOf<ggm::PBC2SMsgMatchGroupInfoReq>(kGlobalRoomReq);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->group_index(), 1);
    EXPECT_EQ(asked[0]->match_type(),
              features::guildmatch::GuildGlobalMatchManager::E_MATCH_TYPE_SCORE);
}

TEST_F(MatchIntegralTest, StageTips) {
    const std::pair<int, const char*> local[] = {{0, ""}, {1, ""}, {2, "GuildMatch_IntegralPopup_Tip_SetSquare"},
                                                 {3, "GuildMatch_IntegralPopup_Tip_Fight"},
                                                 {4, "GuildMatch_IntegralPopup_Tip_Final"}, {5, ""},
                                                 {6, "GuildMatch_IntegralPopup_Tip_Final"}};
    for (auto [stat, key] : local) EXPECT_EQ(GuildMatchIntegralRules::localTip(stat), key) << stat;
    const std::pair<int, const char*> global[] = {{2, ""}, {3, "GuildMatch_IntegralPopup_Tip_SetSquare"},
                                                  {6, "GuildMatch_IntegralPopup_Tip_SetSquare"},
                                                  {7, "GuildMatch_IntegralPopup_Tip_Fight"},
                                                  {10, "GuildMatch_IntegralPopup_Tip_Fight"},
                                                  {11, "GuildMatch_IntegralPopup_Tip_Final"},
                                                  {13, "GuildMatch_IntegralPopup_Tip_Final"}, {14, ""}};
    for (auto [stat, key] : global) EXPECT_EQ(GuildMatchIntegralRules::globalTip(stat), key) << stat;
}

}  // namespace
