// The dialogs' text, picture and radio widgets that belong to the widget module above this one:
// the rich-text label (the alert's and the selection popup's body), the mirrored sprite (the
// alert's OK button background), the radio button (the selection popup's rows) and the guide's
// keyed buttons (a frame's close button). The dialogs hold them as plain widgets; the widget module
// installs how their text, font size, sprite and marks are set. A plain label, sprite or toggle
// in their place is served directly.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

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
    // The radio button on an object (null when none), and its marked state.
    std::function<engine::Behaviour*(engine::GameObject&)> radioOf;
    std::function<bool(const engine::Behaviour&)> isChecked;
    std::function<void(engine::Behaviour&, bool)> setChecked;
    // Registers a button under a key in the tutorial guide's button registry.
    std::function<void(engine::GameObject&, const std::string& key)> keyButton;
};

void setDialogWidgetAccess(DialogWidgetAccess access);

// A label, or a text widget the access knows (rich label); other widgets are left alone.
void setWidgetText(gui::UIWidget* widget, const std::string& text);
void setWidgetFontSize(gui::UIWidget* widget, int size);
// A sprite, or a sprite widget the access knows (mirrored sprite).
bool isSpriteWidget(const gui::UIWidget& widget);
void setWidgetSpriteName(gui::UIWidget* widget, const std::string& name);
// A radio button the access knows, else a toolkit toggle; null when the object has neither.
engine::Behaviour* radioOn(engine::GameObject& object);
bool isRadioChecked(const engine::Behaviour* radio);
void setRadioChecked(engine::Behaviour* radio, bool checked);
// Registers the button under the key; false (with a log line) when no registry is installed.
bool keyDialogButton(engine::GameObject& button, const std::string& key);

}  // namespace ui
