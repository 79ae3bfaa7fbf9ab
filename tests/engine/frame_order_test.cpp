/*
 * Steps a test world by hand with chosen frame lengths and checks what each frame did. Hooks,
 * components and routines append short names to a shared journal, and its joined text is compared
 * with the expected order; other tests read counters, the clock or the captured log instead. Tests
 * clear the journal after their setup, so that the text covers just the frames or calls that
 * follow. Since a step's length is passed in, the expected totals can be worked out from the
 * numbers in each test.
 */
#include "world_fixture.h"

#include "engine/frame.h"
#include "engine/routine.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;
using enginetest::WorldTest;

namespace {

class FrameOrder : public WorldTest {};

// The coroutine holds a reference to the journal, not a copy, so the journal must outlive the
// suspended routine.
engine::Routine waitNextFrame(Journal& journal) {
    co_await nextFrame();
    journal.add("routine.nextFrame");
}

engine::Routine waitEndOfFrame(Journal& journal) {
    co_await endOfFrame();
    journal.add("routine.endOfFrame");
}

}  // namespace

TEST_F(FrameOrder, OneFrameRunsThePhasesInTheDocumentedOrder) {
    // Equal to the step below, so exactly one fixed update falls into the frame.
    world.time().setFixedDeltaTime(0.02);
    for (int p = 0; p < kFramePhaseCount; ++p) {
        auto phase = static_cast<FramePhase>(p);
        // The phase is captured by value because the loop variable is gone by the time the hook
        // runs. In each phase the hook's entry comes ahead of the entries of components and
        // routines.
        world.addFrameHook(phase, "journal",
                           [this, phase] { journal.add("hook." + std::string(toString(phase))); });
    }
    GameObject* object = GameObject::create("A");
    auto* a = object->addComponent<Recorder>(journal, "a");
    // Both routines wait from before the frame: the first resumes in Routines, the second in
    // EndOfFrame of the same frame. Their owner is another object, which lives on.
    auto* owner = GameObject::create("R")->addComponent<Behaviour>();
    owner->startRoutine(waitNextFrame(journal));
    owner->startRoutine(waitEndOfFrame(journal));
    // A zero delay still waits for the Routines phase of the next step, where the call comes
    // before the resumed routine although it was asked for later.
    owner->invoke(0, [this] { journal.add("invoke"); });
    // Destroying in LateUpdate only marks the object: its onDisable and onDestroy come in the
    // Destroy phase, after Layout and EndOfFrame.
    a->onLateUpdate = [object] { destroy(object); };
    journal.clear();

    world.step(0.02);

    EXPECT_EQ(journal.joined(),
              "hook.Input "
              "hook.Start a.start "
              "hook.FixedUpdate a.fixedUpdate "
              "hook.Update a.update "
              "hook.Routines invoke routine.nextFrame "
              "hook.LateUpdate a.lateUpdate "
              "hook.Layout "
              "hook.EndOfFrame routine.endOfFrame "
              "hook.Destroy a.onDisable a.onDestroy");
    // Only "R" is left.
    EXPECT_EQ(world.rootCount(), 1);
}

TEST_F(FrameOrder, EndOfFrameRoutinesRunAfterLayoutAndBeforeDestroys) {
    // Far more than the 0.04 s stepped here, so no fixed update shows up in the journal.
    world.time().setFixedDeltaTime(10);
    world.addFrameHook(FramePhase::Layout, "layout", [this] { journal.add("layout"); });
    world.addFrameHook(FramePhase::Destroy, "destroy", [this] { journal.add("destroy"); });
    GameObject* object = GameObject::create("A");
    auto* a = object->addComponent<Recorder>(journal, "a");
    world.step(0.02);  // starts
    a->onUpdate = [this, a] {
        a->onUpdate = nullptr;
        a->startRoutine(waitEndOfFrame(journal));
    };
    journal.clear();
    world.step(0.02);
    EXPECT_EQ(journal.joined(), "a.update a.lateUpdate layout routine.endOfFrame destroy");
}

TEST_F(FrameOrder, FixedStepsFollowAccumulatedScaledTime) {
    world.time().setFixedDeltaTime(0.02);
    int steps = 0;
    double seenDelta = 0;
    world.addFrameHook(FramePhase::FixedUpdate, "count", [&] {
        ++steps;
        // Inside a fixed step deltaTime() reads the fixed delta, 0.02; after the frame it reads
        // the frame's 0.05 again.
        seenDelta = world.time().deltaTime();
    });
    world.step(0.05);  // 2 steps, 0.01 left over
    EXPECT_EQ(steps, 2);
    EXPECT_DOUBLE_EQ(seenDelta, 0.02);
    EXPECT_DOUBLE_EQ(world.time().deltaTime(), 0.05);
    world.step(0.05);  // 0.06 accumulated: 3 steps
    EXPECT_EQ(steps, 5);
    // A scale of 0 adds 0.05 * 0 = 0 to the accumulator, so no step becomes due.
    world.time().setTimeScale(0);
    world.step(0.05);
    EXPECT_EQ(steps, 5);
    world.time().setTimeScale(2);
    world.step(0.01);  // 0.02 scaled
    EXPECT_EQ(steps, 6);
}

TEST_F(FrameOrder, ClockTotalsFollowTheTimeScale) {
    Time& t = world.time();
    EXPECT_EQ(t.frameCount(), 0);
    world.runFrames(4, 0.25);
    EXPECT_EQ(t.frameCount(), 4);
    EXPECT_DOUBLE_EQ(t.time(), 1.0);
    t.setTimeScale(0.5);
    // Scaled time gains 0.5 * 0.5 = 0.25 and reaches 1.25, while unscaled time gains the full 0.5
    // and reaches 1.5.
    world.step(0.5);
    EXPECT_DOUBLE_EQ(t.deltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(t.time(), 1.25);
    EXPECT_DOUBLE_EQ(t.unscaledTime(), 1.5);
    t.setTimeScale(0);
    world.step(1.0);
    EXPECT_DOUBLE_EQ(t.time(), 1.25);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), 2.5);
    // Moves only the real-time clock, 2.5 + 10 = 12.5; unscaled time stays at the sum of the
    // stepped frames.
    t.advanceRealTime(10);
    EXPECT_DOUBLE_EQ(t.realtimeSinceStartup(), 12.5);
    EXPECT_DOUBLE_EQ(t.unscaledTime(), 2.5);

    // Values out of range are not stored as given: the getters then report 0, 30 and 0.02.
    t.setTimeScale(-1);
    EXPECT_EQ(t.timeScale(), 0);
    t.setTargetFrameRate(0);
    EXPECT_EQ(t.targetFrameRate(), 30);
    t.setFixedDeltaTime(0);
    EXPECT_DOUBLE_EQ(t.fixedDeltaTime(), 0.02);
    EXPECT_EQ(log.count("is not positive"), 2) << log.text();
}

TEST_F(FrameOrder, AdvanceAndRunUntilDriveWholeFrames) {
    world.advance(1.0, 0.1);
    EXPECT_EQ(world.time().frameCount(), 10);
    // Ends as soon as the condition holds, after 5 of the 10 frames the limit allows.
    EXPECT_TRUE(world.runUntil([&] { return world.time().frameCount() >= 15; }, 1.0, 0.1));
    EXPECT_EQ(world.time().frameCount(), 15);
    // A condition that never holds uses up the limit, 0.5 / 0.1 = 5 frames, and returns false.
    EXPECT_FALSE(world.runUntil([] { return false; }, 0.5, 0.1));
    EXPECT_EQ(world.time().frameCount(), 20);
    world.time().setTargetFrameRate(60);
    // Without a delta the frame length comes from the target frame rate, here 1/60 s.
    world.runFrames(3);
    EXPECT_NEAR(world.time().unscaledDeltaTime(), 1.0 / 60, 1e-12);
}

TEST_F(FrameOrder, HooksCanBeRemovedInsideAHookAndAFailingHookDoesNotStopTheFrame) {
    int second = 0;
    int secondId = 0;
    // Captured by reference because the id is assigned on the next line. This hook was added
    // first, so the removal takes effect within the same Update pass and "second" is not called
    // even once.
    world.addFrameHook(FramePhase::Update, "remover", [&] { world.removeFrameHook(secondId); });
    secondId = world.addFrameHook(FramePhase::Update, "second", [&] { ++second; });
    // Input runs before LateUpdate, so an exception that ended the frame would leave late at 0. It
    // is logged once per frame, twice here.
    world.addFrameHook(FramePhase::Input, "thrower", [] { throw std::runtime_error("bad input"); });
    int late = 0;
    world.addFrameHook(FramePhase::LateUpdate, "late", [&] { ++late; });
    world.runFrames(2, 0.1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(late, 2);
    EXPECT_EQ(log.count("Exception in frame hook 'thrower': bad input"), 2) << log.text();
}

TEST_F(FrameOrder, ScreenSizeChangeIsSeenForExactlyOneFrame) {
    EXPECT_EQ(world.screenWidth(), 640);
    EXPECT_EQ(world.screenHeight(), 960);
    world.step(0.1);
    EXPECT_FALSE(world.screenSizeChanged());
    world.setScreenSize(1080, 1920);
    world.step(0.1);
    EXPECT_TRUE(world.screenSizeChanged());
    world.step(0.1);
    EXPECT_FALSE(world.screenSizeChanged());
    // One bad dimension rejects the whole call, and the earlier width of 1080 stays.
    world.setScreenSize(0, 100);
    EXPECT_EQ(world.screenWidth(), 1080);
    EXPECT_TRUE(log.contains(LogLevel::Error, "is not a screen size"));
}

TEST_F(FrameOrder, RandomIsSeededAndInRange) {
    Random& r = world.random();
    r.seed(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        int v = r.range(6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        first.push_back(v);
        float f = r.value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    r.seed(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(r.range(6), first[i]);
        // The result is dropped, but the call repeats the first loop's order of draws, which the
        // comparison depends on.
        r.value();
    }
    // An empty or negative range gives its lower bound: 0 with one argument, 5 for range(5, 5).
    EXPECT_EQ(r.range(0), 0);
    EXPECT_EQ(r.range(-3), 0);
    EXPECT_EQ(r.range(5, 5), 5);
}

TEST_F(FrameOrder, ApplicationPauseAndQuitReachActiveComponents) {
    auto* a = GameObject::create("A")->addComponent<Recorder>(journal, "a");
    GameObject* hidden = GameObject::create("B");
    hidden->addComponent<Recorder>(journal, "b");
    // An inactive object gets none of the pause, resume and quit calls, so no "b" entry is
    // expected.
    hidden->setActive(false);
    (void)a;
    journal.clear();
    world.sendApplicationPause(true);
    world.sendApplicationPause(false);
    EXPECT_TRUE(world.isPlaying());
    // The components hear of the quit within this call, with no step needed.
    world.quit();
    EXPECT_EQ(journal.joined(), "a.pause a.resume a.quit");
    EXPECT_TRUE(world.quitRequested());
    EXPECT_FALSE(world.isPlaying());
}
