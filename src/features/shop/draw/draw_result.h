// What a draw reply shows: the entries of a single or ten result in display order, with the
// hidden currencies of a draw left out. Plain, for the result panels and the tests.
#pragma once

#include <string>
#include <vector>

namespace module_props {
class PBPropsInfo;
}
namespace module_shop {
class PBMsgShopBuyCardRes;
}

namespace features::shop {

// One shown reward or draw result.
struct CommonItem {
    int itemId = 0;
    int itemType = 0;
    int itemNum = 0;

    bool isHeroCard() const { return itemType == 4 || itemType == 17; }
    // False only for the hidden currencies of a draw result: a numerical entry of none,
    // experience, silver, gold, bound gold or gold volume.
    static bool isValidItem(const module_props::PBPropsInfo& prop);
};

// The shown name: a hero's or pet's, a soul's hero's, else the item's; empty without a record.
std::string commonItemName(const CommonItem& item);
// The colour type (1 white, 2 green, 3 blue, 4 purple, 5 orange, 6 red): a hero's or pet's
// record colour, else the item's; 1 (white) without a record.
int commonItemColorIndex(const CommonItem& item);
inline constexpr int kOrangeColor = 5;  // the results that light the orange effect

inline constexpr int kInvalidTenItem = 21402;  // never shown in a diamond ten result

// The ten result: real_drop_list in order, heroes and pets one card per unit, hidden
// currencies (and item 21402 in a diamond ten) skipped, at most ten.
std::vector<CommonItem> tenResults(const module_shop::PBMsgShopBuyCardRes& res);
// The list-style result: as the ten result, but only heroes are one card per unit (a pet entry
// is one card with its count) and item 21402 is shown like any other.
std::vector<CommonItem> listResults(const module_shop::PBMsgShopBuyCardRes& res);
// The single result: the first shown entry of drop_list, with the granted count of the
// real_drop_list entry at the same place when there is one; none when nothing is shown.
// `grantedFound`, when given, tells whether real_drop_list had an entry at that place.
bool singleResult(const module_shop::PBMsgShopBuyCardRes& res, CommonItem& drawn, CommonItem& granted,
                  bool* grantedFound = nullptr);
// The sprites that write an evolution level: "txt_+" then "txt_" and each decimal digit; none
// for a level of 0 or below.
std::vector<std::string> evolutionSprites(int evolution);
// A hero's or pet's voice line, picked at random among its record's sounds (nothing for other
// items or without a sound).
void speakWrod(const CommonItem& item);

// The place of the i-th ten result widget: rows of five, 120 by 130 apart.
struct ResultPos {
    float x, y;
};
inline ResultPos tenResultPos(int i) {
    return {120.0f * (i % 5) - 70.0f, -130.0f * (i / 5)};
}
// The place of the i-th list-style result widget: rows of four, 120 by 130 apart.
inline ResultPos listResultPos(int i) {
    return {120.0f * (i % 4) - 20.0f, -130.0f * (i / 4)};
}

}  // namespace features::shop
