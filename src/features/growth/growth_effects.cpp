/*
 * Places effects under a screen object and hands back the placed object, or null when there is
 * none, so callers must test the result.
 */
#include "features/growth/growth_effects.h"

#include "assets/effects/scene_effects.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/widgets/render_queue_fixer.h"
#include "ui/widgets/ui_effect_config.h"

namespace features::growth {

engine::GameObject* playTimedUiEffect(int effectId, engine::GameObject* parent, double seconds) {
    engine::GameObject* effect = ui::placeUIEffect(effectId, parent, seconds);
    // Switched on explicitly, so the copy shows even if it was placed inactive.
    if (effect) effect->setActive(true);
    return effect;
}

engine::GameObject* showResultBackLight(engine::GameObject* parent) {
    assets::EffectManager* effects = assets::EffectManager::Instance();
    if (!parent || !effects) return nullptr;
    engine::GameObject* holder = effects->ShowSceneEffect(kResultBackLightEffect, &parent->transform(), {0, 100, 0});
    if (!holder) return nullptr;
    holder->transform().setLocalScale({1, 1, 1});
    // The light behind the picture draws just above the popup's particles.
    if (engine::GameObject* light = holder->findPath("BackLight(Clone)"))
        if (auto* fixer = light->getComponent<ui::RenderQueueParticleFixer>()) {
            // The new queue value is set before flush(), which then works with 1 and not the
            // earlier value. If the child or its fixer is missing, the holder is still returned
            // with its depth unchanged.
            fixer->rendererQueue = 1;
            fixer->flush();
        }
    return holder;
}

}  // namespace features::growth
