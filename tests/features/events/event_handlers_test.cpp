// The events' replies from the test server through the real network client: the holiday twins
// fill only their own cache, the temple fair leaves absent parts out, the award-list events
// build their lists, the consume replies carry their event's id; and the lucky cat's purchase
// gives its hold on the role updates back on the cat's end, a refusal or a time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/player_data.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/events/event_handlers.h"
#include "features/events/event_requests.h"
#include "features/events/holiday_camp_net.h"
#include "features/events/holiday_data.h"
#include "features/events/lucky_cat.h"
#include "net/net_manager.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_dumpling.pb.h"
#include "protocol/module_shop.pb.h"
#include "protocol/module_snowman.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"

namespace {

using core::MsgID;

// Replies take the full way here: the test server sends a frame over a connection, the net manager
// reads it, and the installed handlers update the caches and post messages. listen() must come
// before deliver(), since only subscribed ids are recorded. The records pile up over a test, so
// the count given to deliver() is a running total and not the number of new messages.
class EventHandlers : public ::testing::Test {
protected:
    EventHandlers() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        features::events::installEventHandlers();
        app::installNetStateSlots();
        // This fixture loads neither config nor icons, so both flags are set by hand, before the
        // client connects.
        app::appState().g_isProtoInited = true;
        app::appState().g_isIconInited = true;
        server.awaitConnection();
        EXPECT_TRUE(testserver::connectNetManager(server));
        // One update runs before the test body, ahead of any subscription, so messages posted by
        // the connect itself do not enter the records.
        net::NetManager::Instance().Update(0.25);
    }
    ~EventHandlers() override {
        // The callbacks capture the fixture, so the subscriptions go first, while the message
        // manager they belong to has not yet been reset.
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }

    // Records the bundles posted under the ids.
    void listen(std::initializer_list<int32_t> ids) {
        // One recorder serves all ids. It fills both vectors together, so posted[i] and bundles[i]
        // describe the same message.
        for (int32_t id : ids)
            subs += core::MsgManager::Instance().subscribe(
                id,
                [this](int32_t msg, const core::BundlePtr& bundle) {
                    posted.push_back(msg);
                    bundles.push_back(bundle);
                },
                nullptr, "test");
    }

    // Sends the frame and runs network updates until `count` messages were posted.
    void deliver(protocol::MessageId id, const google::protobuf::Message& message, size_t count) {
        server.send(id, message);
        net::NetManager& net = net::NetManager::Instance();
        // The loop ends as soon as the count is reached. The 40 rounds bound the wait, so a reply
        // that never posts fails the test instead of hanging it.
        for (int i = 0; i < 40 && posted.size() < count; ++i) {
            net.socket().waitReadable(50);
            net.Update(0.25);
        }
        // Equality also catches surplus messages posted in the same update. ASSERT leaves just
        // this helper, so the calling test carries on after a failure.
        ASSERT_EQ(posted.size(), count);
    }

    engine::World world;
    engine::Subscriptions subs;
    std::vector<int32_t> posted;
    std::vector<core::BundlePtr> bundles;
    testserver::TestServer server;
};

TEST_F(EventHandlers, TheHolidayTwinsFillOnlyTheirOwnCache) {
    listen({MsgID::SNOWMAN_RANKLIST_RES, MsgID::DUMPLING_RANKLIST_RES, MsgID::DUMPLING_SELECT_RES});
    module_dumpling::PBMsgDumplingRankInfoRes rank;
    rank.set_dumpling_id(2);
    rank.set_rank_type(1);
    rank.mutable_rank()->set_dumpling_id(9);  // the reply's own ids decide the key
    auto* item = rank.mutable_rank()->add_rank();
    // The colour markup is kept in the cached name as it was sent; the cache does not strip it.
    item->set_name("[ff0000]Mei[-]");
    item->set_value(40);
    deliver(module_dumpling::ID_S2C_DUMPLING_RANK_INFO_RES, rank, 1);
    EXPECT_EQ(posted.back(), MsgID::DUMPLING_RANKLIST_RES);
    const auto& ranks = features::events::dumplingActiveData().RankDict();
    // The key is the camp id and the rank type joined by an underscore: 2 and 1 give "2_1". A key
    // of "9_1" would mean that the nested record's id had been used.
    ASSERT_EQ(ranks.count("2_1"), 1u);
    EXPECT_EQ(ranks.at("2_1")[0].name, "[ff0000]Mei[-]");
    EXPECT_TRUE(features::events::snowManActiveData().RankDict().empty());

    // A refresh notice replaces the lists it carries by their own ids and keeps the others.
    module_snowman::PBMsgSnowmanRefreshNotify notice;
    for (int camp : {1, 2}) {
        auto* list = notice.add_ranks();
        list->set_snowman_id(camp);
        list->set_rank_type(1);
        list->add_rank()->set_name("camp" + std::to_string(camp));
    }
    notice.set_contrib_rank(4);
    notice.set_decontrib_rank(6);
    // Two lists arrive in one notice but add a single message, so the total rises from 1 to 2. The
    // id says C2S, yet here it is the server that sends it.
    deliver(module_snowman::ID_C2S_SNOWMAN_REFRESH_NOTIFY, notice, 2);
    const features::events::HolidayActiveData& snow = features::events::snowManActiveData();
    EXPECT_EQ(snow.RankDict().at("1_1")[0].name, "camp1");
    EXPECT_EQ(snow.RankDict().at("2_1")[0].name, "camp2");
    // The two ranks of the notice land in the player's own record, next to the camp lists.
    EXPECT_EQ(snow.SelfInfo().contribution_rank, 4);
    EXPECT_EQ(snow.SelfInfo().decontribution_rank, 6);
    // The dumpling cache still holds its one list from the first reply, so the snowman notice did
    // not reach it.
    EXPECT_EQ(features::events::dumplingActiveData().RankDict().size(), 1u);

    // The select reply takes the camp; an activity record without camps keeps the old one.
    module_dumpling::PBMsgSelectDumplingRes select;
    select.mutable_self_info()->set_dumpling_id(2);
    // The record has an end time but no camps. It is dropped as a whole and not merged, which is
    // why end_time is still 0 below.
    select.mutable_active_info()->set_end_time(50);
    deliver(module_dumpling::ID_S2C_SELECT_DUMPLING_RES, select, 3);
    EXPECT_EQ(features::events::dumplingActiveData().SelfInfo().campId, 2);
    EXPECT_EQ(features::events::dumplingActiveData().ActiveInfo().end_time, 0);
    // The snowman twin still has camp 0, although the dumpling select reply chose camp 2.
    EXPECT_EQ(features::events::snowManActiveData().SelfInfo().campId, 0);
}

TEST_F(EventHandlers, TheTempleFairLeavesAbsentPartsOut) {
    listen({MsgID::FAIRTEMPLE_ACTIVE_ENTER, MsgID::FAIRTEMPLE_ACTIVE_NEXT});
    module_active::PBMsgEnterTempleFairRes enter;
    enter.set_cur_grid_pos(3);
    enter.set_version(7);
    deliver(module_active::ID_S2C_ENTER_TEMPLE_FAIR_RES, enter, 1);
    EXPECT_EQ(bundles[0]->getValue<int32_t>("curPos"), 3);
    EXPECT_EQ(bundles[0]->getValue<int32_t>("version"), 7);
    // An absent list leaves its key out of the bundle instead of storing an empty list, so a
    // receiver has to ask contains() before reading it.
    EXPECT_FALSE(bundles[0]->contains("list"));

    module_active::PBMsgTempleFairGoRes go;
    go.set_dice_point(5);
    deliver(module_active::ID_S2C_TEMPLE_FAIR_GO_RES, go, 2);
    EXPECT_EQ(bundles[1]->getValue<int32_t>("dice"), 5);
    // The same rule holds for the move: the dice value is posted and the missing drop gets no key.
    EXPECT_FALSE(bundles[1]->contains("drop"));
}

TEST_F(EventHandlers, AwardListEventsBuildTheirListsAndExtras) {
    listen({MsgID::AWARD_LIST_DATA});
    module_active::PBMsgEnterOpenBoxRes boxes;
    // Each tuple is item id, amount needed and amount owned. The first box needs 3 of item 501 and
    // the player has 5.
    for (auto [item, need, has] : {std::tuple{501, 3, 5}, std::tuple{502, 10, 2}}) {
        auto* box = boxes.add_open_box_award();
        box->mutable_active_award()->set_award_id(item);
        box->mutable_need_props()->mutable_props_info()->set_props_id(item);
        box->mutable_need_props()->mutable_props_info()->set_props_num(need);
        box->mutable_need_props()->set_has_num(has);
    }
    deliver(module_active::ID_ENTER_OPEN_BOX_RES, boxes, 1);
    using Awards = google::protobuf::RepeatedPtrField<module_active::PBAwardItem>;
    // The boxes are turned into the common award items: the item id becomes the condition type and
    // the needed amount the condition number. The value has to be read as a pointer to const.
    auto list = bundles[0]->getValue<std::shared_ptr<const Awards>>("TaskInfo");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->Get(0).condition_type(), 501);
    EXPECT_EQ(list->Get(0).condition_num(), 3);
    EXPECT_EQ(list->Get(1).condition_num(), 10);
    auto ext = bundles[0]->getValue<core::BundlePtr>("Ext");
    ASSERT_TRUE(ext);
    // The owned amounts have no place in the award items, so they travel beside them in list
    // order: Has[0] = 5 belongs to item 501, Has[1] = 2 to item 502.
    EXPECT_EQ(ext->getValue<std::vector<int>>("Has"), (std::vector<int>{5, 2}));
    // The reply does not contain this id; the handler supplies it, 7 for the boxes and 16 for the
    // recruit event below.
    EXPECT_EQ(bundles[0]->getValue<int>("AwardId"), 7);

    module_active::PBMsgRecruitRewardEnterRes recruit;
    recruit.set_money_times(4);
    recruit.set_gold_times(1);
    deliver(module_active::ID_S2C_RECRUIT_REWARD_ENTER_RES, recruit, 2);
    ext = bundles[1]->getValue<core::BundlePtr>("Ext");
    ASSERT_TRUE(ext);
    // The names shift by one on the way: money_times is posted as "Gold" and gold_times as
    // "Diamond".
    EXPECT_EQ(ext->getValue<int32_t>("Gold"), 4);
    EXPECT_EQ(ext->getValue<int32_t>("Diamond"), 1);
    EXPECT_EQ(bundles[1]->getValue<int>("AwardId"), 16);
}

// The event id is placed in the bundle beside the record, where the consume page looks to tell its
// own event from another. Two different ids show that each reply's own id is used and none is
// carried over.
TEST_F(EventHandlers, ConsumeRepliesCarryTheirEventsId) {
    listen({MsgID::CONSUME_ACTIVE_ENTER, MsgID::CONSUME_ACTIVE_GET});
    module_active_yy::PBMsgXiaohaoActiveGetInfoRes info;
    info.set_active_id(203);
    info.mutable_active()->set_end_time(99);
    deliver(module_active_yy::ID_S2C_XIAOHAO_ACTIVE_GET_INFO_RES, info, 1);
    EXPECT_EQ(bundles[0]->getValue<int32_t>("active_id"), 203);
    module_active_yy::PBMsgXiaohaoActiveGetRewardRes reward;
    reward.set_active_id(204);
    reward.set_goal_id(3);
    deliver(module_active_yy::ID_S2C_XIAOHAO_ACTIVE_GET_REWARD_RES, reward, 2);
    EXPECT_EQ(bundles[1]->getValue<int32_t>("active_id"), 204);
}

TEST_F(EventHandlers, TheLuckyCatOfferIsKeptAndOpensThePanelOnlyWhenAsked) {
    listen({MsgID::BUY_MONEY_INFO});
    int dots = 0;
    // The hook counts its runs, so the test can tell that one offer triggers the refresh exactly
    // once.
    features::events::eventDotHooks().afterLuckyCatOffer = [&dots] { ++dots; };
    module_shop::PBMsgMoneyGoodsInfoNotify offer;
    offer.mutable_consume()->add_props_list()->set_props_num(20);
    offer.mutable_multi_consume()->add_props_list()->set_props_num(180);
    offer.mutable_drop_list()->add_props_list()->set_props_num(5000);
    offer.set_buy_num(5);
    offer.set_buy_num_max(30);
    deliver(module_shop::ID_MONEY_GOODS_NOTIFY, offer, 1);
    // The reference points at the shared instance, so the checks after the second offer read the
    // updated values through it.
    const features::events::LuckyCatInfo& info = features::events::LuckyCatInfo::Instance();
    EXPECT_TRUE(info.IsInit);
    EXPECT_EQ(info.costGold, 20);
    EXPECT_EQ(info.costGold10, 180);
    EXPECT_EQ(info.obtainMoney, 5000);
    // The purchases left are the maximum less those made, 30 - 5 = 25. luckyTimes() caps a
    // multiple purchase at 10, and with 30 - 27 = 3 left it returns 3.
    EXPECT_EQ(info.leftLuckyTimes, 25);
    EXPECT_EQ(info.luckyTimes(), 10);
    EXPECT_EQ(dots, 1);

    // An offer without cost lists keeps the earlier costs.
    module_shop::PBMsgMoneyGoodsInfoNotify bare;
    bare.set_buy_num(27);
    bare.set_buy_num_max(30);
    deliver(module_shop::ID_MONEY_GOODS_NOTIFY, bare, 2);
    // The lists are absent, not zero, so the cost stays at 20 while the counts in the same offer
    // are still taken over.
    EXPECT_EQ(info.costGold, 20);
    EXPECT_EQ(info.luckyTimes(), 3);

    // The logout step drops the offer, so the next account asks for its own.
    app::runLogoutHooks(app::LogoutStage::Caches);
    EXPECT_FALSE(features::events::LuckyCatInfo::Instance().IsInit);
}

TEST(LuckyCatTexts, TheNoticeFollowsThePurchasesLeft) {
    features::events::LuckyCatInfo info;
    info.leftLuckyTimes = 3;
    EXPECT_STREQ(features::events::luckyCatTexts(info).notifyKey, "LuckyCat_NotifyLeftTimes");
    // While purchases are left there is no VIP hint, and the key is null, so a caller has to check
    // it before use.
    EXPECT_EQ(features::events::luckyCatTexts(info).vipKey, nullptr);
    info.leftLuckyTimes = 0;
    info.nextVip = 5;
    EXPECT_STREQ(features::events::luckyCatTexts(info).notifyKey, "LuckyCat_NotifyNoLeftTimes");
    EXPECT_STREQ(features::events::luckyCatTexts(info).vipKey, "LuckyCat_NotifyVip");
    // With none left, a next level of 0 means there is no higher one, and the hint changes from
    // the next level to the full one.
    info.nextVip = 0;
    EXPECT_STREQ(features::events::luckyCatTexts(info).vipKey, "LuckyCat_NotifyFullVip");
    // The first two amounts count together: 80 + 30 = 110 covers a cost of 100 but not one of 120.
    EXPECT_FALSE(features::events::luckyCatCostRed(80, 30, 100));
    EXPECT_TRUE(features::events::luckyCatCostRed(80, 30, 120));
}

// No server is needed here: the tests post the replies straight to the message manager. The
// counter shows whether a role update got through, and held() whether the id is blocked at that
// moment.
class LuckyCatPurchaseTest : public ::testing::Test {
protected:
    LuckyCatPurchaseTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        subs += core::MsgManager::Instance().subscribe(
            MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { ++roleUpdates; },
            nullptr, "test");
    }
    ~LuckyCatPurchaseTest() override {
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    bool held() const { return core::MsgManager::Instance().isBlocked(MsgID::UPDATE_ROLE_BASE_INFO); }
    void roleUpdate() { core::MsgManager::Instance().SendMsg(MsgID::UPDATE_ROLE_BASE_INFO); }

    engine::World world;
    engine::Subscriptions subs;
    int roleUpdates = 0;
};

TEST_F(LuckyCatPurchaseTest, OnePurchaseInFlightAndEveryHoldGivenBack) {
    features::events::LuckyCatPurchase purchase(5);
    EXPECT_TRUE(purchase.buy(1));
    EXPECT_FALSE(purchase.buy(1));  // a double tap sends once
    EXPECT_TRUE(held());
    roleUpdate();
    // The blocked update is kept, not thrown away; it reaches the counter once the last hold is
    // gone.
    EXPECT_EQ(roleUpdates, 0);

    // The reply hands the hold to the cat; a second purchase while it plays takes its own.
    core::MsgManager::Instance().SendMsg(MsgID::BUY_MONEY_GOODS);
    // The reply ends the flight but not the hold, which stays until onFinish(). That is why a
    // second purchase can start and bring the holds to 2.
    EXPECT_FALSE(purchase.inFlight());
    EXPECT_TRUE(purchase.buy(10));
    EXPECT_EQ(purchase.holds(), 2);
    purchase.onFinish();  // the first purchase's cat ends: the second still holds
    EXPECT_TRUE(held());
    // The second is refused: its hold goes back at once and the held update arrives.
    core::MsgManager::Instance().SendMsg(MsgID::ON_SERVER_ERROR);
    EXPECT_FALSE(held());
    // One hold went back with onFinish() and the other with the refusal, so 2 - 1 - 1 = 0 and the
    // single update sent earlier is delivered once.
    EXPECT_EQ(roleUpdates, 1);
    EXPECT_FALSE(purchase.inFlight());
}

TEST_F(LuckyCatPurchaseTest, APurchaseWithoutAnswerGivesItsHoldBackAfterTheTimeOut) {
    features::events::LuckyCatPurchase purchase(5);
    ASSERT_TRUE(purchase.buy(1));
    // The time-out is 5. After 4 the hold is still there; another 2 make 6, and it is given back.
    // Release happens in update(), so the test calls it after each advance.
    world.advance(4, 0.5);
    purchase.update();
    EXPECT_TRUE(held());
    world.advance(2, 0.5);
    purchase.update();
    EXPECT_FALSE(held());
    // The time-out also ends the flight, otherwise this purchase would be turned down like a
    // double tap.
    EXPECT_TRUE(purchase.buy(1));
}

TEST_F(LuckyCatPurchaseTest, ThePanelGoingAwayGivesEveryHoldBack) {
    {
        // The inner block ends the purchase's life while its request is unanswered, so the
        // destructor has to return the hold. Otherwise role updates would stay blocked after the
        // panel is gone.
        features::events::LuckyCatPurchase purchase(5);
        ASSERT_TRUE(purchase.buy(1));
        EXPECT_TRUE(held());
    }
    EXPECT_FALSE(held());
}

TEST(HolidayLoop, FinishedByProgressOrByTheEndOfTheWindow) {
    features::events::HolidayActiveData data;
    // The window is not known yet: finished.
    EXPECT_TRUE(data.IsThisLoopFinished());
    // The clock gives milliseconds and EndTime holds seconds, hence the division. An hour's margin
    // keeps the window open for the whole test.
    const int64_t nowSec = core::TimeUtil::getUTCTimeNow() / 1000;
    data.EndTime = static_cast<int>(nowSec + 3600);
    EXPECT_FALSE(data.IsThisLoopFinished());
    features::events::HolidayActiveInfo info;
    // A camp lists its id, progress and target. Camp 2 is full at 100 of 100 while camp 1 stands
    // at 50, so one full camp is enough to finish the loop.
    info.camps = {{1, 50, 100, {}}, {2, 100, 100, {}}};
    data.InitActiveInfo(info);
    EXPECT_TRUE(data.IsThisLoopFinished());
    info.camps[1].progress = 99;
    data.InitActiveInfo(info);
    EXPECT_FALSE(data.IsThisLoopFinished());
    // Camp 2 is at 99 of 100 here, so the passed end time alone finishes the loop.
    data.EndTime = static_cast<int>(nowSec - 1);
    EXPECT_TRUE(data.IsThisLoopFinished());
    // An empty record changes nothing.
    data.InitActiveInfo(features::events::HolidayActiveInfo{});
    // The empty record has no camps and is ignored, so both earlier camps remain. An unknown id
    // gives null, which callers must check.
    EXPECT_EQ(data.ActiveInfo().camps.size(), 2u);
    EXPECT_EQ(data.GetCampById(3), nullptr);
    EXPECT_EQ(data.GetCampById(2)->progress, 99);
}

}  // namespace
