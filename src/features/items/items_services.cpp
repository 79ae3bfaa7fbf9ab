#include "features/items/items_services.h"

namespace features {

namespace {
ItemsServices& storage() {
    static ItemsServices services;
    return services;
}
}  // namespace

ItemsServices& itemsServices() {
    return storage();
}

void resetItemsServices() {
    storage() = ItemsServices{};
}

}  // namespace features
