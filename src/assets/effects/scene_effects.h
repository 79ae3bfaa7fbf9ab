// Particle effects placed in the 3D world or on 3D cards. `EffectManager::ShowSceneEffect`
// returns an empty holder at once and fills it with a pooled copy of the effect or a new copy
// of its template once that is loaded; the `BaseEffect` on every copy places it, replays its
// particles, counts its lifetime down and then parks it in the pool and destroys the holder.
// `EffectSizeFixer` fits a particle size to the screen height; `EffectRes` names effect ids.
#pragma once

#include "assets/loading/pools.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class TemplateAsset;
}

namespace assets {

class EffectConfig;

// Effect ids the code asks for by name (the names the scripts use).
struct EffectRes {
    static constexpr int SCENE_HUOQIU = 34;
    static constexpr int Morale_Baoqi_s = 10003;
    static constexpr int Morale_Baoqi_b = 10004;
    static constexpr int Morale_Xuli_s = 10005;
    static constexpr int Morale_Xuli_b = 10006;
    static constexpr int Morale_Release_s = 10007;
    static constexpr int Morale_Release_b = 10008;
};

class BaseEffect : public engine::Behaviour, public ICachableObject {
public:
    using EffectEndDelegate = std::function<void(BaseEffect&)>;

    // Set on the template.
    engine::Vec3 _position{0, 0, 0};
    engine::Vec3 _scale{1, 1, 1};
    engine::Vec3 _rotation{0, 0, 0};
    float _effectTime = 0;
    bool _autoRemove = true;

    EffectEndDelegate EffectEndCallback;

    // Restores the configured placement and lifetime and replays the particles.
    void ResetStatus() override;
    int Id() const override { return mId; }
    void setId(int id) { mId = id; }
    // Reading gives the remaining lifetime; writing sets the configured one.
    float EffectTime() const { return mEffectTime; }
    void setEffectTime(float seconds) { _effectTime = seconds; }
    engine::Vec3 startPosition() const { return _position; }
    engine::GameObject* effectObject() { return gameObject(); }
    engine::Transform& cachedTransform() { return transform(); }

    void start() override;
    void update() override;
    static void describe(engine::Fields& f);

private:
    float mEffectTime = 0;
    int mId = 0;
};

class EffectManager final : public engine::Behaviour {
public:
    // The live manager, or none. A newer manager replaces an older one, which is destroyed.
    static EffectManager* Instance();

    engine::GameObject* ShowSceneEffect(int id, engine::Transform* parent, engine::Vec3 pos,
                                        engine::Vec3 rot);
    engine::GameObject* ShowSceneEffect(int id, engine::Transform* parent, engine::Vec3 pos) {
        return ShowSceneEffect(id, parent, pos, {0, 0, 0});
    }
    engine::GameObject* ShowSceneEffect(int id, engine::Transform* parent) {
        return ShowSceneEffect(id, parent, {0, 0, 0}, {0, 0, 0});
    }
    // The template path of the effect, or none.
    std::optional<std::string> getEffectPath(int id);

    void awake() override;
    void onDestroy() override;

private:
    engine::GameObject* showSceneEffect(int id, engine::Transform* parent, engine::Vec3 pos,
                                        engine::Vec3 rot);
    void onTemplate(int id, const engine::Ref<engine::GameObject>& holder,
                    const std::shared_ptr<engine::TemplateAsset>& proto);
    static void attach(BaseEffect& effect, engine::GameObject& holder);
    EffectConfig* effectConfig();

    std::shared_ptr<EffectConfig> mEffectConfig;
};

// Fits the start size of the particle system on its object to the screen height: size640 at a
// fitted height of 960 or less, size1136 at 1136 or more, linear between.
class EffectSizeFixer final : public engine::Behaviour {
public:
    float size640 = 1;
    float size1136 = 1;

    void start() override;
    static void describe(engine::Fields& f);
};

// Registers BaseEffect, EffectManager and EffectSizeFixer with the component types.
void registerSceneEffectComponents();

}  // namespace assets
