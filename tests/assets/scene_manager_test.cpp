// Scene changes: an empty level, the scene's template placed and its map configuration applied,
// callbacks after placement, and the configuration text read and written.
#include "assets/mesh/image_3d.h"
#include "assets/scenes/map_config.h"
#include "assets/scenes/menu_3d.h"
#include "assets/scenes/scene_input.h"
#include "assets/scenes/scene_lights.h"
#include "assets/scenes/scene_manager.h"
#include "gui/ui_root.h"
#include "engine/services.h"

#include "engine/component_types.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <utility>

#include <filesystem>
#include <string>
#include <vector>

using assets::MapConfig;
using assets::SceneManager;

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() : m_root(engine::Resources::root()) {
        engine::Log::setConsoleOutput(false);
        // The shipped home scene carries pickable items, lights and the rotating menu.
        assets::registerSceneInputComponents();
        assets::registerSceneLightComponents();
        assets::registerMenu3DComponents();
        assets::registerMeshComponents();
        gui::registerComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        engine::resetAllServices();
    }
    ~SceneManagerTest() override {
        engine::Resources::setRoot(m_root);
        engine::resetAllServices();
    }
    void frames(int n) { world.runFrames(n); }
    std::filesystem::path m_root;
    engine::World world;
    engine::LogCapture log;
};

TEST_F(SceneManagerTest, TheHomeSceneIsPlacedWithItsMapConfigurationThenCalledBack) {
    engine::Resources::registerTexture("Scenes/LightMap/map_zhuye_01_far", 64, 64);
    auto* old = engine::GameObject::create("old scene");
    const engine::Ref<engine::GameObject> oldRef(old);
    std::vector<std::string> calls;
    SceneManager::ChangeScene<int>(
        SceneManager::SCENE_MAIN3D,
        [&](const std::string& id, int param) {
            calls.push_back(id + ":" + std::to_string(param));
            // The scene is in place when the requester hears of it.
            EXPECT_NE(engine::GameObject::find("map_zhuye_01(Clone)"), nullptr);
        },
        7);
    EXPECT_EQ(SceneManager::currentScene(), "map_zhuye_01");
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(engine::GameObject::find(SceneManager::kLoaderName), nullptr);
    frames(4);
    EXPECT_EQ(calls, std::vector<std::string>{"map_zhuye_01:7"});
    EXPECT_FALSE(oldRef);  // the level load took the old scene with it
    engine::GameObject* scene = engine::GameObject::find("map_zhuye_01(Clone)");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->transform().parent(), nullptr);
    EXPECT_EQ(engine::GameObject::find(SceneManager::kLoaderName), nullptr);
    EXPECT_TRUE(log.contains("secne ------ secne name = map_zhuye_01(Clone)"));
    EXPECT_TRUE(log.contains("mapdata -----mapData = map_zhuye_01"));

    const engine::RenderSettings& r = engine::RenderSettings::current();
    EXPECT_TRUE(r.fog);
    EXPECT_EQ(r.fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(r.fogEndDistance, 120);
    EXPECT_EQ(r.ambientLight, (engine::Color{0.6f, 0.55f, 0.5f, 1}));
    EXPECT_EQ(r.skybox, nullptr);  // none named: the skybox is removed
    const engine::LightmapSettings& l = engine::LightmapSettings::current();
    ASSERT_EQ(l.lightmaps.size(), 1u);
    ASSERT_TRUE(l.lightmaps[0].lightmapColor);
    EXPECT_EQ(l.lightmaps[0].lightmapColor->width(), 64);
    EXPECT_EQ(l.lightmaps[0].lightmapDir, nullptr);

    // The current scene again: called back at once, nothing loaded.
    int again = 0;
    SceneManager::ChangeScene(SceneManager::SCENE_MAIN3D, [&] { ++again; });
    EXPECT_EQ(again, 1);
    EXPECT_EQ(engine::GameObject::find(SceneManager::kLoaderName), nullptr);
}

TEST_F(SceneManagerTest, RequestsWhileLoadingAndReEntering) {
    engine::Templates::registerTemplate("Scenes/map_xr_02", {{"name", "card scene"}});
    int first = 0, joined = 0;
    SceneManager::ChangeScene(SceneManager::SCENE_CARD, [&] { ++first; });
    SceneManager::ChangeScene(SceneManager::SCENE_CARD, [&] { ++joined; });
    EXPECT_EQ(joined, 0);  // waits for the scene that is still loading
    frames(4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(world.findObjectsOfType<engine::Transform>().size(), 1u);

    // Re-entering the current scene loads it again.
    std::vector<std::string> ids;
    SceneManager::ReEnterScene<std::string>(
        SceneManager::SCENE_CARD, [&](const std::string& id, std::string p) { ids.push_back(id + p); },
        "!");
    frames(4);
    EXPECT_EQ(ids, std::vector<std::string>{"map_xr_02!"});
    EXPECT_NE(engine::GameObject::find("card scene(Clone)"), nullptr);

    // Two overlapping changes: only the later scene is placed; both requesters hear back.
    int a = 0, b = 0;
    SceneManager::ChangeScene("scene_a", [&] { ++a; });
    SceneManager::ChangeScene(SceneManager::SCENE_CARD, [&] { ++b; });
    frames(6);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(SceneManager::currentScene(), "map_xr_02");
    EXPECT_EQ(world.findObjectsOfType<engine::Transform>().size(), 1u);
}

// A level loaded past the scene manager (the battle swaps in its own scenes) destroys the scene
// it placed: asking for that scene afterwards places it again instead of calling back over
// nothing.
TEST_F(SceneManagerTest, ASceneClearedByAnotherLevelLoadIsPlacedAgain) {
    engine::Templates::registerTemplate("Scenes/map_xr_02", {{"name", "card scene"}});
    world.levels().registerLevel("battle level", [](engine::World&) {
        engine::GameObject::create("battle root");
    });
    SceneManager::ChangeScene(SceneManager::SCENE_CARD);
    frames(4);
    ASSERT_NE(engine::GameObject::find("card scene(Clone)"), nullptr);

    world.loadLevelAsync("battle level");
    frames(2);
    ASSERT_EQ(engine::GameObject::find("card scene(Clone)"), nullptr);
    ASSERT_NE(engine::GameObject::find("battle root"), nullptr);

    int called = 0;
    SceneManager::ChangeScene(SceneManager::SCENE_CARD, [&] {
        ++called;
        EXPECT_NE(engine::GameObject::find("card scene(Clone)"), nullptr);
    });
    EXPECT_EQ(called, 0) << "the scene is loaded again, not taken as standing";
    frames(4);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(engine::GameObject::find("battle root"), nullptr);

    // Standing again, the same request is answered at once.
    SceneManager::ChangeScene(SceneManager::SCENE_CARD, [&] { ++called; });
    EXPECT_EQ(called, 2);
}

TEST_F(SceneManagerTest, AMissingTemplateOrConfigurationStillCallsBack) {
    engine::RenderSettings::current().fogDensity = 0.5f;
    int called = 0;
    SceneManager::ChangeScene("map_nowhere", [&] { ++called; });
    frames(4);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No scene template for map_nowhere"));
    EXPECT_FLOAT_EQ(engine::RenderSettings::current().fogDensity, 0.5f);

    // A malformed configuration is refused with a line; nothing is applied.
    engine::Resources::registerText("Scenes/MapConfig/map_bad", R"({"sceneName": 3})");
    EXPECT_FALSE(assets::MapConfigManager::ReadFile("map_bad"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Map configuration cannot be read"));
}

TEST_F(SceneManagerTest, ConfigurationTextRoundTripsWithFractionsAndOptionalKeys) {
    MapConfig config;
    config.sceneName = "map_hetang_01";
    config.mapRenderSet.hasMapSetting = false;
    config.mapRenderSet.fogDensity = 1;
    config.mapRenderSet.skybox = "materials/sky";
    config.lightMap.hasLightMap = true;
    config.lightMap.lightmaps = std::vector<assets::LightMapName>{{std::nullopt, "near_0"}};
    const std::string text = config.WriteConfig();
    EXPECT_NE(text.find("\"fogDensity\":1.0"), std::string::npos);
    EXPECT_NE(text.find("\"lightMapChild0\":{\"lightmapNear\":\"near_0\"}"), std::string::npos);
    EXPECT_LT(text.find("\"skybox\""), text.find("\"hasLightMap\""));

    MapConfig read;
    ASSERT_TRUE(read.ReadConfig(text));
    EXPECT_EQ(read.sceneName, "map_hetang_01");
    EXPECT_EQ(read.mapRenderSet.skybox, std::optional<std::string>("materials/sky"));
    ASSERT_TRUE(read.lightMap.lightmaps);
    EXPECT_EQ((*read.lightMap.lightmaps)[0].lightmapFar, std::nullopt);
    EXPECT_EQ(read.WriteConfig(), text);

    // hasMapSetting false: no render setting changes, whatever the values.
    read.apply();
    EXPECT_FLOAT_EQ(engine::RenderSettings::current().fogDensity, 0.01f);
    // An entry without a colour map still takes its place, with no texture.
    ASSERT_EQ(engine::LightmapSettings::current().lightmaps.size(), 1u);
    EXPECT_EQ(engine::LightmapSettings::current().lightmaps[0].lightmapColor, nullptr);
}

// A number that does not fit its field (an int written as 1e10, a float beyond float range)
// refuses the whole file and keeps the configuration read before.
TEST_F(SceneManagerTest, NumbersOutsideTheirFieldsRangeRefuseTheFile) {
    MapConfig good;
    good.sceneName = "map_good";
    good.lightMap.lightmaps = std::vector<assets::LightMapName>{{std::nullopt, "near_0"}};
    const nlohmann::json base = nlohmann::json::parse(good.WriteConfig());
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"fogMode", 1e10},          {"fogMode", 2.5},           {"fogMode", "2"},
        {"lightMapNum", 1e10},      {"lightMapNum", 4294967296ull},
        {"bakedColorSpace", -3e9},  {"lightmapsMode", 1e300},   {"fogDensity", 1e300},
        {"fogColorr", -1e39},       {"haloStrength", "x"},
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(std::string(key) + " = " + value.dump());
        nlohmann::json bad = base;
        bad[key] = value;
        MapConfig read;
        ASSERT_TRUE(read.ReadConfig(good.WriteConfig()));
        engine::LogCapture log;
        EXPECT_FALSE(read.ReadConfig(bad.dump()));
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, std::string("'") + key + "'"))
            << log.text();
        EXPECT_EQ(read.sceneName, "map_good");
        EXPECT_EQ(read.WriteConfig(), good.WriteConfig());
    }
    // Whole numbers written with a fraction part still read.
    nlohmann::json fractional = base;
    fractional["fogMode"] = 2.0;
    MapConfig read;
    ASSERT_TRUE(read.ReadConfig(fractional.dump()));
    EXPECT_EQ(read.mapRenderSet.fogMode, 2);
}

}  // namespace

namespace {

// A scene of two lights (one inactive) and a lit object with three shared materials, placed
// as the home scene.
TEST_F(SceneManagerTest, SceneLightsReachEverySharedMaterialAndGoWithTheirScene) {
    engine::registerEngineComponents();
    assets::registerSceneLightComponents();
    engine::Templates::registerTemplate("Scenes/map_lit", nlohmann::json::parse(R"({
        "name": "lit", "components": [{"type": "LightManager"}],
        "children": [
          {"name": "lamp", "position": [1, 2, 3],
           "components": [{"type": "LightSource", "Intensity": 2, "range": 8}]},
          {"name": "torch", "active": false,
           "components": [{"type": "LightSource", "lightColor": [1, 0, 0, 1]}]},
          {"name": "wall", "components": [{"type": "MeshRenderer"}, {"type": "SteupLight"}]}]})"));
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int i = 0; i < 3; ++i)
        materials.push_back(std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent")));
    SceneManager::ChangeScene("map_lit", [&] {
        engine::GameObject::find("lit(Clone)/wall")
            ->getComponent<engine::MeshRenderer>()
            ->setSharedMaterials(materials);
    });
    frames(5);
    ASSERT_EQ(assets::GameLight::Instance().GetLightInfo().size(), 2u);
    for (const auto& m : materials) {
        EXPECT_FLOAT_EQ(m->getFloat("_PointLightIntensity0"), 2);
        EXPECT_FLOAT_EQ(m->getFloat("_PointLightRange0"), 8);
        EXPECT_EQ(m->getVector("_PointLightPos0"), engine::Vec4(1, 2, 3, 0));
        EXPECT_EQ(m->getColor("_PointLightColor1"), (engine::Color{1, 0, 0, 1}));
        EXPECT_FLOAT_EQ(m->getFloat("_PointLightRange1"), 100);
    }
    // Another scene takes the lights with it; an unrelated light stays registered.
    auto* keep = engine::GameObject::create("keep");
    engine::dontDestroyOnLoad(keep);
    assets::GameLight::Instance().AddLight(*keep->addComponent<assets::LightSource>());
    SceneManager::ChangeScene("map_dark");
    frames(4);
    EXPECT_EQ(assets::GameLight::Instance().GetLightInfo().size(), 1u);
}

}  // namespace
