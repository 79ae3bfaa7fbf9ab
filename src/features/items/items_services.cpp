#include "features/items/items_services.h"
#include "features/base/layer_services.h"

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

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledItemsServices0 =
    features::services().onReset("features::ItemsServices", [] { features::resetItemsServices(); });
}  // namespace
