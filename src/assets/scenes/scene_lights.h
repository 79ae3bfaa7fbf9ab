// Point lights that the scenes' own shaders compute: `LightSource` marks a light, `LightManager`
// registers the lights of its scene in the process-wide `GameLight` list, and `SteupLight`
// writes each registered light into numbered properties of its renderer's shared materials.
#pragma once

#include "assets/layer_services.h"
#include "core/singleton.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <vector>

namespace assets {

class LightSource final : public engine::Behaviour {
public:
    enum class Type { Point = 0, Directional = 1, Spot = 2 };

    Type lightType = Type::Point;
    engine::Color lightColor = engine::Color::white();
    float Intensity = 1;
    float range = 100;

    static void describe(engine::Fields& f);
};

class GameLight : public core::Singleton<GameLight> {
public:
    void AddLight(LightSource& light);
    // The registered lights in registration order; a light's index is its number.
    std::vector<LightSource*> GetLightInfo() const;
    void ClearLight() { _lightArray.clear(); }
    // Drops the listed lights only, keeping the numbering of the others' order.
    void RemoveLights(const std::vector<engine::Ref<LightSource>>& lights);

private:
    std::vector<engine::Ref<LightSource>> _lightArray;
};

// Registers the lights on its object and below (inactive ones too) as soon as its scene exists,
// so that every SteupLight of the scene sees them at its start; takes only its own lights away
// again when it goes.
class LightManager final : public engine::Behaviour {
public:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void registerLights();

    bool _init = false;
    std::vector<engine::Ref<LightSource>> m_registered;
};

class SteupLight final : public engine::Behaviour {
public:
    void start() override;
};

void registerSceneLightComponents();

}  // namespace assets
