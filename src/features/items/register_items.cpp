/*
 * Ties component names to their C++ classes in one call, so that the engine can build the item
 * cards, list entries and popups that templates refer to by name. Every string equals the name of
 * the class it stands beside, and that text is the link between template and code. The function
 * keeps no state of its own; further types that belong to the tip widgets are added by a separate
 * function called midway.
 */
#include "features/items/register_items.h"

#include "engine/component_types.h"
#include "features/items/award_hero_popup.h"
#include "features/items/check_detail_popup.h"
#include "features/items/gain_hero_popup.h"
#include "features/items/gain_prop_manager.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/item_card.h"
#include "features/items/item_card_entries.h"
#include "features/items/item_collect_popup.h"
#include "features/items/item_controls.h"
#include "features/items/item_tips.h"
#include "features/items/item_list_entries.h"
#include "features/items/item_toast.h"
#include "features/items/pack_detail_popup.h"
#include "features/items/pack_popup.h"
#include "features/items/props_gain_alert_popup.h"
#include "features/items/select_amount_popup.h"
#include "features/items/selectable_item.h"
#include "features/items/sell_popup.h"

namespace features::items {

// Call it before the first item template is loaded: a template that names a class not yet added
// has nothing to be matched with. A new component needs its line here as well as its class, and a
// renamed class must keep its old string for as long as templates use it.
void registerItemsComponents() {
    engine::ComponentTypes::add<ItemCard>("ItemCard");
    engine::ComponentTypes::add<ItemCtrlBase>("ItemCtrlBase");
    engine::ComponentTypes::add<ItemCtrlBaseTips>("ItemCtrlBaseTips");
    engine::ComponentTypes::add<ItemIcon>("ItemIcon");
    engine::ComponentTypes::add<DropItemIcon>("DropItemIcon");
    engine::ComponentTypes::add<RewardCtrl>("RewardCtrl");
    engine::ComponentTypes::add<ItemToast>("ItemToast");
    engine::ComponentTypes::add<ChooseBattleItemInfo>("ChooseBattleItemInfo");
    engine::ComponentTypes::add<ChooseBattleNpcInfo>("ChooseBattleNpcInfo");
    engine::ComponentTypes::add<GainPropPopup>("GainPropPopup");
    engine::ComponentTypes::add<UseItem>("UseItem");
    engine::ComponentTypes::add<SelectAmountPopup>("SelectAmountPopup");
    engine::ComponentTypes::add<GainPropManager>("GainPropManager");
    engine::ComponentTypes::add<PackItemBase>("PackItemBase");
    engine::ComponentTypes::add<PackItem>("PackItem");
    engine::ComponentTypes::add<PackPage>("PackPage");
    engine::ComponentTypes::add<PackPopup>("PackPopup");
    engine::ComponentTypes::add<SellItem>("SellItem");
    engine::ComponentTypes::add<SellPopup>("SellPopup");
    // Adds the types that are kept with the tip widgets; this list does not repeat them.
    registerItemTipsComponents();
    engine::ComponentTypes::add<PackDetailItem>("PackDetailItem");
    engine::ComponentTypes::add<PackDetailPopup>("PackDetailPopup");
    engine::ComponentTypes::add<CheckDetailPopup>("CheckDetailPopup");
    engine::ComponentTypes::add<ItemCollectIcon>("ItemCollectIcon");
    engine::ComponentTypes::add<ItemCollectItem>("ItemCollectItem");
    engine::ComponentTypes::add<ItemCollectPopup>("ItemCollectPopup");
    // The lower-case second p is in the class name too; changing the string alone would cut off
    // templates that use this spelling.
    engine::ComponentTypes::add<AwardHeropopup>("AwardHeropopup");
    engine::ComponentTypes::add<PropsGainAlertPopup>("PropsGainAlertPopup");
    engine::ComponentTypes::add<GainHeroPopup>("GainHeroPopup");
    engine::ComponentTypes::add<SelectableItem>("SelectableItem");
    engine::ComponentTypes::add<ItemResolve>("ItemResolve");
    engine::ComponentTypes::add<ItemListHero>("ItemListHero");
    engine::ComponentTypes::add<ItemListGiftItem>("ItemListGiftItem");
    engine::ComponentTypes::add<ItemDragComponent>("ItemDragComponent");
    engine::ComponentTypes::add<ItemCollision>("ItemCollision");
    engine::ComponentTypes::add<ItemCardHero>("ItemCardHero");
    engine::ComponentTypes::add<ItemCardSoul>("ItemCardSoul");
}

}  // namespace features::items
