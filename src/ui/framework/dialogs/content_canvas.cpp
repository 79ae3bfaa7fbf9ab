/*
 * Fits screen content to the device by polling the screen size each frame and moving transforms
 * when it changes. The canvas takes its scale and offset from the UIConfig above it, found once at
 * start. The corner adaptor looks up its UIConfig at each placement and moves two anchors by the
 * height the screen has beyond the design. Transforms are written only when the value differs.
 */
#include "ui/framework/dialogs/content_canvas.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "ui/framework/ui_config.h"

namespace ui {

void UIContentCanvas::start() {
    mConfig = getComponentInParent<UIConfig>();
    applyScale();
}

void UIContentCanvas::update() {
    const engine::World& w = world();
    // The buffered size starts at 0 by 0, so a real screen differs from it until applyScale has
    // succeeded once.
    if (w.screenWidth() != mBuffScreenWidth || w.screenHeight() != mBuffScreenHeight) applyScale();
}

void UIContentCanvas::applyScale() {
    if (!mConfig) {
        engine::Log::error("no UIConfig found");
        return;
    }
    const float s = mConfig->Scale();
    if (s <= 0) return;
    // The size is recorded only after the checks above, so while the scale isn't positive yet,
    // update keeps trying.
    mBuffScreenWidth = world().screenWidth();
    mBuffScreenHeight = world().screenHeight();
    engine::Transform& t = transform();
    const engine::Vec3 scale = t.localScale();
    if (scale.x != s || scale.y != s) t.setLocalScale({s, s, s});
    // Without center, the origin moves left and down by half the scaled canvas, which centers
    // content laid out from its lower left corner. A 640 by 960 canvas at scale 0.5 goes to (-160,
    // -240).
    const engine::Vec3 target =
        center ? engine::Vec3{0, 0, PositionZ}
               : engine::Vec3{-s * static_cast<float>(mConfig->CanvasWidth) / 2,
                              -s * static_cast<float>(mConfig->CanvasHeight) / 2, PositionZ};
    if (t.localPosition() != target) t.setLocalPosition(target);
}

void UIContentCanvas::describe(engine::Fields& f) {
    f.value("PositionZ", &UIContentCanvas::PositionZ);
    f.value("center", &UIContentCanvas::center);
}

void UIContentCornerAdaptor::update() {
    // Read before placing, so "OnCornerInited" still goes out in the frame that places the corners
    // and stops from the next one.
    const bool placedBefore = mIsCornerInited;
    const engine::World& w = world();
    if (w.screenHeight() != m_ScreenHeight || w.screenWidth() != m_ScreenWidth) {
        placeCorners();
        m_ScreenWidth = w.screenWidth();
        m_ScreenHeight = w.screenHeight();
    }
    if (!placedBefore) engine::deliver(*gameObject(), engine::Message::named("OnCornerInited"));
}

void UIContentCornerAdaptor::placeCorners() {
    auto* config = getComponentInParent<UIConfig>();
    if (!config) return;
    // Half of the extra height, as the design is centered. With a fixed height of 1136 and a
    // canvas of 960, a is 88: the top anchor goes to 1048 minus MarginTop and the bottom one to
    // MarginBottom minus 88.
    const float a = (config->FixedScreenHeight() - static_cast<float>(config->CanvasHeight)) / 2;
    // A screen shorter than the design leaves the anchors where the template put them.
    if (a < 0) return;
    auto place = [this](const char* name, float y) {
        engine::Transform* t = transform().find(name);
        // Only a direct child is moved, because y is worked out in this object's own space. Its x
        // is set to 0 and its z is kept.
        if (!t || t->parent() != &transform()) return;
        const engine::Vec3 p = t->localPosition();
        const engine::Vec3 target{0, y, p.z};
        if (p != target) t->setLocalPosition(target);
    };
    place("AnchorTop", a + static_cast<float>(config->CanvasHeight) - MarginTop);
    place("AnchorBottom", MarginBottom - a);
    mIsCornerInited = true;
}

void UIContentCornerAdaptor::describe(engine::Fields& f) {
    f.value("MarginTop", &UIContentCornerAdaptor::MarginTop);
    f.value("MarginBottom", &UIContentCornerAdaptor::MarginBottom);
}

void registerContentCanvasComponents() {
    engine::ComponentTypes::add<UIContentCanvas>("UIContentCanvas");
    engine::ComponentTypes::add<UIContentCornerAdaptor>("UIContentCornerAdaptor");
}

}  // namespace ui
