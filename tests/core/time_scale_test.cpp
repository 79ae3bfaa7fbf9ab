/*
 * Steps the world by fixed amounts to check battle speed, the two automatic countdowns and the
 * per-frame hooks. The manager reports the end of a countdown as a message on the bus, where
 * handlers note its id along with the frame or the manager's flags at that moment. Hooks are kept
 * apart from the driver object that runs them, so they can be registered before it exists.
 */
#include "core/msg_id.h"
#include "core/time_driver.h"
#include "core/time_scale_manager.h"

#include "core_fixture.h"

#include <string>
#include <vector>

namespace {

using core::MsgID;
using core::TimeDriver;
using core::TimeScaleManager;

// Writes down the frame in which each message arrived.
class FrameRecorder : public core::IMsgHandler {
public:
    explicit FrameRecorder(engine::World& world) : m_world(world) {}
    void HandleMessage(int32_t msgID, const core::BundlePtr&) override {
        got.push_back(std::to_string(msgID) + "@" + std::to_string(m_world.time().frameCount()));
    }
    std::vector<std::string> got;

private:
    engine::World& m_world;
};

class TimeScaleTest : public coretest::CoreWorldTest {
protected:
    TimeScaleTest() {
        TimeScaleManager::Init();
        // The handlers are added after this step, with the manager already running.
        world.step(0.1);  // the manager starts
        core::MsgManager::Instance().AddMsgHandler(MsgID::AUTO_SKIP, &recorder);
        core::MsgManager::Instance().AddMsgHandler(MsgID::AUTO_CLOSE_WINPOPUP, &recorder);
    }
    // Dereferences without a check, so it can be used just while a manager exists; a test that
    // destroys the manager has to compare Instance() itself.
    TimeScaleManager& manager() { return *TimeScaleManager::Instance(); }
    FrameRecorder recorder{world};
};

TEST_F(TimeScaleTest, InitMakesOnePersistentManager) {
    TimeScaleManager::Init();
    // Moves the rate away from 30 so that the next Init can be seen to set it back, although it
    // makes no second manager.
    world.time().setTargetFrameRate(60);
    TimeScaleManager::Init();
    EXPECT_EQ(world.time().targetFrameRate(), 30);
    int managers = 0;
    for (engine::GameObject* root : world.roots()) managers += root->name() == "TimeScaleManager";
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(engine::GameObject::find("TimeScaleManager")->isPersistent());

    // A second component destroys its own object at once; the first keeps serving.
    TimeScaleManager* first = TimeScaleManager::Instance();
    engine::GameObject* other = engine::GameObject::create("Other");
    EXPECT_EQ(other->addComponent<TimeScaleManager>(), nullptr);
    EXPECT_EQ(TimeScaleManager::Instance(), first);
}

TEST_F(TimeScaleTest, BattleSpeedSetsTimeScaleAndFrameRate) {
    EXPECT_EQ(manager().fightSpeed, 1);
    EXPECT_EQ(world.time().timeScale(), 1);
    manager().ChangeFightSpeed(1.5);
    EXPECT_EQ(world.time().targetFrameRate(), 30);
    EXPECT_EQ(world.time().timeScale(), 1.5);
    manager().ChangeFightSpeed(2);
    EXPECT_EQ(world.time().targetFrameRate(), 45);
    // Changes the time scale alone: the battle speed stays 2, and that is the value
    // ResetToFightSpeed brings back.
    manager().ChangeTimeScale(0);
    EXPECT_EQ(world.time().timeScale(), 0);
    EXPECT_EQ(manager().fightSpeed, 2);
    EXPECT_EQ(world.time().targetFrameRate(), 45);
    manager().ResetToFightSpeed();
    EXPECT_EQ(world.time().timeScale(), 2);
}

TEST_F(TimeScaleTest, AutoSkipAndResultClosingCountRealTime) {
    manager().ChangeTimeScale(0);  // a paused battle
    manager().AutoSkipByTime(3, 5);
    EXPECT_TRUE(manager().isAutoSkipIng());
    const int64_t startFrame = world.time().frameCount();
    // Sixteen steps of half a second make 8 s, exactly the 3 s and 5 s countdowns one after the
    // other. With the time scale at 0, scaled time would not advance at all.
    for (int i = 0; i < 16; ++i) world.step(0.5);
    // 3 s after the start: the sixth frame; 5 s after that: the sixteenth.
    EXPECT_EQ(recorder.got, (std::vector<std::string>{"22100@" + std::to_string(startFrame + 6),
                                                      "22101@" + std::to_string(startFrame + 16)}));
    EXPECT_FALSE(manager().isAutoSkipIng());
    EXPECT_FALSE(manager().isAutoCloseResult);
}

// Reads the manager's flags while a countdown message is being delivered.
class FlagReader : public core::IMsgHandler {
public:
    void HandleMessage(int32_t msgID, const core::BundlePtr&) override {
        TimeScaleManager* m = TimeScaleManager::Instance();
        seen.push_back(std::to_string(msgID) + (m->isAutoSkip ? " skip" : "") +
                       (m->isAutoCloseResult ? " close" : ""));
        // Destroys the manager while its own message is still being delivered, so m must not be
        // used after this.
        if (destroyManager) engine::destroyNow(m->gameObject());
    }
    std::vector<std::string> seen;
    bool destroyManager = false;
};

TEST_F(TimeScaleTest, MessagesArePostedBeforeTheFlagsChange) {
    FlagReader reader;
    core::MsgManager::Instance().AddMsgHandler(MsgID::AUTO_SKIP, &reader);
    core::MsgManager::Instance().AddMsgHandler(MsgID::AUTO_CLOSE_WINPOPUP, &reader);
    manager().AutoSkipByTime(1, 1);
    for (int i = 0; i < 4; ++i) world.step(0.5);
    // During the first message the skip flag is still set and the closing flag is not yet, so both
    // change after the handlers have run.
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"22100 skip", "22101 close"}));
    EXPECT_FALSE(manager().isAutoSkip);
    EXPECT_FALSE(manager().isAutoCloseResult);

    // A handler that takes the manager away at once leaves nothing dangling.
    reader.destroyManager = true;
    manager().AutoSkipByTime(1, 1);
    // One second ends the skip countdown; its message is the third entry, and the closing
    // countdown goes with the manager.
    for (int i = 0; i < 2; ++i) world.step(0.5);
    EXPECT_EQ(reader.seen.size(), 3u);
    EXPECT_EQ(TimeScaleManager::Instance(), nullptr);
    // The reader is a local registered by address, so it has to leave the bus before it goes out
    // of scope.
    core::MsgManager::Instance().RemoveMsgHandler(&reader);
}

TEST_F(TimeScaleTest, ClosingWithoutSkipWaitsForStopAutoFight) {
    manager().AutoSkipByTime(0, 5);
    // Ten seconds pass, twice the closing time, without a message: a skip time of 0 does not lead
    // on to closing. After stopAutoFight the 5 s run, which ten steps cover exactly.
    for (int i = 0; i < 20; ++i) world.step(0.5);
    EXPECT_TRUE(recorder.got.empty());
    manager().stopAutoFight();
    for (int i = 0; i < 10; ++i) world.step(0.5);
    EXPECT_EQ(recorder.got.size(), 1u);
    // Compares the id alone and leaves out the frame number after it.
    EXPECT_EQ(recorder.got[0].substr(0, 5), "22101");

    // stopAuto cancels both countdowns.
    recorder.got.clear();
    manager().AutoSkipByTime(1, 1);
    manager().stopAuto();
    for (int i = 0; i < 10; ++i) world.step(0.5);
    EXPECT_TRUE(recorder.got.empty());
}

TEST_F(TimeScaleTest, TimeDriverRunsRegisteredHooksEveryFrame) {
    int ticks = 0;
    std::vector<std::string> order;
    int first = TimeDriver::addFrameHook("draw card", [&] { ++ticks, order.push_back("a"); });
    // Sits between the two recording hooks, so the order list shows that its exception does not
    // keep the later one from running.
    TimeDriver::addFrameHook("failing", [] { throw std::runtime_error("hook broke"); });
    TimeDriver::addFrameHook("second", [&] { order.push_back("b"); });
    world.step(0.1);
    EXPECT_EQ(ticks, 0);  // no driver yet

    TimeDriver* driver = TimeDriver::Instance();
    driver->Begin();
    EXPECT_EQ(TimeDriver::Instance(), driver);
    EXPECT_TRUE(engine::GameObject::find("TimeDriver")->isPersistent());
    world.step(0.1);  // the driver starts
    world.step(0.1);
    // Two steps give two ticks, so the hooks already run in the frame in which the driver starts.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_TRUE(
        log.contains(engine::LogLevel::Error, "TimeDriver hook 'failing' failed : hook broke"));

    TimeDriver::removeFrameHook(first);
    world.step(0.1);
    EXPECT_EQ(ticks, 2);

    // The subscribing form: the hook lasts as long as its handle, also when it ends itself.
    {
        engine::Subscription counted = TimeDriver::subscribeFrameHook("counted", [&] { ++ticks; });
        // Declared before the hook is made so that the callback can capture it by reference and
        // end its own subscription while running.
        engine::Subscription self;
        self = TimeDriver::subscribeFrameHook("once", [&] {
            ticks += 10;
            self.reset();
        });
        world.step(0.1);
        world.step(0.1);
        // The 2 from before, 10 from the hook that ran once, and 1 in each of the two steps from
        // the counted one.
        EXPECT_EQ(ticks, 2 + 10 + 1 + 1);
    }
    // Both handles have ended by now, so the next step must leave the ticks at 14 and this count
    // unchanged.
    const int hooks = TimeDriver::frameHookCount();
    world.step(0.1);
    EXPECT_EQ(ticks, 14);
    EXPECT_EQ(TimeDriver::frameHookCount(), hooks);

    // A destroyed driver is made again on the next Instance().
    engine::destroyNow(driver->gameObject());
    EXPECT_NE(TimeDriver::Instance(), nullptr);
    EXPECT_NE(engine::GameObject::find("TimeDriver"), nullptr);
}

}  // namespace
