/*
 * Makes small item cards for the card factory and passes hero ids on to whichever card maker is
 * installed.
 */
#include "features/items/item_card_maker.h"

#include "ui/widgets/card_creater.h"

#include "features/items/item_card.h"

namespace features::items {

ui::CardBase* ItemCardMaker::newSmallItemCard() {
    return ItemCard::createItemCard(ItemCard::CardSize::Small);
}

void ItemCardMaker::setItem(ui::CardBase& card, int32_t itemId, bool isSoul) {
    // A card of another class is left untouched.
    auto* item = dynamic_cast<ItemCard*>(&card);
    if (item == nullptr) return;
    item->setItemId(itemId);
    item->setIsSoul(isSoul);
}

void setHeroCardId(ui::CardBase& card, int32_t id, bool npc) {
    ui::ICardMaker* maker = ui::CardCreater::installed().get();
    // Without an installed maker the card keeps its present hero.
    if (maker == nullptr) return;
    if (npc) {
        maker->setNpcId(card, id);
    } else {
        maker->setHeroId(card, id);
    }
}

}  // namespace features::items
