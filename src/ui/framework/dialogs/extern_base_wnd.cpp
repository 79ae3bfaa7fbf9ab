/*
 * Lists the label and the icon among the component's described fields.
 */
#include "ui/framework/dialogs/extern_base_wnd.h"

namespace ui {

void ExternBaseWnd::describe(engine::Fields& f) {
    f.ref("_labelContent", &ExternBaseWnd::_labelContent);
    f.ref("_spriteIcon", &ExternBaseWnd::_spriteIcon);
}

}  // namespace ui
