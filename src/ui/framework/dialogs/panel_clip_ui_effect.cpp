/*
 * Turns a panel's clip region into corners in the event camera's space and publishes them to the
 * shaders on update. The region is read a single time in start, which also sets the flag that
 * update waits for; update converts the corners again, so movement of the panel is followed
 * through its transform. clipEffectByTranform is a separate route that writes the same region
 * field in another layout.
 */
#include "ui/framework/dialogs/panel_clip_ui_effect.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/render/shader.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/ui_camera.h"
#include "ui/framework/ui_config.h"

namespace ui {

namespace {

// Where the clip corners are expressed: the parent of the event camera's object (the camera's
// own object when it has no parent); null without an event camera.
const engine::Transform* cameraSpace() {
    gui::UICamera* camera = gui::UICamera::currentCamera();
    if (camera == nullptr) return nullptr;
    const engine::Transform& t = camera->transform();
    return t.parent() ? t.parent() : &t;
}

}  // namespace

void PanelClipUIEffect::start() {
    gui::UIPanel* panel = getComponent<gui::UIPanel>();
    _panel = panel;
    if (panel == nullptr || !panel->hasClipping()) return;
    _init = true;
    const engine::Vec4 clip = panel->finalClipRegion();  // centre x, centre y, width, height
    // Centre and size become two corners: centre (10, 20) with size (200, 100) gives (-90, -30,
    // 110, 70).
    _PanelClipRegion = {clip.x - clip.z / 2, clip.y - clip.w / 2, clip.x + clip.z / 2,
                        clip.y + clip.w / 2};
}

void PanelClipUIEffect::update() {
    if (!_init) return;
    gui::UIPanel* panel = _panel.get();
    if (panel == nullptr) return;
    // When this conversion is skipped, the corners keep their last values and are still published
    // below.
    if (panel->usedForUI() && panel->transform().parent() != nullptr) {
        if (const engine::Transform* space = cameraSpace()) {
            const engine::Transform& own = panel->transform();
            leftTop = space->inverseTransformPoint(
                own.transformPoint({_PanelClipRegion.x, _PanelClipRegion.y, leftTop.z}));
            rightButtom = space->inverseTransformPoint(
                own.transformPoint({_PanelClipRegion.z, _PanelClipRegion.w, rightButtom.z}));
        }
    }
    const auto* config = getComponentInParent<UIConfig>();
    if (config == nullptr) return;
    // Integer halves of the canvas, as the clipped effects' shaders divide by them.
    const float hw = static_cast<float>(config->CanvasWidth / 2);
    const float hh = static_cast<float>(config->CanvasHeight / 2);
    // A canvas side of 0 or 1 has an integer half of zero, which must not reach the divisions
    // below.
    if (hw == 0 || hh == 0) return;
    // With a half width of 640, x -320 is sent as -0.5. The vector is global, so one rectangle is
    // in force at a time.
    engine::Shader::setGlobalVector(
        "_MyClip", {leftTop.x / hw, leftTop.y / hh, rightButtom.x / hw, rightButtom.y / hh});
}

void PanelClipUIEffect::clipEffectByTranform() {
    gui::UIPanel* panel = getComponent<gui::UIPanel>();
    if (panel == nullptr) return;
    if (panel->hasClipping()) {
        const engine::Vec4 clip = panel->finalClipRegion();
        const engine::World& world = gameObject()->world();
        const float halfWidth = clip.z != 0 ? clip.z / 2 : static_cast<float>(world.screenWidth()) / 2;
        const float halfHeight =
            clip.w != 0 ? clip.w / 2 : static_cast<float>(world.screenHeight()) / 2;
        // Here z and w are half sizes, not the maximum corner that start stores. Centre (10, 20)
        // and size (200, 0) on a screen 720 high give (9.5, 20.5, 100, 360).
        _PanelClipRegion = {clip.x - 0.5f, clip.y + 0.5f, halfWidth, halfHeight};
    }
    if (panel->usedForUI() && panel->transform().parent() != nullptr) {
        if (gui::UICamera* camera = gui::UICamera::currentCamera()) {
            // The camera-relative position replaces the centre stored above, while the half sizes
            // stay.
            center = camera->transform().inverseTransformPoint(panel->transform().position());
            _PanelClipRegion.x = center.x;
            _PanelClipRegion.y = center.y;
        }
    }
}

void PanelClipUIEffect::describe(engine::Fields& f) {
    f.value("leftTop", &PanelClipUIEffect::leftTop)
        .value("rightButtom", &PanelClipUIEffect::rightButtom)
        .value("center", &PanelClipUIEffect::center);
}

void registerPanelClipComponents() {
    engine::ComponentTypes::add<PanelClipUIEffect>("PanelClipUIEffect");
}

}  // namespace ui
