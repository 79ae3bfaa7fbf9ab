/*
 * Decides what the month card, VIP shop and growth fund show, from the data and clock values
 * passed in and with no state of its own. Month card claiming reuses the button decision, and the
 * shop order reuses the goods' state, so each pair stays in agreement.
 */
#include "features/charge/award_page_rules.h"

#include <algorithm>
#include <cmath>

#include "protocol/module_core.pb.h"
#include "protocol/module_shop.pb.h"

namespace features::charge {

MonthCardButtons MonthCardRules::buttons(const module_core::PBActiveOpen* activity, bool vipOpen,
                                         std::int64_t nowMs) {
    MonthCardButtons b;
    // The first parameter is an end time in seconds, widened before the multiplication because
    // 1,700,000,000 * 1000 overflows 32 bits. A card ending exactly now no longer runs.
    if (activity && activity->param_size() > 0)
        b.running = vipOpen && static_cast<std::int64_t>(activity->param(0)) * 1000 > nowMs;
    const int red = activity ? activity->red_point() : 0;
    b.expiryLine = b.running;
    b.buy = !b.running;
    // While the card runs, the red point picks exactly one of claim and claimed mark: 1 gives
    // claim, 0 gives the mark.
    b.claim = b.running && red > 0;
    b.claimedMark = b.running && red < 1;
    b.renew = b.running;
    return b;
}

bool MonthCardRules::canClaim(const module_core::PBActiveOpen* activity, bool vipOpen,
                              std::int64_t nowMs) {
    return buttons(activity, vipOpen, nowMs).claim;
}

VipShopRules::State VipShopRules::state(const module_shop::PBVipGoodsInfo& goods, int vipLevel) {
    // Locked is tested before sold out: level 3 goods bought 5 of 5 times are Locked at VIP 2 and
    // SoldOut at VIP 3. A limit of 0 means unlimited.
    if (goods.vip_level() > vipLevel || goods.lock() > 0) return State::Locked;
    if (goods.num_limit() > 0 && goods.buy_num() >= goods.num_limit()) return State::SoldOut;
    return State::Buyable;
}

std::vector<const module_shop::PBVipGoodsInfo*> VipShopRules::ordered(
    const std::vector<const module_shop::PBVipGoodsInfo*>& goods, int vipLevel) {
    auto group = [vipLevel](const module_shop::PBVipGoodsInfo* g) {
        switch (state(*g, vipLevel)) {
            case State::Buyable: return 0;
            case State::Locked: return 1;
            case State::SoldOut: return 2;
        }
        return 3;
    };
    auto firstCount = [](const module_shop::PBVipGoodsInfo* g) {
        return g->goods_list().props_list_size() > 0 ? g->goods_list().props_list(0).props_num() : 0;
    };
    std::vector<const module_shop::PBVipGoodsInfo*> list;
    // Nulls go before sorting, since the comparator dereferences both sides. The result borrows
    // the caller's objects.
    for (const auto* g : goods)
        if (g) list.push_back(g);
    std::sort(list.begin(), list.end(), [&](const auto* a, const auto* b) {
        // Buyable goods lead, then locked, then sold out; ties fall to VIP level, first item count
        // and finally goods id.
        if (group(a) != group(b)) return group(a) < group(b);
        if (a->vip_level() != b->vip_level()) return a->vip_level() < b->vip_level();
        if (firstCount(a) != firstCount(b)) return firstCount(a) < firstCount(b);
        return a->goods_id() < b->goods_id();
    });
    return list;
}

float GrowFundRules::scrollTo(const std::vector<int>& flags, double tallness) {
    const double f = std::clamp(tallness, 0.0, 1.0);
    auto first = [&flags](int flag) {
        auto it = std::find(flags.begin(), flags.end(), flag);
        return it == flags.end() ? -1 : static_cast<int>(it - flags.begin());
    };
    const int claimable = first(2), notReached = first(1);
    // The first flag 2 wins even when a flag 1 stands earlier; with neither, the list stays at the
    // top.
    const int index = claimable >= 0 ? claimable : notReached;
    if (index < 0) return 0;
    // Rounded half to even under the default rounding mode.
    const int shown = static_cast<int>(std::nearbyint(3 + (5 - 3) * f));
    // The last screenful, never above the list's top: a short list does not move down.
    const double last = std::max(0.0, static_cast<double>(static_cast<int>(flags.size()) - shown) * kRowPitch);
    const double to = static_cast<double>(index) * kRowPitch;
    // With 10 rows and tallness 0, 3 rows show and `last` is 7 pitches: index 4 scrolls 4 pitches,
    // index 9 stops at 7 pitches plus 14.
    if (to <= last) return static_cast<float>(to);
    // Past the last screenful: its end, with the bottom margin of the screen's height.
    return static_cast<float>(last + (14 + (97 - 14) * f));
}

}  // namespace features::charge
