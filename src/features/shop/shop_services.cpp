#include "features/shop/shop_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace shop {

namespace {

ShopServices& storage() {
    static ShopServices services;
    return services;
}

}  // namespace

ShopServices& shopServices() { return storage(); }

void resetShopServices() { storage() = ShopServices{}; }

}  // namespace shop

namespace {
[[maybe_unused]] const bool kFiledShopServices =
    features::services().onReset("shop::ShopServices", [] { shop::resetShopServices(); });
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<shop::ShopServices>("shop::ShopServices", &shop::shopServices)
        .slot("makeMoneyBar", "features/home", &shop::ShopServices::makeMoneyBar)
        .slot("setMoneyBarCell", "features/home", &shop::ShopServices::setMoneyBarCell)
        .declare();
}  // namespace
