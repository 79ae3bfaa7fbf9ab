// The bag against the test server: the login fills it, the props notices keep it current (soul
// entries to the player state first, the dots refreshed in their fixed order), and the use, sell
// and bag-purchase requests go out through the request guard and are answered.
#include <gtest/gtest.h>

#include <google/protobuf/util/message_differencer.h>

#include "features/items/amount_data.h"
#include "features/items/item_change_data.h"
#include "features/items/item_requests.h"
#include "items_fixture.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_shop.pb.h"

namespace itemstest {
namespace {

using core::MsgID;
using features::items::ItemChangeData;
using features::items::ItemRequests;
using features::items::RequestGuard;

// Drives the client's bag with protobuf messages from a test server and reads the outcome in the
// player state, the bag, the recorded bus messages, the dot calls and the popups. The fixture logs
// in with four grids; notify() then sends entries built by entry() as one notice. Handling is
// asynchronous, so a test pumps updates until an awaited message has come, and checks the rest
// after that. Requests travel the other way and are read back from what the server received. A
// second suite at the end runs the amount counter alone, without a server.
module_props::PBMsgPropsNotifyInfo entry(module_define::E_NOTIFY_TYPE type, int packType,
                                         const module_props::PBPropsGrid2& g) {
    module_props::PBMsgPropsNotifyInfo e;
    e.set_type(type);
    e.set_pack_type(packType);
    *e.mutable_props() = g;
    return e;
}

class BagServerTest : public ItemsTest {
protected:
    void SetUp() override {
        loadConfig();
        // The arguments of grid() are position, item id and count; a fourth, where given, sets the
        // grid's kind. Later tests rely on these positions, for example 20002 at position 2 and
        // 40001 at position 4.
        loginWithBag({grid(1, 20001, 5), grid(2, 20002, 3), grid(3, 30001, 1, 3),
                      grid(4, 40001, 8)});
        // Forgets the dot refreshes of the login, so a test that compares the whole call list sees
        // only those its own notice caused.
        dots.calls.clear();
    }
    // Sends all entries in one notice and keeps their order, which matters when two of them touch
    // the same position.
    void notify(const std::vector<module_props::PBMsgPropsNotifyInfo>& entries) {
        module_props::PBMsgPropsNotify notice;
        for (const auto& e : entries) *notice.add_props_list() = e;
        server.send(module_props::ID_PROPS_NOTIFY, notice);
    }
    // Waits for at least count requests of this id; a test that must rule out extra ones compares
    // the exact size afterwards. T has to be the message type that belongs to the id.
    template <typename T>
    bool awaitSent(protocol::MessageId id, size_t count) {
        return server.waitUntil([&] { return sent<T>(id).size() >= count; });
    }
};

TEST_F(BagServerTest, TheLoginFillsTheBag) {
    // Counts occupied positions, not pieces: the login's grids hold 5 + 3 + 1 + 8 = 17 pieces in 4
    // positions.
    EXPECT_EQ(bag().PropsNum(), 4);
    EXPECT_EQ(app::PlayerData::Instance().bagLimit, 100);
    EXPECT_EQ(bag().GetPropNumById(40001, true), 8);
}

TEST_F(BagServerTest, SoulEntriesGoToThePlayerStateAndLeaveTheNotice) {
    // Put in directly, so that the modify entry below finds a soul to replace and no extra message
    // is recorded.
    app::PlayerData::Instance().soulPackage[50] = grid(50, 500, 1, 5);
    // AWKENEQUIP_NOTIFY is recorded although it isn't expected: the comparison of the full
    // received list then proves its absence.
    BusRecorder bus({MsgID::SOUL_BAG_UPDATE, MsgID::PACK_UPDATE, MsgID::PACK_TRAINITEM,
                     MsgID::AWKENEQUIP_NOTIFY, MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP});
    // Pack type 2 entries go to the souls and type 8 entries to the bag. The souls go from {50} to
    // {50, 51} and back to {50}; the bag gains position 6 and loses position 4.
    notify({entry(module_define::E_NOTIFY_MODIFY, 2, grid(50, 501, 2, 5)),
            entry(module_define::E_NOTIFY_ADD, 2, grid(51, 502, 1, 5)),
            entry(module_define::E_NOTIFY_ADD, 8, grid(6, 20003, 1)),
            entry(module_define::E_NOTIFY_DELETE, 2, grid(51, 0, 0)),
            entry(module_define::E_NOTIFY_DELETE, 8, grid(4, 0, 0))});
    // This message is the last one posted for a notice, so once it is here the earlier ones are
    // recorded too.
    ASSERT_TRUE(updateUntil([&] { return bus.count(MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP) > 0; }));

    const auto& souls = app::PlayerData::Instance().soulPackage;
    // The soul added at 51 was deleted by a later entry of the same notice, so entries are applied
    // in order.
    ASSERT_EQ(souls.size(), 1u);
    EXPECT_EQ(souls.at(50).props().props_info().props_info_id(), 501);
    // Three soul entries were sent but two messages are expected, while the dot list below has
    // three setSoulCombine calls; the two counts are independent.
    EXPECT_EQ(bus.count(MsgID::SOUL_BAG_UPDATE), 2);

    // The change list holds the bag's entries alone, 2 of the 5 sent, in the order of the notice.
    auto changes = bus.last(MsgID::PACK_UPDATE)->getValue<std::vector<ItemChangeData>>("ChangeList");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].ItemPos, 6);
    // The delete entry was sent with item id 0, so 40001 has to come from the grid that was held
    // at position 4 before its removal.
    EXPECT_EQ(changes[1].ItemId, 40001);
    // 4 positions, plus the one added, less the one deleted.
    EXPECT_EQ(bag().PropsNum(), 4);
    EXPECT_EQ(bag().GetPropNumById(20003, true), 1);

    // The messages in order: the souls, the bag, then the props flag, then the notice itself,
    // which no longer holds the soul entries.
    EXPECT_EQ(bus.received,
              (std::vector<int32_t>{MsgID::SOUL_BAG_UPDATE, MsgID::SOUL_BAG_UPDATE,
                                    MsgID::PACK_UPDATE, MsgID::PACK_TRAINITEM,
                                    MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP}));
    auto res = bus.last(MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP)
                   ->getValue<std::shared_ptr<const module_props::PBMsgPropsNotify>>("res");
    ASSERT_NE(res, nullptr);
    // 5 entries less the 3 for souls.
    EXPECT_EQ(res->props_list_size(), 2);
    // The soul dots come first, once per soul entry, and the bag's refreshes follow once for the
    // whole notice.
    EXPECT_EQ(dots.calls,
              (std::vector<std::string>{"setSoulCombine", "setSoulCombine", "setSoulCombine",
                                        "calcBagDotStatus", "calExpBook",
                                        "onRefreshAll(force)"}));
}

// The notice is applied whole before anyone hears of it: a listener of the soul message sees
// both souls and the bag's entry, and the received message keeps its soul entries.
TEST_F(BagServerTest, SoulListenersSeeTheWholeNoticeAppliedAndTheMessageIsKept) {
    // The handler is called directly here instead of through the server, so the test keeps the
    // very object that was handled and can compare it afterwards.
    auto notice = std::make_shared<module_props::PBMsgPropsNotify>();
    for (const auto& e : {entry(module_define::E_NOTIFY_ADD, 2, grid(60, 601, 1, 5)),
                          entry(module_define::E_NOTIFY_ADD, 2, grid(61, 602, 1, 5)),
                          entry(module_define::E_NOTIFY_ADD, 8, grid(7, 20003, 2))})
        *notice->add_props_list() = e;
    // A copy by value, taken before the handler runs.
    const module_props::PBMsgPropsNotify received = *notice;

    // What a listener could read at the moment of one soul message.
    struct Seen {
        size_t souls;
        int keys;
    };
    std::vector<Seen> seen;
    // Declared after the vector its handler writes to, so it is destroyed first.
    engine::Subscription listener = core::MsgManager::Instance().subscribe(
        MsgID::SOUL_BAG_UPDATE, [&](int32_t, const core::BundlePtr&) {
            seen.push_back({app::PlayerData::Instance().soulPackage.size(),
                            bag().GetPropNumById(20003, true)});
        });
    // The listener runs inside this call, which is why the results are checked next without
    // pumping updates.
    features::items::ItemReceive::onPropsNotify(module_props::ID_PROPS_NOTIFY, notice);

    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        // If each soul were announced as soon as it was applied, the first message would see 1
        // soul here, not 2.
        EXPECT_EQ(s.souls, 2u);
        // None of item 20003 is held after the login, so 2 means that the bag's entry, the last in
        // the notice, was applied before the first soul message.
        EXPECT_EQ(s.keys, 2);
    }
    // The soul entries must be left out of a copy, not removed from the message that came in.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*notice, received))
        << notice->DebugString();
}

TEST_F(BagServerTest, ANoticeOfSoulsOnlyStillPostsAnEmptyChangeList) {
    BusRecorder bus({MsgID::PACK_UPDATE, MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP});
    notify({entry(module_define::E_NOTIFY_ADD, 2, grid(52, 503, 1, 5))});
    ASSERT_TRUE(updateUntil([&] { return bus.count(MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP) > 0; }));
    // Posted even though no bag grid changed, so listeners have to accept an empty list.
    EXPECT_EQ(bus.count(MsgID::PACK_UPDATE), 1);
    EXPECT_TRUE(bus.last(MsgID::PACK_UPDATE)
                    ->getValue<std::vector<ItemChangeData>>("ChangeList")
                    .empty());
    // The only entry was a soul, so the notice passed on is present but has no entries.
    EXPECT_EQ(bus.last(MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP)
                  ->getValue<std::shared_ptr<const module_props::PBMsgPropsNotify>>("res")
                  ->props_list_size(),
              0);
    EXPECT_EQ(bag().PropsNum(), 4);
}

// The four entries differ in kind (13, 20, 14 and 3), and each refresh is expected once, in an
// order the code fixes.
TEST_F(BagServerTest, EachKindOfGridRefreshesItsDotsInTheFixedOrder) {
    BusRecorder bus({MsgID::AWKENEQUIP_NOTIFY, MsgID::PACK_TRAINITEM,
                     MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP});
    notify({entry(module_define::E_NOTIFY_ADD, 8, grid(10, 13001, 1, 13)),
            entry(module_define::E_NOTIFY_ADD, 8, grid(11, 30001, 1, 20)),
            entry(module_define::E_NOTIFY_ADD, 8, grid(12, 30001, 1, 14)),
            entry(module_define::E_NOTIFY_ADD, 8, grid(13, 30001, 1, 3))});
    ASSERT_TRUE(updateUntil([&] { return bus.count(MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP) > 0; }));
    // The bag dot, the experience books and the general refresh come before the three refreshes
    // for particular kinds. The general one is the plain form here, where the soul notice above
    // led to the forced one.
    EXPECT_EQ(dots.calls,
              (std::vector<std::string>{"calcBagDotStatus", "calExpBook", "onRefreshAll",
                                        "onBagChangeRefresh", "onBagChangeRefershToken",
                                        "onBagChangeRefreshJewel"}));
    // PACK_TRAINITEM is recorded as well and must not appear, since none of these grids calls for
    // it.
    EXPECT_EQ(bus.received, (std::vector<int32_t>{MsgID::AWKENEQUIP_NOTIFY,
                                                  MsgID::YUANXIAO_LANTERN_EXCHANGE_DROP}));
}

TEST_F(BagServerTest, APackSizeNoticeOfAnyPackSetsTheBagLimit) {
    BusRecorder bus({MsgID::REFRESH_PACK_LIMIT});
    module_hero::PBMsgPackSizeNotify size;
    // Set to the hero pack on purpose: the limit still goes from 100 to 140, so the handler
    // doesn't filter by pack type.
    size.set_pack_type(module_define::E_HERO_PACK);
    size.set_pack_size(140);
    server.send(module_hero::ID_PACK_SIZE_NOTIFY, size);
    ASSERT_TRUE(updateUntil([&] { return bus.count(MsgID::REFRESH_PACK_LIMIT) > 0; }));
    EXPECT_EQ(app::PlayerData::Instance().bagLimit, 140);
}

TEST_F(BagServerTest, TheUseAmountPickerIsCappedAtTenAndSendsTheChosenAmount) {
    // Asks about position 2, where the login put three pieces of item 20002.
    ItemRequests::ItemUseInfoReq(2);
    ASSERT_TRUE(awaitSent<module_hero::PBMsgUsePropsInfoReq>(module_hero::ID_USE_PROPS_INFO_REQ, 1));
    EXPECT_EQ(sent<module_hero::PBMsgUsePropsInfoReq>(module_hero::ID_USE_PROPS_INFO_REQ)[0]
                  ->pack_pos(),
              2);
    module_hero::PBMsgUsePropsInfoRes info;
    info.set_pack_pos(2);
    // Both numbers lie above the picker's own cap of 10, so the checks below can tell which of
    // them is cut.
    info.set_real_use_num(25);
    info.set_max_use_num(40);
    server.send(module_hero::ID_USE_PROPS_INFO_RES, info);
    ASSERT_TRUE(updateUntil([&] { return !popups.empty(); }));
    ASSERT_EQ(popups, (std::vector<std::string>{"panels/SelectAmountPopup"}));
    auto data = popupBundles[0]->getValue<features::items::AmountData>("UseData");
    // The usable number is passed on uncut at 25; only the maximum is lowered, from 40 to 10.
    EXPECT_EQ(data.realNum, 25);
    EXPECT_EQ(data.maxMax, 10);
    EXPECT_EQ(data.propId, 20002);
    EXPECT_EQ(data.propNum, 3);
    // The related item is the one a use needs along with the box; the bag holds none of it, hence
    // 0 below.
    EXPECT_EQ(data.relatedId, 20003);
    EXPECT_EQ(data.relatedNum, 0);
    EXPECT_EQ(data.tip, "How many Jade box?");
    EXPECT_EQ(data.btnTitle, "Use");

    // One press of plus ten ends at 10, the smaller of 25 and 10.
    features::items::AmountCounter counter(data.realNum, data.maxMax);
    counter.onCountPlusTen();
    // The picker's data carries its own callback. Calling it is what sends the use request and
    // takes the guard.
    ASSERT_TRUE(data.selected);
    data.selected(counter.count());
    // A second use before the answer is refused.
    EXPECT_FALSE(ItemRequests::ItemUse(2, 1));
    ASSERT_TRUE(awaitSent<module_hero::PBMsgUsePropsReq>(module_hero::ID_USE_PROPS_REQ, 1));
    auto use = sent<module_hero::PBMsgUsePropsReq>(module_hero::ID_USE_PROPS_REQ);
    // Exactly one request went out, so the refused second use sent nothing.
    ASSERT_EQ(use.size(), 1u);
    EXPECT_EQ(use[0]->pack_pos(), 2);
    EXPECT_EQ(use[0]->num(), 10);

    // The answer shows the gains and releases the guard.
    module_hero::PBMsgUsePropsRes res;
    res.set_pack_pos(2);
    module_props::PBPropsInfo* gained = res.mutable_real_props_list()->add_props_list();
    gained->set_props_type(2);
    gained->set_props_id(20001);
    gained->set_props_num(3);
    server.send(module_hero::ID_USE_PROPS_RES, res);
    ASSERT_TRUE(updateUntil([&] { return popups.size() == 2; }));
    EXPECT_EQ(popups[1], "panels/GainPropPopup");
    auto props = popupBundles[1]->getValue<std::vector<module_props::PBPropsInfo>>("props");
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].props_num(), 3);
    // While this guard is pending every further use is refused, so the answer has to release it.
    EXPECT_FALSE(RequestGuard::Instance().pending(RequestGuard::kItemUse));

    // With a shown list the award popup opens instead.
    res.mutable_props_list()->add_props_list()->set_props_id(7);
    // The use must be accepted again before the second answer is sent. That answer still carries
    // the earlier gains, now beside a shown list.
    EXPECT_TRUE(ItemRequests::ItemUse(2, 1));
    server.send(module_hero::ID_USE_PROPS_RES, res);
    ASSERT_TRUE(updateUntil([&] { return popups.size() == 3; }));
    EXPECT_EQ(popups[2], "panels/partner/AwardHeroPopup");
    // The real gains aren't lost when the award popup opens; they travel in the same bundle.
    EXPECT_TRUE(popupBundles[2]->contains("reallist"));
}

TEST_F(BagServerTest, UseInformationForAPositionNotHeldOrAnItemWithoutRecordShowsNothing) {
    module_hero::PBMsgUsePropsInfoRes info;
    // The login filled positions 1 to 4, so nothing is held at 77.
    info.set_pack_pos(77);
    info.set_real_use_num(3);
    server.send(module_hero::ID_USE_PROPS_INFO_RES, info);
    info.set_pack_pos(1);  // tea leaves: no other-item record
    server.send(module_hero::ID_USE_PROPS_INFO_RES, info);
    // The two answers above should have no visible effect, so there is nothing of theirs to wait
    // for. This notice is sent last, and once its limit of 101 has arrived the earlier messages
    // have been handled.
    module_hero::PBMsgPackSizeNotify marker;
    marker.set_pack_size(101);
    server.send(module_hero::ID_PACK_SIZE_NOTIFY, marker);
    ASSERT_TRUE(updateUntil([] { return app::PlayerData::Instance().bagLimit == 101; }));
    EXPECT_TRUE(popups.empty());
}

TEST_F(BagServerTest, SellingPlainItemsSendsAtOnce) {
    // The numbers are bag positions, not item ids.
    EXPECT_TRUE(ItemRequests::MultiSell({1, 4}));
    EXPECT_TRUE(alerts.empty());
    ASSERT_TRUE(awaitSent<module_hero::PBMsgBulkSellReq>(module_hero::ID_BULK_SELL_REQ, 1));
    auto sell = sent<module_hero::PBMsgBulkSellReq>(module_hero::ID_BULK_SELL_REQ)[0];
    EXPECT_EQ(std::vector<int>(sell->pack_pos().begin(), sell->pack_pos().end()),
              (std::vector<int>{1, 4}));
    // Locked until the sale's answer (MULTI_SELL) or a server error.
    EXPECT_FALSE(ItemRequests::MultiSell({1}));
    // Posted straight on the client's bus in place of a server answer; the bundle may be null.
    core::MsgManager::Instance().SendMsg(MsgID::MULTI_SELL, nullptr);
    // Takes the lock a second time, so that the server error below has something to release.
    EXPECT_TRUE(ItemRequests::MultiSell({1}));
    core::MsgManager::Instance().SendMsg(MsgID::ON_SERVER_ERROR, nullptr);
    EXPECT_FALSE(RequestGuard::Instance().pending(RequestGuard::kMultiSell));
}

TEST_F(BagServerTest, SellingAPreciousItemAsksFirst) {
    BusRecorder bus({MsgID::MULTI_SELL_CANCEL});
    // Cancel: nothing is sent, the cancel is posted and the guard opens.
    EXPECT_TRUE(ItemRequests::MultiSell({1, 2}));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].content, "Sell precious items?");
    EXPECT_TRUE(alerts[0].containsCancel);
    // Cancelling a dialog also closes it, so both callbacks run; the close must not post a second
    // cancel.
    alerts[0].onCancel();
    alerts[0].onClose();
    EXPECT_EQ(bus.count(MsgID::MULTI_SELL_CANCEL), 1);
    EXPECT_FALSE(RequestGuard::Instance().pending(RequestGuard::kMultiSell));

    // Closed without an answer: a cancel as well.
    EXPECT_TRUE(ItemRequests::MultiSell({2}));
    // Only the close callback runs here, without an answer before it, so it has to count as the
    // cancel and open the guard.
    alerts[1].onClose();
    EXPECT_EQ(bus.count(MsgID::MULTI_SELL_CANCEL), 2);

    // OK sends.
    EXPECT_TRUE(ItemRequests::MultiSell({2}));
    // After OK the close is no cancel: the count stays at 2, and the guard stays taken until the
    // sale is answered.
    alerts[2].onOK();
    alerts[2].onClose();
    EXPECT_EQ(bus.count(MsgID::MULTI_SELL_CANCEL), 2);
    EXPECT_TRUE(RequestGuard::Instance().pending(RequestGuard::kMultiSell));
    ASSERT_TRUE(awaitSent<module_hero::PBMsgBulkSellReq>(module_hero::ID_BULK_SELL_REQ, 1));
    // Three attempts, but only the confirmed one reached the server.
    EXPECT_EQ(sent<module_hero::PBMsgBulkSellReq>(module_hero::ID_BULK_SELL_REQ).size(), 1u);
}

TEST_F(BagServerTest, TheSellAnswerAndTheBagPurchase) {
    BusRecorder bus({MsgID::EQUIP_SELL, MsgID::REFRESH_PACK_LIMIT});
    module_hero::PBMsgSellPropsRes sold;
    sold.mutable_drop_list()->add_props_list()->set_props_num(450);
    server.send(module_hero::ID_SELL_PROPS_RES, sold);
    // An answer without any drop, to show that the message is still posted, only without its
    // silver value.
    server.send(module_hero::ID_SELL_PROPS_RES, module_hero::PBMsgSellPropsRes{});
    // Waits for both, because the bundles are then read by their order of arrival.
    ASSERT_TRUE(updateUntil([&] { return bus.count(MsgID::EQUIP_SELL) == 2; }));
    EXPECT_EQ(bus.bundles[0]->getValue<int>("silver"), 450);
    EXPECT_FALSE(bus.bundles[1]->contains("silver"));

    EXPECT_TRUE(ItemRequests::BagBuy(8));
    // Refused, as the first purchase hasn't been answered yet.
    EXPECT_FALSE(ItemRequests::BagBuy(8));
    ASSERT_TRUE(awaitSent<module_shop::PBMsgBuyPackGoodsReq>(module_shop::ID_PACK_GOODS_BUY_REQ, 1));
    EXPECT_EQ(sent<module_shop::PBMsgBuyPackGoodsReq>(module_shop::ID_PACK_GOODS_BUY_REQ)[0]
                  ->shop_type(),
              8u);
    module_hero::PBMsgPackSizeNotify size;
    size.set_pack_size(110);
    // The pack size notice serves as the answer to the purchase: it raises the limit and releases
    // the guard, so the last call is accepted.
    server.send(module_hero::ID_PACK_SIZE_NOTIFY, size);
    ASSERT_TRUE(updateUntil([&] { return bus.count(MsgID::REFRESH_PACK_LIMIT) > 0; }));
    EXPECT_TRUE(ItemRequests::BagBuy(8));
}

TEST_F(BagServerTest, LogoutDropsTheBag) {
    app::runLogoutHooks(app::LogoutStage::Always);
    EXPECT_EQ(bag().PropsNum(), 0);
    // Checked apart from the count, which would also be 0 for a bag that was filled with nothing.
    EXPECT_FALSE(bag().filled());
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits
// only.
struct CounterCase {
    const char* name;
    int realNum;
    int cap;
    std::vector<char> presses;  // '+', 'P' (+10), '-', 'M' (-10)
    int expected;
};

// Takes plain test parameters and not the bag fixture: the counter needs no login or
// configuration.
class AmountCounterTest : public ::testing::TestWithParam<CounterCase> {};

// The upper limit is the smaller of realNum and cap, but at least 1: 3 and 10 give 3, 25 and 10
// give 10, 0 and 10 give 1.
TEST_P(AmountCounterTest, StepsStayWithinOneAndTheSmallerLimit) {
    features::items::AmountCounter counter(GetParam().realNum, GetParam().cap);
    for (char press : GetParam().presses) {
        switch (press) {
            case '+': counter.onCountPlus(); break;
            case 'P': counter.onCountPlusTen(); break;
            case '-': counter.onCountSub(); break;
            // Stands for 'M', but would take any other character too, so a mistyped press counts
            // as minus ten.
            default: counter.onCountSubTen(); break;
        }
    }
    EXPECT_EQ(counter.count(), GetParam().expected);
}

// Each case presses beyond a limit. With 3 and 10, 'P' goes to 3, and 'M' then ends at 1 rather
// than at -7.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmountCounterTest,
    ::testing::Values(CounterCase{"PlusStopsAtRealNum", 3, 10, {'+', '+', '+', '+'}, 3},
                      CounterCase{"PlusTenJumpsToRealNum", 3, 10, {'P'}, 3},
                      CounterCase{"MinusTenGoesToOne", 3, 10, {'P', 'M'}, 1},
                      CounterCase{"PlusTenStopsAtTheCap", 25, 10, {'P'}, 10},
                      CounterCase{"RealNumZeroShowsOne", 0, 10, {'+', 'P'}, 1},
                      CounterCase{"MinusStopsAtOne", 5, 10, {'+', '-', '-', '-'}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace itemstest
