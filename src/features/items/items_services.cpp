/*
 * Holds the one ItemsServices object through which the bag code calls other modules, and files it
 * with the layer's reset and with the slot tables. The object is created on first access, so code
 * running during static initialisation can already use it. The constants at namespace scope exist
 * only for their initialisers, which do the registration at program start. A reset empties the
 * slots in place, so they must be assigned again before they have any effect.
 */
#include "features/items/items_services.h"
#include "core/slots.h"
#include "features/base/layer_services.h"

namespace features::items {

namespace {
// A function-local static is built on the first call, which keeps it independent of the order in
// which source files are initialised.
ItemsServices& storage() {
    static ItemsServices services;
    return services;
}
}  // namespace

ItemsServices& itemsServices() {
    return storage();
}

// Assigns a fresh value to the same object, so references from itemsServices() stay valid. Slots
// copied out earlier keep their old targets, while the shared object's slots become empty and its
// references to the tips node and toast queue are dropped.
void resetItemsServices() {
    storage() = ItemsServices{};
}

}  // namespace features::items

// Back to its defaults with the rest of the layer (features::base::services().reset()).
namespace {
// The lambda looks the services up when it runs, so nothing here needs them to exist yet. The
// attribute silences the warning about a constant that no code reads.
[[maybe_unused]] const bool kFiledItemsServices0 = features::base::services().onReset(
    "features::ItemsServices", [] { features::items::resetItemsServices(); });
}  // namespace

// The slots of this file's structs, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared0 = core::declareAtFirstUse([] {
    // The hooks live inside ItemsServices, so this table gets an accessor that goes through
    // itemsServices() to the `dots` member instead of a separate object.
    core::SlotTable<features::items::BagDotHooks>("features::BagDotHooks",
                                                  []() -> const features::items::BagDotHooks& {
                                                      return features::items::itemsServices().dots;
                                                  })
        .slot("calcBagDotStatus", "features/home", &features::items::BagDotHooks::calcBagDotStatus)
        .slot("calExpBook", "features/home", &features::items::BagDotHooks::calExpBook)
        .slot("onRefreshAll", "features/home", &features::items::BagDotHooks::onRefreshAll)
        .slot("setSoulCombine", "features/home", &features::items::BagDotHooks::setSoulCombine)
        .slot("onBagChangeRefresh", "features/home",
              &features::items::BagDotHooks::onBagChangeRefresh)
        .slot("onBagChangeRefershToken", "features/home",
              &features::items::BagDotHooks::onBagChangeRefershToken)
        .slot("onBagChangeRefreshJewel", "features/home",
              &features::items::BagDotHooks::onBagChangeRefreshJewel)
        .declare();
});
// A new std::function member of ItemsServices needs a line here with its installing module.
// Members that are not callables themselves are listed with notSlot: `dots` has its own table
// above, and `tipsNode` and `toastQueue` are object references.
[[maybe_unused]] const bool kSlotsDeclared1 = core::declareAtFirstUse([] {
    core::SlotTable<features::items::ItemsServices>("features::ItemsServices",
                                                    &features::items::itemsServices)
        .notSlot("dots")
        .slot("equipTeamPosAtPackPos", "features/equipment",
              &features::items::ItemsServices::equipTeamPosAtPackPos)
        .slot("tokenTeamPosAtPackPos", "features/equipment",
              &features::items::ItemsServices::tokenTeamPosAtPackPos)
        .slot("equipPosOf", "features/equipment", &features::items::ItemsServices::equipPosOf)
        .slot("tokenDefineOf", "features/equipment", &features::items::ItemsServices::tokenDefineOf)
        .slot("registerTipEvent", "features/items",
              &features::items::ItemsServices::registerTipEvent)
        .notSlot("tipsNode")
        .slot("shopGetInfo", "features/shop", &features::items::ItemsServices::shopGetInfo)
        .slot("shopGoodsInfoByInfoId", "features/shop",
              &features::items::ItemsServices::shopGoodsInfoByInfoId)
        .slot("openHolidayActivity", "features/events",
              &features::items::ItemsServices::openHolidayActivity)
        .slot("currencyIcon", "features/home", &features::items::ItemsServices::currencyIcon)
        .slot("battleStatus", "features/campaign", &features::items::ItemsServices::battleStatus)
        .slot("requestBattleStatus", "features/campaign",
              &features::items::ItemsServices::requestBattleStatus)
        .slot("stageKnown", "features/campaign", &features::items::ItemsServices::stageKnown)
        .slot("activityExists", "features/activities",
              &features::items::ItemsServices::activityExists)
        .slot("activityOpen", "features/activities", &features::items::ItemsServices::activityOpen)
        .slot("refreshMoneyCell", "features/home",
              &features::items::ItemsServices::refreshMoneyCell)
        .notSlot("jigsaw")
        .slot("checkLevelUp", "features/growth", &features::items::ItemsServices::checkLevelUp)
        .notSlot("toastQueue")
        .declare();
});
}  // namespace
