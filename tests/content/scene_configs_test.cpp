// Every shipped 3D scene comes with the map configuration the scene loader applies: readable,
// naming its own scene, and naming only light maps that the resources hold.
#include "assets/scenes/map_config.h"
#include "engine/log.h"
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Points the global resource root at the shipped content, lists the scene files straight under its
// Scenes folder, and reads each one's configuration by id. Each light map named there is then
// looked up as a texture under that same root, so the root has to be set before the first read.
// The earlier root is put back at the end, since it is shared by the whole process.
TEST(ShippedScenes, EverySceneHasAReadableMapConfigurationWithItsLightMaps) {
    engine::Log::setConsoleOutput(false);
    engine::LogCapture log;
    const fs::path previous = engine::Resources::root();
    const fs::path root = fs::path(VERMILION_CONTENT_DIR) / "resources";
    engine::Resources::setRoot(root);
    std::vector<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(root / "Scenes")) {
        // The id is the file name less its last extension, so "home.json" gives "home"; subfolders
        // are not entered.
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            scenes.push_back(entry.path().stem().string());
    }
    // Without this floor an empty folder would pass, as the loop below would check nothing.
    EXPECT_GE(scenes.size(), 2u) << "the home scene and the menu's scene";
    for (const std::string& id : scenes) {
        SCOPED_TRACE(id);
        const std::optional<assets::MapConfig> config = assets::MapConfigManager::ReadFile(id);
        // Stops the test here, because the lines below dereference the optional.
        ASSERT_TRUE(config.has_value()) << log.text();
        EXPECT_EQ(config->sceneName, id);
        // An absent list counts as an empty one, so a scene without light maps passes.
        for (const assets::LightMapName& map : config->lightMap.lightmaps.value_or(
                 std::vector<assets::LightMapName>{})) {
            // Either name of a pair may be absent; only those given are looked up.
            for (const std::optional<std::string>& name : {map.lightmapFar, map.lightmapNear}) {
                if (!name) continue;
                EXPECT_TRUE(engine::Resources::isTexture2D(
                    std::string(assets::MapConfigManager::SCENE_LIGHTMAP_PATH) + *name))
                    << "light map " << *name;
            }
        }
    }
    engine::Resources::setRoot(previous);
}
