#include "ui/widgets/focus_sprite.h"

#include <algorithm>

namespace ui {

void FocusSprite::setFocusRect(engine::Rect rect) {
    focusRect = rect;
    markAsChanged();
}

void FocusSprite::FixCenterRect() {
    focusRect.width = std::clamp(focusRect.width, CENTER_MIN_WIDTH, CENTER_MAX_WIDTH);
    focusRect.height = std::clamp(focusRect.height, CENTER_MIN_HEIGHT, CENTER_MAX_HEIGHT);
}

void FocusSprite::setAtlas(std::shared_ptr<gui::UIAtlas> atlas) {
    mAtlas = std::move(atlas);
    markAsChanged();
}

void FocusSprite::setSpriteName(std::string name) {
    mSpriteName = std::move(name);
    markAsChanged();
}

void FocusSprite::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f.value("spriteName", &FocusSprite::mSpriteName).value("focusRect", &FocusSprite::focusRect);
}

}  // namespace ui
