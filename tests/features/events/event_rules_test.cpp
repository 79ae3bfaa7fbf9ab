// The event rules screens build on: the wheel's highlight run and number shortening, its score
// boxes, the kitchen's windows, the exchange shop's order and routes, the consume goals'
// layout, the rank page's VIP digits, the camp percent and the lucky cat's numbers.
#include <gtest/gtest.h>

#include <limits>

#include "features/events/event_rules.h"
#include "features/events/lucky_cat_panel.h"

namespace {

using namespace features::events::event_rules;

// The ring has eight cells counted from 0, while the server's index counts from 1, so index 5
// stops at cell 4.
TEST(WheelRules, TheRunMakesMoreThanOneTurnAndEndsBeforeTheServersIndex) {
    struct Case {
        int current, index, steps, stop;
    };
    // Each row fits steps = stop - current + 16. From cell 7 to index 1 that is 0 - 7 + 16 = 9,
    // the shortest run possible, and from cell 0 to index 8 it is 7 - 0 + 16 = 23, the longest.
    const Case cases[] = {
        {0, 1, 16, 0}, {7, 1, 9, 0}, {0, 8, 23, 7}, {3, 5, 17, 4},
        // An index outside the ring is bounded to its ends rather than read past them.
        {0, 0, 16, 0}, {0, 12, 23, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.index);
        const WheelRun run = wheelRun(c.current, c.index);
        EXPECT_EQ(run.steps, c.steps);
        EXPECT_EQ(run.stopCell, c.stop);
    }
    // The next run starts where the last one stopped.
    int current = 0;
    // Starting at 0, the runs take 18, 21 and 9 steps and stop at cells 2, 7 and 0. The last one
    // shows that even the shortest run passes a full turn of 8.
    for (int index : {3, 8, 1}) {
        const WheelRun run = wheelRun(current, index);
        EXPECT_GT(run.steps, 8);
        current = run.stopCell;
        EXPECT_EQ(current, index - 1);
    }
}

TEST(WheelRules, CountsAreShortenedToTenThousands) {
    struct Case {
        int64_t n;
        const char* text;
        bool unit;
    };
    // Digits past the second decimal are cut, not rounded: 12399 is 1.2399 and becomes "1.23".
    // Trailing zeros are dropped, so 15000 is "1.5". Below 10000 the number stays whole and unit
    // is false.
    const Case cases[] = {{9999, "9999", false}, {10000, "1", true},   {12000, "1.2", true},
                          {12399, "1.23", true}, {12345, "1.23", true}, {15000, "1.5", true},
                          {0, "0", false},       {1000000, "100", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const ShortNumber s = shortenNumber(c.n);
        EXPECT_EQ(s.digits, c.text);
        EXPECT_EQ(s.unit, c.unit);
    }
}

// The index picks the box and the state picks its look. Among these cases only state 2 glows, and
// an index outside 1 to 4 or an unknown state yields no look at all.
TEST(WheelRules, BoxSpritesFollowIndexAndState) {
    EXPECT_EQ(boxLook(1, 1)->sprite, "icon_baoxiang_copper");
    EXPECT_FALSE(boxLook(1, 1)->glow);
    EXPECT_EQ(boxLook(2, 2)->sprite, "icon_baoxiang_silve");
    EXPECT_TRUE(boxLook(2, 2)->glow);
    EXPECT_EQ(boxLook(3, 3)->sprite, "icon_baoxiang_goldGreen_open");
    EXPECT_EQ(boxLook(4, 1)->sprite, "icon_baoxiang_gold");
    EXPECT_FALSE(boxLook(0, 1));
    EXPECT_FALSE(boxLook(5, 1));
    EXPECT_FALSE(boxLook(1, 7));
    // A sprite without height leaves the widget's width as it is.
    EXPECT_EQ(aspectWidth(80, 60, 100, 50), 120);
    // The width follows the sprite's aspect, 60 * 100 / 50 = 120 in the case above. A height of 0
    // would divide by zero, so the old width 80 is returned.
    EXPECT_EQ(aspectWidth(80, 60, 100, 0), 80);
}

TEST(KitchenRules, WindowsAreSortedWithTheServersTitlesAndTheOpenMark) {
    // The server sends the latest window first, so sorting by start reverses the positions. The
    // second argument marks the window from 11 to 13 o'clock as the open one.
    const std::vector<KitchenRow> rows =
        kitchenRows({{18 * 3600, 20 * 3600}, {11 * 3600, 13 * 3600}, {6 * 3600, 9 * 3600}}, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].serverPosition, 2);
    EXPECT_EQ(rows[1].serverPosition, 1);
    EXPECT_EQ(rows[2].serverPosition, 0);
    EXPECT_TRUE(rows[1].inSpace);
    EXPECT_EQ(rows[1].colour, "00FF0C");
    EXPECT_FALSE(rows[0].inSpace);
    EXPECT_EQ(rows[0].colour, "FFFFFF");

    // Times are seconds since midnight: 25500 is 7 * 3600 + 300, shown as "7:05". Minutes are
    // padded to two digits, hours are not.
    EXPECT_EQ(kitchenTime(43200), "12:00");
    EXPECT_EQ(kitchenTime(65400), "18:10");
    EXPECT_EQ(kitchenTime(25500), "7:05");

    EXPECT_EQ(kitchenStatusKey(0, true), "Kitchen_ready");
    EXPECT_EQ(kitchenStatusKey(-1, true), "Kitchen_notEnough");
    EXPECT_EQ(kitchenStatusKey(2, false), "Kitchen_already");
}

TEST(ExchangeRules, GoodsSortVipFirstThenLeftThenLargerId) {
    // The fields are id, limit, number bought and VIP kind. A limit of 0 means unlimited, so goods
    // 7 stays available although 9 were bought.
    const std::vector<ExchangeGoods> goods = {
        {5, 4, 2, true}, {7, 0, 9, false}, {9, 3, 3, false}, {3, 2, 2, true}};
    EXPECT_EQ(exchangeOrder(goods), (std::vector<int>{5, 3, 7, 9}));
    // Unlimited goods allow up to 99 at once; limited ones what is left.
    EXPECT_EQ(exchangeMaxNum(goods[1]), 99);
    // Limit 4 less 2 bought.
    EXPECT_EQ(exchangeMaxNum(goods[0]), 2);
    EXPECT_EQ(exchangeMaxNum(goods[2]), 0);
    // Goods with something left take the Alert route whether or not they are of the VIP kind; the
    // kind only matters once they are exhausted.
    EXPECT_EQ(exchangeRoute(goods[0]), ExchangeRoute::Alert);
    EXPECT_EQ(exchangeRoute(goods[1]), ExchangeRoute::Alert);
    EXPECT_EQ(exchangeRoute(goods[3]), ExchangeRoute::VipBuyInfo);
    EXPECT_EQ(exchangeRoute(goods[2]), ExchangeRoute::Toast);
}

TEST(ConsumeRules, GoalsAreLaidOutByStatusOrderWithGaps) {
    // Status 1 comes first, then 0, then 2, with 150 between slots. The result keeps the input
    // order, so goal 1 with status 0 stands in the third slot at -300.
    EXPECT_EQ(consumeLayout({{1, 0}, {2, 1}, {3, 2}, {4, 1}}),
              (std::vector<int>{-300, 0, -450, -150}));
    // A goal without a table row keeps its slot, so the next goal sits one slot further down.
    EXPECT_EQ(consumeLayout({{1, 1, false}, {2, 1}}), (std::vector<int>{0, -150}));
}

TEST(RankRules, VipDigitsAndBoundedWords) {
    EXPECT_EQ(vipDigits(12), (std::vector<int>{1, 2}));
    EXPECT_EQ(vipDigits(7), (std::vector<int>{7}));
    // Only the last two digits are kept, so 105 gives 0 and 5.
    EXPECT_EQ(vipDigits(105), (std::vector<int>{0, 5}));
    EXPECT_EQ(vipDigits(0), (std::vector<int>{0}));
    EXPECT_EQ(boundedIndex(-1, 3), std::nullopt);
    EXPECT_EQ(boundedIndex(3, 3), std::nullopt);
    EXPECT_EQ(boundedIndex(2, 3), 2u);
}

TEST(CampRules, PercentIsTruncatedIn64Bits) {
    EXPECT_EQ(campPercent(1, 3), 33);
    EXPECT_EQ(campPercent(0, 100), 0);
    // The product is 3,000,000,000, above the 32-bit maximum of 2,147,483,647.
    EXPECT_EQ(campPercent(30'000'000, 40'000'000), 75);  // × 100 overflows 32 bits
    // A total of zero has no percent, so there is no value rather than a division by zero.
    EXPECT_EQ(campPercent(5, 0), std::nullopt);
}

TEST(CampRules, ValueSpritesSignThenOneDigitEach) {
    using V = std::vector<std::string>;
    EXPECT_EQ(campValueSprites(35), (V{"+", "green_3", "green_5"}));
    EXPECT_EQ(campValueSprites(-7), (V{"-", "red_7"}));
    EXPECT_EQ(campValueSprites(1), (V{"+", "green_1"}));
    // The positive counterpart of this value does not fit in 32 bits, so its digits come out right
    // only if the sign is removed in a wider type.
    EXPECT_EQ(campValueSprites(-2147483648LL), (V{"-", "red_2", "red_1", "red_4", "red_7", "red_4", "red_8", "red_3", "red_6", "red_4", "red_8"}));
}

TEST(LuckyCatRules, CritDigitsAndFlyingNumberTimes) {
    EXPECT_EQ(critDigits(12), (std::vector<int>{1, 2}));
    EXPECT_EQ(critDigits(3), (std::vector<int>{3}));
    EXPECT_EQ(critDigits(150), (std::vector<int>{9, 9}));  // no sprite for a third digit
    // A single number waits 2.5, while ten numbers are staggered from 0.4 to 4.0.
    const std::vector<double> one = flyingNumberDelays(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_DOUBLE_EQ(one[0], 2.5);
    const std::vector<double> ten = flyingNumberDelays(10);
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_DOUBLE_EQ(ten[0], 0.4);
    EXPECT_NEAR(ten[9], 4.0, 1e-9);
}

TEST(LuckyCatRules, MoneyDigitsMostSignificantFirstAndNoneForZero) {
    using L = features::events::LuckyCatPanel;
    using V = std::vector<std::string>;
    EXPECT_EQ(L::getSpritesNamebyPower(60000), (V{"bao_6", "bao_0", "bao_0", "bao_0", "bao_0"}));
    EXPECT_EQ(L::getSpritesNamebyPower(-7), (V{"bao_7"}));
    EXPECT_TRUE(L::getSpritesNamebyPower(0).empty());
    // The smallest 64-bit value has 19 digits and no positive counterpart in its type. It is
    // written as a subtraction because its magnitude is not a valid signed literal.
    EXPECT_EQ(decimalDigits(-9223372036854775807LL - 1).size(), 19u);
}

}  // namespace
