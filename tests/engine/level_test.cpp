#include "world_fixture.h"

#include "engine/levels.h"

using namespace engine;
using enginetest::Recorder;
using enginetest::WorldTest;

namespace {
class LevelTest : public WorldTest {};
}  // namespace

TEST_F(LevelTest, ALoadReplacesNonPersistentRootsAFrameLater) {
    world.levels().registerLevel("map_yhy_01", [](World&) {
        GameObject::create("Map");
        GameObject::create("Lantern", GameObject::create("Pond"));
    });
    GameObject* old = GameObject::create("OldScreen");
    old->addComponent<Recorder>(journal, "old");
    GameObject* keeper = GameObject::create("AudioManager");
    keeper->addComponent<Recorder>(journal, "keeper");
    dontDestroyOnLoad(keeper);
    GameObject* child = GameObject::create("NotARoot", old);
    dontDestroyOnLoad(child);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'OldScreen/NotARoot' is not one"));
    world.step(0.1);

    auto load = world.loadLevelAsync("map_yhy_01");
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(world.levels().loading());
    world.step(0.1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(world.levels().currentLevel(), "map_yhy_01");
    EXPECT_EQ(journal.count("old.onDestroy"), 1);
    EXPECT_EQ(journal.count("keeper.onDestroy"), 0);
    std::vector<std::string> names;
    for (GameObject* r : world.roots()) names.push_back(r->name());
    EXPECT_EQ(names, (std::vector<std::string>{"AudioManager", "Map", "Pond"}));
    EXPECT_NE(GameObject::find("Pond/Lantern"), nullptr);

    // Loading inside a frame waits for the next frame.
    auto empty = world.loadLevelAsync("empty2");
    world.addFrameHook(FramePhase::Update, "probe", [] {});
    EXPECT_FALSE(empty->isDone());
    world.step(0.1);
    EXPECT_TRUE(empty->isDone());
    EXPECT_EQ(world.rootCount(), 1);
}

TEST_F(LevelTest, UnknownLevelsFailAtOnce) {
    GameObject::create("Stays");
    auto load = world.loadLevelAsync("no_such_map");
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(load->error(), "level 'no_such_map' is not registered");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Level 'no_such_map' is not registered"));
    world.runFrames(2, 0.1);
    EXPECT_EQ(world.rootCount(), 1);
    EXPECT_TRUE(world.levels().has("empty2"));
}

TEST_F(LevelTest, ARoutineWaitsForTheLoadAndABuilderFailureIsLogged) {
    world.levels().registerLevel("broken", [](World&) {
        GameObject::create("Half");
        throw std::runtime_error("builder broke");
    });
    GameObject* loader = GameObject::create("Loader");
    dontDestroyOnLoad(loader);
    auto* b = loader->addComponent<Behaviour>();
    bool finished = false;
    b->startRoutine([&]() -> Routine {
        auto load = world.loadLevelAsync("broken");
        co_await load;
        finished = true;
    });
    world.step(0.1);  // the swap happens at the end of this frame
    EXPECT_FALSE(finished);
    world.step(0.1);
    EXPECT_TRUE(finished);
    EXPECT_NE(GameObject::find("Half"), nullptr);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Exception in level builder 'broken': builder broke"));
}
