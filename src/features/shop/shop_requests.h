// The shop requests other screens send before a shop opens: the gem shop's goods.
#pragma once

namespace shop {

class ShopRequests {
public:
    // 2569: the goods of the gem shop; the reply opens the shop.
    static bool GemShopReq();
};

}  // namespace shop
