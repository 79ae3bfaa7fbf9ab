// The PvP screens drawn over a 3D background: each switches the background to its own scene
// when it comes up (the hub to the main scene, the arena and the cross-server arena's screens
// to the plain one) and builds itself only once that scene has been placed.
#include <gtest/gtest.h>

#include "assets/scenes/scene_manager.h"
#include "features/pvp/gsa/gsa_manager.h"
#include "pvp_fixture.h"
#include "ui/framework/panel_base.h"

namespace pvptest {
namespace {

using assets::SceneManager;

class PvpScenes : public PvpTest {};

TEST_F(PvpScenes, EachScreenSwitchesTheBackgroundAndBuildsOnceItHasLoaded) {
    buildUi();
    struct Case {
        const char* path;
        const char* scene;
    };
    const Case cases[] = {
        {"panels/PvpPanel", SceneManager::SCENE_MAIN},
        {"panels/ArenaPanel", SceneManager::SCENE_CLEAR},
        {features::pvp::kGsaSignUpPanel, SceneManager::SCENE_CLEAR},
        {features::pvp::kGsaScorePanel, SceneManager::SCENE_CLEAR},
        {features::pvp::kGsaTop32Panel, SceneManager::SCENE_CLEAR},
        {features::pvp::kGsaTop8Panel, SceneManager::SCENE_CLEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Another scene stands before each screen opens.
        SceneManager::ChangeScene(SceneManager::SCENE_UI);
        ASSERT_TRUE(frameUntil([] { return find(SceneManager::kLoaderName) == nullptr; }));
        const std::string name = std::string(c.path).substr(std::string(c.path).rfind('/') + 1);
        const std::string path = "UIRoot/ContentCanvas/" + name + "(Clone)";
        ui::PanelManager::Instance().changeSceneStart(c.path, nullptr, true, false);
        ASSERT_TRUE(frameUntil([&] { return find(path) != nullptr; }, 3));
        auto* panel = find(path)->getComponent<ui::PanelBase>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(SceneManager::currentScene(), c.scene);
        ASSERT_NE(find(SceneManager::kLoaderName), nullptr) << "the scene is still loading";
        EXPECT_GT(panel->initCount(), 0) << "not built over the scene it leaves";
        ASSERT_TRUE(frameUntil([] { return find(SceneManager::kLoaderName) == nullptr; }));
        frames(2);
        EXPECT_EQ(panel->initCount(), 0) << "built once the scene has loaded";
    }
}

}  // namespace
}  // namespace pvptest
