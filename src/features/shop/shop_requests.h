// The shop's and the card draw's requests, as every screen that opens a shop or draws sends
// them, and the goods requests other screens send before a shop opens (the gem shop's, the
// guild shop's, the military exam shop's). Shop screens are never opened by path: the goods
// reply opens them.
#pragma once

namespace shop {

enum class ShopType : int;

class ShopRequests {
public:
    // 2569: the goods of the gem shop; the reply opens the shop.
    static bool GemShopReq();
    // 2569: the goods of the pet shop; the reply opens the shop.
    static bool PetShopReq();
    // 2587: a paid refresh of a currency shop (server shop type), held by the purchase guard.
    static bool currencyShopRefresh(int serverShopType);
    // 2596: the goods of the guild shop; the reply opens the guild shop.
    static bool GuildShopReq();
    // 2569 for the military exam's shop (prestige goods); the reply opens the shop.
    static bool KungfuShopGoodsReq();

    // 2561: the goods shop's stock; `shopType` is the server's eShopType (COMMON, or MYSTICAL
    // for the mystical tab), `index` the tab to open on (it comes back in `tags_flag`), `flag`
    // 1 from callers that replaced the scene panel (the shop then returns to the home). The
    // reply opens the shop only while this request is pending or a shop screen is current.
    static bool shopGetInfo(int shopType, int index, int flag = 0);
    // 2567: a paid mystical refresh.
    static bool shopRefresh();
    // 2563: a purchase from the goods shop; COMMON for the normal tab, MYSTICAL otherwise.
    static bool shopBuyItem(ShopType type, int goodsId, int num);
    // 2571: a purchase from a currency shop (server shop type); 15369: a jewel purchase.
    static bool currencyShopBuy(int serverShopType, int goodsId, int num);
    static bool JewelBuyReq(int jewelInfoId, int num);
    // 2624: one offer of an item by its item id and server shop type; the reply opens the buy
    // popup. 2626: buying that offer from where the player stands (held by the purchase guard).
    static bool ShopGetGoodsInfoByInfoId(int infoId, int serverShopType);
    static bool ShopBuyGoodsInPack(int goodsId, int num);

    // 2565 with the draw (eCardShopType), then the state request 2580 at once. `refresh`
    // changes nothing and is kept for the callers.
    static bool DrawCard(int drawCardType, bool refresh);
    // 2580: the card-draw state.
    static bool DrawCardInfoReq();
};

}  // namespace shop
