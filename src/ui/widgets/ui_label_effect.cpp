/*
 * Starts an alpha tween towards 0.2 and makes it run back and forth.
 */
#include "ui/widgets/ui_label_effect.h"

#include "gui/tweens.h"

namespace ui {

void UILabelEffect::LabelBlink(engine::GameObject& go) {
    if (auto* tween = gui::TweenAlpha::Begin(go, 1.0, 0.2f)) {
        tween->setStyle(gui::TweenStyle::PingPong);
    }
}

}  // namespace ui
