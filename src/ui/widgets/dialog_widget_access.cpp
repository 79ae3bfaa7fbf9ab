// How the framework's dialogs set the rich label's text and font size, the mirrored sprite's
// picture and the radio buttons' marks, and key a frame's close button for the guide (the dialogs
// sit below this module and hold them as plain widgets and objects).
#include "ui/framework/dialogs/dialog_widgets.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "engine/game_object.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/ui_radio_button.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_sprite_mirror.h"

namespace ui {

void installDialogWidgetAccess() {
    DialogWidgetAccess access;
    access.setText = [](gui::UIWidget& w, const std::string& text) {
        auto* label = dynamic_cast<UIRichLabel*>(&w);
        if (label) label->setText(text);
        return label != nullptr;
    };
    access.setFontSize = [](gui::UIWidget& w, int size) {
        auto* label = dynamic_cast<UIRichLabel*>(&w);
        if (label) label->setFontSize(size);
        return label != nullptr;
    };
    access.setSpriteName = [](gui::UIWidget& w, const std::string& name) {
        auto* sprite = dynamic_cast<UISpriteMirror*>(&w);
        if (sprite) sprite->setSpriteName(name);
        return sprite != nullptr;
    };
    access.isSprite = [](const gui::UIWidget& w) {
        return dynamic_cast<const UISpriteMirror*>(&w) != nullptr;
    };
    access.radioOf = [](engine::GameObject& object) -> engine::Behaviour* {
        return object.getComponent<UIRadioButton>();
    };
    access.isChecked = [](const engine::Behaviour& b) {
        auto* radio = dynamic_cast<const UIRadioButton*>(&b);
        return radio && radio->isChecked();
    };
    access.setChecked = [](engine::Behaviour& b, bool checked) {
        if (auto* radio = dynamic_cast<UIRadioButton*>(&b)) radio->setIsChecked(checked);
    };
    access.keyButton = [](engine::GameObject& button, const std::string& key) {
        ButtonBase::Creat(&button, key);
    };
    setDialogWidgetAccess(std::move(access));
}

}  // namespace ui
