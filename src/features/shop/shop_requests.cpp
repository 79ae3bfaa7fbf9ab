/*
 * Builds the shop's protobuf requests and sends them. Stock and single-offer requests first mark
 * ShopEntry as pending, which is what later allows their reply to open a screen. Goods purchases
 * and card draws name the reply they wait for, while currency-shop refreshes and in-pack purchases
 * pass through the ShopPurchase guard. The other requests are sent directly. The returned bool
 * tells about the sending, not about the server's answer.
 */
#include "features/shop/shop_requests.h"

#include "features/shop/shops/shop_entry.h"
#include "features/shop/shops/shop_type.h"
#include "net/net_manager.h"
#include "net/send_request.h"
#include "protocol/module_jewel.pb.h"
#include "protocol/module_shop.pb.h"

namespace features::shop {

namespace ms = module_shop;


bool ShopRequests::currencyShopGoods(int serverShopType) {
    // An unknown type is refused before begin(), so no pending mark is left behind for a request
    // that was never sent.
    if (!ms::eShopType_IsValid(serverShopType)) return false;
    ms::PBMsgArenaShopGoodsReq request;
    request.set_shop_type(static_cast<ms::eShopType>(serverShopType));
    // Set before sending, because OnArenaShopGoods drops a reply that finds neither this mark nor
    // an open popup.
    ShopEntry::Instance().begin();
    return net::NetManager::Instance().SendPbNetMessage(ms::ID_ARENA_SHOP_GOODS_REQ, request,
                                                        ms::ID_ARENA_SHOP_GOODS_RES);
}

bool ShopRequests::currencyShopRefresh(int serverShopType) {
    ms::PBMsgArenaShopRefreshReq request;
    if (!ms::eShopType_IsValid(serverShopType)) return false;
    request.set_shop_type(static_cast<ms::eShopType>(serverShopType));
    // The result is the guard's, as the lambda discards that of sendRequest. The lambda borrows
    // the local request, so it has to run before this function returns.
    return ShopPurchase::Instance().guard().send(
        [&] { net::sendRequest(ms::ID_ARENA_SHOP_REFRESH_REQ, request); });
}

bool ShopRequests::shopGetInfo(int shopType, int index, int flag) {
    ms::PBMsgShopGoodsReq request;
    // Unlike currencyShopGoods, an unknown type is not refused but falls back to the common shop.
    if (!ms::eShopType_IsValid(shopType)) shopType = ms::SHOP_TYPE_COMMON;
    request.set_shop_type(static_cast<ms::eShopType>(shopType));
    request.set_refresh_flag(flag);
    request.set_tags_flag(index);
    // Lets OnShopInfo open the popup when the stock arrives, even if no shop is on screen.
    ShopEntry::Instance().begin();
    return net::sendRequest(ms::ID_SHOP_GOODS_REQ, request);
}

bool ShopRequests::shopRefresh() { return net::sendRequest(ms::ID_C2S_REFRESH_GOODS, ms::PBMsgShopRefreshReq{}); }

bool ShopRequests::shopBuyItem(ShopType type, int goodsId, int num) {
    ms::PBMsgShopBuyReq request;
    request.set_shop_type(type == ShopType::Normal ? ms::SHOP_TYPE_COMMON : ms::SHOP_TYPE_MYSTICAL);
    request.set_goods_id(goodsId);
    request.set_goods_num(num);
    // The purchase waits for its answer behind the busy mark: an answer lost with the line
    // leaves the wait open, so the player is asked to send it again rather than shown the old
    // gold and counts without a word.
    return net::NetManager::Instance().SendPbNetMessage(ms::ID_SHOP_BUY_REQ, request,
                                                        ms::ID_SHOP_BUY_RES);
}

bool ShopRequests::currencyShopBuy(int serverShopType, int goodsId, int num) {
    ms::PBMsgArenaShopGoodsBuyReq request;
    if (ms::eShopType_IsValid(serverShopType))
        request.set_shop_type(static_cast<ms::eShopType>(serverShopType));
    request.set_goods_id(goodsId);
    request.set_goods_num(num);
    return net::sendRequest(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, request);
}

bool ShopRequests::JewelBuyReq(int jewelInfoId, int num) {
    module_jewel::PBMsgJewelBuyReq request;
    request.set_jewel_info_id(jewelInfoId);
    request.set_num(num);
    return net::sendRequest(module_jewel::ID_JEWEL_SHOP_BUY_REQ, request);
}

bool ShopRequests::DrawCard(int drawCardType, bool) {
    ms::PBMsgShopBuyCardReq request;
    if (ms::eCardShopType_IsValid(drawCardType))
        request.set_card_shop(static_cast<ms::eCardShopType>(drawCardType));
    // Awaited as the goods purchase is; the state request goes out once the draw is answered.
    const bool sent = net::NetManager::Instance().SendPbNetMessage(ms::ID_CARD_SHOP_BUY_REQ, request,
                                                                   ms::ID_CARD_SHOP_BUY_RES);
    // The result of this second send is dropped; callers learn only whether the draw itself was
    // sent.
    DrawCardInfoReq();
    return sent;
}

bool ShopRequests::DrawCardInfoReq() {
    return net::sendRequest(ms::ID_CARDS_SHOP_REQ, ms::PBMsgShopCardsInfoReq{});
}

bool ShopRequests::ShopGetGoodsInfoByInfoId(int infoId, int serverShopType) {
    ms::PBMsgPropsGoodsInfoReq request;
    request.set_info_id(infoId);
    request.set_shop_type(serverShopType);
    // Uses the same pending mark as the stock requests, so any of them counts as a request on its
    // way.
    ShopEntry::Instance().begin();
    return net::sendRequest(ms::ID_PROPS_GOODS_INFO_REQ, request);
}

bool ShopRequests::ShopBuyGoodsInPack(int goodsId, int num) {
    ms::PBMsgPropsGoodsBuyReq request;
    request.set_goods_id(goodsId);
    request.set_num(num);
    // Guarded like currencyShopRefresh: the returned value is the guard's, and the request is
    // borrowed for the duration of the call.
    return ShopPurchase::Instance().guard().send([&] { net::sendRequest(ms::ID_PROPS_GOODS_BUY_REQ, request); });
}

}  // namespace features::shop
