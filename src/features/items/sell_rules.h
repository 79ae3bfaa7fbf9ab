// What the bag may sell and for how much: the unit price of a grid in silver, and the sellable
// grids of a bag tab (or of the whole bag), worn ones and priceless ones left out.
#pragma once

#include <cstdint>

#include "features/items/pack_data.h"

namespace features::items {

class SellRules {
public:
    // The unit sale price of a grid; 0: not sellable.
    static int32_t CheckPrice(const module_props::PBPropsGrid2& grid);
    // Fills `list` with the sellable grids of the tab (below 1: the whole bag), sorted. False
    // when none: a tab without types says nothing; otherwise the toast "Pack_Sell_None" shows
    // and an open sell screen closes.
    static bool CheckSellItem(int tabIndex, GridList& list);
    // The price of a whole grid, in 64 bits (count times unit price).
    static int64_t gridPrice(const module_props::PBPropsGrid2& grid);
};

}  // namespace features::items
