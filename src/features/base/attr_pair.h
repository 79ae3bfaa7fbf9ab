// One attribute of an item, a bonus or a growth step: the attribute id (the key of the property
// table) and its amount, in hundredths of a percent for a percentage attribute. Equipment,
// keepsakes, jewels, resonance rows and music scores all list their attributes as these.
#pragma once

#include <cstdint>

namespace features::base {

struct AttrPair {
    int32_t type = 0;
    int32_t value = 0;

    AttrPair() = default;
    AttrPair(int32_t ptype, int32_t pvalue) : type(ptype), value(pvalue) {}
    bool operator==(const AttrPair&) const = default;
};

}  // namespace features::base
