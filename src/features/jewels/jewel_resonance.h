// The jewel resonance as the team jewel page shows it: the lowest jewel level of a team
// position's four slots, and the one-line summary of a resonance level's bonuses.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace features::jewels {

// An attribute value in hundredths as a percentage: two decimals unless the value is a multiple
// of 10, one unless it is a multiple of 100, then "%" (1234 "12.34%", 1230 "12.3%", 1200 "12%").
std::string jewelPercentText(int value);

// The own team view's lowest level from the levels of the slots' package records in slot order
// (`found` false where the slot's entry has no record): with exactly four entries the smallest
// level of those found, with one to three 0, with none -1 (no resonance at all).
int ownJewelResonanceLowest(int entries, const std::vector<int>& foundLevels);

// The lowest level of a team position's inlaid jewels by that rule, read from the equipment
// team's slots and the jewel package.
int onCalJewelResonateLevel(int teamPos);

// The summary of a resonance level: its bonuses with a property id and a value of 1 or more and
// an attribute row, one or two ("..._JewelResonateTip1"/"Tip2"), else
// "JewelResonatePopup_ResonateNull".
std::string onCalResonateProperty(int resoLevel);

// The resonance glow of a jewel view's slot icons: one copy of the glow effect on each icon,
// made the first time a resonance is shown and shown from the program setting
// JewelResonateEffectLevel's resonance level on. The copies live as long as the icons.
class JewelResonanceGlow {
public:
    static constexpr int kEffectId = 9000010;

    // Makes the copies when there are none yet (a missing effect is logged and nothing more
    // happens), then shows them exactly when `resonateLevel` reaches the effect level.
    void onCheckResonateEffect(int resonateLevel, const std::vector<engine::GameObject*>& slotIcons);
    // Hides the copies that exist and makes none.
    void hide();
    int effectLevel() const { return mEffectLevel; }
    std::size_t effectCount() const;
    bool shown() const;

private:
    int mEffectLevel = -1;
    std::vector<engine::Ref<engine::GameObject>> mEffects;
};

}  // namespace features::jewels
