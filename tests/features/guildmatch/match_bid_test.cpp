// Bidding for a place from the shipped templates: the list built in batches over frames, later
// lists matched to their rows by leader (kept, created, re-placed by rank, destroyed), a list
// arriving while the batches run is ignored, the list drawn without its stage timer, and the bid
// popup's preselection, its OK decisions and the one-bid-at-a-time guard.
#include "features/guildmatch/match_bid.h"

#include <gtest/gtest.h>

#include "../guild/guild_popup_fixture.h"
#include "app/player_data.h"
#include "core/language_util.h"
#include "features/guildmatch/match_manager.h"
#include "features/guildmatch/match_paths.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/pb_ggm.pb.h"

namespace {

namespace gm = module_guild_match;
using features::guildmatch::GuildMatchBidRules;

// Message ids the tests count with sent. The normal tournament bids through the first and the
// global one through the second, so a count on the wrong id shows a bid sent to the other
// tournament.
constexpr int kBidReq = 16390;
constexpr int kGlobalBidReq = 18435;
constexpr int kVipBuyInfoReq = 1075;

// Supplies the rank lists and bundles that the bid panel and popup open with, and reads the rows
// back in screen order. The tests look straight into the panel's and popup's members, so renaming
// those breaks them.
class MatchBidTest : public guildtest::GuildPopupTest {
protected:
    // Components are registered here, before the set-up and before a template is opened, so the
    // templates can be given their scripts.
    MatchBidTest() {
        features::guildmatch::registerGuildMatchComponents();
        core::LanguageUtil::Init("GuildMatch_BidListPopupItem_Rank = #{0}\nServer_Name = S{0}.\n"
                                 "GuildMatch_BidListPopupItem_Name = {0}/{1}\n");
    }
    // The popups are closed and run out before the shared state is reset. A last bid left in the
    // manager would change which amount the next test's popup selects.
    void TearDown() override {
        manager().CloseAllPopups();
        frames(2);
        features::guildmatch::GuildMatchManager::Instance().LastSelectMaterials = 0;
        app::PlayerData::Instance().guildBase.reset();
    }

    // Guilds led by roles 100 + i at ranks 1..n.
    static std::shared_ptr<features::guildmatch::GuildMatchRankList> list(
        const std::vector<int>& leaders, int ownRank = 0) {
        auto rank = std::make_shared<module_rank::PBS2CRankList>();
        int r = 1;
        for (int leader : leaders) {
            module_rank::PBS2CRankInfo* info = rank->add_rank_list();
            info->set_rank(r++);
            // r has already moved on, so rank 1 gets 998, rank 2 gets 997 and so on: the value
            // falls as the rank number grows.
            info->set_param(1000 - r);
            info->mutable_role_display()->set_role_id(leader);
            info->mutable_role_display()->set_role_name("[-]L" + std::to_string(leader));
            info->mutable_role_display()->set_main_hero_id(1001);
        }
        // Ranks start at 1, so the default 0 matches no row and none is marked as the player's
        // own.
        rank->set_role_cur_rank(ownRank);
        auto record = std::make_shared<features::guildmatch::GuildMatchRankList>();
        record->rank = rank;
        record->hasCurGuildMaterials = true;
        record->isCanBid = true;
        return record;
    }
    static core::BundlePtr bundleOf(
        const std::shared_ptr<features::guildmatch::GuildMatchRankList>& l,
        int type = features::guildmatch::Normal) {
        core::BundlePtr b = core::Bundle::create();
        b->setValue("RankList", std::shared_ptr<const features::guildmatch::GuildMatchRankList>(l));
        // The panel needs the type beside the list: without it no rows are drawn, as a later test
        // shows.
        b->setValue(features::guildmatch::kGuildMatchTypeKey, type);
        return b;
    }
    // Two frames leave a long list half built, which the batch test relies on. The result is null
    // if the panel is not open or is of another class.
    features::guildmatch::GuildMatchBidRankPanel* openPanel(core::BundlePtr bundle) {
        manager().ChangePanel(features::guildmatch::match_paths::kBidRankPanel, bundle);
        frames(2);
        return dynamic_cast<features::guildmatch::GuildMatchBidRankPanel*>(
            manager().CheckPanelBase(features::guildmatch::match_paths::kBidRankPanel));
    }
    static std::vector<int> leadersByY(const features::guildmatch::GuildMatchBidRankPanel& p) {
        std::vector<std::pair<float, int>> rows;
        // Rows further down have a smaller y, so the sign is turned to sort the top row first. The
        // order of mItems is no guide, because a kept row holds its index when its rank changes.
        for (const auto& row : p.mItems) rows.emplace_back(-row->transform().localPosition().y, row->LeaderRoleId);
        std::sort(rows.begin(), rows.end());
        std::vector<int> out;
        for (auto& [y, id] : rows) out.push_back(id);
        return out;
    }
    // Makes the popup's input: the amount held and the two amounts offered. Nothing is held by
    // default, so any positive bid is above the holding.
    static core::BundlePtr bidBundle(int a, int b, int held = 0) {
        core::BundlePtr bundle = core::Bundle::create();
        module_props::PBPropsInfo current;
        current.set_props_info_id(37);
        current.set_props_num(held);
        std::vector<module_props::PBPropsInfo> amounts(2);
        amounts[0].set_props_num(a);
        amounts[1].set_props_num(b);
        bundle->setValue("CurrentMaterial", current);
        bundle->setValue("MaterialList", amounts);
        bundle->setValue(features::guildmatch::kGuildMatchTypeKey,
                         static_cast<int>(features::guildmatch::Normal));
        return bundle;
    }
};

TEST_F(MatchBidTest, TheListIsBuiltInBatchesAndLaterListsReuseTheirRows) {
    std::vector<int> leaders;
    // 33 rows take the first 10 and then 5 more frames (15, 20, 25, 30, 33), enough to catch the
    // list in the middle of building.
    for (int i = 0; i < 33; ++i) leaders.push_back(100 + i);
    features::guildmatch::GuildMatchBidRankPanel* panel = openPanel(bundleOf(list(leaders, 2)));
    ASSERT_NE(panel, nullptr);
    // Ten at once, five a frame after that; a list meanwhile is ignored.
    EXPECT_TRUE(panel->mCreating);
    EXPECT_GE(panel->mItems.size(), 10u);
    EXPECT_LT(panel->mItems.size(), 33u);
    // Sizes during the build are 10, 15, 20 and so on; the last batch of 3 is the one that breaks
    // the multiple of five.
    EXPECT_EQ(panel->mItems.size() % 5, 0u);
    // A list of two arrives while rows are still being made. Taking it would change mInfos under
    // the running batches, so the 33 entries must stay.
    panel->refreshPanel(bundleOf(list({1, 2})));
    EXPECT_EQ(panel->mInfos.size(), 33u);
    frames(6);
    EXPECT_FALSE(panel->mCreating);
    ASSERT_EQ(panel->mItems.size(), 33u);
    EXPECT_EQ(panel->mItems[1]->_selfMark->activeSelf(), true);
    EXPECT_EQ(panel->mItems[0]->_selfMark->activeSelf(), false);
    // Leaders' names are shown as written.
    EXPECT_NE(panel->mItems[0]->_name->text().find(gui::escapeMarkup("[-]L100")), std::string::npos);
    EXPECT_TRUE(panel->_btnBid->activeSelf());

    // Guild 105 leaves, 200 arrives, 101 and 100 swap ranks.
    features::guildmatch::GuildMatchBidRankItem* kept = panel->mItems[1].get();
    // 101, 100 and 200 lead, followed by 102 to 132 without 105: 3 + 30 makes 33 again, so a count
    // alone would not show the change and the order is compared too.
    std::vector<int> next = {101, 100, 200};
    for (int i = 2; i < 33; ++i)
        if (100 + i != 105) next.push_back(100 + i);
    panel->refreshPanel(bundleOf(list(next)));
    ASSERT_EQ(panel->mItems.size(), 33u);
    EXPECT_EQ(leadersByY(*panel), next);
    // The row keeps index 1 although its guild is now first; its position, and not its index,
    // shows the rank.
    EXPECT_EQ(panel->mItems[1].get(), kept);
    EXPECT_FLOAT_EQ(kept->transform().localPosition().y, 0);
    for (const auto& row : panel->mItems) EXPECT_NE(row->LeaderRoleId, 105);
}

TEST_F(MatchBidTest, WithoutTheStageTimerTheListIsStillDrawn) {
    features::guildmatch::GuildMatchBidRankPanel* panel = openPanel(bundleOf(list({100, 101})));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->mItems.size(), 2u);
    EXPECT_TRUE(panel->_btnBid->activeSelf());
    EXPECT_EQ(panel->_timer->text(), "");
}

TEST_F(MatchBidTest, WithoutItsTypeThePanelServesNeitherTournament) {
    core::BundlePtr untyped = core::Bundle::create();
    untyped->setValue("RankList",
                      std::shared_ptr<const features::guildmatch::GuildMatchRankList>(list({100})));
    features::guildmatch::GuildMatchBidRankPanel* bare = openPanel(untyped);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->mItems.empty());
}

TEST_F(MatchBidTest, OkDecisions) {
    using Ok = GuildMatchBidRules::Ok;
    // The first number is the chosen amount, with -1 for none, and the second the amount held. A
    // bid of exactly the holding is still sent; one more leads to buying.
    EXPECT_EQ(GuildMatchBidRules::onOk(-1, 100), Ok::NoChoice);
    EXPECT_EQ(GuildMatchBidRules::onOk(101, 100), Ok::BuyMore);
    EXPECT_EQ(GuildMatchBidRules::onOk(100, 100), Ok::Send);
    EXPECT_EQ(GuildMatchBidRules::onOk(99, 100), Ok::Send);
}

TEST_F(MatchBidTest, ThePopupPreselectsTheLastBidAndSendsOneBidAtATime) {
    // The last bid is set before the popup opens, since the preselection is made on opening.
    features::guildmatch::GuildMatchManager::Instance().LastSelectMaterials = 50;
    auto* popup = open<features::guildmatch::GuildMatchBidPopup>(
        features::guildmatch::match_paths::kBidPopup.c_str(), bidBundle(50, 50));
    ASSERT_NE(popup, nullptr);
    // Both amounts equal the last bid: the second is the selection.
    EXPECT_EQ(popup->mSelectItem, popup->_item2.get());
    EXPECT_FALSE(popup->_item1->OnItemSelect());
    EXPECT_TRUE(popup->_item2->OnItemSelect());

    // Above the holding (nothing held): the VIP purchase information, the popup stays.
    popup->onClickOk();
    EXPECT_EQ(sent(kVipBuyInfoReq), 1);
    EXPECT_EQ(sent(kBidReq), 0);

    // Within the holding: sent once and the popup closes.
    popup->mMyPropNum = 50;
    popup->onClickOk();
    auto bids = sentOf<gm::PBMsgGuildMatchBidReq>(kBidReq);
    ASSERT_EQ(bids.size(), 1u);
    EXPECT_EQ(bids[0]->guild_materials(), 50);
}

TEST_F(MatchBidTest, TheBidGuardLivesOnTheListUntilItsReplyRefreshesIt) {
    features::guildmatch::GuildMatchBidRankPanel* panel =
        openPanel(bundleOf(list({100}), features::guildmatch::Global));
    ASSERT_NE(panel, nullptr);
    // The first bid closes the guard and the second is refused without a request. The refreshed
    // list opens it again, so the bid of 20 brings the count to 2.
    EXPECT_TRUE(panel->sendBid(10));
    EXPECT_FALSE(panel->sendBid(10));
    EXPECT_EQ(sent(kGlobalBidReq), 1);
    panel->refreshPanel(bundleOf(list({100}), features::guildmatch::Global));
    EXPECT_TRUE(panel->sendBid(20));
    EXPECT_EQ(sent(kGlobalBidReq), 2);

    // Fewer than two amounts: nothing offered, OK only asks for a choice.
    auto* popup = open<features::guildmatch::GuildMatchBidPopup>(
        features::guildmatch::match_paths::kBidPopup.c_str(), bidBundle(1, 2));
    ASSERT_NE(popup, nullptr);
    // Neither 1 nor 2 equals a remembered bid, so nothing is preselected and OK must not send a
    // bid.
    EXPECT_EQ(popup->mSelectItem, nullptr);
    popup->onClickOk();
    EXPECT_EQ(sent(kBidReq), 0);
}

}  // namespace
