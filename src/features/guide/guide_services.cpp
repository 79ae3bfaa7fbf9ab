#include "features/guide/guide_services.h"

#include "core/slots.h"
#include "features/guide/layer_services.h"

namespace guide {

namespace {

GuideServices& storage() {
    static GuideServices services;
    return services;
}

}  // namespace

GuideServices& guideServices() { return storage(); }

void resetGuideServices() { storage() = GuideServices{}; }

}  // namespace guide

// Back to its defaults with the rest of the layer (guide::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledGuideServices0 =
    guide::services().onReset("guide::GuideServices", [] { guide::resetGuideServices(); });

// The state the guide's conditions read, filled by the executable from the features.
constexpr const char* kOwner = "main (the guide's feature state)";
[[maybe_unused]] const bool kSlotsDeclared =
    core::SlotTable<guide::GuideServices>("guide::GuideServices", &guide::guideServices)
        .slot("bagItemCount", kOwner, &guide::GuideServices::bagItemCount)
        .slot("bagHasItemType", kOwner, &guide::GuideServices::bagHasItemType)
        .slot("teamJewelInlaid", kOwner, &guide::GuideServices::teamJewelInlaid)
        .slot("equipSlotFilled", kOwner, &guide::GuideServices::equipSlotFilled)
        .slot("bagHasEquipFor", kOwner, &guide::GuideServices::bagHasEquipFor)
        .slot("freeKeepsakeOfKind", kOwner, &guide::GuideServices::freeKeepsakeOfKind)
        .slot("wornKeepsakeColour", kOwner, &guide::GuideServices::wornKeepsakeColour)
        .slot("equipEvolutionStatus", kOwner, &guide::GuideServices::equipEvolutionStatus)
        .slot("soulCombineState", kOwner, &guide::GuideServices::soulCombineState)
        .slot("activityNotifyCount", kOwner, &guide::GuideServices::activityNotifyCount)
        .slot("normalFreeDrawReady", kOwner, &guide::GuideServices::normalFreeDrawReady)
        .slot("supportSlotAvailable", kOwner, &guide::GuideServices::supportSlotAvailable)
        .slot("poemUnlockable", kOwner, &guide::GuideServices::poemUnlockable)
        .slot("holdMiniChat", kOwner, &guide::GuideServices::holdMiniChat)
        .slot("ownsHeroSeries", kOwner, &guide::GuideServices::ownsHeroSeries)
        .slot("focusBattleId", kOwner, &guide::GuideServices::focusBattleId)
        .slot("lastNormalStageId", kOwner, &guide::GuideServices::lastNormalStageId)
        .slot("createShareButton", kOwner, &guide::GuideServices::createShareButton)
        .slot("enterFeature", kOwner, &guide::GuideServices::enterFeature)
        .slot("commonShopInfo", kOwner, &guide::GuideServices::commonShopInfo)
        .slot("inBattle", kOwner, &guide::GuideServices::inBattle)
        .slot("battleCamera", kOwner, &guide::GuideServices::battleCamera)
        .declare();
}  // namespace
