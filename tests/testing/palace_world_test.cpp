// The palace world through bare clients: a new account's palaces, the assignment and production
// it checks, the search and the rob of the fixture rival with its report and log entry, and the
// refusals a real server would give (an unsearched target, a palace robbed twice, a harvest
// before one period, a hero the account does not own), the target's figures (what the viewer
// robbed, the bless and curse gains) and the shield the palace shop sells for gold.
#include <gtest/gtest.h>

#include <atomic>

#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_palace.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/palace_world.h"
#include "testing/server/world/world_client.h"
#include "world_test_kit.h"

namespace {

namespace mp = module_palace;
namespace mc = module_core;
using testserver::WorldClient;
using worldtest::await;

// Starts from less than the intrigue fixture: ann is a new account without prepared palaces, and
// no rival is set, so the search offers the palace world's own fixture rival. Tests move the clock
// through now and otherwise speak to the world as a client would.
class PalaceWorldTest : public ::testing::Test {
protected:
    PalaceWorldTest() {
        world = testserver::GameWorld::create(server);
        testserver::PalaceWorldSettings settings;
        // The world reads its time from the member now, so a period or a cooldown passes when a
        // test adds seconds. The function refers to the fixture and must not be called after it is
        // gone.
        settings.now = [this] { return now.load(); };
        world->addModule(std::make_unique<testserver::PalaceWorld>(*world, settings));
        auto ann = testserver::sampleAccount("ann", "Su Yun", 20001);
        // Level 30 is below the 40 that opens the fourth palace, which lets the first test see
        // both open and closed ones.
        ann.level = 30;
        world->addAccount(ann);
    }
    void SetUp() override {
        ASSERT_TRUE(ann.login("ann"));
        ASSERT_TRUE(ann.waitFor(mc::ID_ROLE_BASE_RES));
    }
    // The codes in the order the world gave them, for the whole test and all clients, so a count
    // taken from it includes earlier refusals.
    std::vector<std::int32_t> refusals() {
        std::vector<std::int32_t> codes;
        for (const auto& r : world->refusals()) codes.push_back(r.code);
        return codes;
    }

    // Kept above server and world so that it is created before them and destroyed after them, as
    // the clock function reads it.
    std::atomic<std::int64_t> now{1'700'000'000};
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    WorldClient ann{server.port()};
};

// Takes one palace through its full cycle of assigning, starting, waiting and harvesting. The two
// refused steps are not checked on the spot but counted at the end.
TEST_F(PalaceWorldTest, ANewAccountAssignsProducesAndHarvests) {
    ann.send(mp::ID_C2S_PLAYER_PALACE_INFO_REQ, mp::PBMsgEnterPalaceReq());
    auto info = await<mp::PBMsgEnterPalaceRes>(ann, mp::ID_S2C_PLAYER_PALACE_INFO_RES);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->palace_info().palace_list_size(), 5);
    EXPECT_TRUE(info->palace_info().palace_list(0).is_opened());
    EXPECT_EQ(info->palace_info().palace_list(0).hero_id(), 0);
    // Index 3 is the fourth palace; all five are listed, the closed ones included.
    EXPECT_FALSE(info->palace_info().palace_list(3).is_opened()) << "level 40 opens the fourth";

    mp::PBMsgAssignPalaceHeroReq stranger;
    stranger.set_palace_id(1);
    stranger.set_hero_id(1005);  // not in the sample team
    ann.send(mp::ID_C2S_ASSIGN_PALACE_HERO_REQ, stranger);
    // The notice has to be taken in before the next request, so that the refusal is over when the
    // valid assignment is sent.
    ann.waitFor(mc::ID_ERR_CODE_NOTICE);
    mp::PBMsgAssignPalaceHeroReq assign;
    assign.set_palace_id(1);
    assign.set_hero_id(1001);
    ann.send(mp::ID_C2S_ASSIGN_PALACE_HERO_REQ, assign);
    auto assigned = await<mp::PBMsgAssignPalaceHeroRes>(ann, mp::ID_S2C_ASSIGN_PALACE_HERO_RES);
    ASSERT_TRUE(assigned);
    EXPECT_EQ(assigned->palace().hero_id(), 1001);

    mp::PBMsgBeginProduceReq produce;
    produce.set_palace_id(1);
    ann.send(mp::ID_C2S_BEGIN_PRODUCE_REQ, produce);
    auto begun = await<mp::PBMsgBeginProduceRes>(ann, mp::ID_S2C_BEGIN_PRODUCE_RES);
    ASSERT_TRUE(begun);
    // The begin time is the world's clock and not the machine's, so it can be compared exactly.
    EXPECT_EQ(begun->palace().produce_begin_time(), now.load());
    mp::PBMsgImmediatelyObtainReq harvest;
    harvest.set_palace_id(1);
    // No time has passed since the start, so there is not a single full period to harvest and the
    // world refuses. The run goes on, as the same message is accepted later.
    ann.send(mp::ID_C2S_IMMEDIATELY_OBTAIN_REQ, harvest);
    ann.waitFor(mc::ID_ERR_CODE_NOTICE);
    // 130 seconds hold two full periods but not a third; the harvest of 300 below is then 2 * 150.
    now += 130;
    ann.send(mp::ID_C2S_IMMEDIATELY_OBTAIN_REQ, harvest);
    auto harvested = await<mp::PBMsgImmediatelyObtainRes>(ann, mp::ID_S2C_IMMEDIATELY_OBTAIN_RES);
    ASSERT_TRUE(harvested);
    EXPECT_EQ(harvested->palace().produce_begin_time(), 0);
    ASSERT_EQ(harvested->drop().props_list_size(), 1);
    EXPECT_EQ(harvested->drop().props_list(0).props_num(), 300) << "two periods of hero 1001";
    // One for the hero ann does not own and one for the early harvest. A refusal of any other step
    // would make it three.
    EXPECT_EQ(world->refusals().size(), 2u);
}

// The same rob message is sent three times: before the search, after it, and once more when the
// cooldown is over. Only the second is accepted.
TEST_F(PalaceWorldTest, RobOnlyTheSearchedTargetOncePerRun) {
    mp::PBMsgPlunderReq rob;
    rob.set_palace_id(1);
    rob.set_target_role_id(testserver::kPalaceRivalRoleId);
    ann.send(mp::ID_C2S_PLUNDER_REQ, rob);
    ann.waitFor(mc::ID_ERR_CODE_NOTICE);
    EXPECT_EQ(world->refusals().size(), 1u) << "not searched yet";

    // The search is what turns the rival into a permitted target; the request itself stays as it
    // was.
    ann.send(mp::ID_C2S_CUR_TARGET_REQ, mp::PBMsgCurTargetReq());
    auto target = await<mp::PBMsgExploreRes>(ann, mp::ID_S2C_CUR_TARGET_RES);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->role_display().role_id(), testserver::kPalaceRivalRoleId);
    ASSERT_EQ(target->palace_list().palace_list_size(), 5);
    // The rival lives only inside the palace world, so the general account lookup finds nobody and
    // the tests have to read it through the module.
    EXPECT_EQ(world->account(testserver::kPalaceRival), std::nullopt) << "the fixture rival is no account";

    ann.send(mp::ID_C2S_PLUNDER_REQ, rob);
    auto robbed = await<mp::PBMsgPlunderRes>(ann, mp::ID_S2C_PLUNDER_RES);
    ASSERT_TRUE(robbed);
    EXPECT_EQ(robbed->fight_report().fight_result(), 1);
    ASSERT_EQ(robbed->fight_drop().props_list_size(), 1);
    EXPECT_EQ(robbed->fight_drop().props_list(0).props_num(), 20);
    EXPECT_TRUE(robbed->palace().plundered());
    // The cooldown is sent as the moment it ends, not as a duration: the present time plus 600
    // seconds.
    EXPECT_EQ(robbed->plunder_cd(), now.load() + 600);
    // Modules are found by name and come back as the base type, so the cast is needed to reach
    // accountOf.
    auto rival = dynamic_cast<testserver::PalaceWorld*>(world->module("palace"))->accountOf(testserver::kPalaceRival);
    ASSERT_EQ(rival.log.size(), 1u);
    // The victim's log holds the loss as a negative gain, the mirror of the 20 ann received.
    EXPECT_EQ(rival.log[0].gain(), -20);

    // One second past the 600 of the cooldown, so that it cannot be the cause of the refusal. What
    // remains is the rule that a palace is robbed once per run.
    now += 601;
    ann.send(mp::ID_C2S_PLUNDER_REQ, rob);
    ann.waitFor(mc::ID_ERR_CODE_NOTICE);
    EXPECT_EQ(world->refusals().size(), 2u) << "the same palace twice in one run";
}

// Asks for the target before and after a rob and compares the figures. Only the plundered gain may
// change; the curse and bless gains are fixed values.
TEST_F(PalaceWorldTest, TheTargetsFiguresAreWhatTheViewerRobbedAndWhatBlessingAndCursingGive) {
    // Sends a new search each time, so the figures come from the world's present state and not
    // from an earlier answer. The result is empty if no answer arrives, and the callers check that
    // first.
    auto targetInfo = [&] {
        ann.send(mp::ID_C2S_CUR_TARGET_REQ, mp::PBMsgCurTargetReq());
        return await<mp::PBMsgExploreRes>(ann, mp::ID_S2C_CUR_TARGET_RES);
    };
    auto before = targetInfo();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->curse_gain(), testserver::kPalaceCurseGain);
    EXPECT_EQ(before->bless_gain(), testserver::kPalaceBlessGain);
    // Two periods done on each producing palace: the richest (hero 1003) gives 60.
    EXPECT_EQ(before->plundered_gain(), 60) << "what robbing would bring, before any rob";

    mp::PBMsgPlunderReq rob;
    // Palace 1 is not the richest one, so the amount taken differs from the 60 forecast above and
    // the two meanings of the figure can be told apart.
    rob.set_palace_id(1);
    rob.set_target_role_id(testserver::kPalaceRivalRoleId);
    ann.send(mp::ID_C2S_PLUNDER_REQ, rob);
    auto robbed = await<mp::PBMsgPlunderRes>(ann, mp::ID_S2C_PLUNDER_RES);
    ASSERT_TRUE(robbed);
    ASSERT_EQ(robbed->fight_drop().props_list_size(), 1);
    const std::int32_t took = robbed->fight_drop().props_list(0).props_num();
    EXPECT_EQ(took, 20);

    auto after = targetInfo();
    ASSERT_TRUE(after);
    // Before the rob the figure was a forecast of 60; now it is the 20 really taken.
    EXPECT_EQ(after->plundered_gain(), took) << "the palace reads what was robbed";
    EXPECT_EQ(after->curse_gain(), testserver::kPalaceCurseGain);
    EXPECT_EQ(after->bless_gain(), testserver::kPalaceBlessGain);
}

// Checks that the item the palace asks for and the item the shop sells are the same, then buys it
// once with one gold too little and once with the exact price.
TEST_F(PalaceWorldTest, TheShieldAStartTakesIsSoldByThePalaceShopForGold) {
    namespace ms = module_shop;
    constexpr std::int32_t kShield = testserver::PalaceWorld::kShieldItem;
    ann.send(mp::ID_C2S_PLAYER_PALACE_INFO_REQ, mp::PBMsgEnterPalaceReq());
    auto info = await<mp::PBMsgEnterPalaceRes>(ann, mp::ID_S2C_PLAYER_PALACE_INFO_RES);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->avoid_war_consume().props_list_size(), 1);
    EXPECT_EQ(info->avoid_war_consume().props_list(0).props_type(), module_props::DROP_TYPE_PROPS);
    EXPECT_EQ(info->avoid_war_consume().props_list(0).props_info_id(), kShield)
        << "an account without the palace demo is priced in the shield too";

    ms::PBMsgPalaceGoodsConsumeGet ask;
    ask.set_info_id(kShield);
    ann.send(ms::ID_GET_PALACE_GOODS_CONSUME, ask);
    auto offer = await<ms::PBMsgPalaceGoodsInfoNotify>(ann, ms::ID_PALACE_GOODS_NOTIFY);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->info_id(), kShield);
    ASSERT_EQ(offer->consume().props_list_size(), 1);
    EXPECT_EQ(offer->consume().props_list(0).props_info_id(), module_props::NUMERICAL_GOLD);
    // The price is taken from the offer and not written down here, so the balances below follow
    // whatever the shop asks.
    const std::int32_t price = offer->consume().props_list(0).props_num();
    // With a price of 0 the balance of price - 1 below would be negative and the refusal would
    // prove nothing.
    EXPECT_GT(price, 0);

    // Looks the account up anew at each call, so the same lambda gives the balance before and
    // after a purchase.
    auto gold = [&] { return world->account("ann")->value(module_props::NUMERICAL_GOLD); };
    auto shields = [&] { return world->account("ann")->itemCount(kShield); };
    ms::PBMsgBuyPalaceGoodsReq buy;
    buy.set_info_id(kShield);
    buy.set_buy_num(1);
    // Too little gold: refused, nothing taken, nothing given.
    world->editAccount("ann", [&](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = price - 1; });
    // The helper runs the request and returns the code it was refused with; the state is read only
    // after that, when the world has decided.
    EXPECT_EQ(worldtest::refusedCode(*world, ann, [&] { ann.send(ms::ID_PALACE_GOODS_BUY, buy); }),
              err_code::ERR_GOLD_NOT_ENOUGH);
    EXPECT_EQ(gold(), price - 1);
    EXPECT_EQ(shields(), 0);

    // Exactly the price, so the purchase has to succeed and leave 0. A check that wanted more gold
    // than the price would fail here.
    world->editAccount("ann", [&](testserver::PlayerState& p) { p.values[module_props::NUMERICAL_GOLD] = price; });
    ann.send(ms::ID_PALACE_GOODS_BUY, buy);
    auto bought = await<ms::PBMsgPalaceGoodsInfoNotify>(ann, ms::ID_PALACE_GOODS_BUY_RES);
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->buy_num(), 1);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(shields(), 1);
}

}  // namespace
