// The award pages' rules: the month card's buttons on a driven server clock, the VIP shop's pack
// states, order and refetch rule, the growth fund's scroll; and the charge notice's handling
// (the month card known by its product, the credits only for a successful charge).
#include <gtest/gtest.h>

#include <map>

#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/services.h"
#include "features/charge/award_page_rules.h"
#include "features/charge/charge_net.h"
#include "net/net_services.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_shop.pb.h"

namespace {

using features::charge::MonthCardRules;
using features::charge::VipShopRules;

// Checks the award pages' rules as plain calls, with no page, server or running clock: each test
// builds small protobuf records, passes them in and compares the answer. The month card rules get
// this fixed time in milliseconds, while the card's expiry is in seconds. The charge notice tests
// call the receiver directly and catch what leaves it through message subscriptions and a replaced
// popup service. That service and the month card's product id are global state, which the fixture
// sets before each test.
constexpr std::int64_t kNowMs = 1'798'509'600'000;  // 2026-12-29 02:00 UTC

// The expiry travels as the activity's first param, in seconds. The cast to 32 bits holds for the
// values used here: 1798596000 is below 2147483647.
module_core::PBActiveOpen monthCard(std::int64_t expirySeconds, int redPoint) {
    module_core::PBActiveOpen a;
    a.set_active_id(36);
    a.add_param(static_cast<std::int32_t>(expirySeconds));
    a.set_red_point(redPoint);
    return a;
}

TEST(MonthCardRulesTest, ButtonsFollowTheExpiryTheDotAndTheVipSwitch) {
    // In seconds, now is 1798509600, so later is 1798596000 and earlier is 1798509599, a single
    // second past its end.
    const std::int64_t later = kNowMs / 1000 + 86400, earlier = kNowMs / 1000 - 1;
    struct Case {
        const char* name;
        std::optional<module_core::PBActiveOpen> activity;
        bool vipOpen;
        bool running, buy, claim, claimed;
    };
    // The last two rows show what outranks the dot: an expired card and a closed VIP switch both
    // fall back to Buy alone, although the red point is 1.
    const Case cases[] = {
        {"never bought", std::nullopt, true, false, true, false, false},
        {"running, award waiting", monthCard(later, 1), true, true, false, true, false},
        {"running, claimed today", monthCard(later, 0), true, true, false, false, true},
        {"expired with the dot set", monthCard(earlier, 1), true, false, true, false, false},
        {"VIP closed", monthCard(later, 1), false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A card never bought is passed as a null pointer, not as an empty record.
        const module_core::PBActiveOpen* a = c.activity ? &*c.activity : nullptr;
        features::charge::MonthCardButtons b = MonthCardRules::buttons(a, c.vipOpen, kNowMs);
        EXPECT_EQ(b.running, c.running);
        // The expiry line and the renew button have no column of their own because in all five
        // cases they equal running.
        EXPECT_EQ(b.expiryLine, c.running);
        EXPECT_EQ(b.renew, c.running);
        EXPECT_EQ(b.buy, c.buy);
        EXPECT_EQ(b.claim, c.claim);
        EXPECT_EQ(b.claimedMark, c.claimed);
        EXPECT_EQ(MonthCardRules::canClaim(a, c.vipOpen, kNowMs), c.claim) << "a claim without the dot sends nothing";
    }
}

// Builds a pack with one item in its goods list; firstCount is that item's number, the only thing
// besides the VIP level that sets packs 1 and 5 apart for the ordering.
module_shop::PBVipGoodsInfo goods(int id, int vip, int bought, int limit, int firstCount) {
    module_shop::PBVipGoodsInfo g;
    g.set_goods_id(id);
    g.set_vip_level(vip);
    g.set_buy_num(bought);
    g.set_num_limit(limit);
    g.mutable_goods_list()->add_props_list()->set_props_num(firstCount);
    return g;
}

TEST(VipShopRulesTest, PacksAreBuyableThenLockedThenSoldOut) {
    const auto vip3 = goods(1, 3, 0, 2, 5), vip5 = goods(2, 5, 0, 2, 5), vip1 = goods(3, 1, 2, 2, 5),
               over = goods(4, 1, 3, 2, 5), vip1small = goods(5, 1, 0, 2, 1);
    // At VIP 4 the level is tested against the pack's: 3 is enough with 0 of 2 bought, while 5 is
    // too high whatever was bought.
    EXPECT_EQ(VipShopRules::state(vip3, 4), VipShopRules::State::Buyable);
    EXPECT_EQ(VipShopRules::state(vip5, 4), VipShopRules::State::Locked);
    EXPECT_EQ(VipShopRules::state(vip1, 4), VipShopRules::State::SoldOut) << "2 of 2";
    EXPECT_EQ(VipShopRules::state(over, 4), VipShopRules::State::SoldOut) << "above a lowered limit";
    // This pack meets both conditions, VIP 5 above 4 and 2 of 2 bought, so it shows which one
    // wins.
    auto locked = goods(6, 5, 2, 2, 1);
    EXPECT_EQ(VipShopRules::state(locked, 4), VipShopRules::State::Locked) << "locked comes first";
    std::vector<int> ids;
    // Packs 5 and 1 are both buyable; 5 comes first, with the lower VIP level and the smaller
    // count, although it was passed last. Locked 2 and sold-out 3 follow.
    for (const auto* g : VipShopRules::ordered({&vip3, &vip5, &vip1, &vip1small}, 4)) ids.push_back(g->goods_id());
    EXPECT_EQ(ids, (std::vector<int>{5, 1, 2, 3}));
    EXPECT_FALSE(VipShopRules::refetchOnRoleUpdate(4, 4)) << "spent diamonds alone";
    EXPECT_TRUE(VipShopRules::refetchOnRoleUpdate(4, 5));
}

TEST(GrowFundRulesTest, ScrollShowsTheFirstClaimableAwardAndNeverMovesDown) {
    // Makes n flags of 1 and sets a single 2, the value that scrollTo looks for as claimable.
    auto flags = [](int n, int claimableAt) {
        std::vector<int> f(static_cast<size_t>(n), 1);
        if (claimableAt >= 0) f[static_cast<size_t>(claimableAt)] = 2;
        return f;
    };
    // Rows are 145 high, so a claimable award at index 3 scrolls by 3 * 145 = 435 and stands at
    // the top.
    EXPECT_FLOAT_EQ(features::charge::GrowFundRules::scrollTo(flags(10, 3), 0), 435);
    // Index 8 alone would ask for 8 * 145 = 1160, but the scroll stops at 1029.
    EXPECT_FLOAT_EQ(features::charge::GrowFundRules::scrollTo(flags(10, 8), 0), 7 * 145 + 14)
        << "past the last screenful: its end plus the margin";
    EXPECT_FLOAT_EQ(features::charge::GrowFundRules::scrollTo(flags(2, 0), 0), 0)
        << "a short list stays";
    // The same flags with 1 as the second argument stop earlier, at 5 * 145 + 97 = 822.
    EXPECT_FLOAT_EQ(features::charge::GrowFundRules::scrollTo(flags(10, 8), 1), 5 * 145 + 97);
    EXPECT_FLOAT_EQ(features::charge::GrowFundRules::scrollTo({}, 0), 0);
}

// Records what a charge notice causes: posts counted by message id, popup paths in order, and the
// credits of the latest popup that had any.
class ChargeNoticeTest : public ::testing::Test {
protected:
    ChargeNoticeTest() {
        // The id is captured by value because the loop variable is gone by the time a message
        // arrives.
        for (int id : {core::MsgID::CHARGE_STATUS_UPDATE, core::MsgID::CHARGE_MONTH_CARD_SUCCESS})
            m_subs += core::MsgManager::Instance().subscribe(
                id, [this, id](int32_t, const core::BundlePtr&) { ++posted[id]; });
        // Credits are replaced only by a bundle with props; after any other popup the earlier ones
        // remain, so a test for no popup must look at popups instead.
        net::netServices().showPopup = [this](const std::string& path, core::BundlePtr bundle) {
            popups.push_back(path);
            if (bundle && bundle->contains("props"))
                credits = bundle->getValue<std::vector<module_props::PBPropsInfo>>("props");
        };
        features::charge::ChargeData::Instance().monthCardItemId = "month";
    }
    // The popup hook captures this, so the services are reset in the destructor's body, before the
    // members it writes to are destroyed.
    ~ChargeNoticeTest() override { engine::resetAllServices(); }

    void notice(int status, int diamonds, int bonus, const std::string& item) {
        auto n = std::make_shared<module_charge::PBChargeStatusNotify>();
        n->set_charge_status(status);
        n->set_charge_diamond(diamonds);
        n->set_bind_diamond(bonus);
        n->set_item_id(item);
        features::charge::ChargeReceive::onChargeStatus(module_charge::ID_CHARGE_STATUS_NOTIFY, n);
    }

    engine::Subscriptions m_subs;
    std::map<int, int> posted;
    std::vector<std::string> popups;
    std::vector<module_props::PBPropsInfo> credits;
};

TEST_F(ChargeNoticeTest, CreditsShowOnlyForASuccessAndTheMonthCardIsKnownByItsProduct) {
    // With a bonus of 0 there is one credit, not two: 250 of item 3. A zero amount adds no entry,
    // and the notice with 0 diamonds and a bonus of 30 below shows the same from the other side.
    notice(1, 250, 0, "p250");
    EXPECT_EQ(posted[core::MsgID::CHARGE_STATUS_UPDATE], 1);
    EXPECT_EQ(posted[core::MsgID::CHARGE_MONTH_CARD_SUCCESS], 0) << "250 diamonds of another product";
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_EQ(credits[0].props_num(), 250);
    EXPECT_EQ(credits[0].props_info_id(), 3);

    notice(1, 300, 0, "month");
    EXPECT_EQ(posted[core::MsgID::CHARGE_MONTH_CARD_SUCCESS], 1);

    notice(1, 0, 30, "p60");
    ASSERT_EQ(credits.size(), 1u) << "bonus only";
    EXPECT_EQ(credits[0].props_num(), 30);

    // The successes above have left their paths here, so the list is cleared to make the empty
    // check speak for the failed charge alone.
    popups.clear();
    notice(0, 600, 60, "month");
    // Four notices were sent and four refreshes counted, while the month card message stays at 1
    // although this notice names its product.
    EXPECT_EQ(posted[core::MsgID::CHARGE_STATUS_UPDATE], 4) << "the page refreshes";
    EXPECT_TRUE(popups.empty()) << "a failed charge shows nothing";
    EXPECT_EQ(posted[core::MsgID::CHARGE_MONTH_CARD_SUCCESS], 1);
}

}  // namespace
