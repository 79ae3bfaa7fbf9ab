/*
 * Supplies the item screens with currency icons and money cells through two slots of the items
 * services. An item screen calls the slot with its own cell object; the cell gets a MoneyCell on
 * first use and is initialised again for the requested value on later calls.
 */
#include "features/home/home_item_services.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "features/items/items_services.h"
#include "gui/label.h"
#include "gui/sprite.h"
#include "features/home/money_cells.h"

namespace features::home {

namespace {

template <typename T>
T* childComponent(engine::GameObject& parent, const char* name) {
    // A missing child gives null, just as a child without the component does.
    engine::Transform* child = parent.transform().find(name);
    return child ? child->gameObject()->getComponent<T>() : nullptr;
}

}  // namespace

void refreshItemMoneyCell(engine::GameObject& cell, int valueType) {
    MoneyCell* money = cell.getComponent<MoneyCell>();
    if (!money) {
        // Label and icon are looked up just for a cell added here; a MoneyCell already present
        // keeps its own references.
        money = cell.addComponent<MoneyCell>();
        if (!money) return;
        money->m_label = childComponent<gui::UILabel>(cell, "Num");
        money->m_icon = childComponent<gui::UISprite>(cell, "Icon");
    }
    money->Init(static_cast<ENumericalValueType>(valueType));
}

void installHomeItemServices() {
    features::items::ItemsServices& services = features::items::itemsServices();
    services.currencyIcon = [](int valueType) { return ConsumeIcon::getIconName(valueType); };
    services.refreshMoneyCell = refreshItemMoneyCell;
}

}  // namespace features::home
