/*
 * Builds small object trees in a World, steps it by hand and compares the exact order of the
 * callbacks that reach the components. Recorder components write each callback as "tag.callback"
 * into the fixture's journal, so one joined string shows both what ran and in which order. Tests
 * clear the journal between phases, because an entry left over from setup would change the next
 * comparison. Attaching a component may already write entries, whereas start and the update
 * callbacks need a call to step or runFrames. Errors that the engine catches are read from the
 * fixture's log instead.
 */
#include "world_fixture.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;
using enginetest::WorldTest;

namespace {

class Lifecycle : public WorldTest {
protected:
    // Each recorder gets the same journal, so entries from different objects interleave in call
    // order. On an active object awake and onEnable have already been written when this returns,
    // which is why many tests clear the journal after their setup.
    Recorder* add(GameObject* object, const std::string& tag) {
        return object->addComponent<Recorder>(journal, tag);
    }
};

}  // namespace

// Awake and onEnable run inside addComponent, while start waits for the next step and runs once,
// ahead of the first update.
TEST_F(Lifecycle, AwakeAndEnableAtOnceStartInTheNextFrame) {
    GameObject* object = GameObject::create("A");
    Recorder* a = add(object, "a");
    EXPECT_EQ(journal.joined(), "a.awake a.onEnable");
    EXPECT_TRUE(a->hasAwoken());
    EXPECT_FALSE(a->hasStarted());
    journal.clear();
    // The fixed interval is far longer than the 0.2 seconds simulated here, so that no fixed step
    // falls due and adds to the exact strings compared below.
    world.time().setFixedDeltaTime(10);
    world.step(0.1);
    EXPECT_EQ(journal.joined(), "a.start a.update a.lateUpdate");
    journal.clear();
    world.step(0.1);
    EXPECT_EQ(journal.joined(), "a.update a.lateUpdate");
}

TEST_F(Lifecycle, AnObjectMadeDuringAFrameStartsInTheFrameAfter) {
    world.time().setFixedDeltaTime(10);
    Recorder* spawner = add(GameObject::create("Spawner"), "s");
    // Gets the spawner's own start out of the way, so that the next frame holds just its update
    // and lateUpdate.
    world.step(0.1);
    spawner->onUpdate = [&] {
        // Clearing the hook makes it fire once. Left in place, it would spawn another object in
        // frame 3 and change the string expected there.
        spawner->onUpdate = nullptr;
        add(GameObject::create("Spawned"), "n");
    };
    journal.clear();
    world.step(0.1);  // frame 2: n wakes inside s.update and gets no frame callbacks
    EXPECT_EQ(journal.joined(), "s.update n.awake n.onEnable s.lateUpdate");
    journal.clear();
    world.step(0.1);
    // Start of the new object comes before the updates of the whole frame, even before that of the
    // older spawner. Updates then run in the order s, n, and lateUpdate follows as a separate
    // pass.
    EXPECT_EQ(journal.joined(), "n.start s.update n.update s.lateUpdate n.lateUpdate");
}

// A component attached under an inactive ancestor gets no callback at all, although its own
// object's flag is on. The first activation of the tree delivers awake and onEnable inside
// setActive, and start still waits for a frame.
TEST_F(Lifecycle, AwakeWaitsForTheFirstActivation) {
    GameObject* root = GameObject::create("Root");
    root->setActive(false);
    GameObject* child = GameObject::create("Child", root);
    Recorder* c = add(child, "c");
    EXPECT_TRUE(journal.entries.empty());
    world.runFrames(2, 0.1);
    EXPECT_TRUE(journal.entries.empty());  // never started while inactive
    root->setActive(true);
    EXPECT_EQ(journal.joined(), "c.awake c.onEnable");
    EXPECT_FALSE(c->hasStarted());
    journal.clear();
    world.time().setFixedDeltaTime(10);
    world.step(0.1);
    EXPECT_EQ(journal.joined(), "c.start c.update c.lateUpdate");
}

// Changes to a tree's active state reach an object before its children, and just those objects
// whose effective state really changes.
TEST_F(Lifecycle, HierarchyActivationEnablesAndDisablesObjectBeforeChildren) {
    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", root);
    GameObject* off = GameObject::create("Off", root);
    add(root, "r");
    add(child, "c");
    add(off, "o");
    // Switched off before the journal is cleared, so its own onDisable is not mistaken for part of
    // the root's deactivation.
    off->setActive(false);
    journal.clear();

    // No entry for o: it was already disabled by its own flag, so losing the root changes nothing
    // for it.
    root->setActive(false);
    EXPECT_EQ(journal.joined(), "r.onDisable c.onDisable");
    journal.clear();
    root->setActive(false);  // no change, no callbacks
    off->setActive(true);    // still under an inactive root
    EXPECT_TRUE(journal.entries.empty());
    // The flag that off received under the inactive root takes effect now, which is why o.onEnable
    // appears although nobody touches off here.
    root->setActive(true);
    EXPECT_EQ(journal.joined(), "r.onEnable c.onEnable o.onEnable");
    journal.clear();

    // Moving under an inactive parent is a deactivation too.
    GameObject* shelf = GameObject::create("Shelf");
    shelf->setActive(false);
    // The child's own flag stays on. Its effective state drops because the new parent is inactive,
    // and the callback is written during the move.
    child->setParent(shelf);
    EXPECT_EQ(journal.joined(), "c.onDisable");
}

// A disabled behaviour on an active object gets awake, but onEnable, start and the updates wait
// until it is enabled.
TEST_F(Lifecycle, EnabledFlagGatesEnableStartAndUpdates) {
    world.time().setFixedDeltaTime(10);
    GameObject* object = GameObject::create("A");
    // Disables itself in the constructor, before awake can run, so attaching it never makes
    // onEnable due.
    struct Quiet : Recorder {
        Quiet(Journal& j) : Recorder(j, "q") { setEnabled(false); }
    };
    auto* q = object->addComponent<Quiet>(journal);
    EXPECT_EQ(journal.joined(), "q.awake");  // awake runs for a disabled behaviour
    world.runFrames(2, 0.1);
    EXPECT_EQ(journal.joined(), "q.awake");
    journal.clear();
    // Enabling delivers onEnable at once, while start is still owed and comes with the next frame.
    q->setEnabled(true);
    EXPECT_EQ(journal.joined(), "q.onEnable");
    journal.clear();
    world.step(0.1);
    EXPECT_EQ(journal.joined(), "q.start q.update q.lateUpdate");
    journal.clear();
    q->setEnabled(false);
    world.step(0.1);
    EXPECT_EQ(journal.joined(), "q.onDisable");
    EXPECT_FALSE(q->enabled());
    EXPECT_FALSE(q->isActiveAndEnabled());
    // The enabled flag belongs to the behaviour alone; the object that holds it stays active.
    EXPECT_TRUE(q->gameObject()->activeInHierarchy());
}

// Destroy marks the whole subtree at once but leaves callbacks and removal to the end of the next
// step. Between the two, name lookups skip the objects while the child list still holds them.
TEST_F(Lifecycle, DeferredDestroyRunsCallbacksOnceAtTheEndOfTheFrame) {
    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", root);
    add(root, "r");
    add(child, "c");
    // Lets both recorders start first, so the later frame would show their updates if destroyed
    // objects still received any.
    world.step(0.1);
    journal.clear();

    destroy(root);
    destroy(root);   // twice is once
    destroy(child);  // already dead with its parent
    EXPECT_TRUE(root->isDestroyed());
    EXPECT_TRUE(child->isDestroyed());
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(root->childCount(), 1);  // still listed until the Destroy phase
    EXPECT_EQ(root->findChild("Child"), nullptr);
    EXPECT_EQ(GameObject::find("Root"), nullptr);

    world.step(0.1);  // no more updates for them; callbacks object before children
    EXPECT_EQ(journal.joined(), "r.onDisable r.onDestroy c.onDisable c.onDestroy");
    EXPECT_EQ(world.rootCount(), 0);
    EXPECT_EQ(world.componentCount(), 0);
}

// Marking objects in the middle of the update pass takes effect for the rest of that frame: c
// loses its update, a loses its lateUpdate, and b runs as usual. The teardown callbacks come after
// the lateUpdate pass.
TEST_F(Lifecycle, DestroyFromUpdateOfItselfAndASibling) {
    world.time().setFixedDeltaTime(10);
    GameObject* root = GameObject::create("Root");
    Recorder* a = add(GameObject::create("A", root), "a");
    Recorder* b = add(GameObject::create("B", root), "b");
    Recorder* c = add(GameObject::create("C", root), "c");
    world.step(0.1);
    a->onUpdate = [a, c] {
        destroy(a->gameObject());
        destroy(c->gameObject());
    };
    (void)b;
    journal.clear();
    world.step(0.1);
    EXPECT_EQ(journal.joined(),
              "a.update b.update b.lateUpdate a.onDisable a.onDestroy c.onDisable c.onDestroy");
    EXPECT_EQ(root->childCount(), 1);
}

// The immediate form runs the teardown callbacks inside a's update and changes the child list
// while the frame is walking the objects. B must still get exactly one update afterwards.
TEST_F(Lifecycle, DestroyNowInsideUpdateOfItselfAndASibling) {
    world.time().setFixedDeltaTime(10);
    GameObject* root = GameObject::create("Root");
    Recorder* a = add(GameObject::create("A", root), "a");
    add(GameObject::create("B", root), "b");
    Recorder* c = add(GameObject::create("C", root), "c");
    world.step(0.1);
    a->onUpdate = [a, c] {
        GameObject* self = a->gameObject();
        // The sibling goes first because the hook is a member of `a`: once `a` is freed, the
        // captured pointers may no longer be read.
        destroyNow(c->gameObject());
        destroyNow(self);  // `a` is gone after this line
    };
    journal.clear();
    world.step(0.1);
    EXPECT_EQ(journal.joined(),
              "a.update c.onDisable c.onDestroy a.onDisable a.onDestroy b.update b.lateUpdate");
    EXPECT_EQ(root->childCount(), 1);
}

// Covers an ancestor destroyed from below, first deferred and then immediate.
TEST_F(Lifecycle, DestroyingTheParentFromAChildsUpdate) {
    world.time().setFixedDeltaTime(10);
    GameObject* root = GameObject::create("Root");
    add(root, "r");
    Recorder* c = add(GameObject::create("Child", root), "c");
    Recorder* d = add(GameObject::create("Sibling", root), "d");
    world.step(0.1);
    // The root and c have had their updates by now, so d is the one that loses its update, and
    // none of the three reaches lateUpdate.
    c->onUpdate = [root] { destroy(root); };
    (void)d;
    journal.clear();
    world.step(0.1);
    EXPECT_EQ(journal.joined(),
              "r.update c.update r.onDisable r.onDestroy c.onDisable c.onDestroy d.onDisable "
              "d.onDestroy");
    EXPECT_EQ(world.rootCount(), 0);

    GameObject* again = GameObject::create("Again");
    Recorder* e = add(GameObject::create("Child", again), "e");
    world.step(0.1);
    // Frees the ancestor, and with it the behaviour whose update is still running. The frame has
    // to finish without touching either again. "Again" holds no recorder, so e's entries stand
    // alone.
    e->onUpdate = [again] { destroyNow(again); };
    journal.clear();
    world.step(0.1);
    EXPECT_EQ(journal.joined(), "e.update e.onDisable e.onDestroy");
    EXPECT_EQ(world.rootCount(), 0);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    GameObject* object = GameObject::create("A");
    Recorder* a = add(object, "a");
    add(object, "b");
    journal.clear();
    // The marked component drops out of getComponents at once, before its onDestroy runs at the
    // end of the step.
    destroy(a);
    EXPECT_EQ(object->getComponents<Recorder>().size(), 1u);
    world.step(0.1);
    EXPECT_EQ(journal.count("a.onDestroy"), 1);
    EXPECT_EQ(journal.count("b.onDestroy"), 0);
    EXPECT_EQ(object->componentCount(), 2);  // Transform and b

    // A Transform lives and dies with its object. Both forms of destroy refuse it, log an error
    // each and leave it unmarked.
    destroy(&object->transform());
    destroyNow(&object->transform());
    EXPECT_EQ(log.count("can not be destroyed alone"), 2) << log.text();
    EXPECT_FALSE(object->transform().isDestroyed());
}

// The delay counts scaled time, even when the scale is changed after the request.
TEST_F(Lifecycle, DelayedDestroyFollowsScaledTime) {
    GameObject* object = GameObject::create("A");
    add(object, "a");
    // The object is freed during the last step, so a Ref is asked instead of the raw pointer,
    // which would dangle.
    Ref<GameObject> ref(object);
    destroy(object, 1.0);
    world.time().setTimeScale(0.5);
    world.runFrames(3, 0.5);  // 0.75 scaled seconds
    EXPECT_TRUE(ref);
    // Adds 0.5 * 0.5 = 0.25 and brings the total to exactly 1.0. Reaching the delay is enough, and
    // the object is gone by the end of that same step.
    world.step(0.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.rootCount(), 0);
    EXPECT_EQ(journal.count("a.onDestroy"), 1);
}

TEST_F(Lifecycle, ComponentsAddedInAwakeAndDestroyedInAwake) {
    struct Single : Behaviour {
        void awake() override {
            // The new component is already listed when its awake runs, so the second one counts 2
            // and removes itself, while the first counts 1 and stays.
            if (gameObject()->getComponents<Single>().size() > 1) destroyNow(this);
        }
    };
    GameObject* object = GameObject::create("A");
    EXPECT_NE(object->addComponent<Single>(), nullptr);
    // A component that destroyed itself in awake is reported as null, so the caller never holds a
    // pointer to freed memory.
    EXPECT_EQ(object->addComponent<Single>(), nullptr);
    EXPECT_EQ(object->getComponents<Single>().size(), 1u);
}

TEST_F(Lifecycle, ABatchHoldsBackAwakeUntilTheTreeIsBuilt) {
    GameObject* root = nullptr;
    {
        // While the batch lives, awake and onEnable are held back. Leaving the scope delivers them
        // according to the state the tree has by then.
        LifecycleBatch batch(world);
        root = GameObject::create("Root");
        add(root, "r");
        GameObject* child = GameObject::create("Child", root);
        add(child, "c");
        // Without the batch, c would have woken when it was added. Now it is inactive when the
        // batch ends and so gets nothing.
        child->setActive(false);
        EXPECT_TRUE(journal.entries.empty());
    }
    EXPECT_EQ(journal.joined(), "r.awake r.onEnable");
}

// Four ways for a pending call to end: it fires, it is cancelled by id, its behaviour is
// destroyed, or its object is deactivated.
TEST_F(Lifecycle, InvokeRunsOnScaledTimeAndDiesWithItsOwner) {
    Recorder* a = add(GameObject::create("A"), "a");
    Recorder* b = add(GameObject::create("B"), "b");
    Recorder* c = add(GameObject::create("C"), "c");
    int fired = 0;
    // Each callback adds a different power of ten, so the sum tells which ones ran: 1 means that
    // a's call fired alone.
    a->invoke(0.3, [&] { ++fired; });
    b->invoke(0.1, [&] { fired += 100; });
    c->invoke(0.1, [&] { fired += 1000; });
    int cancelled = a->invoke(0.1, [&] { fired += 10000; });
    a->cancelInvoke(cancelled);
    destroy(b);
    c->gameObject()->setActive(false);
    // Reaches 0.2, past the 0.1 at which the three dropped calls would have fired and short of a's
    // 0.3.
    world.runFrames(2, 0.1);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(a->isInvoking());
    world.step(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(a->isInvoking());
    c->gameObject()->setActive(true);
    world.runFrames(3, 0.1);
    EXPECT_EQ(fired, 1);  // deactivation dropped it for good

    int repeats = 0;
    // The first delay is 0.1 and the interval after it 0.2.
    int id = a->invokeRepeating(0.1, 0.2, [&] { ++repeats; });
    world.runFrames(6, 0.1);  // at 0.1, 0.3, 0.5
    EXPECT_EQ(repeats, 3);
    a->cancelInvoke(id);
    world.runFrames(4, 0.1);
    EXPECT_EQ(repeats, 3);

    c->gameObject()->setActive(false);
    // An inactive owner is refused: the result is 0 instead of an id, and an error names the
    // object.
    EXPECT_EQ(c->invoke(0.1, [] {}), 0);
    EXPECT_TRUE(log.contains(LogLevel::Error, "invoke: 'C' is inactive"));
}

// Names are looked up per behaviour, and several pending calls may share one. Asking or cancelling
// by name covers all calls of that name on the one behaviour.
TEST_F(Lifecycle, NamedInvokeIsCancelledAndQueriedByNameOnItsOwnBehaviourOnly) {
    Recorder* a = add(GameObject::create("A"), "a");
    Recorder* b = add(GameObject::create("B"), "b");
    std::vector<std::string> fired;
    a->invoke("DelayCallback", 0.3, [&] { fired.push_back("a.delay"); });
    a->invoke("DelayCallback", 0.5, [&] { fired.push_back("a.delay2"); });
    a->invoke("Other", 0.1, [&] { fired.push_back("a.other"); });
    a->invoke(0.1, [&] { fired.push_back("a.unnamed"); });
    b->invoke("DelayCallback", 0.1, [&] { fired.push_back("b.delay"); });
    EXPECT_TRUE(a->isInvoking("DelayCallback"));
    EXPECT_FALSE(a->isInvoking("Missing"));
    EXPECT_FALSE(a->isInvoking(""));
    EXPECT_EQ(a->cancelInvoke(""), 0);  // the unnamed call is not a call named ""

    EXPECT_EQ(a->cancelInvoke("DelayCallback"), 2);  // both of a's, not b's
    EXPECT_FALSE(a->isInvoking("DelayCallback"));
    EXPECT_TRUE(b->isInvoking("DelayCallback"));
    // Runs to 0.6, beyond the 0.3 and 0.5 of the cancelled calls, so their absence from the list
    // is real. The three calls due at 0.1 fire in the order they were filed.
    world.runFrames(6, 0.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a.other", "a.unnamed", "b.delay"}));
    EXPECT_FALSE(b->isInvoking("DelayCallback"));

    // Filed again under the same name after a cancel, it runs; and it dies with its owner.
    a->invoke("DelayCallback", 0.1, [&] { fired.push_back("a.again"); });
    b->invoke("DelayCallback", 0.1, [&] { fired.push_back("b.again"); });
    // The owner dies before 0.1 is reached, so b.again is dropped and the list grows from three
    // entries to four.
    destroy(b->gameObject());
    world.runFrames(2, 0.1);
    EXPECT_EQ(fired.back(), "a.again");
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(Lifecycle, DestroyingTheWorldDestroysEverything) {
    // Declared outside the block because the inner world's destructor still writes onDisable and
    // onDestroy into it.
    Journal own;
    {
        // A new World becomes the current one, which is where GameObject::create puts its objects.
        // Its destruction hands the role back to the fixture's world.
        World inner;
        EXPECT_EQ(&World::current(), &inner);
        GameObject* root = GameObject::create("Root");
        root->addComponent<Recorder>(own, "r");
        GameObject::create("Child", root)->addComponent<Recorder>(own, "c");
        EXPECT_EQ(&root->world(), &inner);
    }
    EXPECT_EQ(&World::current(), &world);
    EXPECT_EQ(own.joined(),
              "r.awake r.onEnable c.awake c.onEnable r.onDisable r.onDestroy "
              "c.onDisable c.onDestroy");
}

// A throwing callback counts as having run: it is logged and the lifecycle moves on to the next
// stage.
TEST_F(Lifecycle, CallbacksThatThrowAreLoggedAndTheStateStaysConsistent) {
    struct Fragile : Behaviour {
        void awake() override { throw std::runtime_error("awake"); }
        void onEnable() override { throw std::runtime_error("enable"); }
        void start() override { throw std::runtime_error("start"); }
        void onDestroy() override { throw std::runtime_error("destroy"); }
        void update() override { ++updates; }
        int updates = 0;
    };
    GameObject* object = GameObject::create("F");
    auto* f = object->addComponent<Fragile>();
    world.runFrames(2, 0.1);
    // Two updates in two frames show that the throw from start did not cost the behaviour its
    // update in the first frame.
    EXPECT_EQ(f->updates, 2);
    destroyNow(object);
    for (const char* hook : {"awake", "onEnable", "start", "onDestroy"}) {
        EXPECT_TRUE(log.contains(LogLevel::Error,
                                 std::string("Exception in ") + hook + " of Fragile on 'F'"))
            << hook << "\n"
            << log.text();
    }
    EXPECT_EQ(world.rootCount(), 0);
}

TEST_F(Lifecycle, ReentrantActivationFromCallbacksStaysBalanced) {
    // Switches its object off from within onEnable, so a deactivation begins while the activation
    // is still in progress.
    struct Shy : Recorder {
        using Recorder::Recorder;
        void onEnable() override {
            // Records first, otherwise the nested onDisable would appear in the journal ahead of
            // the onEnable that caused it.
            Recorder::onEnable();
            gameObject()->setActive(false);
        }
    };
    GameObject* object = GameObject::create("Shy");
    object->addComponent<Shy>(journal, "s");
    EXPECT_EQ(journal.joined(), "s.awake s.onEnable s.onDisable");
    EXPECT_FALSE(object->activeSelf());
    journal.clear();
    object->setActive(true);
    EXPECT_EQ(journal.joined(), "s.onEnable s.onDisable");
    journal.clear();
    // The behaviour is already disabled, so teardown skips onDisable and each onEnable keeps
    // exactly one matching onDisable.
    destroyNow(object);
    EXPECT_EQ(journal.joined(), "s.onDestroy");
}

TEST_F(Lifecycle, ChildrenMadeUnderADyingParentGoWithIt) {
    GameObject* root = GameObject::create("Root");
    destroy(root);
    // Creation still returns an object, but one that is marked destroyed from birth. It refuses
    // components and is freed together with its parent.
    GameObject* late = GameObject::create("Late", root);
    EXPECT_TRUE(late->isDestroyed());
    EXPECT_EQ(late->addComponent<Recorder>(journal, "late"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Root/Late' is destroyed"));
    world.step(0.1);
    EXPECT_EQ(world.rootCount(), 0);
}
