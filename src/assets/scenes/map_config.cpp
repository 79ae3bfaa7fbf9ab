/*
 * Carries a scene's light map and render settings between JSON text, a MapConfig object and the
 * engine's current settings. ReadFile finds the text by scene id and hands it to ReadConfig, which
 * passes numbers through range-checked readers; WriteConfig emits the same keys again. The
 * configuration holds textures and the skybox as names, and they are loaded only when the getters
 * run, as apply does. Applying is a separate step that the caller takes after a successful read.
 */
#include "assets/scenes/map_config.h"

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/resources.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace assets {

namespace {

// Null stands both for a name that is not set and for a path with no texture behind it, so a light
// map can have its far or near half alone.
std::shared_ptr<engine::Texture2D> lightMapTexture(const std::optional<std::string>& name) {
    if (!name) return nullptr;
    const std::string path = std::string(MapConfigManager::SCENE_LIGHTMAP_PATH) + *name;
    if (!engine::Resources::isTexture2D(path)) return nullptr;
    return engine::Resources::loadTexture(path);
}

// Floats keep a fraction part in the text, as the readers of these files expect.
nlohmann::json floatValue(float v) {
    // Widening a float to a double is exact: 0.1f is written as 0.10000000149011612, which narrows
    // back to the same float.
    return static_cast<double>(v);
}

// A value of the file that does not fit the field it is read into.
struct OutOfRange : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A whole number that fits an int (written as 3 or 3.0).
int readInt(const nlohmann::json& j, const std::string& key) {
    // at() throws a JSON exception for a missing key; ReadConfig catches it beside OutOfRange.
    const nlohmann::json& v = j.at(key);
    if (v.is_number_integer()) {
        // The parser stores non-negative whole numbers as unsigned. Each kind is compared in its
        // own 64-bit type before it is narrowed, as 4294967297 would otherwise wrap to 1.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return static_cast<int>(u);
        } else {
            const auto i = v.get<std::int64_t>();
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return static_cast<int>(i);
        }
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is tested before the cast because converting a double that does not fit an int
        // is undefined. 3.0 gives 3, while 3.5 falls through to the throw at the end.
        if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    } else {
        throw OutOfRange("'" + key + "' is not a number");
    }
    throw OutOfRange("'" + key + "' is not a whole number within the range of an int");
}

// A finite number within the range of a float, so that what is read writes back the same.
float readFloat(const nlohmann::json& j, const std::string& key) {
    const nlohmann::json& v = j.at(key);
    if (!v.is_number()) throw OutOfRange("'" + key + "' is not a number");
    const double d = v.get<double>();
    // Tested on the double, before narrowing: 1e39 is a valid double but too large for a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw OutOfRange("'" + key + "' is outside the range of a float");
    return static_cast<float>(d);
}

}  // namespace

// No path and a path without a material both give null, and apply() then sets the engine's skybox
// to null.
std::shared_ptr<engine::Material> MapRenderSettings::GetSkyBox() const {
    if (!skybox || !engine::Resources::isMaterial(*skybox)) return nullptr;
    return engine::Resources::loadMaterial(*skybox);
}

std::shared_ptr<engine::Texture2D> LightMapName::GetLightMapFar() const {
    return lightMapTexture(lightmapFar);
}

std::shared_ptr<engine::Texture2D> LightMapName::GetLightMapNear() const {
    return lightMapTexture(lightmapNear);
}

bool MapConfig::ReadConfig(const std::string& text) {
    // The fields are filled in a separate object, so an exception halfway leaves this one
    // untouched. Success replaces everything, including lightProbes, which the text does not carry
    // and which therefore becomes null.
    MapConfig read;
    try {
        const nlohmann::json j = nlohmann::json::parse(text);
        // One colour is spread over four keys, the name plus a channel letter: "fogColor" is read
        // from "fogColorr", "fogColorg", "fogColorb" and "fogColora".
        auto color = [&](const std::string& key) {
            return engine::Color(readFloat(j, key + "r"), readFloat(j, key + "g"),
                                 readFloat(j, key + "b"), readFloat(j, key + "a"));
        };
        read.sceneName = j.at("sceneName").get<std::string>();
        MapRenderSettings& r = read.mapRenderSet;
        r.hasMapSetting = j.at("hasMapSetting").get<bool>();
        r.ambientLight = color("ambientLight");
        r.flareFadeSpeed = readFloat(j, "flareFadeSpeed");
        r.flareStrength = readFloat(j, "flareStrength");
        r.fog = j.at("fog").get<bool>();
        r.fogColor = color("fogColor");
        r.fogDensity = readFloat(j, "fogDensity");
        r.fogEndDistance = readFloat(j, "fogEndDistance");
        r.fogMode = readInt(j, "fogMode");
        r.fogStartDistance = readFloat(j, "fogStartDistance");
        r.haloStrength = readFloat(j, "haloStrength");
        // The skybox may be absent, unlike the keys read through at() alone. If the key is there
        // it must hold a string; a JSON null fails the whole read.
        if (j.contains("skybox")) r.skybox = j.at("skybox").get<std::string>();
        LightMapData& l = read.lightMap;
        l.hasLightMap = j.at("hasLightMap").get<bool>();
        const int n = readInt(j, "lightMapNum");
        // A count of zero or less leaves the list unset instead of empty. WriteConfig writes 0 for
        // either.
        if (n > 0) {
            l.lightmaps.emplace();
            for (int i = 0; i < n; ++i) {
                // Each light map has its own numbered key: a count of 2 needs "lightMapChild0" and
                // "lightMapChild1". A missing one throws, so a count that is too high fails the
                // read.
                const nlohmann::json& entry = j.at("lightMapChild" + std::to_string(i));
                LightMapName name;
                if (entry.contains("lightmapFar"))
                    name.lightmapFar = entry.at("lightmapFar").get<std::string>();
                if (entry.contains("lightmapNear"))
                    name.lightmapNear = entry.at("lightmapNear").get<std::string>();
                l.lightmaps->push_back(std::move(name));
            }
        }
        l.bakedColorSpace = readInt(j, "bakedColorSpace");
        l.lightmapsMode = readInt(j, "lightmapsMode");
    } catch (const nlohmann::json::exception& e) {
        engine::Log::errorf("Map configuration cannot be read: {}", e.what());
        return false;
    } catch (const OutOfRange& e) {
        engine::Log::errorf("Map configuration cannot be read: {}", e.what());
        return false;
    }
    *this = std::move(read);
    return true;
}

std::string MapConfig::WriteConfig() const {
    // The ordered type keeps keys in the order they are assigned below; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    const MapRenderSettings& r = mapRenderSet;
    auto color = [&](const std::string& key, engine::Color c) {
        j[key + "r"] = floatValue(c.r);
        j[key + "g"] = floatValue(c.g);
        j[key + "b"] = floatValue(c.b);
        j[key + "a"] = floatValue(c.a);
    };
    j["sceneName"] = sceneName;
    j["hasMapSetting"] = r.hasMapSetting;
    color("ambientLight", r.ambientLight);
    j["flareFadeSpeed"] = floatValue(r.flareFadeSpeed);
    j["flareStrength"] = floatValue(r.flareStrength);
    j["fog"] = r.fog;
    color("fogColor", r.fogColor);
    j["fogDensity"] = floatValue(r.fogDensity);
    j["fogEndDistance"] = floatValue(r.fogEndDistance);
    j["fogMode"] = r.fogMode;
    j["fogStartDistance"] = floatValue(r.fogStartDistance);
    j["haloStrength"] = floatValue(r.haloStrength);
    if (r.skybox) j["skybox"] = *r.skybox;
    j["hasLightMap"] = lightMap.hasLightMap;
    const int n = lightMap.lightmaps ? static_cast<int>(lightMap.lightmaps->size()) : 0;
    j["lightMapNum"] = n;
    for (int i = 0; i < n; ++i) {
        const LightMapName& name = (*lightMap.lightmaps)[i];
        // Starting from an explicit object writes a light map without names as {} and not as null.
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        if (name.lightmapFar) entry["lightmapFar"] = *name.lightmapFar;
        if (name.lightmapNear) entry["lightmapNear"] = *name.lightmapNear;
        j["lightMapChild" + std::to_string(i)] = entry;
    }
    j["bakedColorSpace"] = lightMap.bakedColorSpace;
    j["lightmapsMode"] = lightMap.lightmapsMode;
    return j.dump();
}

void MapConfig::apply() const {
    if (lightMap.hasLightMap) {
        engine::LightmapSettings& s = engine::LightmapSettings::current();
        std::vector<engine::LightmapData> maps;
        // With the flag set but no list, the empty vector still replaces the engine's light maps,
        // so those of an earlier scene do not stay.
        if (lightMap.lightmaps) {
            for (const LightMapName& name : *lightMap.lightmaps)
                maps.push_back({name.GetLightMapFar(), name.GetLightMapNear()});
        }
        s.lightmaps = std::move(maps);
        // Only 1 selects Linear; every other number, the default -1 included, means Gamma.
        s.bakedColorSpace =
            lightMap.bakedColorSpace == 1 ? engine::ColorSpace::Linear : engine::ColorSpace::Gamma;
        s.lightmapsMode = lightMap.lightmapsMode == 1 ? engine::LightmapsMode::CombinedDirectional
                                                      : engine::LightmapsMode::NonDirectional;
        s.lightProbes = lightMap.lightProbes;
    }
    if (mapRenderSet.hasMapSetting) {
        const MapRenderSettings& r = mapRenderSet;
        engine::RenderSettings& s = engine::RenderSettings::current();
        s.ambientLight = r.ambientLight;
        s.flareFadeSpeed = r.flareFadeSpeed;
        s.flareStrength = r.flareStrength;
        s.fog = r.fog;
        s.fogColor = r.fogColor;
        s.fogDensity = r.fogDensity;
        s.fogEndDistance = r.fogEndDistance;
        // The check guards the cast: a number outside 1 to 3 leaves the engine's present fog mode
        // in place.
        if (r.fogMode >= 1 && r.fogMode <= 3) s.fogMode = static_cast<engine::FogMode>(r.fogMode);
        s.fogStartDistance = r.fogStartDistance;
        s.haloStrength = r.haloStrength;
        s.skybox = r.GetSkyBox();
    }
}

std::optional<MapConfig> MapConfigManager::ReadFile(const std::string& sceneId) {
    const std::string path = SCENE_CONFIG_PATH + sceneId;
    // A scene without a text resource is an ordinary case and returns without a log line; text
    // that cannot be read is logged by ReadConfig.
    if (!engine::Resources::isText(path)) return std::nullopt;
    const std::optional<std::string> text = engine::Resources::loadText(path);
    if (!text) return std::nullopt;
    MapConfig config;
    if (!config.ReadConfig(*text)) return std::nullopt;
    return config;
}

}  // namespace assets
