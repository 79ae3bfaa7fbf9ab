// The dialogs' text and picture widgets that belong to the widget module above this one: the
// rich-text label (the alert's and the selection popup's body) and the mirrored sprite (the
// alert's OK button background). The dialogs hold them as plain widgets; the widget module
// installs how their text, font size and sprite are set. A plain label or sprite in their place
// is served directly.
#pragma once

#include <functional>
#include <string>

namespace gui {
class UIWidget;
}

namespace ui {

struct DialogWidgetAccess {
    // Each answers false when the widget is not of its kind.
    std::function<bool(gui::UIWidget&, const std::string& text)> setText;
    std::function<bool(gui::UIWidget&, int size)> setFontSize;
    std::function<bool(gui::UIWidget&, const std::string& name)> setSpriteName;
    std::function<bool(const gui::UIWidget&)> isSprite;
};

void setDialogWidgetAccess(DialogWidgetAccess access);

// A label, or a text widget the access knows (rich label); other widgets are left alone.
void setWidgetText(gui::UIWidget* widget, const std::string& text);
void setWidgetFontSize(gui::UIWidget* widget, int size);
// A sprite, or a sprite widget the access knows (mirrored sprite).
bool isSpriteWidget(const gui::UIWidget& widget);
void setWidgetSpriteName(gui::UIWidget* widget, const std::string& name);

}  // namespace ui
