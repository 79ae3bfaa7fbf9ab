// The item half of the card factory: new small item cards and their content. The hero half
// belongs to the hero cards; a start-up maker that serves both delegates its item calls here.
#pragma once

#include "ui/widgets/card_creater.h"

namespace features::items {

class ItemCardMaker : public ui::ICardMaker {
public:
    ui::CardBase* newSmallItemCard() override;
    void setItem(ui::CardBase& card, int32_t itemId, bool isSoul) override;
    // Hero cards are not made here.
    ui::CardBase* newSmallHeroCard() override { return nullptr; }
    void setHeroId(ui::CardBase&, int32_t) override {}
    void setNpcId(ui::CardBase&, int32_t) override {}
    void setHeroCardFace(ui::CardBase&, const module_define::PBRoleDisplay&) override {}
};

// Shows another hero (or non-player hero) on a hero card through the installed card maker.
void setHeroCardId(ui::CardBase& card, int32_t id, bool npc);

}  // namespace features::items
