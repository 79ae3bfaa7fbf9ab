/*
 * Gathers the lights found below each `LightManager` into one shared list, from which `SteupLight`
 * copies them into material properties. The copy is made once, in `SteupLight::start`, so lights
 * must be registered before that, which `awake` takes care of; later changes to a light are not
 * carried over.
 */
#include "assets/scenes/scene_lights.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"

#include <algorithm>
#include <string>

namespace assets {

void LightSource::describe(engine::Fields& f) {
    f.property<LightSource, int>(
         "lightType", [](const LightSource& l) { return static_cast<int>(l.lightType); },
         [](LightSource& l, int v) {
             // Any number other than 1 or 2 reads as Point, so 7 does too.
             l.lightType = v == 1 ? Type::Directional : v == 2 ? Type::Spot : Type::Point;
         })
        .value("lightColor", &LightSource::lightColor)
        .value("Intensity", &LightSource::Intensity)
        .value("range", &LightSource::range);
}

void GameLight::AddLight(LightSource& light) {
    _lightArray.emplace_back(&light);
}

// Destroyed lights are skipped, so numbers count live lights only: if the first of three is gone,
// the second becomes number 0.
std::vector<LightSource*> GameLight::GetLightInfo() const {
    std::vector<LightSource*> out;
    for (const engine::Ref<LightSource>& light : _lightArray)
        if (LightSource* l = light.get()) out.push_back(l);
    return out;
}

void GameLight::RemoveLights(const std::vector<engine::Ref<LightSource>>& lights) {
    std::erase_if(_lightArray, [&](const engine::Ref<LightSource>& light) {
        return !light || std::find(lights.begin(), lights.end(), light) != lights.end();
    });
}

void LightManager::registerLights() {
    // Both `awake` and `start` call this; without the flag each light would be listed twice and
    // take two numbers.
    if (_init) return;
    _init = true;
    for (LightSource* light : getComponentsInChildren<LightSource>(true)) {
        GameLight::Instance().AddLight(*light);
        m_registered.emplace_back(light);
    }
}

void LightManager::awake() {
    registerLights();
}

void LightManager::start() {
    registerLights();
}

void LightManager::onDestroy() {
    if (GameLight::isInstance()) GameLight::Instance().RemoveLights(m_registered);
    m_registered.clear();
}

void SteupLight::start() {
    engine::Renderer* renderer = getComponent<engine::Renderer>();
    if (!renderer) return;
    const std::vector<LightSource*> lights = GameLight::Instance().GetLightInfo();
    for (size_t i = 0; i < lights.size(); ++i) {
        const std::string n = std::to_string(i);
        const LightSource& light = *lights[i];
        const engine::Vec3 p = light.transform().position();
        // The third light fills `_PointLightRange2` and its siblings. These are shared materials,
        // so other renderers using them see the values too.
        for (const std::shared_ptr<engine::Material>& m : renderer->sharedMaterials()) {
            if (!m) continue;
            m->setFloat("_PointLightIntensity" + n, light.Intensity);
            m->setFloat("_PointLightRange" + n, light.range);
            m->setColor("_PointLightColor" + n, light.lightColor);
            m->setVector("_PointLightPos" + n, engine::Vec4(p.x, p.y, p.z, 0));
        }
    }
}

void registerSceneLightComponents() {
    engine::ComponentTypes::add<LightSource>("LightSource");
    engine::ComponentTypes::add<LightManager>("LightManager");
    engine::ComponentTypes::add<SteupLight>("SteupLight");
}

}  // namespace assets
