// The lucky wheel against the event world through the real network client: the ring is built
// with its eight cells, a double tap on the roll sends one roll, a single roll runs the
// highlight to the server's cell, a ten roll plays ten runs with a gain popup after each and the
// total at the end (or once on a skip), gold is charged by the server, and a box the score has
// opened is claimed while a locked one only previews.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/events/event_handlers.h"
#include "features/events/event_requests.h"
#include "features/events/lucky_wheel.h"
#include "net/net_manager.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "testing/server/world/event_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"

namespace {

using core::MsgID;
namespace ma = module_active;

class LuckyWheelRoad : public ::testing::Test {
protected:
    LuckyWheelRoad() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        features::events::installEventHandlers();
        app::installNetStateSlots();
        app::appState().g_isProtoInited = true;
        app::appState().g_isIconInited = true;
        game = testserver::GameWorld::create(server);
        testserver::PlayerState me = testserver::sampleAccount("me", "Lan Xi", 7001);
        me.values[module_props::NUMERICAL_GOLD] = 400;
        game->addAccount(me);
        auto module = std::make_unique<testserver::EventWorld>(*game);
        events = module.get();
        game->addModule(std::move(module));
        game->bindNextConnection("me");
        server.awaitConnection();
        EXPECT_TRUE(testserver::connectNetManager(server));
        for (int32_t id : {MsgID::HAPPY_ROLL_ENTER, MsgID::HAPPY_ROLE_START, MsgID::HAPPY_ROLE_GET_BOX,
                           MsgID::ON_SERVER_ERROR})
            subs += core::MsgManager::Instance().subscribe(
                id, [this](int32_t msg, const core::BundlePtr& b) { posted.push_back({msg, b}); },
                nullptr, "test");
    }
    ~LuckyWheelRoad() override {
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }

    // Runs frames until a message with the id was posted; its bundle.
    core::BundlePtr await(int32_t id) {
        net::NetManager& net = net::NetManager::Instance();
        for (int i = 0; i < 80; ++i) {
            for (size_t k = 0; k < posted.size(); ++k) {
                if (posted[k].first != id) continue;
                core::BundlePtr b = posted[k].second;
                posted.erase(posted.begin() + static_cast<long>(k));
                return b;
            }
            net.socket().waitReadable(20);
            net.Update(0.05);
            world.step(0.05);
        }
        ADD_FAILURE() << "no message " << id;
        return nullptr;
    }
    template <typename T>
    std::shared_ptr<const T> res(int32_t id) {
        core::BundlePtr b = await(id);
        return b ? b->getValue<std::shared_ptr<const T>>("res") : nullptr;
    }
    int rollRequests() const {
        int n = 0;
        for (const testserver::ClientFrame& f : server.frames())
            n += f.id == ma::ID_C2S_HAPPY_ROLL_START_ROLL_REQ;
        return n;
    }

    engine::World world;
    engine::Subscriptions subs;
    std::vector<std::pair<int32_t, core::BundlePtr>> posted;
    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> game;
    testserver::EventWorld* events = nullptr;
    features::events::LuckyWheel wheel;
};

TEST_F(LuckyWheelRoad, RollsPlayTheirRunsAndABoxIsClaimed) {
    features::events::event_request::onHappyRollEnterReq();
    auto enter = res<ma::PBMsgHappyRollEnterRes>(MsgID::HAPPY_ROLL_ENTER);
    ASSERT_TRUE(enter);
    wheel.onEnter(*enter);
    ASSERT_TRUE(wheel.built());
    for (const auto& cell : wheel.cells()) EXPECT_TRUE(cell.filled);
    EXPECT_TRUE(wheel.cells()[7].precious);
    EXPECT_EQ(wheel.cells()[7].itemId, -24);
    EXPECT_EQ(wheel.cells()[0].count, "1000");
    EXPECT_EQ(wheel.oneCost(), testserver::EventWorld::kRollOneCost);
    ASSERT_EQ(wheel.boxes().size(), 4u);
    EXPECT_FLOAT_EQ(wheel.boxes()[1].x, 180);
    EXPECT_EQ(wheel.clickBox(1), features::events::LuckyWheel::BoxClick::Preview);
    EXPECT_FALSE(wheel.claim(1));  // locked: nothing is sent

    // A double tap sends one roll.
    events->queueCells({1});
    EXPECT_TRUE(wheel.roll(ma::E_HAPPY_ROLL_TYPE_ROLL_ONE));
    EXPECT_FALSE(wheel.roll(ma::E_HAPPY_ROLL_TYPE_ROLL_ONE));
    auto one = res<ma::PBMsgHappyRollStartRollRes>(MsgID::HAPPY_ROLE_START);
    ASSERT_TRUE(one);
    EXPECT_EQ(rollRequests(), 1);
    auto run = wheel.onRoll(*one);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->steps, 16);
    EXPECT_EQ(run->stopCell, 0);
    auto end = wheel.finishRun();
    ASSERT_EQ(end.popups.size(), 1u);
    EXPECT_EQ(end.popups[0].path, "panels/award/AwardGainPropPopup");
    EXPECT_FALSE(wheel.playing());

    // A ten roll: a gain popup after each run, the total after the tenth.
    events->queueCells({2, 3, 4, 5, 6, 7, 8, 1, 2, 5});
    ASSERT_TRUE(wheel.roll(ma::E_HAPPY_ROLL_TYPE_ROLL_TEN));
    auto ten = res<ma::PBMsgHappyRollStartRollRes>(MsgID::HAPPY_ROLE_START);
    ASSERT_TRUE(ten);
    run = wheel.onRoll(*ten);
    ASSERT_TRUE(run);
    std::vector<std::string> popups;
    int runs = 1;
    for (;;) {
        auto step = wheel.finishRun();
        for (const auto& p : step.popups) popups.push_back(p.path);
        if (!step.next) break;
        ++runs;
    }
    EXPECT_EQ(runs, 10);
    ASSERT_EQ(popups.size(), 11u);
    EXPECT_EQ(popups[9], "panels/GainPropPopup");
    EXPECT_EQ(popups[10], "panels/award/AwardGainPropPopup");
    EXPECT_EQ(wheel.current(), 4);  // the tenth result's cell, 5, is slot 4
    EXPECT_EQ(wheel.score(), 110);
    EXPECT_EQ(events->score("me"), 110);
    EXPECT_EQ(game->account("me")->values.at(module_props::NUMERICAL_GOLD),
              400 - testserver::EventWorld::kRollOneCost - testserver::EventWorld::kRollTenCost);

    // The score opened every box: claiming one turns it to received.
    EXPECT_EQ(wheel.clickBox(2), features::events::LuckyWheel::BoxClick::Claim);
    ASSERT_TRUE(wheel.claim(2));
    auto box = res<ma::PBMsgHappyRollGetBoxAwardRes>(MsgID::HAPPY_ROLE_GET_BOX);
    ASSERT_TRUE(box);
    auto gain = wheel.onBox(*box);
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->path, "panels/GainPropPopup");
    EXPECT_EQ(wheel.boxes()[1].state, ma::E_HAPPY_ROLL_BOX_STATE_RECEIVED);
    EXPECT_EQ(wheel.clickBox(2), features::events::LuckyWheel::BoxClick::Nothing);
}

TEST_F(LuckyWheelRoad, ASkipShowsTheTotalOnceAndARefusalFreesTheButton) {
    features::events::event_request::onHappyRollEnterReq();
    auto enter = res<ma::PBMsgHappyRollEnterRes>(MsgID::HAPPY_ROLL_ENTER);
    ASSERT_TRUE(enter);
    wheel.onEnter(*enter);
    events->queueCells({2, 3, 4, 5, 6, 7, 8, 1, 2, 6});
    ASSERT_TRUE(wheel.roll(ma::E_HAPPY_ROLL_TYPE_ROLL_TEN));
    auto ten = res<ma::PBMsgHappyRollStartRollRes>(MsgID::HAPPY_ROLE_START);
    ASSERT_TRUE(ten);
    ASSERT_TRUE(wheel.onRoll(*ten));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(wheel.finishRun().next);
    auto skipped = wheel.skip();
    ASSERT_EQ(skipped.popups.size(), 1u);
    EXPECT_EQ(skipped.popups[0].path, "panels/award/AwardGainPropPopup");
    EXPECT_EQ(skipped.popups[0].props.props_list_size(), 10);
    EXPECT_EQ(wheel.current(), 5);
    EXPECT_FALSE(wheel.playing());
    EXPECT_TRUE(wheel.finishRun().popups.empty());  // no further per-roll popups

    // Gold left: 400 - 180 = 220; a second ten roll and a third are paid, the fourth refused.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(wheel.roll(ma::E_HAPPY_ROLL_TYPE_ROLL_TEN));
        if (i == 0) {
            ASSERT_TRUE(res<ma::PBMsgHappyRollStartRollRes>(MsgID::HAPPY_ROLE_START));
        } else {
            EXPECT_TRUE(await(MsgID::ON_SERVER_ERROR));
        }
    }
    // The refusal opened the guard again.
    EXPECT_TRUE(wheel.roll(ma::E_HAPPY_ROLL_TYPE_ROLL_ONE));
}

TEST(LuckyWheelModel, FixedSlotsAndIgnoredReplies) {
    features::events::LuckyWheel wheel;
    ma::PBMsgHappyRollEnterRes enter;
    for (int i = 0; i < 8; ++i) {
        ma::PBGridInfo* grid = enter.mutable_shared_info()->add_grid_info();
        grid->set_grid_type(ma::E_HAPPY_ROLL_GRID_TYPE_COMMON);
        if (i == 2) continue;  // an entry without drops keeps its slot empty
        auto* p = grid->add_drop_list()->add_props_list();
        // Cell 0 is props id 1 (a count without a card); cell 4 a soul, cell 5 a pet soul.
        p->set_props_id(i == 0 ? 1 : 100 + i);
        p->set_props_info_id(100 + i);
        p->set_props_num(i == 3 ? 12399 : 5);
        p->set_props_type(i == 4 ? 5 : i == 5 ? 105 : 1);
    }
    wheel.onEnter(enter);
    EXPECT_TRUE(wheel.cells()[0].filled);
    EXPECT_EQ(wheel.cells()[0].itemId, 0) << "no card";
    EXPECT_EQ(wheel.cells()[0].count, "5");
    EXPECT_TRUE(wheel.cells()[4].soul);
    EXPECT_TRUE(wheel.cells()[5].soul);
    EXPECT_FALSE(wheel.cells()[6].soul);
    EXPECT_FALSE(wheel.cells()[2].filled);
    EXPECT_EQ(wheel.cells()[3].itemId, 103);
    EXPECT_EQ(wheel.cells()[3].count, "1.23");
    EXPECT_TRUE(wheel.cells()[3].tenThousand);
    EXPECT_EQ(wheel.cells()[7].itemId, 107);

    // A single roll whose result has no items changes nothing.
    ma::PBMsgHappyRollStartRollRes empty;
    empty.set_roll_type(ma::E_HAPPY_ROLL_TYPE_ROLL_ONE);
    empty.add_roll_result()->set_grid_index(3);
    empty.set_cur_score(50);
    EXPECT_FALSE(wheel.onRoll(empty));
    EXPECT_EQ(wheel.score(), 0);
    EXPECT_FALSE(wheel.playing());
    EXPECT_FALSE(wheel.onRoll(ma::PBMsgHappyRollStartRollRes{}));
}

}  // namespace
