#include "ui/framework/dialogs/dialog_widgets.h"

#include "gui/label.h"
#include "gui/sprite.h"

namespace ui {

namespace {
DialogWidgetAccess& access() {
    static DialogWidgetAccess installed;
    return installed;
}
}  // namespace

void setDialogWidgetAccess(DialogWidgetAccess a) {
    access() = std::move(a);
}

void setWidgetText(gui::UIWidget* widget, const std::string& text) {
    if (widget == nullptr) return;
    if (auto* label = dynamic_cast<gui::UILabel*>(widget)) {
        label->setText(text);
    } else if (access().setText) {
        access().setText(*widget, text);
    }
}

void setWidgetFontSize(gui::UIWidget* widget, int size) {
    if (widget == nullptr) return;
    if (auto* label = dynamic_cast<gui::UILabel*>(widget)) {
        label->setFontSize(size);
    } else if (access().setFontSize) {
        access().setFontSize(*widget, size);
    }
}

bool isSpriteWidget(const gui::UIWidget& widget) {
    if (dynamic_cast<const gui::UISprite*>(&widget)) return true;
    return access().isSprite && access().isSprite(widget);
}

void setWidgetSpriteName(gui::UIWidget* widget, const std::string& name) {
    if (widget == nullptr) return;
    if (auto* sprite = dynamic_cast<gui::UISprite*>(widget)) {
        sprite->setSpriteName(name);
    } else if (access().setSpriteName) {
        access().setSpriteName(*widget, name);
    }
}

}  // namespace ui
