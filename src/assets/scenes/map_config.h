// The map configuration of a 3D scene: light maps and render settings read from a JSON text
// resource "Scenes/MapConfig/<scene id>", and written back in the same format for the tools
// that produce these texts.
#pragma once

#include "engine/math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Asset;
class Material;
class Texture2D;
}  // namespace engine

namespace assets {

struct MapRenderSettings {
    bool hasMapSetting = false;
    engine::Color ambientLight;
    float flareFadeSpeed = 0;
    float flareStrength = 0;
    bool fog = false;
    engine::Color fogColor;
    float fogDensity = 0;
    float fogEndDistance = 0;
    int fogMode = 1;
    float fogStartDistance = 0;
    float haloStrength = 0;
    std::optional<std::string> skybox;

    // The material at the skybox path, or none.
    std::shared_ptr<engine::Material> GetSkyBox() const;
};

struct LightMapName {
    std::optional<std::string> lightmapFar;
    std::optional<std::string> lightmapNear;

    std::shared_ptr<engine::Texture2D> GetLightMapFar() const;
    std::shared_ptr<engine::Texture2D> GetLightMapNear() const;
};

struct LightMapData {
    bool hasLightMap = false;
    std::optional<std::vector<LightMapName>> lightmaps;
    int bakedColorSpace = -1;
    int lightmapsMode = 0;
    std::shared_ptr<engine::Asset> lightProbes;  // never read from the text
};

class MapConfig {
public:
    std::string sceneName;
    LightMapData lightMap;
    MapRenderSettings mapRenderSet;

    // False, with a line naming the fault, for text that is not such a configuration; the
    // configuration is then left as it was.
    bool ReadConfig(const std::string& text);
    std::string WriteConfig() const;
    // Applies the light maps, then the render settings, each only when its flag is set.
    void apply() const;
};

struct MapConfigManager {
    static constexpr const char* SCENE_CONFIG_PATH = "Scenes/MapConfig/";
    static constexpr const char* SCENE_LIGHTMAP_PATH = "Scenes/LightMap/";

    // None when the scene has no configuration text, or the text cannot be read.
    static std::optional<MapConfig> ReadFile(const std::string& sceneId);
};

}  // namespace assets
