// The client's item type (the item table's ItemType column) and its lookup by item id.
#pragma once

#include <cstdint>
#include <string>

#include "config/other_config.h"

namespace features::items {

// Names as the item tables spell them, `equipFragment` in its lower-case spelling included.
enum class ItemType : int32_t {
    None = 0,
    Item = 2,
    Equip = 3,
    Soul = 5,
    PlunderFragment = 6,
    Glyph = 7,
    Token = 13,
    Gem = 14,
    Awake = 20,
    Blueprint = 101,
    Stuff = 102,
    equipFragment = 103,
    FixSky = 104,
    PetSoul = 105,
};

class ItemTypeIDs {
public:
    // The type of the item's record (with the item table's fall-back), None without one.
    static ItemType getItemType(int32_t id);
};

// The enumerators' names ("PlunderFragment"), empty for a value without one.
const char* itemTypeName(ItemType type);
const char* otherTypeName(config::OtherConfig::OtherType type);
// The name, or the number for a value without one.
std::string itemTypeLabel(ItemType type);

}  // namespace features::items
