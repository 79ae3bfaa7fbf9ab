// The rows a resonance popup fills, shared by the set resonance of the equipment and the jewel
// resonance: one row per worn item (its card, its level against the threshold it works toward,
// its name) and one row per bonus attribute (its value now and at the next level). The
// equipment provides the row components; the jewel popup, which sits below the equipment,
// finds them on its template's objects through these interfaces.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace features::jewels {

// What a worn-item row shows and what a click on it does.
enum class resonateType : int { None = 0, Equip = 1, Jewel = 2 };

// One worn-item row: the hero's pack position, the item's index in its slot (an equipment's wear
// position), the item id and its level.
struct ResoItemData {
    int heroPos = -1;
    int mIndex = 0;
    int equipId = 0;
    int level = 0;
};

class IResonateItem {
public:
    virtual ~IResonateItem() = default;
    // Shows the item against `nextLevel`, the level the resonance needs of every item.
    virtual void onInitEquip(const ResoItemData& d, int nextLevel, resonateType type) = 0;
};

class IResonateValues {
public:
    virtual ~IResonateValues() = default;
    // The attribute with its value now and at the next level; the next half stays empty below 1.
    virtual void onInitValue(int propetyId, int value1, int value2) = 0;
};

// Value row `r` of a popup: made when missing from the row template, shown, under `root` at
// (0, -30 r, 0) with scale 1, named "Value<r + 1>" and kept in `rows`. Null (logged) when the
// template is missing or carries no value row.
IResonateValues* resonateValueRow(std::vector<engine::Ref<engine::GameObject>>& rows, engine::GameObject* proto,
                                  engine::GameObject* root, std::size_t r);

// The popup's scrolling frame on its child "Center" (on the popup itself without one), titled by
// `titleKey`, whose close button calls `onClose`; it takes no touches of its own, so the rows
// under it work. `height` is the frame's height.
void attachResonateFrame(engine::GameObject& popup, const std::string& titleKey, std::function<void()> onClose,
                         int height);

}  // namespace features::jewels
