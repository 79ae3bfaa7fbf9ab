// The shop's and the card draw's requests, as every screen that opens a shop or draws sends
// them, and the goods requests other screens send before a shop opens (the gem shop's, the
// guild shop's, the military exam shop's). Shop screens are never opened by path: the goods
// reply opens them.
#pragma once

namespace features::shop {

enum class ShopType : int;

class ShopRequests {
public:
    // 2569: the goods of a currency shop (server shop type: arena, guild, military exam, gem or
    // pet melt); the reply opens the currency shop while this request is on its way.
    static bool currencyShopGoods(int serverShopType);
    // The goods requests of the five currency shops by name.
    static bool ArenaShopGoodsReq() { return currencyShopGoods(kArena); }
    static bool GemShopReq() { return currencyShopGoods(kGem); }
    static bool PetShopReq() { return currencyShopGoods(kPet); }
    // 2587: a paid refresh of a currency shop (server shop type), held by the purchase guard.
    static bool currencyShopRefresh(int serverShopType);
    static bool GuildShopReq() { return currencyShopGoods(kGuild); }
    static bool KungfuShopGoodsReq() { return currencyShopGoods(kKungfu); }

    // 2561: the goods shop's stock; `shopType` is the server's eShopType (COMMON, or MYSTICAL
    // for the mystical tab), `index` the tab to open on (it comes back in `tags_flag`), `flag`
    // 1 from callers that replaced the scene panel (the shop then returns to the home). The
    // reply opens the shop only while this request is pending or a shop screen is current.
    static bool shopGetInfo(int shopType, int index, int flag = 0);
    // 2567: a paid mystical refresh.
    static bool shopRefresh();
    // 2563: a purchase from the goods shop; COMMON for the normal tab, MYSTICAL otherwise.
    // Awaits 2564 (busy mark, then the waiting alert whose retry sends the same frame again).
    static bool shopBuyItem(ShopType type, int goodsId, int num);
    // 2571: a purchase from a currency shop (server shop type); 15369: a jewel purchase.
    static bool currencyShopBuy(int serverShopType, int goodsId, int num);
    static bool JewelBuyReq(int jewelInfoId, int num);
    // 2624: one offer of an item by its item id and server shop type; the reply opens the buy
    // popup. 2626: buying that offer from where the player stands (held by the purchase guard).
    static bool ShopGetGoodsInfoByInfoId(int infoId, int serverShopType);
    static bool ShopBuyGoodsInPack(int goodsId, int num);

    // 2565 with the draw (eCardShopType), awaiting 2566, then the state request 2580. `refresh`
    // changes nothing and is kept for the callers.
    static bool DrawCard(int drawCardType, bool refresh);
    // 2580: the card-draw state.
    static bool DrawCardInfoReq();

    // The refreshes and purchases of the five currency shops by name.
    static bool ArenaShopRefresh() { return currencyShopRefresh(kArena); }
    static bool GuildShopRefresh() { return currencyShopRefresh(kGuild); }
    static bool KungfuShopRefresh() { return currencyShopRefresh(kKungfu); }
    static bool GemShopRefresh() { return currencyShopRefresh(kGem); }
    static bool PetShopRefresh() { return currencyShopRefresh(kPet); }
    static bool ArenaShopBuy(int goodsId, int goodsNum) { return currencyShopBuy(kArena, goodsId, goodsNum); }
    static bool GuildShopBuy(int goodsId, int goodsNum) { return currencyShopBuy(kGuild, goodsId, goodsNum); }
    static bool KungfuShopBuy(int goodsId, int goodsNum) { return currencyShopBuy(kKungfu, goodsId, goodsNum); }
    static bool GemShopBuy(int goodsId, int goodsNum) { return currencyShopBuy(kGem, goodsId, goodsNum); }
    static bool PetShopBuy(int goodsId, int goodsNum) { return currencyShopBuy(kPet, goodsId, goodsNum); }

private:
    // The server's shop types of the currency shops.
    static constexpr int kArena = 3, kGuild = 4, kKungfu = 8, kGem = 9, kPet = 10;
};

}  // namespace features::shop
