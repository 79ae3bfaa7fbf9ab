#include "features/items/register_items.h"

#include "engine/component_types.h"
#include "features/items/item_card.h"

namespace features {

void registerItemsComponents() {
    engine::ComponentTypes::add<ItemCard>("ItemCard");
}

}  // namespace features
