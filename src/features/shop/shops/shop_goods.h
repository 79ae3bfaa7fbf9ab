// The goods shop's rules over its offers, apart from the screens so tests drive them: the two
// sort orders, the opening tab, the buy popup's count step and tiered total, and the purchase
// request a shop type sends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace module_shop {
class PBShopGoodsInfo;
}

namespace features::shop {

enum class ShopType : int;

// Props kinds the shops tell apart (EPropsType).
inline constexpr int kPropsNumerical = 1;
inline constexpr int kPropsHero = 4;
inline constexpr int kPropsHeroSoul = 5;
inline constexpr int kPropsFragment = 6;

// What the sorts read of the tables; the defaults read the loaded tables.
struct ShopLookups {
    // The item's place in the normal shop, none without a row.
    std::function<std::optional<int>(int itemId)> itemPos;
    // The colour of a hero (props kind 4) or an item, 0 without a record.
    std::function<int(int propsType, int id)> color;
    // The item a plunder fragment makes, −1 without a record.
    std::function<int(int fragmentId)> fragmentItem;

    static ShopLookups tables();
};

// Normal order: itemPos ascending, offers without a row last, ties by goods id.
void sortNormalBySortConfig(std::vector<module_shop::PBShopGoodsInfo>& goods,
                            const ShopLookups& lookups);
// Mystical order: colour ↓, price currency kind ↑, price ↓, identity ↓, then goods id ↑.
void sortMysticalByColor(std::vector<module_shop::PBShopGoodsInfo>& goods,
                         const ShopLookups& lookups);

// The tab a reply's tags_flag opens on, and whether the jewel sub-tab shows.
struct OpeningTab {
    ShopType tab;
    bool jewel;
};
OpeningTab openingTab(int tagsFlag);

// The buy popup's pick after a step of `delta` from `current`: at most min(maxNum, 99), at
// least 1.
int stepCount(int current, int delta, int maxNum, int maxSelect = 99);
// The total of `count` purchases after `bought` earlier ones: each purchase at its tier price,
// or at `unitPrice` where the table does not say. 64-bit: 99 purchases of a large price
// overflow 32 bits.
int64_t totalPrice(int goodsId, int bought, int count, int unitPrice,
                   const std::function<int(int goodsId, int num)>& tierPrice);
// The held count of what an offer gives, by its props kind.
int64_t heldCount(const module_shop::PBShopGoodsInfo& offer);

// Sends the purchase of `count` of an offer with the request of its shop type.
bool sendPurchase(ShopType type, const module_shop::PBShopGoodsInfo& offer, int count);

}  // namespace features::shop
