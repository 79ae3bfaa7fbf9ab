/*
 * Holds the rules the shops work by: how offers are ordered, how a count is stepped and priced,
 * how many of a good the player holds and which request a purchase becomes. The two sorts and the
 * price sum receive their table lookups as functions, and ShopLookups::tables() supplies the sorts
 * with ones that read the config tables. Both sorts build one small key per offer, sort the keys
 * and then rearrange the offers to match. The count functions keep no state: the popup passes in
 * its pick and limits and stores what comes back.
 */
#include "features/shop/shops/shop_goods.h"

#include <algorithm>
#include <tuple>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/shop/draw/draw_card_info.h"
#include "features/shop/shop_requests.h"
#include "features/shop/shop_sort_config.h"
#include "features/shop/shops/shop_type.h"
#include "protocol/module_shop.pb.h"

namespace features::shop {

namespace ms = module_shop;

const char* shopTypeName(ShopType type) {
    switch (type) {
        case ShopType::None: return "None";
        case ShopType::Normal: return "Normal";
        case ShopType::Mystical: return "Mystical";
        case ShopType::Arena: return "Arena";
        case ShopType::Guild: return "Guild";
        case ShopType::Jewel: return "Jewel";
        case ShopType::Kungfu: return "Kungfu";
        case ShopType::NormalDrawCard: return "NormalDrawCard";
        case ShopType::HardDrawCard: return "HardDrawCard";
        case ShopType::Gem: return "Gem";
        case ShopType::Pet: return "Pet";
    }
    // Reached only by a value outside the enumerators above; with no default case, a compiler can
    // warn when a new ShopType lacks a name.
    return "None";
}

ShopLookups ShopLookups::tables() {
    ShopLookups l;
    l.itemPos = [](int itemId) -> std::optional<int> {
        auto table = config::ProtoManager::Instance().getProto<features::shop::ShopSortConfig>();
        const auto* row = table ? table->getSortData(itemId) : nullptr;
        // No row differs from position 0: nullopt is what lets sortNormalBySortConfig() put the
        // offer last.
        if (!row) return std::nullopt;
        return row->itemPos;
    };
    l.color = [](int propsType, int id) {
        if (propsType == kPropsHero) {
            auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
            auto hero = heroes ? heroes->getHeroConfigData(id) : nullptr;
            // An unknown hero gets colour 0, as an unknown item does below, and so sorts behind
            // every positive colour.
            return hero ? hero->color : 0;
        }
        auto item = features::items::itemRecordOf(id);
        return item ? item->ItemColor : 0;
    };
    // The fragment table's raw row: its loader lives with the plunder screens, which sit above
    // the shop in the module order.
    l.fragmentItem = [](int fragmentId) {
        auto row = config::DBProtoManager::Instance().GetItem<db_configs::fragment_config>(
            config::ConfigFile::fragment_config, config::DBProtoManager::keyText(fragmentId));
        return row ? row->itemid() : -1;
    };
    return l;
}

namespace {

// Only the first price entry counts. An offer without one gets 0, since entry 0 of an empty list
// must not be read.
int firstPriceKind(const ms::PBShopGoodsInfo& g) {
    return g.goods_consume().props_list_size() ? g.goods_consume().props_list(0).props_type() : 0;
}
int firstPriceNum(const ms::PBShopGoodsInfo& g) { return DrawCardInfo::GetSafeNum(&g.goods_consume()); }

// The id the sort table is asked for: props_id for a hero, props_info_id for anything else.
int normalKey(const ms::PBShopGoodsInfo& g) {
    return g.goods_props().props_type() == kPropsHero ? g.goods_props().props_id()
                                                      : g.goods_props().props_info_id();
}

// Breaks ties between offers of equal colour, price kind and price. A fragment is ranked by the
// itemid of its table row; an unknown fragment or an unset lookup gives -1, which falls behind
// every id from 0 up.
int identity(const ms::PBShopGoodsInfo& g, const ShopLookups& l) {
    const auto& p = g.goods_props();
    switch (p.props_type()) {
        case kPropsHero: return p.props_id();
        case kPropsHeroSoul: return p.props_info_id();
        case kPropsFragment: return l.fragmentItem ? l.fragmentItem(p.props_info_id()) : -1;
        default: return p.props_id();
    }
}

// Rearranges `goods` into the order of `keys`, each naming its offer by `index`.
template <typename Keyed>
void reorderByKeys(std::vector<ms::PBShopGoodsInfo>& goods, const std::vector<Keyed>& keys) {
    std::vector<ms::PBShopGoodsInfo> sorted;
    sorted.reserve(goods.size());
    // Each offer is moved out of its old place, so every index must occur exactly once in keys: a
    // repeated one would push an emptied offer, a left-out one would lose its offer.
    for (const Keyed& k : keys) sorted.push_back(std::move(goods[k.index]));
    goods = std::move(sorted);
}

}  // namespace

void sortNormalBySortConfig(std::vector<ms::PBShopGoodsInfo>& goods, const ShopLookups& l) {
    struct Keyed {
        bool missing;
        int pos;
        int goodsId;
        size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(goods.size());
    for (size_t i = 0; i < goods.size(); ++i) {
        std::optional<int> pos = l.itemPos ? l.itemPos(normalKey(goods[i])) : std::nullopt;
        keys.push_back({!pos, pos.value_or(0), goods[i].goods_id(), i});
    }
    std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        // false sorts before true, so offers without a row come last and their filler position 0
        // never competes with a real one: positions 3, none and 1 come out as 1, 3, none. The
        // index settles full ties in arrival order, which std::sort alone does not promise.
        return std::tie(a.missing, a.pos, a.goodsId, a.index) <
               std::tie(b.missing, b.pos, b.goodsId, b.index);
    });
    reorderByKeys(goods, keys);
}

void sortMysticalByColor(std::vector<ms::PBShopGoodsInfo>& goods, const ShopLookups& l) {
    struct Keyed {
        int color, kind, price, id, goodsId;
        size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(goods.size());
    for (size_t i = 0; i < goods.size(); ++i) {
        const auto& g = goods[i];
        const auto& p = g.goods_props();
        const int colorId = p.props_type() == kPropsHero ? p.props_id() : p.props_info_id();
        keys.push_back({l.color ? l.color(p.props_type(), colorId) : 0, firstPriceKind(g),
                        firstPriceNum(g), identity(g, l), g.goods_id(), i});
    }
    // Higher colour, price and identity first: compared negated so one tuple order holds.
    std::sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        // Colour 4 at price 10 comes before colour 3 at price 90, since -4 < -3; within one colour
        // and price kind, 90 comes before 10. Kind and goods id stay ascending. Widening to 64
        // bits before the minus keeps the smallest int from overflowing.
        return std::make_tuple(-int64_t(a.color), a.kind, -int64_t(a.price), -int64_t(a.id),
                               a.goodsId, a.index) <
               std::make_tuple(-int64_t(b.color), b.kind, -int64_t(b.price), -int64_t(b.id),
                               b.goodsId, b.index);
    });
    reorderByKeys(goods, keys);
}

// Flags 1, 2, 7 and 8 are cast straight to ShopType, so those enumerators must keep these values.
// Everything else opens Normal, and 5 alone sets the second member to true.
OpeningTab openingTab(int tagsFlag) {
    switch (tagsFlag) {
        case 0: return {ShopType::Normal, false};
        case 5: return {ShopType::Normal, true};
        case 1:
        case 2:
        case 7:
        case 8: return {static_cast<ShopType>(tagsFlag), false};
        default: return {ShopType::Normal, false};
    }
}

int stepCount(int current, int delta, int maxNum, int maxSelect) {
    const int n = current + delta;
    // The outer max keeps the result at 1 or more even when a limit is 0 or negative. With a limit
    // of 15, 11 + 10 gives 15, and 5 - 10 falls through to the next test and gives 1.
    if (n > maxNum || n > maxSelect) return std::max(1, std::min(maxNum, maxSelect));
    if (n < 1) return 1;
    return n;
}

int64_t totalPrice(int goodsId, int bought, int count, int unitPrice,
                   const std::function<int(int, int)>& tierPrice) {
    int64_t total = 0;
    // Tiers are numbered by the running count of purchases, so pieces already bought move the
    // start. With 2 bought and a count of 3, k runs over 3, 4 and 5; tier prices 60, 80 and 0 with
    // a unit price of 50 add up to 60 + 80 + 50 = 190.
    for (int k = bought + 1; k <= bought + count; ++k) {
        const int tier = tierPrice ? tierPrice(goodsId, k) : 0;
        total += tier != 0 ? tier : unitPrice;
    }
    return total;
}

// Which id identifies the good depends on its props type: a hero is counted by props_id, the other
// counted kinds by props_info_id. An unlisted type counts as 0.
int64_t heldCount(const ms::PBShopGoodsInfo& offer) {
    const auto& p = offer.goods_props();
    const app::PlayerData& player = app::PlayerData::Instance();
    switch (p.props_type()) {
        case kPropsNumerical: return player.GetCountByNumericalType(p.props_info_id());
        case 2:
        case 3:
        case 14:
        case 20:
            return features::items::PackData::Instance().GetPropNumById(p.props_info_id(), true);
        case kPropsHero: return player.getHeroNumByHeroId(p.props_id());
        case kPropsHeroSoul: return player.getSoulNumBySoulId(p.props_info_id());
        // The count comes with the offer itself, so it is as old as the offer, unlike the other
        // kinds, which are looked up at the time of the call.
        case kPropsFragment: return offer.goods_has_num();
        default: return 0;
    }
}

// Five shops share currencyShopBuy() and differ only in the server type sent, while the default
// branch passes the client's own ShopType on to shopBuyItem().
bool sendPurchase(ShopType type, const ms::PBShopGoodsInfo& offer, int count) {
    switch (type) {
        case ShopType::Arena:
            return ShopRequests::currencyShopBuy(ms::SHOP_TYPE_ARENA, offer.goods_id(), count);
        case ShopType::Guild:
            return ShopRequests::currencyShopBuy(ms::SHOP_TYPE_GUILD, offer.goods_id(), count);
        case ShopType::Kungfu:
            return ShopRequests::currencyShopBuy(ms::SHOP_TYPE_KUNGFU, offer.goods_id(), count);
        case ShopType::Gem:
            return ShopRequests::currencyShopBuy(ms::SHOP_TYPE_GEM, offer.goods_id(), count);
        case ShopType::Pet:
            return ShopRequests::currencyShopBuy(ms::SHOP_TYPE_PET, offer.goods_id(), count);
        case ShopType::Jewel:
            // A jewel is bought by the props_info_id of the good, not by goods_id as in the other
            // branches.
            return ShopRequests::JewelBuyReq(offer.goods_props().props_info_id(), count);
        default: return ShopRequests::shopBuyItem(type, offer.goods_id(), count);
    }
}

}  // namespace features::shop
