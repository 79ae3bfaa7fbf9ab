// The small cards the team-mission screens put in their slots: an enemy team's leader, a
// non-player hero, an item, a member's face; and the press tips on their slots. One card per
// holder: a new one replaces the card the holder had.
#pragma once

#include <cstdint>

namespace engine {
class GameObject;
}
namespace module_define {
class PBRoleDisplay;
}
namespace ui {
class CardBase;
}

namespace features::campaign {

// The non-player hero that stands for a non-player team on cards and tips; 0 without a record.
int32_t pveNpcLeader(int32_t npcId);

struct PveCardLook {
    float scale = 1;
    int32_t depth = 5;
    // Saturation-capable frame and content, for screens that grey the card.
    bool saturation = false;
};
// Null when no card maker is installed or the holder is missing.
ui::CardBase* pveNpcHeroCard(engine::GameObject* holder, int32_t npcHeroId, PveCardLook look);
ui::CardBase* pveHeroCard(engine::GameObject* holder, int32_t heroId, PveCardLook look);
ui::CardBase* pveItemCard(engine::GameObject* holder, int32_t itemId, PveCardLook look);
ui::CardBase* pveFaceCard(engine::GameObject* holder, const module_define::PBRoleDisplay& role,
                          PveCardLook look);
// The card under a holder, or null.
ui::CardBase* pveCardOf(engine::GameObject* holder);
// Greys (0) or colours (1) the holder's card.
void pveCardSaturation(engine::GameObject* holder, float saturation);

// Holding the slot shows the hero's or the item's tip.
void pveHeroTip(engine::GameObject* slot, int32_t heroId);
void pveItemTip(engine::GameObject* slot, int32_t itemId);

}  // namespace features::campaign
