#include "features/growth/growth_effects.h"

#include "assets/effects/scene_effects.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "ui/widgets/render_queue_fixer.h"
#include "ui/widgets/ui_effect_config.h"

namespace features {

namespace {

constexpr int kBackLightEffect = 3000005;

}  // namespace

engine::GameObject* playTimedUiEffect(int effectId, engine::GameObject* parent, double seconds) {
    if (!parent) return nullptr;
    auto effects = config::ProtoManager::Instance().getProto<ui::UIEffectConfig>();
    auto record = effects ? effects->getEffect(effectId) : nullptr;
    if (!record || !engine::Templates::exists(record->effecturl())) return nullptr;
    engine::GameObject* effect = engine::Templates::instantiate(record->effecturl(), parent);
    if (!effect) return nullptr;
    effect->transform().setLocalPosition({0, 0, 0});
    effect->transform().setLocalScale({1, 1, 1});
    effect->transform().setLocalEulerAngles({0, 0, 0});
    effect->setActive(true);
    if (seconds > 0) engine::World::current().destroy(effect, seconds);
    return effect;
}

engine::GameObject* showResultBackLight(engine::GameObject* parent) {
    assets::EffectManager* effects = assets::EffectManager::Instance();
    if (!parent || !effects) return nullptr;
    engine::GameObject* holder = effects->ShowSceneEffect(kBackLightEffect, &parent->transform(), {0, 100, 0});
    if (!holder) return nullptr;
    holder->transform().setLocalScale({1, 1, 1});
    // The light behind the picture draws just above the popup's particles.
    if (engine::GameObject* light = holder->findPath("BackLight(Clone)"))
        if (auto* fixer = light->getComponent<ui::RenderQueueParticleFixer>()) {
            fixer->rendererQueue = 1;
            fixer->flush();
        }
    return holder;
}

}  // namespace features
