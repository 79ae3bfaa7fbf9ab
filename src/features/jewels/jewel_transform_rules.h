// The jewel transform screen's count rules: how many of the chosen jewel may be converted with
// the jewels held and the silver, and why a convert is refused before it is sent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace features::jewels {

struct JewelTransformCount {
    static constexpr int kMaxCount = 99;

    int held = 0;                  // jewels of the source kind over all bag stacks
    std::int64_t silver = 0;       // the player's silver
    std::int64_t perItemPrice = 0; // silver per jewel; 0 sets no silver limit

    // How many the silver pays for (no limit with a price of 0 or below).
    std::int64_t affordable() const;
    // The count buttons: the largest count (held and affordable, at most 99, at least 0), one
    // more (unchanged at or above what is held), one less (unchanged at 1).
    int maxCount() const;
    int plus(int count) const;
    int minus(int count) const;
};

// The text key of the toast a convert is refused with, or none when it may be sent: no target
// ("Jewel_Transform_Select_Tip"), a count below 1 or above the chosen stack
// ("Jewel_Transform_Count_Invalid"), or more silver than the player has
// ("Jewel_Transform_Silver_Short").
std::optional<std::string> jewelTransformRefusal(int targetId, int count, int stackCount,
                                                 const JewelTransformCount& rules);

}  // namespace features::jewels
