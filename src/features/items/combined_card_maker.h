// The card factory's one maker at start-up: hero cards from the hero half (the maker the hero
// widgets installed), item cards from the items' own maker.
#pragma once

#include <memory>

#include "ui/widgets/card_creater.h"

namespace features::items {

class CombinedCardMaker : public ui::ICardMaker {
public:
    // Either half may be null: its cards are then not made (null cards, contents untouched).
    CombinedCardMaker(std::shared_ptr<ui::ICardMaker> heroes,
                      std::shared_ptr<ui::ICardMaker> items);

    ui::CardBase* newSmallHeroCard() override;
    ui::CardBase* newSmallItemCard() override;
    void setHeroId(ui::CardBase& card, int32_t heroId) override;
    void setNpcId(ui::CardBase& card, int32_t npcId) override;
    void setItem(ui::CardBase& card, int32_t itemId, bool isSoul) override;
    void setHeroCardFace(ui::CardBase& card, const module_define::PBRoleDisplay& role) override;

private:
    std::shared_ptr<ui::ICardMaker> m_heroes;
    std::shared_ptr<ui::ICardMaker> m_items;
};

// Replaces the installed maker (the hero widgets' one, after installHeroCardServices) with a
// combined maker whose hero half it is and whose item half is ItemCardMaker.
void installCombinedCardMaker();

}  // namespace features::items
