// The charge page's and the VIP page's rules: product order and what the payment SDK receives,
// the banner tier and the daily gift, the VIP digits, the month card's notice, the VIP page's
// opening level, browsing limits and privilege list.
#include <gtest/gtest.h>

#include <map>

#include "config/db_configs.pb.h"
#include "core/language_util.h"
#include "engine/log.h"
#include "features/charge/charge_rules.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"

namespace {

using features::charge::ChargeRow;
using features::charge::ChargeRules;
using features::charge::VipRules;
using features::charge::VipProgress;

// Each test gets its own fixture object, and the language texts live in a shared instance, so they
// are loaded before the test body and cleared again after it. Without the clearing in the
// destructor, one test's texts would stay in place for the next.
class ChargeRulesTest : public ::testing::Test {
protected:
    ChargeRulesTest() {
        core::LanguageUtil::clearInstance();
        // The strings expected further down are built from these texts. An amount of 60 put into
        // {0} gives the "60 diamonds" of an ordinary product, while the month card uses its own
        // title and description. Changing a text here means changing those expectations too.
        core::LanguageUtil::Init(
            "Charge_Title = {0} diamonds\nCharge_TitleMonth = Month card\nCharge_DesMonth = 30 days\n"
            "Common_Value_Gold = Gold\nCommon_Cn_Pause = .\n");
    }
    ~ChargeRulesTest() override { core::LanguageUtil::clearInstance(); }
    // As a member it is constructed before the constructor body runs, so messages logged while the
    // texts load are captured as well.
    engine::LogCapture log;
};

// Builds a charge reply whose month card sits in a field of its own, apart from the ordinary
// items. With monthCard false that field stays unset, which stands for a server that offers no
// card.
module_charge::PBChargeEnterRes page(bool monthCard) {
    module_charge::PBChargeEnterRes res;
    struct Item {
        const char* id;
        int consume, diamonds, recommend;
    };
    // The items are deliberately out of order. Neither the order sent nor a plain sort by price
    // gives the expected rows: p30 is the cheapest but not recommended, and p300 comes before p60.
    for (const Item& i : {Item{"p30", 300, 30, 0}, Item{"p300", 3000, 300, 1}, Item{"p60", 600, 60, 1}}) {
        module_charge::PBChargeItem* item = res.mutable_charge()->add_charge_items();
        item->set_item_id(i.id);
        item->set_consume(i.consume);
        item->set_diamond_amount(i.diamonds);
        item->set_recommend(i.recommend);
    }
    if (monthCard) {
        res.mutable_month_card()->set_item_id("month");
        res.mutable_month_card()->set_consume(2500);
        res.mutable_month_card()->set_diamond_amount(250);
    }
    return res;
}

TEST_F(ChargeRulesTest, RowsPutTheMonthCardFirstThenRecommendedBySmallerAmount) {
    // The card leads although its 2500 is more than p60's 600. The recommended p60 (600) and p300
    // (3000) follow, and p30 (300) comes last because it is not recommended.
    std::vector<ChargeRow> rows = ChargeRules::rows(page(true), true);
    std::vector<std::string> ids;
    for (const ChargeRow& row : rows) ids.push_back(row.itemId);
    EXPECT_EQ(ids, (std::vector<std::string>{"month", "p60", "p300", "p30"}));
    EXPECT_FALSE(rows[0].inert);
    // The second argument says whether the month-card activity is running. Without it the card's
    // row still stands first but is marked inert, so index 0 remains the card.
    EXPECT_TRUE(ChargeRules::rows(page(true), false)[0].inert)
        << "without the month-card activity the row is never sold";
    EXPECT_EQ(ChargeRules::rows(page(false), true).size(), 3u);
}

TEST_F(ChargeRulesTest, TheSdkReceivesTheExactPriceInMinorUnits) {
    struct Case {
        const char* name;
        int consume;
        bool monthCard;
        std::optional<std::string> amount;
        std::string productName, productDesc;
    };
    // The amount is the consume value written as text, with no division or rounding, so 650 goes
    // out as "650". Zero and negative prices give no payment at all.
    const Case cases[] = {
        {"whole", 600, false, "600", "Gold", "60 diamonds"},
        {"below one unit", 99, false, "99", "Gold", "60 diamonds"},
        {"with cents", 650, false, "650", "Gold", "60 diamonds"},
        {"month card", 2500, true, "2500", "Month card", "30 days"},
        {"free", 0, false, std::nullopt, "", ""},
        {"negative", -100, false, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChargeRow row;
        row.itemId = "p60";
        row.consume = c.consume;
        row.diamondAmount = 60;
        row.monthCard = c.monthCard;
        auto args = ChargeRules::payment(row);
        // A mismatch ends the test here, so c.amount is dereferenced below only when both sides
        // hold a value.
        ASSERT_EQ(args.has_value(), c.amount.has_value());
        if (!args) {
            EXPECT_TRUE(log.contains("charge: product p60 has no payable price")) << log.text();
            continue;
        }
        EXPECT_EQ(args->amount, *c.amount);
        EXPECT_EQ(args->productId, "p60");
        EXPECT_EQ(args->productName, c.productName);
        EXPECT_EQ(args->productDesc, c.productDesc);
        // The goods number is the diamond amount as text, for the month card's row too, although
        // its description does not mention diamonds.
        EXPECT_EQ(args->goodsNum, "60");
    }
    // The price of 2500 would be payable, so the refusal here comes from the inert flag alone.
    ChargeRow inert;
    inert.itemId = "month";
    inert.consume = 2500;
    inert.inert = true;
    EXPECT_FALSE(ChargeRules::payment(inert));
}

// Makes one banner row. The amount is the total charge from which the tier applies, and
// ignoreDaily set to 1 lets the tier keep its own logo while the daily gift is pending.
std::shared_ptr<const db_configs::charge_logo_config> tier(int amount, const char* logo, int ignoreDaily) {
    auto row = std::make_shared<db_configs::charge_logo_config>();
    row->set_chargeamount(amount);
    row->set_logopath(logo);
    row->set_ignoredaily(ignoreDaily);
    return row;
}

TEST_F(ChargeRulesTest, BannerIsTheHighestTierReachedAndTheGiftShowsOnlyWhilePending) {
    // The row with amount -1 is not a threshold to reach. It holds the logo shown in place of the
    // tier's own while the gift is pending.
    const std::vector<std::shared_ptr<const db_configs::charge_logo_config>> tiers = {
        tier(-1, "daily", 0), tier(0, "t0", 0), tier(600, "t600", 1), tier(3000, "t3000", 0)};
    struct Case {
        const char* name;
        int total, stat;
        std::string logo;
        bool gift;
    };
    // A total of 2999 reaches 600 but not 3000, so t600 applies, and its ignore flag hides the
    // gift even with stat 0. A total of 5000 reaches t3000, which has no such flag: stat 0 gives
    // the daily logo with the gift, stat 1 gives t3000 without it.
    const Case cases[] = {
        {"equal to a tier that ignores the gift", 600, 0, "t600", false},
        {"between tiers", 2999, 0, "t600", false},
        {"above the top tier, gift pending", 5000, 0, "daily", true},
        {"above the top tier, gift claimed", 5000, 1, "t3000", false},
        {"first tier, gift pending", 10, 0, "daily", true},
        {"first tier, gift claimed", 10, 1, "t0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        features::charge::ChargeBanner banner = ChargeRules::banner(tiers, c.total, c.stat);
        EXPECT_EQ(banner.logoPath, "textures/chargebg/" + c.logo);
        EXPECT_EQ(banner.dailyGift, c.gift);
    }
    // With no tiers the path is empty, without even the folder prefix, and the gift depends on the
    // stat alone.
    features::charge::ChargeBanner none = ChargeRules::banner({}, 100, 0);
    EXPECT_EQ(none.logoPath, "");
    EXPECT_TRUE(none.dailyGift);
    EXPECT_FALSE(ChargeRules::banner({}, 100, 1).dailyGift) << "a claimed gift shows no cells";
}

TEST_F(ChargeRulesTest, VipDigitsAreTheLabelAndOneSpritePerDigit) {
    // Digits run from the highest place to the lowest, so 60 becomes 6 then 0. Level 0 still needs
    // one digit, while a negative level leaves just the label.
    const std::map<int, std::vector<std::string>> cases = {
        {0, {"txt_vip_label", "txt_vip_0"}},
        {7, {"txt_vip_label", "txt_vip_7"}},
        {60, {"txt_vip_label", "txt_vip_6", "txt_vip_0"}},
        {100, {"txt_vip_label", "txt_vip_1", "txt_vip_0", "txt_vip_0"}},
        {-1, {"txt_vip_label"}},
    };
    for (const auto& [level, sprites] : cases) EXPECT_EQ(ChargeRules::vipDigits(level), sprites) << level;
}

TEST_F(ChargeRulesTest, VipProgressFillsTowardTheNextLevelAndHintsOnlyWhatIsMissing) {
    // With 5000 of 7000 the bar is 5000/7000 full and 2000 are missing. Once the need is met,
    // absent or past the top level, the bar is full, the hint is hidden and the experience held
    // appears on both sides, as in 90000/90000. The fill is written with a float operand because
    // integer division would give 0.
    const struct {
        const char* what;
        int level, exp, upgrade;
        float fill;
        int shownExp, shownNeed;
        bool hint;
        int missing;
    } cases[] = {
        {"on the way", 8, 5000, 7000, 5000.0f / 7000, 5000, 7000, true, 2000},
        {"none yet", 0, 0, 10, 0, 0, 10, true, 10},
        {"exactly there", 3, 600, 600, 1, 600, 600, false, 0},
        {"past the next level's", 15, 90000, 80000, 1, 90000, 90000, false, 0},
        {"no next level sent", 2, 0, 0, 1, 0, 0, false, 0},
        {"at the top", 60, 120, 500, 1, 120, 120, false, 0},
        {"above the top", 61, 120, 500, 1, 120, 120, false, 0},
    };
    for (const auto& c : cases) {
        // The last argument is the top level. At 60 the 120 of 500 counts as complete, although
        // 380 would be missing on any lower level.
        const VipProgress p = ChargeRules::vipProgress(c.level, c.exp, c.upgrade, 60);
        EXPECT_FLOAT_EQ(p.fill, c.fill) << c.what;
        EXPECT_EQ(p.shownExp, c.shownExp) << c.what;
        EXPECT_EQ(p.shownNeed, c.shownNeed) << c.what;
        EXPECT_EQ(p.hintShown, c.hint) << c.what;
        EXPECT_EQ(p.missing, c.missing) << c.what;
    }
}

TEST_F(ChargeRulesTest, TheMonthCardNoticeIsKnownByItsProductNotByTheAmount) {
    module_charge::PBChargeStatusNotify notice;
    notice.set_charge_status(1);
    notice.set_charge_diamond(250);
    notice.set_item_id("p250");
    // The amount equals the card's 250 on purpose, so a check by amount would wrongly accept this
    // notice. The next step reverses it: the card's id with a different amount is accepted.
    EXPECT_FALSE(ChargeRules::isMonthCardNotice(notice, "month")) << "250 diamonds of another product";
    notice.set_item_id("month");
    notice.set_charge_diamond(300);
    EXPECT_TRUE(ChargeRules::isMonthCardNotice(notice, "month"));
    notice.set_charge_status(0);
    EXPECT_FALSE(ChargeRules::isMonthCardNotice(notice, "month")) << "a failed charge";
    notice.set_charge_status(1);
    EXPECT_FALSE(ChargeRules::isMonthCardNotice(notice, "")) << "no month card known";
}

// Builds a VIP reply from pairs of level and award flag. Flag 1 marks an award that can be
// claimed, and a selected level of -9999 means that none was asked for.
module_core::PBMsgRoleVipRes vipPage(int level, int selected, std::vector<std::pair<int, int>> flags) {
    module_core::PBMsgRoleVipRes res;
    res.set_vip_lvl(level);
    res.set_vip_selected(selected);
    for (auto [lvl, flag] : flags) {
        auto* info = res.add_vips_info();
        info->set_vip_lvl(lvl);
        info->set_award_flag(flag);
    }
    return res;
}

TEST_F(ChargeRulesTest, VipPageOpensOnTheFirstClaimableLevelAndBrowsesWithinItsLimits) {
    // Level 1 is skipped because its flag is 2, so level 2 is the first claimable one. In the next
    // check level 6 is flagged claimable but lies above the own level 5, so the page falls back to
    // 5.
    EXPECT_EQ(VipRules::openingLevel(vipPage(5, -9999, {{1, 2}, {2, 1}, {4, 1}, {6, 1}})), 2);
    EXPECT_EQ(VipRules::openingLevel(vipPage(5, -9999, {{1, 2}, {6, 1}})), 5) << "none claimable";
    EXPECT_EQ(VipRules::openingLevel(vipPage(5, 3, {{2, 1}})), 3) << "a level asked for";
    EXPECT_FALSE(VipRules::canBrowsePrevious(0));
    EXPECT_TRUE(VipRules::canBrowsePrevious(1));
    // The arguments are the level shown, the player's own level and the top level. An own level of
    // 3 allows browsing up to 3 + 12 = 15, so 14 may still advance. With own level 59 the sum is
    // 71, and the top level of 60 is what stops it.
    EXPECT_TRUE(VipRules::canBrowseNext(14, 3, 60));
    EXPECT_FALSE(VipRules::canBrowseNext(15, 3, 60)) << "at most 12 above the own level";
    EXPECT_FALSE(VipRules::canBrowseNext(60, 59, 60)) << "never past the top level";
}

TEST_F(ChargeRulesTest, PrivilegeListPutsTheNewestGroupFirstByPriority) {
    std::vector<std::shared_ptr<const db_configs::vip_privilege_config>> table;
    // Appends to the table captured by reference, so rows added later change what every following
    // privilegeLines call sees. The exact list must therefore be checked before the forty extra
    // rows go in.
    auto add = [&](int id, int open, int priority) {
        auto row = std::make_shared<db_configs::vip_privilege_config>();
        row->set_id(id);
        row->set_openlevel(open);
        row->set_priority(priority);
        table.push_back(row);
    };
    add(1, 3, 1);
    add(2, 3, 5);
    add(3, 6, 2);
    add(4, 6, 7);
    add(5, 6, 4);  // no text: a gap in the new group
    add(6, 3, 9);  // no text: no line in the plain group
    add(7, 9, 9);  // above the level
    // This row opens at 0 and still comes last in the list, after the plain group.
    add(22, 0, 1);
    const std::map<int, std::string> texts = {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {22, "dia"}};
    auto lookup = [&](int id) -> std::optional<std::string> {
        auto it = texts.find(id);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // At level 6 the new group is 4, 5, 3 by falling priority. Row 5 has no text but keeps its
    // number, so the lines read 1 and 3. In the older group row 6 uses up no number, so 2 and 1
    // become 4 and 5, and row 22 follows as 6.
    auto lines = VipRules::privilegeLines(table, 6, lookup);
    std::vector<std::string> shown;
    for (const auto& line : lines) shown.push_back(line.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"[2e932e] 1.d[-]", "[2e932e] 3.c[-]", "[000000] 4.b[-]",
                                               "[000000] 5.a[-]", "[000000] 6.dia[-]"}));
    // Line objects are made per line, so a long list is never cut or overrun.
    for (int i = 0; i < 40; ++i) add(100 + i, 1, 1);
    // Every row now has a text. Of the first eight, row 7 opens above level 6, which leaves seven,
    // and the forty added rows make 47.
    EXPECT_EQ(VipRules::privilegeLines(table, 6, [](int) { return std::string("x"); }).size(), 47u);
    auto zero = VipRules::privilegeLines(table, 0, lookup);
    EXPECT_TRUE(zero.empty()) << "the diamond line needs a level above 0";
}

TEST_F(ChargeRulesTest, CountsAboveTenThousandShowInTenThousands) {
    EXPECT_EQ(VipRules::countText(10000, "w"), "10000");
    // The division drops the remainder, so 25999 gives 2 and not 3. Exactly 10000 is still written
    // out in full, and the suffix comes from the caller.
    EXPECT_EQ(VipRules::countText(25999, "w"), "2w");
    EXPECT_EQ(VipRules::countText(5, "w"), "5");
}

}  // namespace
