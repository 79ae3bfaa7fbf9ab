// The item requests of the bag: using an item (directly, or after the amount picker), selling
// several grids at once, and buying bag space. Using, selling and buying go through the shared
// request guard, so a second press while one is unanswered sends nothing.
#pragma once

#include <vector>

namespace features::items {

class ItemRequests {
public:
    // 2080: uses `count` of the item at a bag position. False when a use is still unanswered.
    static bool ItemUse(int Pos, int count);
    // 2096: asks how many of the item at a position may be used (answered by 2097).
    static bool ItemUseInfoReq(int pos);
    // 2106: sells the grids at the positions, in order; asks first when any of them is of a
    // colour above 3 (Cancel posts MULTI_SELL_CANCEL). False when nothing was sent or asked.
    static bool MultiSell(const std::vector<int>& poses);
    // 2594: buys bag space of a pack type (8 the item pack, 1 the hero pack).
    static bool BagBuy(int type);
};

}  // namespace features::items
