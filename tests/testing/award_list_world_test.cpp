// The award-list world: each small list event and the half-soul exchange answer their sample
// lists; a claimable award and an exchange with souls enough go through into the bag; claims and
// exchanges the state does not allow are refused with the error schema's codes and change
// nothing.
#include <gtest/gtest.h>

#include <memory>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/award_list_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace ma = module_active;
using testserver::AwardListWorld;

// Drives the award-list world through one logged-in client, first along the paths that succeed and
// then along those that are refused. Each request goes out as a protobuf frame, and its effect is
// checked twice: in the reply the client reads, and in the account and award state held by the
// world. The two tests share the fixture's starting state, an account with 40 souls, and each gets
// a fresh server and world. Since sends do not wait for an answer, a test must await the reply or
// the recorded refusal before it reads the state.
class AwardListWorldTest : public ::testing::Test {
protected:
    AwardListWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "awardlists").empty());
        // The cast gives null when the module is absent or of another type, so both tests assert
        // on the pointer before they use it.
        lists = dynamic_cast<AwardListWorld*>(world->module("awardlists"));
        world->addAccount(testserver::sampleAccount("me", "Lan Xi", 7001));
        // The amount is picked against good 501, which costs 30: one exchange leaves 10, and a
        // second cannot be paid.
        world->editAccount("me", [](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_HERO_SOUL_X] = 40; });
        client = std::make_unique<testserver::WorldClient>(server.port());
        EXPECT_TRUE(client->login("me"));
    }
    // Counts in the world's own account state, not from a reply, so a claim that is answered but
    // never put into the bag would show.
    int items() const { return world->account("me")->itemCount(AwardListWorld::kAwardItem); }

    // Members are destroyed in reverse order, so the client goes first and the server last. Keep
    // the server above whatever uses it.
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    AwardListWorld* lists = nullptr;
    std::unique_ptr<testserver::WorldClient> client;
};

TEST_F(AwardListWorldTest, EachEventAnswersItsListAndClaimsGoIntoTheBag) {
    ASSERT_NE(lists, nullptr);
    client->send(ma::ID_ENTER_OPEN_BOX_REQ, ma::PBMsgEnterOpenBoxReq{});
    auto box = worldtest::await<ma::PBMsgEnterOpenBoxRes>(*client, ma::ID_ENTER_OPEN_BOX_RES);
    ASSERT_TRUE(box);
    // Fatal, because the next line reads entry 1 and would run past the end of a shorter list.
    ASSERT_EQ(box->open_box_award_size(), 2);
    EXPECT_EQ(box->open_box_award(1).need_props().props_info().props_num(), 5);
    client->send(ma::ID_C2S_BUY_MONEY_ENTER_REQ, ma::PBMsgBuyMoneyEnterReq{});
    auto cat = worldtest::await<ma::PBMsgBuyMoneyEnterRes>(*client, ma::ID_S2C_BUY_MONEY_ENTER_RES);
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->awards().award_list_size(), 2);
    client->send(ma::ID_TIME_LIMIT_CONSUME_ENTER_REQ, ma::PBTimeLimitConsumeEnterReq{});
    auto consume = worldtest::await<ma::PBTimeLimitConsumeEnterRes>(*client, ma::ID_TIME_LIMIT_CONSUME_ENTER_RES);
    ASSERT_TRUE(consume);
    EXPECT_EQ(consume->award_list_size(), 3);
    client->send(ma::ID_C2S_RECRUIT_REWARD_ENTER_REQ, ma::PBMsgRecruitRewardEnterReq{});
    auto recruit = worldtest::await<ma::PBMsgRecruitRewardEnterRes>(*client, ma::ID_S2C_RECRUIT_REWARD_ENTER_RES);
    ASSERT_TRUE(recruit);
    EXPECT_EQ(recruit->awards().award_list(1).condition_type(), 1) << "a gold-draw award";
    client->send(ma::ID_C2S_SOUL_ADD_DIAMOND_ENTER_REQ, ma::PBMsgSoulAddDiamondEnterReq{});
    auto soul = worldtest::await<ma::PBMsgSoulAddDiamondEnterRes>(*client, ma::ID_S2C_SOUL_ADD_DIAMOND_ENTER_RES);
    ASSERT_TRUE(soul);
    ASSERT_EQ(soul->soul_add_diamond().card_list_size(), 2);
    EXPECT_EQ(soul->soul_add_diamond().card_list(0).goods_info().goods_consume().props_list(0).props_num(), 30);

    // Taken after the five list requests, so the count that follows covers the claims and the
    // exchange alone.
    const int before = items();
    ma::PBMsgGetOpenBoxAwardReq takeBox;
    takeBox.set_award_index(1);
    client->send(ma::ID_GET_OPEN_BOX_AWARD_REQ, takeBox);
    auto boxed = worldtest::await<ma::PBMsgGetOpenBoxAwardRes>(*client, ma::ID_GET_OPEN_BOX_AWARD_RES);
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->award_state(), 3);
    ma::PBMsgBuyMoneyGetAwardsReq takeCat;
    takeCat.set_award_id(1);
    client->send(ma::ID_C2S_BUY_MONEY_OBTAIN_AWARD_REQ, takeCat);
    auto catTaken = worldtest::await<ma::PBMsgBuyMoneyGetAwardsRes>(*client, ma::ID_S2C_BUY_MONEY_OBTAIN_AWARD_RES);
    ASSERT_TRUE(catTaken);
    EXPECT_EQ(catTaken->awards().obtain_flag(), 3);
    ma::PBMsgRecruitRewardGetAwardsReq takeRecruit;
    // Award 1 is asked with type 0. The refusal test sends the same id with type 1, so the claim
    // depends on both fields and not on the id alone.
    takeRecruit.set_award_id(1);
    takeRecruit.set_props_type(0);
    client->send(ma::ID_C2S_RECRUIT_REWARD_GET_AWARD_REQ, takeRecruit);
    auto recruited = worldtest::await<ma::PBMsgRecruitRewardGetAwardsRes>(*client, ma::ID_S2C_RECRUIT_REWARD_GET_AWARD_RES);
    ASSERT_TRUE(recruited);
    EXPECT_EQ(recruited->awards().obtain_flag(), 3);
    ma::PBMsgSoulAddDiamondExchangeReq exchange;
    exchange.set_goods_id(501);
    client->send(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ, exchange);
    auto exchanged = worldtest::await<ma::PBMsgSoulAddDiamondExchangeRes>(*client, ma::ID_S2C_SOUL_ADD_DIAMOND_EXCHANGE_RES);
    ASSERT_TRUE(exchanged);
    EXPECT_EQ(exchanged->card_list().card_list(0).exchange(), 1);
    EXPECT_EQ(items(), before + 4) << "three awards and one exchange";
    // 40 souls less the 30 of one exchange of good 501.
    EXPECT_EQ(world->account("me")->values[module_props::NUMERICAL_HERO_SOUL_X], 10);
    // The message after << is evaluated only when the expectation fails, so back() is not called
    // on an empty list.
    EXPECT_TRUE(world->refusals().empty()) << world->refusals().back().why;
}

// Sends seven requests that must fail, then one exchange that succeeds and one that fails for want
// of souls. The state is read at the end, when all of them have been dealt with.
TEST_F(AwardListWorldTest, WhatTheStateDoesNotAllowIsRefusedAndChangesNothing) {
    ASSERT_NE(lists, nullptr);
    ma::PBMsgGetOpenBoxAwardReq box;
    box.set_award_index(2);  // not reached
    client->send(ma::ID_GET_OPEN_BOX_AWARD_REQ, box);
    ma::PBTimeLimitConsumeGetAwardReq consume;
    consume.set_award_id(1);  // claimed
    client->send(ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_REQ, consume);
    consume.set_award_id(9);  // unknown
    client->send(ma::ID_TIME_LIMIT_CONSUME_GET_AWARD_REQ, consume);
    ma::PBMsgRecruitRewardGetAwardsReq recruit;
    recruit.set_award_id(1);
    recruit.set_props_type(1);  // the silver-draw award asked as a gold one
    client->send(ma::ID_C2S_RECRUIT_REWARD_GET_AWARD_REQ, recruit);
    ma::PBMsgSoulAddDiamondExchangeReq exchange;
    exchange.set_goods_id(502);  // none left
    client->send(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ, exchange);
    exchange.set_goods_id(999);  // unknown
    client->send(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ, exchange);
    client->sendBody(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ, "\xff\xff");  // not a body
    // Nothing is awaited between the sends above, so this is where the test catches up with the
    // server. The seven are one box claim, two consume claims, one recruit claim and three
    // exchanges, the malformed one included.
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 7; }));
    // Too few souls: 40 pays one exchange of 30, not a second.
    exchange.set_goods_id(501);
    client->send(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ, exchange);
    // The reply must be in before the item count is taken, or the item from this paid exchange
    // could arrive later and look like a gain from the refused one.
    ASSERT_TRUE(client->waitFor(ma::ID_S2C_SOUL_ADD_DIAMOND_EXCHANGE_RES));
    const int items1 = items();
    // 10 souls are left and 30 are needed. The good itself still has an exchange left, as checked
    // below, so the souls are what stops it.
    client->send(ma::ID_C2S_SOUL_ADD_DIAMOND_EXCHANGE_REQ, exchange);
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 8; }));

    const auto codes = worldtest::refusalCodes(*world);
    EXPECT_EQ(codes.back(), testserver::notEnoughCode(module_props::NUMERICAL_HERO_SOUL_X));
    // The flags run 1 for not reached, 2 for claimable and 3 for claimed. Each of the three awards
    // must still hold the flag it had before its refused claim.
    EXPECT_EQ(lists->awardFlag("me", AwardListWorld::kOpenBox, 2), 1);
    EXPECT_EQ(lists->awardFlag("me", AwardListWorld::kLimitConsume, 1), 3);
    EXPECT_EQ(lists->awardFlag("me", AwardListWorld::kRecruit, 1), 2) << "still claimable";
    EXPECT_EQ(lists->exchangesLeft("me", 501), 1);
    EXPECT_EQ(lists->exchangesLeft("me", 502), 0);
    EXPECT_EQ(world->account("me")->values[module_props::NUMERICAL_HERO_SOUL_X], 10);
    EXPECT_EQ(items(), items1);
}

}  // namespace
