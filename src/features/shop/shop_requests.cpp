#include "features/shop/shop_requests.h"

#include "net/net_manager.h"
#include "protocol/module_shop.pb.h"

namespace shop {

bool ShopRequests::GemShopReq() {
    module_shop::PBMsgArenaShopGoodsReq request;
    request.set_shop_type(module_shop::SHOP_TYPE_GEM);
    net::NetManager::Instance().SendPbNetMessage(module_shop::ID_ARENA_SHOP_GOODS_REQ, request,
                                                 module_shop::ID_ARENA_SHOP_GOODS_RES);
    return true;
}

bool ShopRequests::GuildShopReq() {
    net::NetManager::Instance().SendPbNetMessage(module_shop::ID_GUILD_SHOP_GOODS_REQ,
                                                 module_shop::PBMsgGuildShopGoodsReq());
    return true;
}

bool ShopRequests::KungfuShopGoodsReq() {
    module_shop::PBMsgArenaShopGoodsReq request;
    request.set_shop_type(module_shop::SHOP_TYPE_KUNGFU);
    return net::NetManager::Instance().SendPbNetMessage(module_shop::ID_ARENA_SHOP_GOODS_REQ,
                                                        request);
}

}  // namespace shop
