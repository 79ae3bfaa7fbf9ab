// The shop requests other screens send before a shop opens: the gem shop's, the guild shop's and the
// military exam shop's goods.
#pragma once

namespace shop {

class ShopRequests {
public:
    // 2569: the goods of the gem shop; the reply opens the shop.
    static bool GemShopReq();
    // 2596: the goods of the guild shop; the reply opens the guild shop.
    static bool GuildShopReq();
    // 2569 for the military exam's shop (prestige goods); the reply opens the shop.
    static bool KungfuShopGoodsReq();
};

}  // namespace shop
