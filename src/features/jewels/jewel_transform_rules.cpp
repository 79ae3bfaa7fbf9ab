/*
 * Bounds the convert count by three limits at once, the jewels held, the silver and the fixed cap
 * of 99, and checks a finished choice once more before it is sent.
 */
#include "features/jewels/jewel_transform_rules.h"

#include <algorithm>
#include <limits>

namespace features::jewels {

std::int64_t JewelTransformCount::affordable() const {
    // The early return also keeps a zero price out of the division below.
    if (perItemPrice <= 0) return std::numeric_limits<std::int64_t>::max();
    return std::max<std::int64_t>(silver, 0) / perItemPrice;
}

int JewelTransformCount::maxCount() const {
    const std::int64_t most = std::min<std::int64_t>({static_cast<std::int64_t>(held), affordable(), kMaxCount});
    return static_cast<int>(std::max<std::int64_t>(most, 0));
}

int JewelTransformCount::plus(int count) const {
    if (count >= held) return count;
    // This can also lower the count: with 10 held, silver for 3 and a count of 5, min(6, 3) gives
    // 3.
    const std::int64_t next = std::min<std::int64_t>(count + 1, affordable());
    return static_cast<int>(std::clamp<std::int64_t>(next, 0, kMaxCount));
}

int JewelTransformCount::minus(int count) const { return count > 1 ? count - 1 : count; }

std::optional<std::string> jewelTransformRefusal(int targetId, int count, int stackCount,
                                                 const JewelTransformCount& rules) {
    if (targetId <= 0) return "Jewel_Transform_Select_Tip";
    if (count < 1 || count > stackCount) return "Jewel_Transform_Count_Invalid";
    if (rules.perItemPrice > 0 && rules.perItemPrice * count > rules.silver) return "Jewel_Transform_Silver_Short";
    return std::nullopt;
}

}  // namespace features::jewels
