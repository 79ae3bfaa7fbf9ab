/*
 * Tests for spreading the creation of many objects over frames, for a pool of reusable components
 * keyed by id, and for a pool that warms prefab templates. Each test builds its objects in a fresh
 * world and moves time on only through runFrames, so what has happened after a given number of
 * frames can be asserted exactly. Batches made in later frames are seen through the callback and
 * the parent's child count, while the first batch is the call's return value. Errors are read from
 * the captured log.
 */
#include "assets/loading/pools.h"
#include "engine/services.h"

#include "engine/game_object.h"
#include "engine/input_script.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>

#include <filesystem>

using assets::AsyncInstantiate;
using assets::PoolManager;
using assets::PrefabPool;

namespace {

class PooledEffect : public engine::Behaviour, public assets::ICachableObject {
public:
    // Matches the id the pool test asks for; that test overwrites it per object, using -1 for the
    // refused case.
    int id = 3;
    int resets = 0;
    int Id() const override { return id; }
    // Counts calls so that a test can tell one reset from none or several.
    void ResetStatus() override { ++resets; }
};

// Shared fixture: the world and the log capture live as long as one test, and console output is
// off because messages are checked through the capture.
class PoolsTest : public ::testing::Test {
protected:
    PoolsTest() { engine::Log::setConsoleOutput(false); }
    ~PoolsTest() override {
        // Runs in the destructor body, so services are reset while the world and the log capture
        // still exist; members are destroyed only afterwards.
        engine::resetAllServices();
    }
    engine::World world;
    engine::LogCapture log;
};

struct Spread {
    int count, first, perFrame;
    // Leaves out the batch made inside the call itself, so it is empty when first covers count.
    std::vector<std::pair<int, int>> batches;  // (start index, size) per later frame
    std::string name;
};

class SpreadTest : public PoolsTest, public ::testing::WithParamInterface<Spread> {};

}  // namespace

TEST_P(SpreadTest, BatchesFrameByFrame) {
    const Spread& s = GetParam();
    engine::GameObject* proto = engine::GameObject::create("Row");
    engine::GameObject* list = engine::GameObject::create("List");
    std::vector<std::pair<int, int>> seen;
    auto first = AsyncInstantiate::CreateGameObject(
        s.count, s.first, s.perFrame, *proto, &list->transform(),
        [&](const std::vector<engine::GameObject*>& batch, int start, core::BundlePtr) {
            // The callback sees only later batches. For count 12 and first 5 its first start index
            // is 5, because rows 0 to 4 came back from the call.
            seen.emplace_back(start, int(batch.size()));
            return true;
        });
    ASSERT_TRUE(first);
    EXPECT_EQ(int(first->size()), std::min(s.count, s.first));
    // Two frames more than there are batches, to catch a callback that fires again after the last
    // one.
    for (std::size_t frame = 0; frame < s.batches.size() + 2; ++frame) {
        world.runFrames(1, 0.02);
        // Exactly one batch arrives per frame until they run out: with two batches the size goes
        // 1, 2, 2, 2.
        EXPECT_EQ(seen.size(), std::min(frame + 1, s.batches.size())) << "frame " << frame;
    }
    EXPECT_EQ(seen, s.batches);
    EXPECT_EQ(list->transform().childCount(), s.count);
    // The helper object that carries the spread must be gone once the work is done.
    EXPECT_EQ(engine::GameObject::find("AsyncInstantiate"), nullptr);
}

// Covers a spread that fits in the first call, one whose last batch is short (12 = 5 + 5 + 2), and
// a per-frame size of 0, which still advances by one row a frame.
INSTANTIATE_TEST_SUITE_P(
    Pools, SpreadTest,
    ::testing::Values(Spread{3, 7, 5, {}, "AllAtOnce"},
                      Spread{12, 5, 5, {{5, 5}, {10, 2}}, "TwelveByFives"},
                      Spread{5, 2, 0, {{2, 1}, {3, 1}, {4, 1}}, "NonPositivePerFrameCountsAsOne"}),
    [](const ::testing::TestParamInfo<Spread>& info) { return info.param.name; });

TEST_F(PoolsTest, SpreadingStopsOnFalseOrWhenTheParentGoes) {
    engine::GameObject* proto = engine::GameObject::create("Row");
    engine::GameObject* list = engine::GameObject::create("List");
    int calls = 0;
    AsyncInstantiate::CreateGameObject(10, 2, 2, *proto, &list->transform(),
                                       [&](const auto&, int, core::BundlePtr) {
                                           ++calls;
                                           return false;
                                       });
    world.runFrames(4, 0.02);
    EXPECT_EQ(calls, 1);
    // Two rows from the call plus two from the one later batch: a batch is made before its
    // callback is asked, so returning false keeps those rows and stops only the following ones.
    EXPECT_EQ(list->transform().childCount(), 4);

    engine::GameObject* other = engine::GameObject::create("Other");
    AsyncInstantiate::CreateGameObject(10, 2, 2, *proto, &other->transform(),
                                       [&](const auto&, int, core::BundlePtr) {
                                           ++calls;
                                           return true;
                                       });
    // The parent goes before any frame has run, so the second spread never reaches its callback
    // and calls stays at 1.
    engine::destroyNow(other);
    world.runFrames(3, 0.02);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::GameObject::find("AsyncInstantiate"), nullptr);
    // With no parent the call returns an empty result.
    EXPECT_FALSE(AsyncInstantiate::CreateGameObject(3, 1, 1, *proto, nullptr, nullptr));
}

// A spread counts as pending from its start until its last batch is made (or it stops on the
// callback's false), and the line script's waitidle waits for the ones whose rows go under its
// root; a spread made in one go, or elsewhere, keeps the root idle.
TEST_F(PoolsTest, WaitIdleWaitsForSpreadsStillMakingRowsUnderTheRoot) {
    engine::Subscription probe = assets::addAsyncInstantiateBusyProbe();
    engine::GameObject* proto = engine::GameObject::create("Row");
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    engine::GameObject* list = engine::GameObject::create("List", root);
    engine::GameObject* other = engine::GameObject::create("Other");
    auto keepOn = [](const auto&, int, core::BundlePtr) { return true; };
    AsyncInstantiate::CreateGameObject(3, 5, 1, *proto, &list->transform(), keepOn);
    EXPECT_EQ(AsyncInstantiate::pendingCount(), 0u) << "made in one go";
    // Two rows are made now and five remain, arriving as 2, 2 and 1, so this spread is pending for
    // three frames.
    AsyncInstantiate::CreateGameObject(7, 2, 2, *proto, &list->transform(), keepOn);
    // Also needs three frames, but its parent is outside the root: it counts in the total and not
    // in the root's figure.
    AsyncInstantiate::CreateGameObject(4, 1, 1, *proto, &other->transform(), keepOn);
    EXPECT_EQ(AsyncInstantiate::pendingCount(), 2u);
    // The rows go under the list, a child of the root, so the count takes in descendants and not
    // just direct children.
    EXPECT_EQ(AsyncInstantiate::pendingCount(root), 1u);
    EXPECT_EQ(AsyncInstantiate::pendingCount(list), 1u);
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(*root), "1 asynchronous instantiation pending");
    world.runFrames(2, 0.02);
    // The first spread's 3 rows plus 2 + 2 + 2 of the second's 7.
    EXPECT_EQ(list->transform().childCount(), 3 + 6);
    EXPECT_EQ(AsyncInstantiate::pendingCount(root), 1u) << "the last row is still to come";
    world.runFrames(1, 0.02);
    EXPECT_EQ(list->transform().childCount(), 3 + 7);
    EXPECT_EQ(AsyncInstantiate::pendingCount(root), 0u);
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(*root), "");
    EXPECT_EQ(AsyncInstantiate::pendingCount(), 0u) << "the other spread's three rows are made too";
    // A spread that stops on its callback's false is no longer pending.
    AsyncInstantiate::CreateGameObject(10, 1, 1, *proto, &list->transform(),
                                       [](const auto&, int, core::BundlePtr) { return false; });
    // Nine rows remain at one a frame, so after the single frame below this spread is still
    // pending while the one that returned false has dropped out.
    AsyncInstantiate::CreateGameObject(10, 1, 1, *proto, &list->transform(), keepOn);
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(*root), "2 asynchronous instantiations pending");
    world.runFrames(1, 0.02);
    EXPECT_EQ(AsyncInstantiate::pendingCount(root), 1u);
}

TEST_F(PoolsTest, ThePoolHandsOutTheOldestFirstAndRefusesNegativeIds) {
    auto make = [](const char* name, int id) {
        PooledEffect* e = engine::GameObject::create(name)->addComponent<PooledEffect>();
        e->id = id;
        return e;
    };
    PooledEffect* a = make("A", 3);
    PooledEffect* b = make("B", 3);
    PooledEffect* bad = make("Bad", -1);
    PoolManager& pool = PoolManager::Instance();
    pool.PushInPool(*a);
    pool.PushInPool(*b);
    pool.PushInPool(*bad);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Please check the CachableObject id."));
    EXPECT_EQ(bad->gameObject()->transform().parent(), nullptr);
    EXPECT_FALSE(a->gameObject()->activeInHierarchy());  // hidden under the inactive root
    EXPECT_EQ(pool.Root()->gameObject()->name(), "PoolManager");

    // Both objects share id 3, so the order they come back in can only come from the order they
    // were pushed.
    EXPECT_EQ(pool.GetFromPool(3), a);
    EXPECT_EQ(a->resets, 1);
    EXPECT_EQ(pool.GetFromPool(3), b);
    // An id whose objects are all handed out and an id never pushed both give null.
    EXPECT_EQ(pool.GetFromPool(3), nullptr);
    EXPECT_EQ(pool.GetFromPool(8), nullptr);

    // Parks one object again so that clearing has something to remove.
    pool.PushInPool(*a);
    pool.ClearPool();
    world.runFrames(1, 0.02);
    EXPECT_EQ(pool.parkedCount(3), 0u);
    EXPECT_EQ(engine::GameObject::find("PoolManager"), nullptr);
}

TEST_F(PoolsTest, PrefabPoolWarmsOneTemplateAFrameAndStaysSingle) {
    // Only the registered templates exist, whatever folder the test runs in (the shipped
    // resources hold the task popup).
    const std::filesystem::path root = engine::Resources::root();
    engine::Resources::setRoot(std::filesystem::temp_directory_path() / "vermilion-no-resources");
    engine::Templates::registerTemplate("panels/HeroTeamPopup", {{"name", "HeroTeamPopup"}});
    engine::Templates::registerTemplate("panels/frame_tpl/ScrollFrame", {{"name", "ScrollFrame"}});
    engine::GameObject* main = engine::GameObject::create("Main");
    PrefabPool* pool = main->addComponent<PrefabPool>();
    EXPECT_EQ(PrefabPool::Instance(), pool);
    engine::GameObject* second = engine::GameObject::create("Second");
    // A Ref reads as false once its object is destroyed, which the raw pointer cannot show.
    engine::Ref<engine::GameObject> secondRef(second);
    // Adding a second pool destroys the whole object it is added to, so second must not be used
    // after this line.
    second->addComponent<PrefabPool>();
    EXPECT_FALSE(secondRef);  // removed at once
    EXPECT_EQ(PrefabPool::Instance(), pool);

    world.runFrames(1, 0.02);  // starts: the first template loads
    EXPECT_TRUE(pool->isWarmed("panels/HeroTeamPopup"));
    EXPECT_FALSE(pool->isWarmed("panels/frame_tpl/ScrollFrame"));
    world.runFrames(2, 0.02);
    EXPECT_TRUE(pool->isWarmed("panels/frame_tpl/ScrollFrame"));
    EXPECT_FALSE(pool->isWarmed("panels/TaskPopup"));  // missing: skipped
    EXPECT_FALSE(pool->GetProto("panels/TaskPopup"));
    ASSERT_TRUE(pool->GetProto("panels/HeroTeamPopup"));
    engine::GameObject* shown = pool->GetProto("panels/HeroTeamPopup")->instantiate();
    // Put back before the fatal assertion below, which leaves the test on failure and would skip
    // the restore.
    engine::Resources::setRoot(root);
    ASSERT_NE(shown, nullptr);
}
