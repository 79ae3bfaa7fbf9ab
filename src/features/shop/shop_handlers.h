// The shop's and the card draw's reply handlers: each decodes, updates the draw state where it
// must, then posts its local message or opens its screen.
#pragma once

#include <memory>

#include "protocol/message_id.h"

namespace module_shop {
class PBMsgShopGoodsRes;
class PBMsgShopBuyRes;
class PBMsgShopRefreshRes;
class PBMsgShopBuyCardRes;
class PBMsgShopCardsInfoRes;
}  // namespace module_shop

namespace features::shop {

inline constexpr const char* kShopPopup = "panels/ShopPopup";

struct ShopReceive {
    static void OnShopInfo(protocol::MessageId, std::shared_ptr<module_shop::PBMsgShopGoodsRes>);
    static void OnShopBuy(protocol::MessageId, std::shared_ptr<module_shop::PBMsgShopBuyRes>);
    static void OnShopRefresh(protocol::MessageId,
                              std::shared_ptr<module_shop::PBMsgShopRefreshRes>);
    static void OnDrawCard(protocol::MessageId, std::shared_ptr<module_shop::PBMsgShopBuyCardRes>);
    static void OnDrawCardInfo(protocol::MessageId,
                               std::shared_ptr<module_shop::PBMsgShopCardsInfoRes>);
};

// Registers 2562, 2564, 2566, 2568 and 2581 under the shop owner.
void installShopHandlers();

}  // namespace features::shop
