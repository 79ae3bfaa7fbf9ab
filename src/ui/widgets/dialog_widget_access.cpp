// How the framework's dialogs set the rich label's text and font size and the mirrored
// sprite's picture (the dialogs sit below this module and hold them as plain widgets).
#include "ui/framework/dialogs/dialog_widgets.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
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
    setDialogWidgetAccess(std::move(access));
}

}  // namespace ui
