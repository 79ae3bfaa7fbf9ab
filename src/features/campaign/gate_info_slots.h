// The battle information popup's enemy and drop slots: copies of the slot template in a row,
// each holding a card (a non-player hero for an enemy, the drop's card for a drop), the boss
// mark on the enemy the battle names as its boss.
#pragma once

#include <cstdint>

#include "core/mono_base.h"

namespace engine {
class GameObject;
}

namespace features::campaign {

struct BattleConfigData;

// The component on the slot template; its child "Boss" is the boss mark.
class GateInfoItem : public core::MonoBase {
public:
    void setData(bool boss);
    bool boss() const { return m_boss; }

private:
    bool m_boss = false;
};

// At most this many enemies and drops get a slot.
inline constexpr int kGateInfoSlots = 4;
// Slots are scaled down and spaced by the scaled template width.
inline constexpr float kGateInfoSlotScale = 0.85f;

// Fills the two roots from the battle row (previous slots removed); `slotWidth` is the width of
// the template's touch box. Either root may be absent.
void createGateInfoSlots(const BattleConfigData& row, const engine::GameObject& slotTemplate,
                         float slotWidth, engine::GameObject* enemyRoot,
                         engine::GameObject* dropRoot);

}  // namespace features::campaign
