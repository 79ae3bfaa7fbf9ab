/*
 * Lets dialogs set text, sprites and radio marks without knowing the widget module's types. The
 * setters try the toolkit class by a cast and otherwise use a hook from one shared set of
 * functions, installed through setDialogWidgetAccess. A hook that isn't installed makes the call
 * do nothing or answer false, so plain toolkit widgets work without any setup.
 */
#include "ui/framework/dialogs/dialog_widgets.h"

#include "gui/label.h"
#include "gui/sprite.h"
#include "gui/toggle.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "ui/framework/layer_services.h"

namespace ui {

namespace {
DialogWidgetAccess& access() {
    // Looked up on the first call and then reused, so the object held by the services must outlive
    // the last use of these functions.
    static DialogWidgetAccess& installed =
        ui::services().own<DialogWidgetAccess>("ui::DialogWidgetAccess");
    return installed;
}
}  // namespace

void setDialogWidgetAccess(DialogWidgetAccess a) {
    // Replaces the whole set: a hook left empty in the new one is no longer available, even if it
    // was installed before.
    access() = std::move(a);
}

void setWidgetText(gui::UIWidget* widget, const std::string& text) {
    if (widget == nullptr) return;
    if (auto* label = dynamic_cast<gui::UILabel*>(widget)) {
        label->setText(text);
    } else if (access().setText) {
        // The hook's answer is ignored, so a widget it doesn't recognize stays unchanged without a
        // log line.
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

engine::Behaviour* radioOn(engine::GameObject& object) {
    // Here the hook comes first and the toolkit toggle is the fallback, so an object carrying both
    // yields the module's radio. Rows keep the result as a plain Behaviour, and the functions for
    // the mark sort out the kind again.
    if (access().radioOf) {
        if (engine::Behaviour* radio = access().radioOf(object)) return radio;
    }
    return object.getComponent<gui::UIToggle>();
}

bool isRadioChecked(const engine::Behaviour* radio) {
    if (radio == nullptr) return false;
    if (auto* toggle = dynamic_cast<const gui::UIToggle*>(radio)) return toggle->value();
    // Without the hook, a radio of another kind counts as unchecked.
    return access().isChecked && access().isChecked(*radio);
}

bool keyDialogButton(engine::GameObject& button, const std::string& key) {
    // Checked first because calling an empty std::function throws.
    if (!access().keyButton) {
        engine::Log::warning("no button key registry in this build: '" + key + "' is not registered");
        return false;
    }
    access().keyButton(button, key);
    return true;
}

// Takes what radioOn returned, null included, so callers can pass its result straight on.
void setRadioChecked(engine::Behaviour* radio, bool checked) {
    if (radio == nullptr) return;
    if (auto* toggle = dynamic_cast<gui::UIToggle*>(radio)) {
        toggle->setValue(checked);
    } else if (access().setChecked) {
        access().setChecked(*radio, checked);
    }
}

}  // namespace ui
