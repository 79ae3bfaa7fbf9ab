// The card-draw state: what a server state sets, the countdown on real time with one latch per
// free countdown, the free-draw flag and its home message, and the clearing at logout.
#include "features/shop/draw/draw_card_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_state.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_driver.h"
#include "engine/services.h"
#include "engine/world.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_shop.pb.h"

namespace {

using features::shop::DrawCardInfo;
namespace ms = module_shop;

// Appends one item to the cost, so a second call on the same message would add to it, not replace
// it.
void cost(module_drop::PBConsume& c, int id, int num) {
    auto* p = c.add_props_list();
    p->set_props_id(id);
    p->set_props_num(num);
}

// DrawCardInfo is a singleton, so the fixture clears the services after each test to keep one
// test's countdowns out of the next.
class DrawCardInfoTest : public ::testing::Test {
protected:
    // Subscribes before a test can set any state, so the messages raised by the first ReflashData
    // are recorded as well.
    DrawCardInfoTest() {
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::DRAW_CARD_REFRESH_MAIN_DOT,
            [this](int32_t, const core::BundlePtr& b) { dots.push_back(b->getValue<bool>("active")); });
        m_subs += core::MsgManager::Instance().subscribe(
            core::MsgID::DRAW_CARD_INFO_REFALSH, [this](int32_t, const core::BundlePtr&) { ++refreshes; });
    }
    ~DrawCardInfoTest() override {
        // Members are destroyed after this body has run. Without the explicit reset the
        // subscriptions, whose callbacks hold this fixture, would still exist while the services
        // are being torn down.
        m_subs.reset();
        engine::resetAllServices();
    }

    // The two free times are seconds until the next free draw, normalLeft the number of free
    // normal draws remaining. No costs are set, so tests that need them add their own.
    static ms::PBMsgShopCardsInfoRes state(int normalFree, int normalLeft, int diamondFree) {
        ms::PBMsgShopCardsInfoRes res;
        res.set_common_free_time(normalFree);
        res.set_common_free_times_less(normalLeft);
        res.set_common_free_times_all(5);
        res.set_diamond_free_time(diamondFree);
        res.set_diamond_times(7);
        return res;
    }

    engine::World world;
    // Keeps the flags in the order sent, so a test can check how many home messages came as well
    // as what they said.
    std::vector<bool> dots;
    int refreshes = 0;
    engine::Subscriptions m_subs;
};

TEST_F(DrawCardInfoTest, ServerStateSetsCostsTicketsAndTheOfferEachKindRecognisingOnlyItsTicket) {
    ms::PBMsgShopCardsInfoRes res = state(30, 2, 100);
    cost(*res.mutable_common_one_consume(), features::shop::NORMAL_TICKET_ITEM, 1);
    // Item 2 is not the normal ticket, so 90000 is kept as a plain price and the ticket flag stays
    // false.
    cost(*res.mutable_common_ten_consume(), 2, 90000);
    cost(*res.mutable_diamond_one_consume(), features::shop::NORMAL_TICKET_ITEM,
         1);  // not its ticket
    cost(*res.mutable_diamond_ten_consume(), features::shop::DIAMOND_TICKET_ITEM, 10);
    res.set_diamond_half_price(1);
    res.set_diamond_one_card_time(500);
    res.set_diamond_half_end_time(1900000000);
    DrawCardInfo& info = DrawCardInfo::Instance();
    info.ReflashData(&res);

    EXPECT_TRUE(info._isNormalTicket);
    EXPECT_EQ(info._normalOneSprite, "icon_putongchoukaquan");
    EXPECT_FALSE(info._isNormalTicketTen);
    EXPECT_EQ(info._normalTenCost, 90000);
    EXPECT_FALSE(info._isDiamondTicket);
    // The amount is read even though the item was not recognised as this draw's ticket.
    EXPECT_EQ(info._diamondOneCost, 1);
    EXPECT_TRUE(info._isDiamondTicketTen);
    EXPECT_EQ(info._diamondTenSprite, "icon_zuanshichoukaquan");
    EXPECT_TRUE(info._isHalfActive);
    EXPECT_EQ(info._activeLeftTime, 500);
    EXPECT_EQ(info._activeEndTime, 1900000000);
    EXPECT_EQ(info._diamondTimes, 7);
    EXPECT_EQ(refreshes, 1);
    // Both countdowns still run, 30 and 100 seconds, so the home message goes out once and says
    // that nothing is free.
    EXPECT_EQ(dots, std::vector<bool>{false});
    EXPECT_NE(engine::GameObject::find("TimeDriver"), nullptr);
}

TEST_F(DrawCardInfoTest, FreeDrawFlagFromEitherDraw) {
    struct Case {
        int normalFree, normalLeft, diamondFree;
        bool free;
    };
    // A normal draw is free when its countdown is at 0 and draws are left, so {0, 0, 100} is not
    // free; the diamond draw needs just its countdown at 0, so {5, 0, 0} is. The cases share one
    // instance, so each state must also overwrite the flag of the one before.
    for (const Case& c : {Case{0, 0, 100, false}, Case{0, 1, 100, true}, Case{5, 1, 0, true},
                          Case{5, 0, 0, true}, Case{1, 3, 1, false}}) {
        ms::PBMsgShopCardsInfoRes res = state(c.normalFree, c.normalLeft, c.diamondFree);
        DrawCardInfo::Instance().ReflashData(&res);
        EXPECT_EQ(DrawCardInfo::Instance().isHaveFreeDraw, c.free)
            << c.normalFree << " " << c.normalLeft << " " << c.diamondFree;
    }
}

TEST_F(DrawCardInfoTest, AnAbsentStateOnlyRecomputesTheFlag) {
    ms::PBMsgShopCardsInfoRes res = state(0, 1, 100);
    DrawCardInfo::Instance().ReflashData(&res);
    // The null state sends the home message a second time but no refresh, and the number of free
    // draws from the earlier state survives.
    DrawCardInfo::Instance().ReflashData(nullptr);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(dots, (std::vector<bool>{true, true}));
    EXPECT_EQ(DrawCardInfo::Instance()._normalFreeTimes, 1);
}

TEST_F(DrawCardInfoTest, WholeSecondsOfRealTimeCountDownAndEachCountdownRaisesItsChangeOnce) {
    ms::PBMsgShopCardsInfoRes res = state(3, 1, 5);
    res.set_diamond_half_price(1);
    res.set_diamond_one_card_time(10);
    DrawCardInfo& info = DrawCardInfo::Instance();
    info.ReflashData(&res);
    // Drops the message sent by ReflashData, leaving those raised by the countdowns.
    dots.clear();

    info.onUpdate(2.5);  // two whole seconds, half a second gathered
    EXPECT_TRUE(info._sceondChange);
    EXPECT_EQ(info._normalFreeTime, 1);
    EXPECT_EQ(info._diamondFreeTime, 3);
    EXPECT_DOUBLE_EQ(info._passOverTime, 0.5);
    EXPECT_EQ(info._activeLeftTime, 8);
    // 0.5 gathered and 0.2 more make 0.7, short of a whole second, so nothing is counted down.
    info.onUpdate(0.2);
    EXPECT_FALSE(info._sceondChange);
    EXPECT_FALSE(info._changeFlag);

    info.onUpdate(0.3);  // completes the third second: the normal draw is free
    EXPECT_EQ(info._normalFreeTime, 0);
    EXPECT_TRUE(info._changeFlag);
    EXPECT_EQ(dots, std::vector<bool>{true});
    // Lowers the flag by hand, so that the next check shows whether the following update raised it
    // again.
    info.RestChange();

    info.onUpdate(1.0);  // the normal countdown goes on below zero without raising again
    EXPECT_EQ(info._normalFreeTime, -1);
    EXPECT_FALSE(info._changeFlag);
    // The fifth whole second since the state was set: 2 + 1 + 1 + 1 = 5, the diamond draw's full
    // wait.
    info.onUpdate(1.0);  // the diamond one reaches zero later and raises its own change
    EXPECT_EQ(info._diamondFreeTime, 0);
    EXPECT_TRUE(info._changeFlag);
    EXPECT_EQ(dots, (std::vector<bool>{true, true}));
}

TEST_F(DrawCardInfoTest, TheTimeDriverTicksOnUnscaledTime) {
    ms::PBMsgShopCardsInfoRes res = state(2, 1, 100);
    DrawCardInfo::Instance().ReflashData(&res);
    // With game time stopped, a countdown on scaled time would stay at 2.
    world.time().setTimeScale(0);
    // 21 frames make 2.1 seconds. The extra frame gives slack, since twenty additions of 0.1 can
    // fall just short of 2 in floating point.
    world.runFrames(21, 0.1);
    EXPECT_EQ(DrawCardInfo::Instance()._normalFreeTime, 0);
}

TEST_F(DrawCardInfoTest, ShowcaseListsTakeEachFieldsOwnLengthAndAbsentKeepsThem) {
    DrawCardInfo& info = DrawCardInfo::Instance();
    EXPECT_EQ(info._configDiamondHeroIds.size(), 8u);
    info.refreshConfigHeros(nullptr);
    EXPECT_EQ(info._configNormalHeroIds.front(), 300101);
    ms::PBShowHeroCard cards;
    // Four and two ids, both unlike the default length of eight, so a list that kept its old size
    // or took the other's would show.
    for (int id : {1, 2, 3, 4}) cards.add_show_hero_common_card(id);
    for (int id : {9, 8}) cards.add_show_hero_diamond_card(id);
    info.refreshConfigHeros(&cards);
    EXPECT_EQ(info._configNormalHeroIds, (std::vector<int32_t>{1, 2, 3, 4}));
    // The show type chooses which of the two lists getCurConfigHeroIds returns.
    info.curShowType = DrawCardInfo::ShowType::Diamond;
    EXPECT_EQ(info.getCurConfigHeroIds(), (std::vector<int32_t>{9, 8}));
}

TEST_F(DrawCardInfoTest, LogoutClearsTheStateAndItsTick) {
    // Comes before the logout below, which clears the state through the hooks registered by then.
    features::shop::installDrawCardState();
    ms::PBMsgShopCardsInfoRes res = state(10, 1, 10);
    DrawCardInfo::Instance().ReflashData(&res);
    EXPECT_EQ(core::TimeDriver::frameHookCount(), 1);
    app::runLogoutHooks(app::LogoutStage::Caches);
    // Must be asked before the last line of the test, since Instance() creates the object anew.
    EXPECT_FALSE(DrawCardInfo::isInstance());
    EXPECT_EQ(core::TimeDriver::frameHookCount(), 0);
    world.runFrames(3, 0.5);  // nothing ticks
    // A fresh instance starts at 0; the old one, still ticking through the 1.5 seconds, would show
    // 9.
    EXPECT_EQ(DrawCardInfo::Instance()._normalFreeTime, 0);
}

TEST_F(DrawCardInfoTest, EmptyOrAbsentCostsGiveZero) {
    module_drop::PBConsume empty;
    // A cost message without any item is treated like an absent one, so callers need not check the
    // list's length first.
    EXPECT_EQ(DrawCardInfo::GetSafeNum(&empty), 0);
    EXPECT_EQ(DrawCardInfo::GetSafeId(nullptr), 0);
    EXPECT_EQ(DrawCardInfo::getIconName(0), "");
}

}  // namespace
