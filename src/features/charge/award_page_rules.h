// The rules of the charge feature's award pages, apart from their screens: the month card's
// buttons from its activity and the server clock, the VIP shop's pack states, display order
// and when its list is asked again, and the growth fund's list scroll.
#pragma once

#include <cstdint>
#include <vector>

namespace module_core {
class PBActiveOpen;
}
namespace module_shop {
class PBVipGoodsInfo;
}

namespace features::charge {

struct MonthCardButtons {
    bool running = false;
    bool expiryLine = false, buy = false, claim = false, claimedMark = false, renew = false;
};

struct MonthCardRules {
    // `activity` is the month-card activity (36) or null; its first parameter is the expiry in
    // Unix seconds. The card runs while VIP is open and the expiry is after now.
    static MonthCardButtons buttons(const module_core::PBActiveOpen* activity, bool vipOpen,
                                    std::int64_t nowMs);
    // A claim goes out only while the day's award waits (red point above 0).
    static bool canClaim(const module_core::PBActiveOpen* activity, bool vipOpen, std::int64_t nowMs);
};

struct VipShopRules {
    enum class State { Buyable = 1, SoldOut = 2, Locked = 3 };
    // Locked first (above the player's VIP level, or locked by the server), then sold out once
    // the bought count reaches the limit or passes it.
    static State state(const module_shop::PBVipGoodsInfo& goods, int vipLevel);
    // The packs in display order: buyable, then locked, then sold out; within each by VIP level,
    // then the first item's count, then the goods id.
    static std::vector<const module_shop::PBVipGoodsInfo*> ordered(
        const std::vector<const module_shop::PBVipGoodsInfo*>& goods, int vipLevel);
    // The list is asked again on a role update only when the VIP level changed since the last
    // list (diamonds spent by a purchase change nothing).
    static bool refetchOnRoleUpdate(int listVipLevel, int vipLevel) { return listVipLevel != vipLevel; }
};

struct GrowFundRules {
    static constexpr float kRowPitch = 145;
    // The first row's centre: just under the banner, the figure and the Buy.
    static constexpr float kFirstRowY = 120;
    // Where the list scrolls: the first claimable award (flag 2), else the first not reached
    // (flag 1), at index × pitch; past the last screenful ((n − rows shown) × pitch, never below
    // 0) it stops there plus the bottom margin (14 to 97). `tallness` is 0 for a 960-high screen
    // to 1 for the tallest; the rows shown grow from 3 to 5 (rounded half to even). One pitch
    // serves the rows and the limit.
    static float scrollTo(const std::vector<int>& flags, double tallness);
};

}  // namespace features::charge
