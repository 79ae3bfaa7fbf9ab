/*
 * Keeps track of the one live draw stage and undoes what an animation does to it. The stage
 * records its camera's pose as it awakes, and ResetCamera returns the camera to that pose after a
 * run. The ground light is created on first demand and afterwards only switched on and off, until
 * the stage is destroyed.
 */
#include "features/shop/draw/draw_card_scene.h"

#include "engine/animation.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/shop/draw/draw_card_animation.h"
#include "features/shop/draw/draw_diamond_ten_anim.h"
#include "features/shop/draw/draw_gold_ten_anim.h"
#include "features/shop/draw/draw_stage_anim.h"

namespace features::shop {

namespace {
// A function-local static is built on first use, so it does not depend on the order in which other
// files initialise their statics.
engine::Ref<DrawCardScene>& live() {
    static engine::Ref<DrawCardScene> instance;
    return instance;
}
}  // namespace

DrawCardScene* DrawCardScene::Instance() { return live().get(); }

void DrawCardScene::awake() {
    // The older stage is removed while live() still names it, so its onDestroy empties the slot
    // before the new stage is written into it.
    if (DrawCardScene* older = live().get(); older && older != this) engine::destroyNow(older);
    live() = engine::Ref<DrawCardScene>(this);
    // The pose is read here, before an animation has moved the camera; local values are stored
    // because ResetCamera writes local values back.
    if (_sceneCamera) {
        const engine::Transform& t = _sceneCamera->transform();
        m_cameraPosition = t.localPosition();
        m_cameraEuler = t.localEulerAngles();
        m_cameraScale = t.localScale();
    }
}

void DrawCardScene::onDestroy() {
    // Only the current holder empties the slot, so a late end of a replaced stage cannot
    // unregister the newer one.
    if (live().get() == this) live() = engine::Ref<DrawCardScene>();
    if (_groundEffect) engine::destroyNow(_groundEffect.get());
}

void DrawCardScene::ResetCamera() {
    if (!_sceneCamera) return;
    if (auto* anim = _sceneCamera->getComponent<engine::Animation>()) {
        // The animation is stopped and removed before the pose is written, or it could move the
        // camera again afterwards.
        anim->stop();
        engine::destroyNow(anim);
    }
    engine::Transform& t = _sceneCamera->transform();
    t.setLocalPosition(m_cameraPosition);
    t.setLocalEulerAngles(m_cameraEuler);
    t.setLocalScale(m_cameraScale);
}

void DrawCardScene::PlayGroundEffect() {
    if (_groundEffect) {
        _groundEffect->setActive(false);  // shown again from its start
        _groundEffect->setActive(true);
        return;
    }
    if (m_groundMissing) return;
    // The template keeps its own pose under the building object.
    engine::GameObject* parent = _bulidingObj ? _bulidingObj.get() : gameObject();
    engine::GameObject* effect =
        engine::Templates::exists(kGroundEffectPath) ? engine::Templates::instantiate(kGroundEffectPath, parent) : nullptr;
    if (!effect) {
        m_groundMissing = true;  // said once; the draw goes on without the light
        engine::Log::warningf("DrawCardScene: no ground effect at {}", kGroundEffectPath);
        return;
    }
    _groundEffect = engine::Ref<engine::GameObject>(effect);
    effect->setActive(true);
}

void DrawCardScene::StopGroundEffect() {
    // The object is only hidden, and PlayGroundEffect reuses it for the next draw.
    if (_groundEffect) _groundEffect->setActive(false);
}

void DrawCardScene::describe(engine::Fields& f) {
    f.ref("_cameraParent", &DrawCardScene::_cameraParent)
        .ref("_sceneCamera", &DrawCardScene::_sceneCamera)
        .ref("_bulidingObj", &DrawCardScene::_bulidingObj);
}

void registerDrawCardScene() {
    engine::ComponentTypes::add<DrawCardScene>("DrawCardScene");
    // One class plays both single draws (the template says which props it has).
    engine::ComponentTypes::add<DrawOneAnim>("DrawOneAnim");
    engine::ComponentTypes::add<DrawGoldTenAnim>("DrawGoldTenAnim");
    engine::ComponentTypes::add<DrawDiamondTenAnim>("DrawDiamondTenAnim");
    engine::ComponentTypes::add<DrawCardAnimation>("DrawCardAnimation");
}

}  // namespace features::shop
