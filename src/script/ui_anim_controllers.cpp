/*
 * Copies the controller's fields to the widget in lateUpdate(), with the two sizes rounded to
 * whole numbers first.
 */
#include "script/ui_anim_controllers.h"

#include "script/widget_tweeners.h"

namespace script {

gui::UIWidget* UIAnimWidgetController::widget() const {
    // Tried again on each call until a widget is found, so one added later is picked up.
    if (!mw) mw = engine::Ref<gui::UIWidget>(getComponent<gui::UIWidget>());
    return mw.get();
}

void UIAnimWidgetController::lateUpdate() {
    gui::UIWidget* w = widget();
    if (!w) return;
    // Written only on a difference: every write marks the widget for a refill.
    const int32_t width = roundToEvenInt32(_width);
    const int32_t height = roundToEvenInt32(_height);
    // Compared as whole numbers: a width animated from 100.2 to 100.4 stays 100 and causes no
    // write.
    if (w->width() != width) w->setWidth(width);
    if (w->height() != height) w->setHeight(height);
    if (w->saturation() != _saturation) w->setSaturation(_saturation);
    if (w->brighten() != _brighten) w->setBrighten(_brighten);
    if (w->color() != _color) w->setColor(_color);
}

void UIAnimWidgetController::describe(engine::Fields& f) {
    f.value("_width", &UIAnimWidgetController::_width)
        .value("_height", &UIAnimWidgetController::_height)
        .value("_saturation", &UIAnimWidgetController::_saturation)
        .value("_brighten", &UIAnimWidgetController::_brighten)
        .value("_color", &UIAnimWidgetController::_color);
}

}  // namespace script
