// The factory through which screens make small cards for a props record, a hero, a non-player
// team or a player's face. The hero and item cards belong to the hero and item features, which
// install their card maker at start-up; until then no card is made.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/widgets/card_base.h"

namespace module_define {
class PBRoleDisplay;
}

namespace ui {

// What the card features provide: new unparented small cards and their content.
class ICardMaker {
public:
    virtual ~ICardMaker() = default;
    virtual CardBase* newSmallHeroCard() = 0;
    virtual CardBase* newSmallItemCard() = 0;
    virtual void setHeroId(CardBase& card, int32_t heroId) = 0;
    virtual void setNpcId(CardBase& card, int32_t npcId) = 0;
    virtual void setItem(CardBase& card, int32_t itemId, bool isSoul) = 0;
    virtual void setHeroCardFace(CardBase& card, const module_define::PBRoleDisplay& role) = 0;
};

class CardCreater {  // the name other code uses
public:
    static void install(std::shared_ptr<ICardMaker> maker);
    // The maker installed last (null before any), so that a start-up maker can wrap it.
    static std::shared_ptr<ICardMaker> installed();

    // Hero props (types 4, 8 and 17) make a hero card of `id`; every other type an item card
    // of `infoId`, with the soul mark for souls (5) and pet souls (105).
    static CardBase* CreateCard(int32_t id, int32_t infoId, int32_t type, bool saturation = false);
    // With `npc` the id is a non-player hero's.
    static CardBase* CreateHeroCard(int32_t id, bool npc, bool saturation = false);
    static CardBase* CreateHeroFace(const module_define::PBRoleDisplay& role, bool saturation);
    // The team's leader; an empty card when the team table has no such team.
    static CardBase* CreateNpcCard(int32_t npcId, bool saturation);

private:
    static CardBase* made(CardBase* card, bool saturation);
};

}  // namespace ui
