/*
 * Shares card making out between two makers: hero and npc calls go to m_heroes, item calls to
 * m_items. Each forwarding call tests its half first.
 */
#include "features/items/combined_card_maker.h"

#include "features/items/item_card_maker.h"

namespace features::items {

CombinedCardMaker::CombinedCardMaker(std::shared_ptr<ui::ICardMaker> heroes,
                                     std::shared_ptr<ui::ICardMaker> items)
    : m_heroes(std::move(heroes)), m_items(std::move(items)) {}

ui::CardBase* CombinedCardMaker::newSmallHeroCard() {
    return m_heroes ? m_heroes->newSmallHeroCard() : nullptr;
}

ui::CardBase* CombinedCardMaker::newSmallItemCard() {
    return m_items ? m_items->newSmallItemCard() : nullptr;
}

void CombinedCardMaker::setHeroId(ui::CardBase& card, int32_t heroId) {
    if (m_heroes) m_heroes->setHeroId(card, heroId);
}

void CombinedCardMaker::setNpcId(ui::CardBase& card, int32_t npcId) {
    if (m_heroes) m_heroes->setNpcId(card, npcId);
}

void CombinedCardMaker::setItem(ui::CardBase& card, int32_t itemId, bool isSoul) {
    if (m_items) m_items->setItem(card, itemId, isSoul);
}

void CombinedCardMaker::setHeroCardFace(ui::CardBase& card,
                                        const module_define::PBRoleDisplay& role) {
    if (m_heroes) m_heroes->setHeroCardFace(card, role);
}

// Both arguments are evaluated before install runs, so installed() still gives the earlier maker,
// which becomes the hero half. A second call would nest the combined maker as the hero half, and
// hero calls would pass through both.
void installCombinedCardMaker() {
    ui::CardCreater::install(std::make_shared<CombinedCardMaker>(
        ui::CardCreater::installed(), std::make_shared<ItemCardMaker>()));
}

}  // namespace features::items
