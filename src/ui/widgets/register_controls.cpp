/*
 * Fills the engine's component registry with the list, button, tab, counter, drag and card
 * controls, pairing each C++ type with the name that templates use for it. It is a single flat
 * list without branches or state of its own, so whatever builds controls from templates by name
 * needs it to have run first.
 */
#include "ui/widgets/register_controls.h"

#include "engine/component_types.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/button_common.h"
#include "ui/widgets/buttons_control.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/collider_delay.h"
#include "ui/widgets/drag_component.h"
#include "ui/widgets/drag_message.h"
#include "ui/widgets/drag_region.h"
#include "ui/widgets/dragable_item.h"
#include "ui/widgets/experience_bar.h"
#include "ui/widgets/grid_list.h"
#include "ui/widgets/grid_list_item_drag_direction_specifier.h"
#include "ui/widgets/grid_list_pipe.h"
#include "ui/widgets/tab_base.h"
#include "ui/widgets/tab_tool.h"
#include "ui/widgets/tab_wnd.h"
#include "ui/widgets/ui_dragable_object.h"
#include "ui/widgets/ui_effect.h"
#include "ui/widgets/ui_gesture.h"
#include "ui/widgets/ui_label_count_down.h"
#include "ui/widgets/ui_label_number_scroll.h"
#include "ui/widgets/ui_long_press_event_listener.h"
#include "ui/widgets/ui_parabolic_img.h"
#include "ui/widgets/ui_particle.h"
#include "ui/widgets/ui_radio_button.h"
#include "ui/widgets/ui_switcher.h"

namespace ui {

// The type and the string are independent arguments, and nothing here checks that they agree.
// Renaming a class therefore leaves its template name as it was, while editing a string breaks the
// templates that still carry the old one. A new control needs its own line here as well as its
// include.
void registerControlComponents() {
    engine::ComponentTypes::add<ButtonBase>("ButtonBase");
    engine::ComponentTypes::add<ButtonCommon>("ButtonCommon");
    // The underscore belongs to the template name, here and in ButtonCommon_Blink.
    engine::ComponentTypes::add<ButtonCommon_Scale>("ButtonCommon_Scale");
    engine::ComponentTypes::add<ButtonCommon_Blink>("ButtonCommon_Blink");
    engine::ComponentTypes::add<ButtonsControl>("ButtonsControl");
    engine::ComponentTypes::add<CardBase>("CardBase");
    engine::ComponentTypes::add<ColliderDelay>("ColliderDelay");
    engine::ComponentTypes::add<DragComponent>("DragComponent");
    engine::ComponentTypes::add<DragMessage>("DragMessage");
    engine::ComponentTypes::add<DragOutEdge>("DragOutEdge");
    engine::ComponentTypes::add<DragRegion>("DragRegion");
    engine::ComponentTypes::add<DragableItem>("DragableItem");
    engine::ComponentTypes::add<ExperienceBar>("ExperienceBar");
    engine::ComponentTypes::add<GridList>("GridList");
    engine::ComponentTypes::add<GridListPipe>("GridListPipe");
    // Spelled with a small l in "list", unlike GridListPipe above; the string follows the class
    // name exactly. createWithDragCanvas adds this component by type and does not go through the
    // name.
    engine::ComponentTypes::add<GridlistPipeDragChecker>("GridlistPipeDragChecker");
    engine::ComponentTypes::add<GridListItemDragDirectionSpecifier>(
        "GridListItemDragDirectionSpecifier");
    // GridListItem<T> is a class template with no single type to register, so the list items have
    // no line of their own among these.
    engine::ComponentTypes::add<SetDragStatus>("SetDragStatus");
    engine::ComponentTypes::add<TabBase>("TabBase");
    engine::ComponentTypes::add<TabItemCtrl>("TabItemCtrl");
    engine::ComponentTypes::add<TabWnd>("TabWnd");
    engine::ComponentTypes::add<TabTool>("TabTool");
    engine::ComponentTypes::add<TabItem>("TabItem");
    engine::ComponentTypes::add<UICoreDragableObject>("UICoreDragableObject");
    engine::ComponentTypes::add<UIDragableObject>("UIDragableObject");
    engine::ComponentTypes::add<UIEffect>("UIEffect");
    engine::ComponentTypes::add<UIGesture>("UIGesture");
    engine::ComponentTypes::add<UILabelCountDown>("UILabelCountDown");
    engine::ComponentTypes::add<UILabelNumberScroll>("UILabelNumberScroll");
    engine::ComponentTypes::add<UILongPressEventListener>("UILongPressEventListener");
    engine::ComponentTypes::add<UIParabolicImg>("UIParabolicImg");
    engine::ComponentTypes::add<UIParticle>("UIParticle");
    engine::ComponentTypes::add<UIRadioButton>("UIRadioButton");
    engine::ComponentTypes::add<UISwitcher>("UISwitcher");
}

}  // namespace ui
