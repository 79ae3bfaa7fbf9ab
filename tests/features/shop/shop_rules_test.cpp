// The shop's and the draw's plain rules: the two sort orders, the opening tab, the buy popup's
// count step and tiered total, the draw results shown, the carousel ring and the short formats.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "core/language_util.h"
#include "engine/log.h"
#include "engine/services.h"
#include "features/shop/draw/anim_queue.h"
#include "features/shop/draw/mutual_movie.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "features/shop/draw/draw_gold_ten_anim.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include <cmath>
#include "features/shop/draw/draw_card_panel.h"
#include "features/shop/draw/draw_card_util.h"
#include "features/shop/draw/draw_result.h"
#include "features/shop/shops/shop_goods.h"
#include "features/shop/shops/shop_type.h"
#include "features/shop/shop_requests.h"
#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"

namespace {

namespace ms = module_shop;
using features::shop::ShopType;

// Builds a goods record with a single price entry. The same id goes into both props_id and
// props_info_id, so a sort finds it whichever of the two it reads for the given props type. The
// defaults, kind 1 and price 10, are equal for all goods that leave them out, so they cannot
// influence an order in which price plays no part.
ms::PBShopGoodsInfo offer(int goodsId, int type, int id, int priceKind = 1, int price = 10) {
    ms::PBShopGoodsInfo g;
    g.set_goods_id(goodsId);
    g.mutable_goods_props()->set_props_type(type);
    g.mutable_goods_props()->set_props_id(id);
    g.mutable_goods_props()->set_props_info_id(id);
    auto* p = g.mutable_goods_consume()->add_props_list();
    p->set_props_type(priceKind);
    p->set_props_num(price);
    return g;
}

// Reduces a sorted list to its goods ids, so that an expectation compares the order alone and a
// failure prints short lists instead of whole messages.
std::vector<int> ids(const std::vector<ms::PBShopGoodsInfo>& goods) {
    std::vector<int> out;
    for (const auto& g : goods) out.push_back(g.goods_id());
    return out;
}

// Goods 4 stands at place 1 and comes first. Goods 5 and 6 share place 2, so the lower goods id
// leads. Goods 3 and 7 have no place at all and go to the end, again by goods id. The input starts
// with 7 and 6, so an unsorted or merely stable result would not pass.
TEST(ShopSort, NormalOrderByPlaceWithMissingRowsLastAndTiesByGoodsId) {
    features::shop::ShopLookups l;
    std::map<int, int> pos{{500, 2}, {501, 1}, {502, 2}};
    // An id without a row yields nullopt, not a number, so the sort can tell "no place" from a low
    // place and put such goods last.
    l.itemPos = [&](int id) -> std::optional<int> {
        auto it = pos.find(id);
        return it == pos.end() ? std::nullopt : std::optional<int>(it->second);
    };
    // A hero is keyed by its hero id, everything else by its item id.
    std::vector<ms::PBShopGoodsInfo> goods{offer(7, 2, 999), offer(6, 2, 502), offer(5, 4, 500),
                                           offer(4, 2, 501), offer(3, 2, 998)};
    features::shop::sortNormalBySortConfig(goods, l);
    EXPECT_EQ(ids(goods), (std::vector<int>{4, 5, 6, 3, 7}));
}

// The keys apply in turn: colour from high to low, price kind from low to high, price from high to
// low, identity from high to low, then goods id from low to high. Among the colour 2 goods, 2
// leads by its kind, 7 by its price of 300, then 5 (identity 60001), 1 and 8 (40001) and 6 (-1).
TEST(ShopSort, MysticalOrderOverHeroesSoulsFragmentsAndItems) {
    features::shop::ShopLookups l;
    // Heroes get 5, item 40002 gets 3 and any other id gets 2, even the -1 of a fragment without a
    // record. Goods 6 therefore stays in the colour 2 group, and its identity decides its place
    // there.
    l.color = [](int type, int id) {
        return type == features::shop::kPropsHero ? 5 : (id == 40002 ? 3 : 2);
    };
    // Only fragment 50001 leads to an item. The -1 for the others is lower than any real item id
    // used here, which is what sends goods 6 to the end.
    l.fragmentItem = [](int fragment) { return fragment == 50001 ? 60001 : -1; };
    std::vector<ms::PBShopGoodsInfo> goods{
        offer(1, 2, 40001, 2, 100),                  // colour 2, silver
        offer(2, 2, 40001, 1, 100),                  // colour 2, numerical kind 1 before 2
        offer(3, features::shop::kPropsHero, 1003),  // colour 5 first
        offer(4, 2, 40002, 2, 50),                   // colour 3
        offer(5, features::shop::kPropsFragment, 50001, 2, 100),  // colour 2, identity 60001
        offer(6, features::shop::kPropsFragment, 50009, 2, 100),  // no fragment record: identity -1
        offer(8, 2, 40001, 2, 100),  // equal to goods 1 on every key: goods id decides
        offer(7, 2, 40001, 2, 300),  // higher price first
    };
    features::shop::sortMysticalByColor(goods, l);
    EXPECT_EQ(ids(goods), (std::vector<int>{3, 4, 2, 7, 5, 1, 8, 6}));
}

// Flag 5 is the one case that also asks for the jewel shop, and it does so on top of the Normal
// tab. An unlisted flag such as 42 falls back to Normal without the jewel shop, just as 0 and 1
// do.
TEST(ShopTabs, OpeningTabFromTheReply) {
    struct Case {
        int flag;
        ShopType tab;
        bool jewel;
    };
    for (const Case& c : {Case{0, ShopType::Normal, false}, Case{1, ShopType::Normal, false},
                          Case{2, ShopType::Mystical, false}, Case{5, ShopType::Normal, true},
                          Case{7, ShopType::NormalDrawCard, false},
                          Case{8, ShopType::HardDrawCard, false}, Case{42, ShopType::Normal, false}}) {
        const features::shop::OpeningTab t = features::shop::openingTab(c.flag);
        // The flag is streamed into the message because all cases share this line, and a failure
        // would otherwise not tell which one it was.
        EXPECT_EQ(t.tab, c.tab) << c.flag;
        EXPECT_EQ(t.jewel, c.jewel) << c.flag;
    }
    EXPECT_STREQ(features::shop::shopTypeName(ShopType::Mystical), "Mystical");
}

// The sum of count and delta is held between 1 and the smaller of the limit and 99. So 95 + 10 =
// 105 gives 99 although the limit is 200, 3 - 10 = -7 gives 1, and 4 + 10 = 14 gives 7 under a
// limit of 7.
TEST(ShopBuy, CountStepStaysWithinTheLimitAndNinetyNine) {
    struct Case {
        int current, delta, maxNum, expected;
    };
    for (const Case& c : {Case{0, 1, 1, 1}, Case{1, 1, 1, 1}, Case{95, 10, 200, 99},
                          Case{3, -10, 50, 1}, Case{98, 1, 99999, 99}, Case{4, 10, 7, 7},
                          Case{5, -1, 7, 4}}) {
        EXPECT_EQ(features::shop::stepCount(c.current, c.delta, c.maxNum), c.expected)
            << c.current << " " << c.delta << " " << c.maxNum;
    }
}

// The tier is looked up for the running number of each unit, counted on from the purchases already
// made. With two made before, the three units are numbers 3, 4 and 5, and only number 3 still
// falls in the cheaper tier.
TEST(ShopBuy, TieredTotalCountsEarlierPurchasesAndFallsBackToTheUnitPrice) {
    // Tiers SaleNum 1 → 10 and 4 → 20; two earlier purchases; buying three costs 10 + 20 + 20.
    auto tiers = [](int goodsId, int k) { return goodsId != 7 ? 0 : (k >= 4 ? 20 : (k >= 1 ? 10 : 0)); };
    // The unit price of 99 must not show in the result, because goods 7 has tiers. Had the
    // fallback been used, the total would be 297.
    EXPECT_EQ(features::shop::totalPrice(7, 2, 3, 99, tiers), 50);
    // The tier function answers 0 for goods 8, which means "no tier price", so each unit costs the
    // 15 passed in and three cost 45.
    EXPECT_EQ(features::shop::totalPrice(8, 0, 3, 15, tiers), 45);  // not in the table
    // 99 purchases at a large price do not overflow.
    EXPECT_EQ(features::shop::totalPrice(8, 0, 99, INT_MAX, tiers), int64_t(99) * INT_MAX);
}

// Each entry is {props type, props id, number}. The drawn list and the really granted list get the
// same entries in the same order, so index n means the same prize in both. A test that needs them
// to differ edits one list afterwards.
ms::PBMsgShopBuyCardRes drawReply(int type, const std::vector<std::array<int, 3>>& entries) {
    ms::PBMsgShopBuyCardRes res;
    res.set_card_type(static_cast<ms::eCardShopType>(type));
    for (const auto& e : entries) {
        for (auto* list : {res.mutable_drop_list(), res.mutable_real_drop_list()}) {
            auto* p = list->add_props_list();
            p->set_props_type(e[0]);
            p->set_props_id(e[1]);
            p->set_props_info_id(e[1]);
            p->set_props_num(e[2]);
        }
    }
    return res;
}

// The first entry fills one slot and keeps its number 3, while the hero with number 3 becomes
// three slots of one each. Soul points and item 9001 bring the count to six, as gold and
// kInvalidTenItem are left out. Four of the nine heroes 1004 then fill slots 6 to 9 and the rest
// are cut off.
TEST(DrawResults, TenResultSplitsHeroesHidesCurrenciesAndStopsAtTen) {
    auto res = drawReply(ms::SHOP_CARD_GOLD_TEN, {{2, 40001, 3},
                                                  {4, 1003, 3},
                                                  {1, 3, 500},
                                                  {1, 12, 40},
                                                  {2, features::shop::kInvalidTenItem, 1},
                                                  {17, 9001, 1},
                                                  {4, 1004, 9}});
    const auto items = features::shop::tenResults(res);
    // This is an ASSERT because the lines below index up to 9 and must not run on a shorter list.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0].itemNum, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(items[i].itemId, 1003);
    EXPECT_EQ(items[3].itemNum, 1);
    EXPECT_EQ(items[4].itemId, 12);  // soul points are shown, gold is not
    EXPECT_EQ(items[5].itemId, 9001);
    EXPECT_EQ(items[9].itemId, 1004);
    // An ordinary ten result shows item 21402.
    auto ordinary = drawReply(ms::SHOP_CARD_SILVER_TEN, {{2, features::shop::kInvalidTenItem, 1}});
    // The same item that the gold ten leaves out counts here, so the filter depends on the card
    // type of the reply and not on the item alone.
    EXPECT_EQ(features::shop::tenResults(ordinary).size(), 1u);
    EXPECT_TRUE(features::shop::tenResults(drawReply(ms::SHOP_CARD_SILVER_TEN, {})).empty());
    // From index 4 to index 5 x jumps back from 410 to -70 and y becomes -130, so a row holds five
    // results.
    EXPECT_FLOAT_EQ(features::shop::tenResultPos(4).x, 410);
    EXPECT_FLOAT_EQ(features::shop::tenResultPos(5).x, -70);
    EXPECT_FLOAT_EQ(features::shop::tenResultPos(5).y, -130);
}

// The first entry is a hidden currency, so the result is taken from index 1. The drawn item comes
// from the drop list and the granted one from the real drop list at the same position.
TEST(DrawResults, SingleResultPassesOverHiddenCurrencies) {
    auto res = drawReply(ms::SHOP_CARD_SILVER_ONE, {{1, 2, 100}, {4, 1003, 1}});
    // Only the granted side is changed, to type 5 with number 10. Drawn and granted now differ,
    // which shows that each output is read from its own list.
    res.mutable_real_drop_list()->mutable_props_list(1)->set_props_type(5);
    res.mutable_real_drop_list()->mutable_props_list(1)->set_props_num(10);
    features::shop::CommonItem drawn, granted;
    ASSERT_TRUE(features::shop::singleResult(res, drawn, granted));
    EXPECT_EQ(drawn.itemId, 1003);
    EXPECT_TRUE(drawn.isHeroCard());
    EXPECT_EQ(granted.itemType, 5);
    EXPECT_EQ(granted.itemNum, 10);
    // With a hidden currency as the only entry nothing is left to show, and the call reports
    // false.
    EXPECT_FALSE(features::shop::singleResult(drawReply(1, {{1, 3, 5}}), drawn, granted));
}

// The three cards start at x -460, 0 and 460 and show the list from its second hero on. A card
// pushed out on one side moves over by three card widths and takes the next or the previous hero.
// Card 0 goes from -460 to -930 and then to 450.
TEST(DrawCarousel, ThreeCardsShowConsecutiveHeroesAndWrapBothWays) {
    features::shop::DrawCarousel c;
    c.initHeroList({11, 12, 13, 14, 15});
    EXPECT_EQ((std::vector<int>{c.heroAt(0), c.heroAt(1), c.heroAt(2)}), (std::vector<int>{12, 13, 14}));
    // Empties the record of changed cards left by the set-up, so that the next call returns just
    // the card wrapped by the move.
    c.takeChanged();
    c.moveCard(470);  // left by more than a card: the leftmost card takes the next hero
    EXPECT_EQ(c.heroAt(0), 15);
    EXPECT_FLOAT_EQ(c.xAt(0), -460 - 470 + 3 * 460);
    EXPECT_EQ(c.takeChanged(), std::vector<int>{0});
    // The heroes are compared as a multiset, since after wrapping in both directions the card
    // number no longer follows the order on screen.
    auto shown = [&c] { return std::multiset<int>{c.heroAt(0), c.heroAt(1), c.heroAt(2)}; };
    c.moveCard(-470);  // back right by as much: no wrap yet (exactly one card width)
    c.moveCard(-470);  // past it: the previous three again
    EXPECT_EQ(shown(), (std::multiset<int>{12, 13, 14}));
    // Card 2 takes hero 11 only in this later call. After the move before it the three cards still
    // show 12, 13 and 14.
    c.moveCard(-10);  // one card further right: the hero before the first comes in
    EXPECT_EQ(shown(), (std::multiset<int>{11, 12, 13}));
    EXPECT_EQ(c.heroAt(2), 11);
}

// Two heroes are too few for the ring, so the call returns false, yet the cards are filled by
// going round the list. Starting at the second hero gives 22, 21, 22. With an empty list the ring
// is not ready, heroAt answers -1 and a move changes no position.
TEST(DrawCarousel, AShortListLogsAndStillFillsTheCards) {
    // The capture has to exist before initHeroList runs, or the line it logs would not be in the
    // text.
    engine::LogCapture log;
    features::shop::DrawCarousel c;
    EXPECT_FALSE(c.initHeroList({21, 22}));
    EXPECT_NE(log.text().find("hero id is too small!!!!"), std::string::npos);
    EXPECT_EQ((std::vector<int>{c.heroAt(0), c.heroAt(1), c.heroAt(2)}), (std::vector<int>{22, 21, 22}));
    features::shop::DrawCarousel empty;
    empty.initHeroList({});
    empty.moveCard(1000);
    EXPECT_FALSE(empty.ready());
    EXPECT_EQ(empty.heroAt(0), -1);
    EXPECT_FLOAT_EQ(empty.xAt(0), -460);
}

// Hours are not folded into days: 90061 seconds read 25:01:01, and negative time is shown as zero.
// Numbers are shortened only above 10000 and cut to whole ten-thousands, so 25999 becomes 2W.
TEST(DrawFormats, CountdownShortNumbersAndThePackageTest) {
    EXPECT_EQ(features::shop::DrawCardPanel::countdownText(25 * 3600 + 61), "25:01:01");
    EXPECT_EQ(features::shop::DrawCardPanel::countdownText(-5), "00:00:00");
    EXPECT_EQ(features::shop::DrawCardPanel::countdownText(120 * 3600), "120:00:00");
    core::LanguageUtil::clearInstance();  // a text table of its own, whatever ran before
    core::LanguageUtil::Init("Gift_Wan = W\n");
    EXPECT_EQ(features::shop::DrawCardUtil::getShowNumber(10000), "10000");
    EXPECT_EQ(features::shop::DrawCardUtil::getShowNumber(10001), "1W");
    EXPECT_EQ(features::shop::DrawCardUtil::getShowNumber(25999), "2W");
    EXPECT_TRUE(features::shop::DrawCardUtil::heroPackageFits(1, 100, 100));
    EXPECT_FALSE(features::shop::DrawCardUtil::heroPackageFits(10, 100, 100));
    // The pair 91 and 92 marks the border. The second number plus the draws less one may reach the
    // third: 91 + 9 = 100 still fits, 92 + 9 = 101 does not. By the same rule a single draw fits
    // at 100 of 100.
    EXPECT_TRUE(features::shop::DrawCardUtil::heroPackageFits(10, 91, 100));
    EXPECT_FALSE(features::shop::DrawCardUtil::heroPackageFits(10, 92, 100));
    engine::resetAllServices();
}

}  // namespace

namespace {

// A unit begins in the first step whose starting time has reached its delay, so c with 1.2 begins
// at 1.25. Units due in the same step begin in the order they were added, not by delay. In the
// long-frame run c (1.2) therefore comes before d (0.5).
TEST(AnimQueue, UnitsBeginOnTheFirstFrameAtOrPastTheirDelayInListOrder) {
    features::shop::AnimQueue queue;
    std::vector<std::string> journal;
    double now = 0;
    // With the default duration of -1 a unit reports no end. Only e, with 0.5, gets an end entry,
    // at 1.0 + 0.5 = 1.5.
    auto add = [&](const std::string& name, double delay, double duration = -1) {
        auto unit = std::make_shared<features::shop::BaseAnimUint>();
        unit->delay = delay;
        unit->duration = duration;
        // The name is copied into the callback because the parameter is gone once add returns. The
        // clock is captured by reference, so it is read when the unit begins, not when it is
        // added.
        unit->onBegin = [&, name](features::shop::BaseAnimUint&) {
            journal.push_back(std::to_string(now).substr(0, 4) + " " + name);
        };
        unit->onEnd = [&, name](features::shop::BaseAnimUint&) {
            journal.push_back(std::to_string(now).substr(0, 4) + " end " + name);
        };
        queue.AddAnim(unit);
    };
    add("a", 0);
    add("b", 0.5);
    add("c", 1.2);
    add("d", 0.5);
    add("e", 1, 0.5);
    for (int frame = 0; frame < 60; ++frame) {
        // The time is read before the step, because a step works with the time the queue has at
        // its start and moves it on afterwards. Steps of 0.125 add up exactly in binary, so 0.5 is
        // met on the frame itself and not one later.
        now = queue.passTime();
        queue.step(0.125);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"0.00 a", "0.50 b", "0.50 d", "1.00 e", "1.25 c",
                                                 "1.50 end e"}));
    // One long frame passing both the begin and the end: begin first, both in that frame.
    journal.clear();
    // After Reset the same units run a second time from zero, so they need not be added again.
    queue.Reset();
    now = 0;
    // The step of 0 starts a at time zero. The step of 2 is still judged at time zero and only
    // moves the clock, and the last step of 0 then finds b to e due, and the end of e as well.
    queue.step(0);
    now = 2;
    queue.step(2);
    queue.step(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"0.00 a", "2.00 b", "2.00 c", "2.00 d", "2.00 e",
                                                 "2.00 end e"}));
}

}  // namespace

namespace {

// The ten sequence on a driven clock: one hero card and nine other cards.
TEST(DrawResults, EvolutionSpritesWriteThePlusThenEachDigit) {
    // Zero and negative levels give no sprites at all, not even the plus sign.
    EXPECT_TRUE(features::shop::evolutionSprites(0).empty());
    EXPECT_TRUE(features::shop::evolutionSprites(-2).empty());
    EXPECT_EQ(features::shop::evolutionSprites(3), (std::vector<std::string>{"txt_+", "txt_3"}));
    EXPECT_EQ(features::shop::evolutionSprites(12),
              (std::vector<std::string>{"txt_+", "txt_1", "txt_2"}));
}

// The ordinary draw ends after 1.8 s whatever it shows, and the hero decides only its second
// sound. The diamond draw has a single sound and ends after 4.0 s, or after 4.5 s when the change
// flag is set.
TEST(DrawOneAnim, TheSingleSequencesEndAtTheirTimesWithTheirSounds) {
    struct Case {
        bool diamond, hero, change;
        double end;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {false, true, false, 1.8, {"audio/sound/ck_putong1", "audio/sound/ck_putong4"}},
        {false, false, false, 1.8, {"audio/sound/ck_putong1", "audio/sound/ck_putong2"}},
        {true, true, false, 4.0, {"audio/sound/ck_zuanshi1"}},
        {true, false, true, 4.5, {"audio/sound/ck_zuanshi1"}},
    };
    for (const Case& c : cases) {
        features::shop::DrawOneAnim anim;
        std::vector<std::string> sounds;
        anim.playSound = [&](const std::string& path, int) { sounds.push_back(path); };
        double now = 0, ended = -1;
        engine::Subscriptions subs;
        // The end is seen only through the posted message. The handler notes the driven clock, and
        // -1 stands for "not ended yet".
        subs += core::MsgManager::Instance().subscribe(core::MsgID::SHOW_DRAW_CARD_UI,
                                                       [&](int32_t, const core::BundlePtr&) { ended = now; });
        anim.start(c.diamond, c.hero, c.change);
        // The limit of 200 frames, ten seconds, keeps an animation that never ends from hanging
        // the test. In that case ended stays -1 and the time check below fails.
        for (int frame = 0; frame < 200 && ended < 0; ++frame) {
            anim.step(0.05);
            now += 0.05;
        }
        // The clock is moved on after each step, so the noted time is the start of a frame. The
        // tolerance admits the frame at the stated end and the two after it.
        EXPECT_NEAR(ended, c.end + 0.05, 0.06) << c.diamond << c.change;
        EXPECT_EQ(sounds, c.sounds);
        // A skip ends it where it stands: nothing more is posted.
        ended = -1;
        // The same object is started again after a full run, so this also covers reuse. The skip
        // comes at 0.5 s, well before the shortest end of 1.8 s, and ten more seconds of frames
        // must bring no message.
        anim.start(c.diamond, c.hero, c.change);
        anim.step(0.5);
        anim.skip();
        for (int frame = 0; frame < 200; ++frame) anim.step(0.05);
        EXPECT_LT(ended, 0);
    }
    engine::resetAllServices();
}

// Sounds, names, widgets and the end go into one journal with their times, and the checks below
// work on that journal alone. The intervals are measured from the start of each card, so a frame
// of delay early on does not add up over ten cards.
TEST(DrawGoldTenAnim, BoxThenCardAfterCardWithTheirNamesWidgetsSoundsAndTheEnd) {
    features::shop::DrawGoldTenAnim anim;
    double now = 0;
    struct Event {
        double at;
        std::string what;
    };
    std::vector<Event> events;
    anim.playSound = [&](const std::string& path, int id) {
        // A sound is asked for either by path or by number. The number is written when the path is
        // empty, which is how the item cards show up as 8044 to 8048.
        events.push_back({now, "sound " + (path.empty() ? std::to_string(id) : path)});
    };
    engine::Subscriptions subs;
    core::MsgManager& bus = core::MsgManager::Instance();
    subs += bus.subscribe(core::MsgID::DRAW_CARD_SHOW_ONE_CARD, [&](int32_t, const core::BundlePtr& b) {
        events.push_back({now, std::string(b->getValue<bool>("show") ? "name " : "hide ") +
                                   std::to_string(b->getValue<int>("item_id"))});
    });
    subs += bus.subscribe(core::MsgID::DRAW_CARD_SHOW_CARD_LIST_ITEM, [&](int32_t, const core::BundlePtr& b) {
        events.push_back({now, "widget " + std::to_string(b->getValue<int>("index"))});
    });
    subs += bus.subscribe(core::MsgID::SHOW_DRAW_CARD_UI,
                          [&](int32_t, const core::BundlePtr&) { events.push_back({now, "end"}); });

    std::vector<features::shop::CommonItem> items = {{1003, 4, 1}};
    for (int i = 0; i < 9; ++i) items.push_back({40001 + i, 2, 1});
    anim.setHerosId(items);
    // The sequence takes about 12.4 s: 1.8 to the first card, 1.6 for the hero, eight times 1.0,
    // and 1.0 after the last card starts. The limit of 400 frames is 20 s.
    for (int frame = 0; frame < 400 && !anim.finished(); ++frame) {
        anim.stepSequence(0.05);
        now += 0.05;
    }
    ASSERT_TRUE(anim.finished());
    // Picks the times of the entries that begin with the prefix. The rfind call with position 0
    // tests only the start of the text, so a match further inside does not count.
    auto times = [&](const std::string& prefix) {
        std::vector<double> out;
        for (const Event& e : events)
            if (e.what.rfind(prefix, 0) == 0) out.push_back(e.at);
        return out;
    };
    std::vector<std::string> sounds;
    for (const Event& e : events)
        if (e.what.rfind("sound ", 0) == 0) sounds.push_back(e.what.substr(6));
    EXPECT_EQ(sounds, (std::vector<std::string>{"audio/sound/ck_putong1", "audio/sound/ck_putong4", "8044", "8045",
                                                "8045", "8046", "8046", "8047", "8047", "8048", "8048"}));
    // Card starts: the box 0.8 s, a card's wait of 1.0 s, then 1.6 s for the hero, 1.0 s each after.
    std::vector<double> starts = times("sound ");
    // The first sound belongs to the box. Each card plays one sound as it starts, so the ten times
    // left serve as the card starts.
    starts.erase(starts.begin());
    ASSERT_EQ(starts.size(), 10u);
    EXPECT_NEAR(starts[0], 1.8, 0.16);
    EXPECT_NEAR(starts[1] - starts[0], 1.6, 0.06);
    for (int i = 2; i < 10; ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 1.0, 0.06) << i;
    // Widgets: the hero's 1.5 s into its card, the others' 0.9 s; names shown and hidden in pairs.
    const std::vector<double> widgets = times("widget ");
    ASSERT_EQ(widgets.size(), 10u);
    EXPECT_NEAR(widgets[0] - starts[0], 1.5, 0.06);
    for (int i = 1; i < 10; ++i) EXPECT_NEAR(widgets[i] - starts[i], 0.9, 0.06) << i;
    EXPECT_NEAR(times("name 1003")[0] - starts[0], 0.4, 0.06);
    EXPECT_NEAR(times("name 40001")[0] - starts[1], 0.1, 0.06);
    EXPECT_EQ(times("name ").size(), 10u);
    EXPECT_EQ(times("hide ").size(), 10u);
    ASSERT_EQ(times("end").size(), 1u);
    EXPECT_NEAR(times("end")[0] - starts[9], 1.0, 0.06);
    EXPECT_EQ(events.back().what, "end");

    // Nothing to show: nothing starts and nothing is posted; the caller ends its own wait.
    events.clear();
    features::shop::DrawGoldTenAnim empty;
    // The empty sequence writes to the same journal, so a sound it played would show up as an
    // event.
    empty.playSound = anim.playSound;
    empty.setHerosId({});
    for (int frame = 0; frame < 100; ++frame) empty.stepSequence(0.05);
    EXPECT_TRUE(events.empty());
    // Index 10 lies past the last card. The numbers go up by one for every two cards, which would
    // give 8049 here, but the answer is 8043.
    EXPECT_EQ(features::shop::DrawGoldOneOfTenAnim::itemSoundId(10), 8043);
    engine::resetAllServices();
}

}  // namespace

namespace {

// The movie: steps fire once each when their delay has passed; a shown step's target stays
// hidden from the preparation and every reset until then; a sound step without a path is silent.
TEST(MutualMovie, StepsFireOnceAtTheirDelaysAndAShownTargetWaitsHidden) {
    engine::World world;
    auto* host = engine::GameObject::create("Movie");
    auto* crystal = engine::GameObject::create("Crystal", host);
    auto* box = engine::GameObject::create("Box", host);
    auto* movie = host->addComponent<features::shop::MutualMovie>();
    std::vector<std::string> sounds;
    // Adds one step to the movie. Each step carries its own sound callback, so all are pointed at
    // the same list. The steps have to be in place before Init, which hides the targets that are
    // to be shown later.
    auto step = [&](features::shop::ProcessInfo::ProcessType type, double delay,
                    engine::GameObject* target, std::string param = {}) {
        features::shop::ProcessInfo p;
        p._type = type;
        p._delay = delay;
        p._objTarget = engine::Ref<engine::GameObject>(target);
        p._strParam = std::move(param);
        p.playSound = [&sounds](const std::string& path) { sounds.push_back(path); };
        movie->_animations.push_back(p);
    };
    using T = features::shop::ProcessInfo::ProcessType;
    step(T::EActivePlay, 0.5, crystal);
    step(T::ESound, 1.0, nullptr, "audio/sound/ck_zuanshi10_hit");
    step(T::ESound, 1.0, nullptr);
    step(T::EActiveStop, 1.5, box);
    movie->Init();
    EXPECT_FALSE(crystal->activeSelf());
    movie->Play();
    for (int frame = 0; frame < 4; ++frame) movie->step(0.125);  // to 0.5 s: not yet
    EXPECT_FALSE(crystal->activeSelf());
    // Four frames bring the clock to 0.5 s, and the step due then fires in the fifth. A step is
    // judged by the time reached before the frame, as in the animation queue.
    movie->step(0.125);
    EXPECT_TRUE(crystal->activeSelf());
    // Sixteen more frames reach 2.625 s, past the last delay of 1.5 s. The sound list then holds
    // one entry although two sound steps have fired.
    for (int frame = 0; frame < 16; ++frame) movie->step(0.125);
    EXPECT_EQ(sounds, std::vector<std::string>{"audio/sound/ck_zuanshi10_hit"});
    EXPECT_FALSE(box->activeSelf());
    // A reset hides the shown target again and replays everything once.
    box->setActive(true);
    // The box was switched on again beforehand, so finding it off at the end proves that the stop
    // step ran a second time. The sound count of 2 is the total of both runs.
    movie->Play();
    EXPECT_FALSE(crystal->activeSelf());
    for (int frame = 0; frame < 20; ++frame) movie->step(0.125);
    EXPECT_TRUE(crystal->activeSelf());
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_FALSE(box->activeSelf());
}

}  // namespace

namespace {

// The goods purchase and the card draw spend the player's gold: each waits for its own answer
// (busy mark, then the waiting alert), so an answer lost with the line is not passed over in
// silence; the draw's state request goes out behind it, awaiting nothing.
TEST(ShopSends, ThePurchaseAndTheDrawAwaitTheirOwnAnswers) {
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<std::pair<protocol::MessageId, protocol::MessageId>> queued;  // id, awaited reply
    };
    // An awaited reply of 0 marks a frame that waits for nothing. The draw queues two frames, the
    // purchase with its awaited answer first and the state request second, and the comparison
    // checks this order as well.
    const Case cases[] = {
        {"goods purchase", [] { features::shop::ShopRequests::shopBuyItem(features::shop::ShopType::Normal, 1, 1); },
         {{ms::ID_SHOP_BUY_REQ, ms::ID_SHOP_BUY_RES}}},
        {"card draw", [] { features::shop::ShopRequests::DrawCard(ms::SHOP_CARD_GOLD_ONE, true); },
         {{ms::ID_CARD_SHOP_BUY_REQ, ms::ID_CARD_SHOP_BUY_RES}, {ms::ID_CARDS_SHOP_REQ, 0}}},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue belongs to a shared instance, so frames of the previous case or of another
        // test have to go before this case sends.
        net::NetManager::Instance().Clear();
        c.send();  // no connection: the frames stay queued in order
        std::vector<std::pair<protocol::MessageId, protocol::MessageId>> queued;
        for (const auto& frame : net::NetManager::Instance().queue())
            queued.emplace_back(frame->GetProtocolId(), frame->ReceiveId);
        EXPECT_EQ(queued, c.queued);
    }
    net::NetManager::Instance().Clear();
    engine::resetAllServices();
}

}  // namespace

