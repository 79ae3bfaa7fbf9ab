/*
 * Keeps the single GuideServices object of the process and ties it to two registries. Callers
 * reach the object through guideServices(), and the slot table is given that same accessor, so
 * both work on one instance. Two namespace-scope constants do the registering while static
 * initialisation runs: one files the reset with the guide layer, the other hands over the slot
 * declarations.
 */
#include "features/guide/guide_services.h"

#include "core/slots.h"
#include "features/guide/layer_services.h"

namespace features::guide {

namespace {

// The object is built on the first call, not at a fixed point of start-up, so an initialiser in
// another source file may call in without depending on initialisation order.
GuideServices& storage() {
    static GuideServices services;
    return services;
}

}  // namespace

GuideServices& guideServices() { return storage(); }

// Assigns a default-constructed value over the same object instead of replacing it. References
// obtained earlier from guideServices() stay valid, but whatever had been filled in is gone and
// must be set again.
void resetGuideServices() { storage() = GuideServices{}; }

}  // namespace features::guide

// Back to its defaults with the rest of the layer (guide::services().reset()).
namespace {
// The bool exists only so that its initialiser makes the onReset call; nothing reads it, hence
// maybe_unused.
[[maybe_unused]] const bool kFiledGuideServices0 = features::guide::services().onReset(
    "guide::GuideServices", [] { features::guide::resetGuideServices(); });

// The state the guide's conditions read, filled by the executable from the features.
constexpr const char* kOwner = "main (the guide's feature state)";
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    // Each slot pairs a text name with a member pointer. The compiler checks only the pointer, so
    // renaming a member means changing its string by hand too.
    core::SlotTable<features::guide::GuideServices>("guide::GuideServices",
                                                    &features::guide::guideServices)
        .slot("bagItemCount", kOwner, &features::guide::GuideServices::bagItemCount)
        .slot("bagHasItemType", kOwner, &features::guide::GuideServices::bagHasItemType)
        .slot("teamJewelInlaid", kOwner, &features::guide::GuideServices::teamJewelInlaid)
        .slot("equipSlotFilled", kOwner, &features::guide::GuideServices::equipSlotFilled)
        .slot("bagHasEquipFor", kOwner, &features::guide::GuideServices::bagHasEquipFor)
        .slot("freeKeepsakeOfKind", kOwner, &features::guide::GuideServices::freeKeepsakeOfKind)
        .slot("wornKeepsakeColour", kOwner, &features::guide::GuideServices::wornKeepsakeColour)
        .slot("equipEvolutionStatus", kOwner, &features::guide::GuideServices::equipEvolutionStatus)
        .slot("soulCombineState", kOwner, &features::guide::GuideServices::soulCombineState)
        .slot("activityNotifyCount", kOwner, &features::guide::GuideServices::activityNotifyCount)
        .slot("normalFreeDrawReady", kOwner, &features::guide::GuideServices::normalFreeDrawReady)
        .slot("supportSlotAvailable", kOwner, &features::guide::GuideServices::supportSlotAvailable)
        .slot("poemUnlockable", kOwner, &features::guide::GuideServices::poemUnlockable)
        .slot("holdMiniChat", kOwner, &features::guide::GuideServices::holdMiniChat)
        .slot("ownsHeroSeries", kOwner, &features::guide::GuideServices::ownsHeroSeries)
        .slot("focusBattleId", kOwner, &features::guide::GuideServices::focusBattleId)
        .slot("lastNormalStageId", kOwner, &features::guide::GuideServices::lastNormalStageId)
        .slot("createShareButton", kOwner, &features::guide::GuideServices::createShareButton)
        .slot("enterFeature", kOwner, &features::guide::GuideServices::enterFeature)
        .slot("commonShopInfo", kOwner, &features::guide::GuideServices::commonShopInfo)
        .slot("inBattle", kOwner, &features::guide::GuideServices::inBattle)
        .slot("battleCamera", kOwner, &features::guide::GuideServices::battleCamera)
        .declare();
});
}  // namespace
