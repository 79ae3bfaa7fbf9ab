/*
 * Runs level loads through a world and checks when the swap happens, which roots outlive it and
 * what a failed load leaves behind. A level is a builder function registered by name.
 * loadLevelAsync returns a load object that is done once a later step has swapped the roots, or at
 * once when the name is unknown. Recorder components write to the journal, so a count such as
 * "old.onDestroy" tells whether an object was destroyed. "empty2" is registered by none of these
 * tests, yet has() finds it, and it serves as a level that adds no roots.
 */
#include "world_fixture.h"

#include "engine/levels.h"

using namespace engine;
using enginetest::Recorder;
using enginetest::WorldTest;

namespace {
// Adds nothing to WorldTest. TEST_F needs a class named after the suite.
class LevelTest : public WorldTest {};
}  // namespace

TEST_F(LevelTest, ALoadReplacesNonPersistentRootsAFrameLater) {
    world.levels().registerLevel("map_yhy_01", [](World&) {
        GameObject::create("Map");
        // The inner create runs first, as an argument, so Pond becomes a root and Lantern its
        // child.
        GameObject::create("Lantern", GameObject::create("Pond"));
    });
    GameObject* old = GameObject::create("OldScreen");
    old->addComponent<Recorder>(journal, "old");
    GameObject* keeper = GameObject::create("AudioManager");
    keeper->addComponent<Recorder>(journal, "keeper");
    dontDestroyOnLoad(keeper);
    GameObject* child = GameObject::create("NotARoot", old);
    // Only a root can be marked. For a child the call logs a warning with its full path, and the
    // child goes with OldScreen.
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
    // The surviving root comes first, then the new ones in the order the builder made them.
    EXPECT_EQ(names, (std::vector<std::string>{"AudioManager", "Map", "Pond"}));
    EXPECT_NE(GameObject::find("Pond/Lantern"), nullptr);

    // Loading inside a frame waits for the next frame.
    auto empty = world.loadLevelAsync("empty2");
    world.addFrameHook(FramePhase::Update, "probe", [] {});
    EXPECT_FALSE(empty->isDone());
    world.step(0.1);
    EXPECT_TRUE(empty->isDone());
    // Map and Pond came from the first level and were never marked, so the second load removes
    // them and AudioManager remains.
    EXPECT_EQ(world.rootCount(), 1);
}

// A persistent root keeps its whole subtree, children added after the mark included, and an
// object taken out of that subtree to the root stays persistent; everything else goes, and a
// persistent root moved under a doomed one goes with it.
TEST_F(LevelTest, PersistentTreesSurviveALoadWhileTheOthersGo) {
    GameObject* keeper = GameObject::create("UIRoot");
    dontDestroyOnLoad(keeper);
    GameObject* canvas = GameObject::create("ContentCanvas", keeper);
    GameObject* screen = GameObject::create("LoginPanel", canvas);
    screen->addComponent<Recorder>(journal, "screen");
    GameObject* later = GameObject::create("Later", keeper);  // added after the mark
    later->addComponent<Recorder>(journal, "later");
    GameObject* card = GameObject::create("Card", canvas);
    card->addComponent<Recorder>(journal, "card");
    // The card itself was never marked. It takes persistence from UIRoot's tree at the moment it
    // leaves it.
    card->setParent(nullptr);  // out of the persistent tree, to the root

    GameObject* scene = GameObject::create("Scene");
    GameObject* lantern = GameObject::create("Lantern", scene);
    lantern->addComponent<Recorder>(journal, "lantern");
    GameObject* moved = GameObject::create("Moved");
    dontDestroyOnLoad(moved);
    moved->addComponent<Recorder>(journal, "moved");
    moved->setParent(scene);  // now shares the scene's fate
    world.step(0.1);

    // The returned load is not kept. The swap goes ahead without anyone holding it.
    world.loadLevelAsync("empty2");
    world.runFrames(2, 0.1);
    EXPECT_EQ(journal.count("lantern.onDestroy"), 1);
    EXPECT_EQ(journal.count("moved.onDestroy"), 1);
    for (const char* kept : {"screen", "later", "card"})
        EXPECT_EQ(journal.count(std::string(kept) + ".onDestroy"), 0) << kept;
    EXPECT_NE(GameObject::find("UIRoot/ContentCanvas/LoginPanel"), nullptr);
    EXPECT_NE(GameObject::find("UIRoot/Later"), nullptr);
    std::vector<std::string> names;
    for (GameObject* r : world.roots()) names.push_back(r->name());
    // Moved was marked while a root, but at the load it hangs under Scene, and the root on top
    // decides. Card stays as a root of its own.
    EXPECT_EQ(names, (std::vector<std::string>{"UIRoot", "Card"}));

    // Put back under a tree and out again, the object follows the tree it left.
    card->setParent(keeper);
    EXPECT_FALSE(card->isPersistent()) << "its root decides while it is a child";
    card->setParent(nullptr);
    EXPECT_TRUE(card->isPersistent());
    GameObject* plain = GameObject::create("Plain");
    card->setParent(plain);
    card->setParent(nullptr);
    // Plain was never marked, so leaving its tree clears the persistence that the card had brought
    // from UIRoot.
    EXPECT_FALSE(card->isPersistent());
}

TEST_F(LevelTest, UnknownLevelsFailAtOnce) {
    GameObject::create("Stays");
    auto load = world.loadLevelAsync("no_such_map");
    // Done and failed are both true before any step, so isDone alone does not mean success. The
    // scene is left as it was: Stays is still the one root two frames later.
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
        // Thrown after Half exists. The world catches it during the step and logs it with the
        // level name, and what was built so far stays: there is no rollback.
        throw std::runtime_error("builder broke");
    });
    GameObject* loader = GameObject::create("Loader");
    // Needed for the test: the swap would otherwise destroy Loader along with its routine, and
    // finished would never be set.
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
    // The load completes at the end of the previous step, so the waiting routine gets to resume in
    // this one.
    world.step(0.1);
    EXPECT_TRUE(finished);
    EXPECT_NE(GameObject::find("Half"), nullptr);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Exception in level builder 'broken': builder broke"));
}
