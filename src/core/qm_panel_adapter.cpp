/*
 * Sets the local y of three child groups from figures read off the nearest IUILayoutRoot parent,
 * at start and again in a frame whose screen size differs from the stored one.
 */
#include "core/qm_panel_adapter.h"

#include "core/ui_layout_root.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace core {

namespace {

void placeY(engine::Transform* group, float y) {
    if (!group) return;
    engine::Vec3 p = group->localPosition();
    p.y = y;
    group->setLocalPosition(p);
}

}  // namespace

void QMPanelAdapter::start() {
    m_ScreenWidth = world().screenWidth();
    m_ScreenHeight = world().screenHeight();
    Adapt();
}

void QMPanelAdapter::update() {
    int width = world().screenWidth();
    int height = world().screenHeight();
    if (width == m_ScreenWidth && height == m_ScreenHeight) return;
    Adapt();
    m_ScreenWidth = width;
    m_ScreenHeight = height;
}

void QMPanelAdapter::Adapt() {
    const IUILayoutRoot* root = getComponentInParent<IUILayoutRoot>();
    if (!root) {
        engine::Log::error("no UIConfig found !!!");
        return;
    }
    const float p = root->paddingV();
    // Blend weight, 0 for the 960 paddings and 1 for the 1136 ones: a paddingV of 44 gives 88 /
    // 176 = 0.5, so the default top and bottom become 20. It is not clamped.
    const float t = 2 * p / static_cast<float>(screen_max - screen_min);
    const float top = paddingTop960 + t * (paddingTop1136 - paddingTop960);
    const float bottom = paddingBottom960 + t * (paddingBottom1136 - paddingBottom960);
    const auto canvasHeight = static_cast<float>(root->canvasHeight());

    placeY(transform().find("Top"), canvasHeight + p - top);
    // The midpoint of the Top and Bottom heights, in which p cancels out.
    placeY(transform().find("Center"), (bottom - top) * 0.5f + canvasHeight * 0.5f);
    placeY(transform().find("Bottom"), bottom - p);
}

}  // namespace core
