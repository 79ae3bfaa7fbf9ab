/*
 * Holds the single table of functions that the shop's screens borrow from other modules, and files
 * its reset and slot declarations during static initialisation.
 */
#include "features/shop/shop_services.h"

#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features::shop {

namespace {

// Built on first use, so static initialisers in other files can reach it whatever their order.
ShopServices& storage() {
    static ShopServices services;
    return services;
}

}  // namespace

ShopServices& shopServices() { return storage(); }

// Empties the functions in place, so references from shopServices() stay valid.
void resetShopServices() { storage() = ShopServices{}; }

}  // namespace features::shop

namespace {
[[maybe_unused]] const bool kFiledShopServices = features::base::services().onReset(
    "shop::ShopServices", [] { features::shop::resetShopServices(); });
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<features::shop::ShopServices>("shop::ShopServices",
                                                  &features::shop::shopServices)
        .slot("makeMoneyBar", "features/home", &features::shop::ShopServices::makeMoneyBar)
        .slot("setMoneyBarCell", "features/home", &features::shop::ShopServices::setMoneyBarCell)
        .declare();
});
}  // namespace
