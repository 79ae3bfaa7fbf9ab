#include "features/items/items_services.h"
#include "core/slots.h"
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

// The slots of this file's structs, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared0 =
    core::SlotTable<features::BagDotHooks>(
        "features::BagDotHooks",
        []() -> const features::BagDotHooks& { return features::itemsServices().dots; })
        .slot("calcBagDotStatus", "features/home", &features::BagDotHooks::calcBagDotStatus)
        .slot("calExpBook", "features/home", &features::BagDotHooks::calExpBook)
        .slot("onRefreshAll", "features/home", &features::BagDotHooks::onRefreshAll)
        .slot("setSoulCombine", "features/home", &features::BagDotHooks::setSoulCombine)
        .slot("onBagChangeRefresh", "features/home", &features::BagDotHooks::onBagChangeRefresh)
        .slot("onBagChangeRefershToken", "features/home",
              &features::BagDotHooks::onBagChangeRefershToken)
        .slot("onBagChangeRefreshJewel", "features/home",
              &features::BagDotHooks::onBagChangeRefreshJewel)
        .declare();
[[maybe_unused]] const bool kSlotsDeclared1 =
    core::SlotTable<features::ItemsServices>("features::ItemsServices", &features::itemsServices)
        .notSlot("dots")
        .slot("equipTeamPosAtPackPos", "features/equipment",
              &features::ItemsServices::equipTeamPosAtPackPos)
        .slot("tokenTeamPosAtPackPos", "features/equipment",
              &features::ItemsServices::tokenTeamPosAtPackPos)
        .slot("equipPosOf", "features/equipment", &features::ItemsServices::equipPosOf)
        .slot("tokenDefineOf", "features/equipment", &features::ItemsServices::tokenDefineOf)
        .slot("registerTipEvent", "features/items", &features::ItemsServices::registerTipEvent)
        .notSlot("tipsNode")
        .slot("shopGetInfo", "features/shop", &features::ItemsServices::shopGetInfo)
        .slot("shopGoodsInfoByInfoId", "features/shop",
              &features::ItemsServices::shopGoodsInfoByInfoId)
        .slot("openHolidayActivity", "features/events",
              &features::ItemsServices::openHolidayActivity)
        .slot("currencyIcon", "features/home", &features::ItemsServices::currencyIcon)
        .slot("battleStatus", "features/campaign", &features::ItemsServices::battleStatus)
        .slot("requestBattleStatus", "features/campaign",
              &features::ItemsServices::requestBattleStatus)
        .slot("stageKnown", "features/campaign", &features::ItemsServices::stageKnown)
        .slot("activityExists", "features/activities", &features::ItemsServices::activityExists)
        .slot("activityOpen", "features/activities", &features::ItemsServices::activityOpen)
        .slot("refreshMoneyCell", "features/home", &features::ItemsServices::refreshMoneyCell)
        .notSlot("jigsaw")
        .slot("checkLevelUp", "features/growth", &features::ItemsServices::checkLevelUp)
        .notSlot("toastQueue")
        .declare();
}  // namespace
