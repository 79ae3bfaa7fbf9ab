// The hook list's walk rules and the subscription handle: what a callback may do to the list
// while it is walked, and how a subscription's life ends its entry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/subscription.h"
#include "world_fixture.h"

namespace {

using engine::HookList;
using engine::Subscription;
using Fn = std::function<void()>;

struct Walk {
    std::vector<std::string> calls;
    void run(HookList<Fn>& list) {
        list.walk([](Fn& fn) { fn(); });
    }
    Fn note(std::string tag) {
        return [this, tag] { calls.push_back(tag); };
    }
};

TEST(HookListTest, WalksInOrderAndNewestFirst) {
    HookList<std::string> list;
    list.add("a");
    list.add("b");
    list.add("c");
    std::string forward, backward;
    list.walk([&](std::string& s) { forward += s; });
    list.walk([&](std::string& s) { backward += s; }, /*newestFirst=*/true);
    EXPECT_EQ(forward, "abc");
    EXPECT_EQ(backward, "cba");
}

TEST(HookListTest, EntryAddedDuringWalkWaitsForTheNextWalk) {
    HookList<Fn> list;
    Walk w;
    list.add([&] {
        w.calls.push_back("first");
        if (w.calls.size() == 1) list.add(w.note("added"));
    });
    w.run(list);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"first"}));
    w.run(list);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(HookListTest, SubscriptionDestroyedDuringWalkIsNotReached) {
    HookList<Fn> list;
    Walk w;
    std::optional<Subscription> later;
    Subscription first = list.subscribe([&] {
        w.calls.push_back("first");
        later.reset();  // the entry after this one goes before it is reached
    });
    later = list.subscribe(w.note("later"));
    w.run(list);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(list.size(), 1);
}

TEST(HookListTest, CallbackMayRemoveItselfClearOrDestroyTheList) {
    {
        HookList<Fn> list;
        Walk w;
        Subscription self;
        self = list.subscribe([&] {
            self.reset();
            w.calls.push_back("self");  // its own closure is still in memory
        });
        list.add(w.note("next"));
        w.run(list);
        w.run(list);
        EXPECT_EQ(w.calls, (std::vector<std::string>{"self", "next", "next"}));
    }
    {
        HookList<Fn> list;
        Walk w;
        list.add([&] { list.clear(); });
        list.add(w.note("cleared"));
        w.run(list);
        EXPECT_TRUE(w.calls.empty());
        EXPECT_TRUE(list.empty());
    }
    {
        auto list = std::make_unique<HookList<Fn>>();
        Walk w;
        Subscription outlives = list->subscribe(w.note("never"));
        list->add([&] { list.reset(); });
        list->add(w.note("after destroy"));
        // Walked by a copy of the pointer: the list goes during its own walk and the walk stops.
        HookList<Fn>* raw = list.get();
        raw->walk([](Fn& fn) { fn(); });
        EXPECT_EQ(w.calls, (std::vector<std::string>{"never"}));
        EXPECT_FALSE(outlives.connected());
        outlives.reset();  // its list is gone: nothing to do, nothing touched
    }
}

TEST(HookListTest, NestedWalkKeepsTheOuterWalkConsistent) {
    HookList<Fn> list;
    Walk w;
    int depth = 0;
    Subscription removedInside = list.subscribe(w.note("removed"));
    list.add([&] {
        if (depth++ > 0) return;
        removedInside.reset();
        w.run(list);  // the inner walk ends first; the entries it stood on stay until the outer ends
        w.calls.push_back("outer");
    });
    list.add(w.note("last"));
    w.run(list);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"removed", "last", "outer", "last"}));
}

TEST(SubscriptionTest, MoveTransfersTheEntry) {
    HookList<Fn> list;
    Walk w;
    Subscription a = list.subscribe(w.note("a"));
    Subscription b = std::move(a);
    EXPECT_FALSE(a.connected());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_EQ(a.id(), 0);
    EXPECT_TRUE(b.connected());
    a.reset();  // an empty handle removes nothing
    w.run(list);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"a"}));

    // Assigning over a connected handle removes what it held.
    Subscription c = list.subscribe(w.note("c"));
    c = std::move(b);
    w.calls.clear();
    w.run(list);
    EXPECT_EQ(w.calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(list.size(), 1);

    std::vector<Subscription> held;
    for (int i = 0; i < 20; ++i) held.push_back(list.subscribe(w.note("v")));  // survives growth
    EXPECT_EQ(list.size(), 21);
    held.clear();
    EXPECT_EQ(list.size(), 1);
}

TEST(SubscriptionTest, ResetAndDestructionRemoveOnce) {
    HookList<Fn> list;
    Walk w;
    int kept = list.add(w.note("kept"));
    {
        Subscription scoped = list.subscribe(w.note("scoped"));
        Subscription reset = list.subscribe(w.note("reset"));
        reset.reset();
        reset.reset();
        EXPECT_FALSE(reset);
        EXPECT_EQ(list.size(), 2);
    }
    EXPECT_EQ(list.size(), 1);
    EXPECT_TRUE(list.contains(kept));

    // A released handle leaves its entry for the list's life; subscriptionFor takes it back.
    Subscription released = list.subscribe(w.note("released"));
    int id = released.release();
    EXPECT_FALSE(released.connected());
    EXPECT_TRUE(list.contains(id));
    { Subscription back = list.subscriptionFor(id); }
    EXPECT_FALSE(list.contains(id));
    EXPECT_EQ(list.subscriptionFor(id).id(), 0);

    engine::Subscriptions set;
    set += list.subscribe(w.note("s1"));
    set += list.subscribe(w.note("s2"));
    set += Subscription{};
    EXPECT_EQ(set.size(), 2u);
    set.reset();
    EXPECT_EQ(list.size(), 1);
}

class OwnedSubscriptionTest : public enginetest::WorldTest {};

// A component that keeps its subscription as a member and never unsubscribes.
class Listener : public engine::Behaviour {
public:
    Listener(HookList<Fn>& list, int& calls) : m_sub(list.subscribe([&calls] { ++calls; })) {}

private:
    Subscription m_sub;
};

TEST_F(OwnedSubscriptionTest, OwnerDestroyedEndsTheEntry) {
    HookList<Fn> list;
    int bound = 0, member = 0;
    engine::GameObject* go = engine::GameObject::create("Owner");
    list.add([&] { ++bound; }, go->life());
    go->addComponent<Listener>(list, member);
    list.walk([](Fn& fn) { fn(); });
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(member, 1);

    engine::destroy(go);
    // Marked dead at once: the bound entry is gone before the memory (and the member) goes.
    list.walk([](Fn& fn) { fn(); });
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(list.size(), 1);
    world.step(0.02);
    EXPECT_EQ(list.size(), 0);
    list.walk([](Fn& fn) { fn(); });
    EXPECT_EQ(member, 2);  // the member ran in the walk before the frame freed it, never after
}

TEST_F(OwnedSubscriptionTest, FrameHookSubscriptionEndsWithItsHandle) {
    int calls = 0;
    Subscription hook =
        world.subscribeFrameHook(engine::FramePhase::Update, "counted", [&] { ++calls; });
    world.step(0.02);
    EXPECT_EQ(calls, 1);
    hook.reset();
    world.step(0.02);
    EXPECT_EQ(calls, 1);

    // A hook that ends its own subscription while it runs.
    Subscription self;
    self = world.subscribeFrameHook(engine::FramePhase::LateUpdate, "once", [&] {
        ++calls;
        self.reset();
    });
    world.runFrames(3, 0.02);
    EXPECT_EQ(calls, 2);
}

TEST_F(OwnedSubscriptionTest, QuitHooksRunAfterTheComponentsQuitOnce) {
    engine::GameObject* go = engine::GameObject::create("Quitter");
    go->addComponent<enginetest::Recorder>(journal, "r");
    world.step(0.02);
    Subscription kept = world.subscribeQuitHook("kept", [&] { journal.add("hook"); });
    Subscription dropped = world.subscribeQuitHook("dropped", [&] { journal.add("dropped"); });
    dropped.reset();
    journal.clear();
    world.quit();
    world.quit();
    EXPECT_EQ(journal.joined(), "r.quit hook");
}

}  // namespace
