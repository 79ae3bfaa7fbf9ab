// The extra window an alert dialog's template may hold: a content label and an icon that the
// feature asking for the alert fills and shows from its init handler. It lives beside the dialogs
// (not with the widgets above them) because the dialog names its type.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"
#include "gui/label.h"
#include "gui/sprite.h"

namespace ui {

class ExternBaseWnd : public engine::Behaviour {
public:
    engine::Ref<gui::UILabel> _labelContent;
    engine::Ref<gui::UISprite> _spriteIcon;

    static void describe(engine::Fields& f);
};

}  // namespace ui
