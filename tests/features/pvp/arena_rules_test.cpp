// The arena's rules apart from the server: the amounts and positions of the result popup, the
// ladder's layout, the fight log's report ids and ages, the entry handshake (a refusal of
// another request keeps a pending entry; an entry reply with none pending opens the arena),
// the face-id look-up and the opponent rows' VIP marks.
#include <gtest/gtest.h>

#include "app/player_data.h"
#include "features/pvp/arena/arena_fight.h"
#include "features/pvp/arena/arena_net.h"
#include "features/pvp/arena/arena_panel.h"
#include "features/pvp/arena/arena_report_popup.h"
#include "net/net_manager.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "pvp_fixture.h"

namespace pvptest {
namespace {

namespace ma = module_arena;
using features::pvp::ArenaEntry;
using features::pvp::ArenaReceive;

class ArenaRules : public PvpTest {
protected:
    ArenaRules() { buildUi(); }
};

// Amounts below 10000 are printed as they are. From 10000 on the value is divided by 10000 and
// cut, not rounded, to two decimals, and trailing zeros are dropped: 1234567 is 123.4567 and shows
// 123.45, where rounding would show 123.46.
TEST_F(ArenaRules, AmountsKeepTheHundredsInTenThousands) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {9999, "9999"},          {10000, "1×10k"},    {10500, "1.05×10k"},
        {11000, "1.1×10k"},      {12345, "1.23×10k"}, {20000, "2×10k"},
        {1234567, "123.45×10k"}, {0, "0"},
    };
    for (const auto& [n, shown] : cases)
        EXPECT_EQ(features::pvp::ArenaResultMoneyAndHonour::formatAmount(n), shown) << n;
}

// Places lie 100 apart. A lone item sits at 0, but several items start at 50 and alternate sides:
// 50, -50, 150, -150. Three items are therefore not centred; they reach from -50 to 150.
TEST_F(ArenaRules, AwardItemsSpreadRightThenLeft) {
    EXPECT_EQ(features::pvp::ArenaResultAward::itemX(0, 1), 0);
    const float three[] = {50, -50, 150};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(features::pvp::ArenaResultAward::itemX(i, 3), three[i]) << i;
    EXPECT_EQ(features::pvp::ArenaResultAward::itemX(3, 4), -150);
}

// A row's position is the one above less that upper row's height and twice 10: 0, then -170, then
// -170 - 320 = -490. The last height moves nothing, as no row follows it.
TEST_F(ArenaRules, RowsFollowEachOthersHeights) {
    // 150 then 300: gaps of 170 and 320 (height, widget space and item space).
    EXPECT_EQ(features::pvp::ArenaLayout::rowYs(0, {150, 300, 150}),
              (std::vector<float>{0, -170, -490}));
    EXPECT_TRUE(features::pvp::ArenaLayout::rowYs(10, {}).empty());
}

TEST_F(ArenaRules, TheLogSetsTheCacheToItsDistinctIdsInReplyOrder) {
    app::PlayerData& player = app::PlayerData::Instance();
    // These reports are cached under ids that the log below does not list, so the handler has
    // something to drop.
    for (std::int64_t id : {900, 901})
        player.AddFightEndReport(id, std::make_shared<const module_fight::PBFightEndReport>());
    ma::PBMsgArenaFightLogRes log;
    // Twelve entries hold ten distinct ids. An id keeps the place of its first appearance, so the
    // second 5 and the second 6 vanish without moving the rest.
    const std::int64_t ids[] = {5, 6, 5, 7, 8, 9, 6, 10, 11, 12, 13, 14};
    for (std::int64_t id : ids) log.mutable_battle_log()->add_log_list()->set_log_id(id);
    const std::vector<std::int64_t> expected = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(ArenaReceive::logIds(log), expected);
    stubScreen(features::pvp::kArenaReportPopup);
    ArenaReceive::OnArenaFightLog(0, std::make_shared<ma::PBMsgArenaFightLogRes>(log));
    EXPECT_EQ(player.mFightReportIds, expected);
    EXPECT_EQ(player.GetFightEndReport(900), nullptr) << "reports of other ids are dropped";
}

// The sign does not matter: a positive 10800 seconds reads as an age too. Parts of a unit are cut,
// so 90 minutes give 1 h and 49 hours give 2 d, while 59 minutes fall short of an hour.
TEST_F(ArenaRules, AgesAreWholeHoursThenDays) {
    const std::pair<std::int64_t, std::string> cases[] = {
        {-(90 * 60), "1 h ago"},  {-(23 * 3600 + 59 * 60), "23 h ago"},
        {-(49 * 3600), "2 d ago"}, {-(59 * 60), "Just now"},
        {3 * 3600, "3 h ago"},
    };
    for (const auto& [seconds, shown] : cases)
        EXPECT_EQ(features::pvp::ArenaReportItem::ageText(seconds), shown) << seconds;
}

TEST_F(ArenaRules, ARefusalOfAnotherRequestKeepsThePendingEntry) {
    stubScreen(features::pvp::kArenaPanel);
    ArenaEntry::EnterPanel(false);
    ArenaEntry::EnterPanel(false);
    EXPECT_TRUE(ArenaEntry::Instance().pending());
    // A pending entry does not hold back the second tap: both requests are queued, though they
    // share one pending state.
    EXPECT_EQ(net::NetManager::Instance().queue().size(), 2u) << "each tap sends its entry";
    // A refusal that does not answer the entry (nothing awaited here) leaves it waiting.
    core::BundlePtr error = core::Bundle::create();
    // A refusal travels as a bundle with an error value, while the null bundle further down, under
    // the same message id, stands for the lost connection. The entry must tell the two apart, as
    // the first keeps it and the second clears it.
    error->setValue("error", std::make_shared<module_core::PBMsgCommonErrorCode>());
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR, error);
    EXPECT_TRUE(ArenaEntry::Instance().pending());
    // The entry reply opens the arena once and ends the handle.
    ArenaReceive::OnEnterArena(0, std::make_shared<ma::PBMsgEnterArenaRes>());
    frames(3);
    EXPECT_FALSE(ArenaEntry::Instance().pending());
    EXPECT_EQ(ui::PanelManager::Instance().GetCurrentScenePath(), features::pvp::kArenaPanel);
    // A lost connection ends a later pending entry.
    ArenaEntry::EnterPanel(false);
    core::MsgManager::Instance().SendMsg(core::MsgID::ON_SERVER_ERROR, nullptr);
    EXPECT_FALSE(ArenaEntry::Instance().pending());
}

TEST_F(ArenaRules, AnEntryReplyWithNothingPendingStillOpensTheArena) {
    stubScreen(features::pvp::kArenaPanel);
    stubScreen("panels/PvpPanel");
    ui::PanelManager::Instance().ChangePanel("panels/PvpPanel");
    // Another screen has to be current first, or finding the arena current later would not show
    // that the reply opened it.
    ASSERT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().GetCurrentScenePath() == "panels/PvpPanel";
    }));
    ASSERT_FALSE(ArenaEntry::Instance().pending());
    ArenaReceive::OnEnterArena(0, std::make_shared<ma::PBMsgEnterArenaRes>());
    EXPECT_TRUE(frameUntil([] {
        return ui::PanelManager::Instance().GetCurrentScenePath() == features::pvp::kArenaPanel;
    }));
    // Current already: the second reply refills the screen instead of reopening it.
    int refills = 0;
    // Subscribing once the arena is open keeps messages of the opening itself out of the count.
    // The handler refers to refills, which is declared before sub and so outlives it.
    auto sub = core::MsgManager::Instance().subscribe(
        core::MsgID::ARENA_INITIALIZE, [&refills](int32_t, const core::BundlePtr&) { ++refills; });
    ArenaReceive::OnEnterArena(0, std::make_shared<ma::PBMsgEnterArenaRes>());
    EXPECT_EQ(refills, 1);
}

// Both arguments count: face 101 is found under 1 but not under 7. A pair that is not found gives
// -1.
TEST_F(ArenaRules, FaceIdsMapToCardsOrMinusOne) {
    EXPECT_EQ(features::pvp::ArenaPanel::GetIdByFaceId(1, 101), 1002001) << "the team's leader";
    EXPECT_EQ(features::pvp::ArenaPanel::GetIdByFaceId(1, 999), -1);
    EXPECT_EQ(features::pvp::ArenaPanel::GetIdByFaceId(0, 999999), -1);
    EXPECT_EQ(features::pvp::ArenaPanel::GetIdByFaceId(7, 101), -1);
}

// Builds one ladder entry. The rows treat three cases of vip differently: -1 is a hidden level, 0
// is no VIP, and a positive level is shown with its digits.
ma::PBArenaRankInfo npcRow(int id, int rank, int vip, bool month = false) {
    ma::PBArenaRankInfo info;
    auto* base = info.mutable_base_info();
    base->mutable_arena_role()->set_role_type(module_define::E_ARENA_NPC);
    base->mutable_arena_role()->set_role_id(id);
    base->set_rank(rank);
    base->mutable_role_display()->set_vip_lvl(vip);
    base->mutable_role_display()->set_is_month_active(month ? 1 : 0);
    base->mutable_role_display()->set_role_name("[ff0000]Admin[-]");
    return info;
}

TEST_F(ArenaRules, RowsSortByRankShowVipMarksAndExpandOneAtATime) {
    // The ranks arrive as 9, 3, 5, and sorting by id would give 3, 9, 5, so neither order can pass
    // for the expected 3, 5, 9.
    ma::PBMsgEnterArenaRes res;
    *res.mutable_arena_rank()->add_rank_list() = npcRow(102, 9, 12, true);
    *res.mutable_arena_rank()->add_rank_list() = npcRow(101, 3, -1);
    *res.mutable_arena_rank()->add_rank_list() = npcRow(103, 5, 0);
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("arenaRes", std::shared_ptr<const ma::PBMsgEnterArenaRes>(
                                     std::make_shared<ma::PBMsgEnterArenaRes>(res)));
    ui::PanelManager::Instance().ChangePanel(features::pvp::kArenaPanel, bundle);
    frames(3);
    auto* panel = dynamic_cast<features::pvp::ArenaPanel*>(
        ui::PanelManager::Instance().CheckPanelBase(features::pvp::kArenaPanel));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->page(), nullptr);
    const auto& rows = panel->page()->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->rank(), 3);
    EXPECT_EQ(rows[1]->rank(), 5);
    EXPECT_EQ(rows[2]->rank(), 9);
    EXPECT_TRUE(rows[0]->vipShown());
    EXPECT_FALSE(rows[0]->vipDigitsShown()) << "VIP hidden: the mark without digits";
    EXPECT_FALSE(rows[1]->vipShown()) << "VIP 0: no mark";
    EXPECT_TRUE(rows[2]->vipDigitsShown());
    EXPECT_TRUE(rows[2]->monthShown());
    EXPECT_EQ(rows[1]->transform().localPosition().y, -170);

    // A tap while the first row grows is ignored; after the tween the other row's tap
    // collapses the first.
    panel->page()->OnClickArenaItem(*rows[0]);
    EXPECT_TRUE(panel->page()->tweening());
    panel->page()->OnClickArenaItem(*rows[1]);
    // The first row's tween is still running, so this tap must leave the second row closed.
    EXPECT_FALSE(rows[1]->IsShowDetail());
    frames(10);
    EXPECT_FALSE(panel->page()->tweening());
    EXPECT_EQ(rows[1]->transform().localPosition().y, -320) << "300 + 10 + 10 below the first";
    panel->page()->OnClickArenaItem(*rows[1]);
    EXPECT_FALSE(rows[0]->IsShowDetail());
    EXPECT_TRUE(rows[1]->IsShowDetail());
    frames(10);
    // The first row is back to 150, which returns the second to -170; now open at 300, the second
    // pushes the third to -490. The exact comparison needs the tween to end precisely on its
    // target.
    EXPECT_EQ(rows[1]->transform().localPosition().y, -170);
    EXPECT_EQ(rows[2]->transform().localPosition().y, -170 - 320);
}

}  // namespace
}  // namespace pvptest
