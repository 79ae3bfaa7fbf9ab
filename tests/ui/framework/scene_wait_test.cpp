// The scene step of screens drawn over a 3D background: a screen whose init gate is still closed
// builds only once the scene it asked for has loaded, a built one only switches the background,
// two requests before the load keep the gate balanced, and a screen gone before the load hears
// nothing of it.
#include "framework_fixture.h"

#include "assets/scenes/scene_manager.h"
#include "ui/framework/scene_wait.h"

using uitest::FrameworkTest;
using uitest::JournalPanel;

namespace {

using assets::SceneManager;

class SceneWaitTest : public FrameworkTest {
public:
    SceneWaitTest() {
        // The UI lives through level loads, as the client's does.
        engine::dontDestroyOnLoad(uiRootGo);
    }
    JournalPanel* makePanel(const std::string& name) {
        auto* go = engine::GameObject::create(name, sceneRoot);
        go->addComponent<gui::UIPanel>();
        return go->addComponent<JournalPanel>();
    }
    bool loading() const { return engine::GameObject::find(SceneManager::kLoaderName) != nullptr; }
    void untilLoaded() {
        for (int i = 0; i < 20 && loading(); ++i) frame();
    }
};

}  // namespace

TEST_F(SceneWaitTest, TheGateOpensOnceTheSceneHasLoadedAndABuiltScreenOnlySwitches) {
    JournalPanel* panel = makePanel("P");
    int loaded = 0;
    ui::changeSceneAndWait(*panel, SceneManager::SCENE_CLEAR, [&] { ++loaded; });
    // Asked for a second time while the first is on its way (the screen enabled again).
    ui::changeSceneAndWait(*panel, SceneManager::SCENE_CLEAR);
    EXPECT_EQ(SceneManager::currentScene(), SceneManager::SCENE_CLEAR);
    panel->setBundle(nullptr);
    frame();
    ASSERT_TRUE(loading());
    EXPECT_TRUE(journal.empty()) << "not built over the scene it leaves";
    EXPECT_EQ(panel->initCount(), 2);
    untilLoaded();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.initialize(none)"}));
    EXPECT_EQ(panel->initCount(), 0);

    // Built: a new background, no hold; the callback still comes.
    ui::changeSceneAndWait(*panel, SceneManager::SCENE_MAIN, [&] { ++loaded; });
    EXPECT_EQ(panel->initCount(), 0);
    untilLoaded();
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(journal.size(), 1u) << "built once";
}

TEST_F(SceneWaitTest, TheSceneStandingAlreadyOpensTheGateAtOnceAndAGoneScreenHearsNothing) {
    SceneManager::ChangeScene(SceneManager::SCENE_MAIN);
    untilLoaded();
    JournalPanel* standing = makePanel("Standing");
    ui::changeSceneAndWait(*standing, SceneManager::SCENE_MAIN);
    EXPECT_EQ(standing->initCount(), 2) << "held and let go in the same call";

    JournalPanel* gone = makePanel("Gone");
    int heard = 0;
    ui::changeSceneAndWait(*gone, SceneManager::SCENE_CLEAR, [&] { ++heard; });
    engine::destroyNow(gone->gameObject());
    untilLoaded();
    EXPECT_EQ(heard, 0);
}
