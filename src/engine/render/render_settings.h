// The scene-wide render settings (ambient light, fog, halo, flares, skybox) and light-map
// settings, kept as plain state that scene loading writes and tests read.
#pragma once

#include "engine/math.h"

#include <memory>
#include <vector>

namespace engine {

class Material;
class Texture2D;
class Asset;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class ColorSpace { Gamma, Linear };
enum class LightmapsMode { NonDirectional, CombinedDirectional };

struct RenderSettings {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    float flareFadeSpeed = 3;
    float flareStrength = 1;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    FogMode fogMode = FogMode::ExponentialSquared;
    float haloStrength = 0.5f;
    std::shared_ptr<Material> skybox;

    // The process's settings.
    static RenderSettings& current() {
        static RenderSettings settings;
        return settings;
    }
    static void reset() { current() = RenderSettings{}; }
};

// One light map: its colour map and, for directional light maps, its direction map.
struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

struct LightmapSettings {
    std::vector<LightmapData> lightmaps;
    ColorSpace bakedColorSpace = ColorSpace::Gamma;
    LightmapsMode lightmapsMode = LightmapsMode::NonDirectional;
    std::shared_ptr<Asset> lightProbes;

    static LightmapSettings& current() {
        static LightmapSettings settings;
        return settings;
    }
    static void reset() { current() = LightmapSettings{}; }
};

}  // namespace engine
