/*
 * Coroutines are started on a Behaviour, frames are stepped by hand, and the order of entries in a
 * journal is compared with what each step should have let through. The small coroutines in the
 * anonymous namespace write entries around their waits, so a missing or early entry shows which
 * wait went wrong. The journal is passed by pointer and may be written to while a routine is being
 * dropped, so it has to outlive the routines that hold it. The world, the log and the shared
 * journal come from the WorldTest fixture.
 */
#include "world_fixture.h"

#include "engine/async.h"
#include "engine/routine.h"

using namespace engine;
using enginetest::Journal;
using enginetest::WorldTest;

namespace {

class Routines : public WorldTest {
protected:
    // The default name appears in the logged messages the tests compare, so changing it breaks
    // those checks.
    Behaviour* owner(const char* name = "Owner") {
        return GameObject::create(name)->addComponent<Behaviour>();
    }
};

// Notes its destruction, so tests see that a dropped routine's locals are released.
struct Sentinel {
    Journal* journal;
    explicit Sentinel(Journal* j) : journal(j) {}
    // Without copies, one routine gives exactly one "locals released" entry, which lets a test
    // count released routines.
    Sentinel(const Sentinel&) = delete;
    ~Sentinel() { journal->add("locals released"); }
};

// A full run with count 2 writes step 0, step 1, done, locals released, and needs two waits to
// finish. Dropped at a wait, it writes "locals released" without "done", which is how tests tell
// the two endings apart.
Routine steps(Journal* journal, Wait wait, int count) {
    Sentinel sentinel(journal);
    for (int i = 0; i < count; ++i) {
        journal->add("step " + std::to_string(i));
        // Each turn awaits a fresh temporary copied from the parameter, so the one wait given by
        // the caller serves every turn.
        co_await Wait(wait);
    }
    journal->add("done");
}

Routine child(Journal* journal) {
    journal->add("child begins");
    co_await nextFrame();
    journal->add("child ends");
}

Routine parent(Journal* journal) {
    journal->add("parent begins");
    co_await child(journal);
    journal->add("parent resumes");
}

Routine failingChild() {
    co_await nextFrame();
    throw std::runtime_error("child failed");
}

Routine catchingParent(Journal* journal) {
    try {
        // The child throws one frame after it began, so the exception comes out of this co_await
        // when the parent is resumed, not when the child is started.
        co_await failingChild();
    } catch (const std::exception& e) {
        journal->add(std::string("caught ") + e.what());
    }
    co_await nextFrame();
    journal->add("parent goes on");
}

Routine failing(Journal* journal) {
    journal->add("before");
    co_await nextFrame();
    throw std::runtime_error("routine broke");
}

}  // namespace

TEST_F(Routines, TheFirstStepRunsInsideTheStartCall) {
    Behaviour* b = owner();
    RoutineHandle h = b->startRoutine(steps(&journal, nextFrame(), 2), "walk");
    EXPECT_EQ(journal.joined(), "step 0");
    EXPECT_TRUE(h.isRunning());
    EXPECT_NE(h.id(), 0);
    world.step(0.1);
    EXPECT_EQ(journal.joined(), "step 0 step 1");
    world.step(0.1);
    // The coroutine's frame goes as soon as the body ends, within the same step that wrote "done".
    EXPECT_EQ(journal.joined(), "step 0 step 1 done locals released");
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(b->runningRoutineCount(), 0);

    // A routine that never waits is over before start returns.
    RoutineHandle quick = b->startRoutine(steps(&journal, nextFrame(), 0));
    EXPECT_FALSE(quick.isRunning());
}

TEST_F(Routines, FrameWaitsCountFrames) {
    Behaviour* b = owner();
    b->startRoutine(steps(&journal, frames(2), 1));
    world.step(0.1);
    EXPECT_EQ(journal.count("done"), 0);
    world.step(0.1);
    EXPECT_EQ(journal.count("done"), 1);
    b->startRoutine(steps(&journal, frames(0), 1));  // no wait at all
    EXPECT_EQ(journal.count("done"), 2);
}

TEST_F(Routines, SecondsFollowTheTimeScaleAndRealSecondsIgnoreIt) {
    Behaviour* b = owner();
    world.time().setTimeScale(0.5);
    b->startRoutine(steps(&journal, seconds(1.0), 1), "scaled");
    world.runFrames(3, 0.5);  // 0.75 scaled seconds
    EXPECT_EQ(journal.count("done"), 0);
    // Each step adds 0.5 * 0.5 = 0.25 scaled seconds, so the fourth brings the sum to exactly 1.0,
    // and reaching the limit is enough to resume.
    world.step(0.5);
    EXPECT_EQ(journal.count("done"), 1);

    journal.clear();
    world.time().setTimeScale(0);
    b->startRoutine(steps(&journal, realSeconds(0.3), 1), "real");
    b->startRoutine(steps(&journal, seconds(0.1), 1), "frozen");
    // Real time is now 0.2 of the 0.3 needed, while scaled time has not moved at all, so both
    // routines are still waiting.
    world.runFrames(2, 0.1);
    EXPECT_EQ(journal.count("done"), 0);
    world.step(0.1);  // 0.1 + 0.1 + 0.1 is not exactly 0.3, and still counts
    EXPECT_EQ(journal.count("done"), 1);
    world.time().advanceRealTime(100);
    world.runFrames(5, 0.1);
    EXPECT_EQ(journal.count("done"), 1);  // scaled time stands still
    world.time().setTimeScale(1);
    // At scale 1 this single step supplies the whole 0.1 that the frozen routine was waiting for.
    world.step(0.1);
    EXPECT_EQ(journal.count("done"), 2);
}

TEST_F(Routines, EndOfFrameWaitsAreConsecutiveFrameEnds) {
    Behaviour* b = owner();
    int layoutFrame = 0;
    world.addFrameHook(FramePhase::Layout, "layout", [&] {
        journal.add("layout " + std::to_string(world.time().frameCount()));
        layoutFrame = static_cast<int>(world.time().frameCount());
    });
    // The lambda itself is passed, not the Routine it makes. A coroutine lambda reads its captures
    // through the closure object, so calling it here would leave the body with a dangling closure
    // once this statement ends.
    b->startRoutine([this]() -> Routine {
        co_await endOfFrame();
        journal.add("end " + std::to_string(world.time().frameCount()));
        co_await endOfFrame();
        journal.add("end " + std::to_string(world.time().frameCount()));
    });
    world.runFrames(3, 0.1);
    // The second wait begins at the end of frame 1 and must not be met by that same frame end. By
    // frame 3 the routine is over, so just the layout hook writes.
    EXPECT_EQ(journal.joined(), "layout 1 end 1 layout 2 end 2 layout 3");
}

TEST_F(Routines, UntilAndAsyncOperations) {
    Behaviour* b = owner();
    bool ready = false;
    b->startRoutine(steps(&journal, until([&] { return ready; }), 1));
    auto operation = std::make_shared<ManualAsyncOperation>();
    b->startRoutine([this, operation]() -> Routine {
        co_await operation;
        journal.add(operation->failed() ? "failed: " + operation->error() : "loaded");
    });
    world.runFrames(3, 0.1);
    EXPECT_EQ(journal.count("done"), 0);
    ready = true;
    // Failing also finishes the operation: the waiting routine resumes normally and reads failed()
    // and error() itself, with no exception thrown at the co_await.
    operation->fail("missing");
    world.step(0.1);
    EXPECT_EQ(journal.count("done"), 1);
    EXPECT_EQ(journal.count("failed: missing"), 1);

    // A done operation does not suspend.
    b->startRoutine([this, operation]() -> Routine {
        co_await operation;
        journal.add("at once");
    });
    EXPECT_EQ(journal.count("at once"), 1);

    // A throwing predicate ends its routine with a log line.
    b->startRoutine(steps(&journal, until([]() -> bool { throw std::runtime_error("bad"); }), 1),
                    "picky");
    world.step(0.1);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Exception in routine 'picky' wait condition of Behaviour on "
                             "'Owner': bad"))
        << log.text();
    EXPECT_EQ(b->runningRoutineCount(), 0);
}

TEST_F(Routines, NestedRoutinesStartAtOnceAndResumeTheirParent) {
    Behaviour* b = owner();
    b->startRoutine(parent(&journal));
    EXPECT_EQ(journal.joined(), "parent begins child begins");
    world.step(0.1);
    // The parent resumes in the same step in which the child ends, with no extra frame between
    // them.
    EXPECT_EQ(journal.joined(), "parent begins child begins child ends parent resumes");

    journal.clear();
    b->startRoutine(catchingParent(&journal));
    // The first frame throws in the child and is caught in the parent, which then waits again; the
    // second frame lets it go on.
    world.runFrames(2, 0.1);
    EXPECT_EQ(journal.joined(), "caught child failed parent goes on");
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    Behaviour* b = owner();
    RoutineHandle h = b->startRoutine(failing(&journal), "fragile");
    // The exception is thrown inside this step but does not leave it. The log line carries the
    // routine's name, the component type and the object's name.
    world.step(0.1);
    EXPECT_FALSE(h.isRunning());
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Exception in routine 'fragile' of Behaviour on 'Owner': "
                             "routine broke"))
        << log.text();
}

TEST_F(Routines, OwnerDestructionOrDeactivationDropsTheRoutine) {
    Behaviour* gone = owner("Gone");
    Behaviour* hidden = owner("Hidden");
    Behaviour* disabled = owner("Disabled");
    // These locals go before the fixture's world does, so the routines writing to them must be
    // over when the test ends: one is dropped by the deactivation, the other finishes in the
    // frames below.
    Journal hiddenJournal, disabledJournal;
    RoutineHandle h1 = gone->startRoutine(steps(&journal, nextFrame(), 5));
    RoutineHandle h2 = hidden->startRoutine(steps(&hiddenJournal, nextFrame(), 5));
    RoutineHandle h3 = disabled->startRoutine(steps(&disabledJournal, nextFrame(), 2));
    world.step(0.1);
    destroy(gone->gameObject());
    hidden->gameObject()->setActive(false);
    disabled->setEnabled(false);  // disabling the behaviour does not stop it
    // No step lies between the calls above and these checks: both routines end, and release their
    // locals, at the call itself.
    EXPECT_FALSE(h1.isRunning());
    EXPECT_FALSE(h2.isRunning());
    EXPECT_EQ(journal.joined(), "step 0 step 1 locals released");
    EXPECT_EQ(hiddenJournal.joined(), "step 0 step 1 locals released");
    world.runFrames(3, 0.1);
    EXPECT_EQ(journal.count("step 2"), 0);
    // Activating the object again does not bring back a routine that was dropped.
    hidden->gameObject()->setActive(true);
    world.step(0.1);
    EXPECT_EQ(hiddenJournal.count("step 2"), 0);
    EXPECT_EQ(disabledJournal.count("done"), 1);

    // Starting on an inactive object fails.
    hidden->gameObject()->setActive(false);
    // Failure is reported as a handle that is not running plus an error in the log, so the result
    // can be used without a null check.
    EXPECT_FALSE(hidden->startRoutine(steps(&journal, nextFrame(), 1), "late").isRunning());
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Routine 'late' couldn't be started because 'Hidden' is inactive"));
}

TEST_F(Routines, StopByNameByHandleAllAndFromInside) {
    Behaviour* b = owner();
    RoutineHandle a1 = b->startRoutine(steps(&journal, nextFrame(), 9), "a");
    RoutineHandle a2 = b->startRoutine(steps(&journal, nextFrame(), 9), "a");
    RoutineHandle other = b->startRoutine(steps(&journal, nextFrame(), 9), "b");
    RoutineHandle third = b->startRoutine(steps(&journal, nextFrame(), 9), "c");
    // Names need not be unique: stopping by name ends each routine that bears it and returns how
    // many there were.
    EXPECT_EQ(b->stopRoutine("a"), 2);
    EXPECT_FALSE(a1.isRunning());
    EXPECT_FALSE(a2.isRunning());
    other.stop();
    EXPECT_FALSE(other.isRunning());
    EXPECT_TRUE(third.isRunning());
    b->stopAllRoutines();
    EXPECT_FALSE(third.isRunning());
    EXPECT_EQ(journal.count("locals released"), 4);

    journal.clear();
    b->startRoutine(
        [this, b]() -> Routine {
            journal.add("first");
            // A coroutine can't be destroyed while its body is executing, so it is dropped once it
            // suspends at the co_await below.
            b->stopAllRoutines();  // takes effect at the next wait
            journal.add("still here");
            co_await nextFrame();
            journal.add("never");
        },
        "self");
    world.step(0.1);
    EXPECT_EQ(journal.joined(), "first still here");
    EXPECT_EQ(b->runningRoutineCount(), 0);
}

TEST_F(Routines, OwnerDestroyedFromInsideItsOwnRoutine) {
    Behaviour* b = owner();
    b->startRoutine([this, b]() -> Routine {
        co_await nextFrame();
        // The owner goes while its routine is still on the call stack. The body then reaches the
        // fixture through the captured this, so the closure has to outlive the owner, and b is not
        // used again.
        destroyNow(b->gameObject());
        journal.add("after destroy");
        co_await nextFrame();
        journal.add("never");
    });
    world.runFrames(3, 0.1);
    EXPECT_EQ(journal.joined(), "after destroy");
    EXPECT_EQ(world.rootCount(), 0);
}

TEST_F(Routines, TheWorldsEndReleasesRoutines) {
    // Declared outside the block because the routine's locals write to it while the inner world is
    // being torn down.
    Journal own;
    {
        World inner;
        auto* b = GameObject::create("B")->addComponent<Behaviour>();
        b->startRoutine(steps(&own, seconds(5), 3));
    }
    EXPECT_EQ(own.joined(), "step 0 locals released");
}
