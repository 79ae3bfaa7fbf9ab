#include "testing/server/world/bag_world.h"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_shop.pb.h"

namespace testserver {

namespace mh = module_hero;
namespace mp = module_props;
namespace ms = module_shop;

namespace {

std::string at(std::int32_t pos) {
    return "position " + std::to_string(pos);
}

void numericalEntry(mp::PBPropsInfo* entry, std::int32_t type, std::int64_t amount) {
    entry->set_props_type(mp::DROP_TYPE_NUMERICAL);
    entry->set_props_id(type);
    entry->set_props_info_id(type);
    entry->set_props_num(static_cast<std::int32_t>(
        std::min<std::int64_t>(amount, std::numeric_limits<std::int32_t>::max())));
}

// The bag purchase sells places of the item bag only, named by its pack type.
bool itemBag(std::uint32_t shopType) {
    return shopType == static_cast<std::uint32_t>(module_define::E_PLAYER_PACK);
}

}  // namespace

std::int64_t bagPurchasePrice(const PlayerState& player) {
    return 50LL * player.bagPurchases + 50;
}

BagWorld::BagWorld(GameWorld& world) {
    world.handle(mh::ID_USE_PROPS_INFO_REQ, &BagWorld::onUseInfo);
    world.handle(mh::ID_USE_PROPS_REQ, &BagWorld::onUse);
    world.handle(mh::ID_BULK_SELL_REQ, &BagWorld::onBulkSell);
    world.handle(ms::ID_GET_PACK_GOODS_CONSUME_REQ, &BagWorld::onPurchasePrice);
    world.handle(ms::ID_PACK_GOODS_BUY_REQ, &BagWorld::onPurchase);
}

Reply BagWorld::onUseInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgUsePropsInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a use-information body");
    const BagItem* item = session.player.itemAt(request->pack_pos());
    if (item == nullptr) {
        return Reply::refuse(err_code::ERR_PACK_PROPS_NOT_IN_PACK,
                             "nothing at " + at(request->pack_pos()));
    }
    mh::PBMsgUsePropsInfoRes reply;
    reply.set_pack_pos(item->pos);
    reply.set_real_use_num(std::min(item->count, kBagUseCap));
    reply.set_max_use_num(item->count);
    return Reply{{TestServer::frame(mh::ID_USE_PROPS_INFO_RES, reply)}};
}

Reply BagWorld::onUse(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgUsePropsReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a use body");
    PlayerState& player = session.player;
    const std::int32_t pos = request->pack_pos();
    const std::int32_t num = request->num();
    const BagItem* item = player.itemAt(pos);
    if (item == nullptr) return Reply::refuse(err_code::ERR_PACK_PROPS_NOT_IN_PACK, "nothing at " + at(pos));
    if (num < 1) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "use of " + std::to_string(num));
    }
    if (num > item->count) {
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH,
                             "use of " + std::to_string(num) + " from " + std::to_string(item->count) +
                                 " at " + at(pos));
    }
    player.takeItem(pos, num);
    const std::int64_t silver = kBagUseSilver * num;
    player.gain(mp::NUMERICAL_SILVER, silver);

    mh::PBMsgUsePropsRes reply;
    reply.set_pack_pos(pos);
    numericalEntry(reply.mutable_real_props_list()->add_props_list(), mp::NUMERICAL_SILVER, silver);
    const BagItem* left = player.itemAt(pos);
    return Reply{{TestServer::frame(mh::ID_USE_PROPS_RES, reply),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  left != nullptr ? GameWorld::bagNotice({*left}, {})
                                  : GameWorld::bagNotice({}, {pos})}};
}

Reply BagWorld::onBulkSell(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgBulkSellReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a sale body");
    PlayerState& player = session.player;
    if (request->pack_pos_size() == 0) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "a sale of nothing");
    }
    // Every position is checked before any grid goes, so a refused sale changes nothing.
    std::set<std::int32_t> seen;
    std::int64_t silver = 0;
    for (std::int32_t pos : request->pack_pos()) {
        const BagItem* item = player.itemAt(pos);
        if (item == nullptr) {
            return Reply::refuse(err_code::ERR_PACK_PROPS_NOT_IN_PACK, "nothing at " + at(pos));
        }
        if (!seen.insert(pos).second) {
            return Reply::refuse(err_code::ERR_INVALID_PARAME, at(pos) + " sold twice");
        }
        silver += item->type == mp::DROP_TYPE_EQUIP ? equipSellSilver(item->param1) * item->count
                                                    : kBagSellSilver * item->count;
    }
    std::vector<std::int32_t> removed(request->pack_pos().begin(), request->pack_pos().end());
    player.bag.erase(std::remove_if(player.bag.begin(), player.bag.end(),
                                    [&](const BagItem& i) { return seen.count(i.pos) != 0; }),
                     player.bag.end());
    player.gain(mp::NUMERICAL_SILVER, silver);

    mh::PBMsgBulkSellRes reply;
    reply.set_get_silver(silver);
    return Reply{{TestServer::frame(mh::ID_BULK_SELL_RES, reply),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_SILVER}),
                  GameWorld::bagNotice({}, removed)}};
}

Reply BagWorld::onPurchasePrice(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgBuyPackGoodsConsumeGetReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a price body");
    if (!itemBag(request->shop_type())) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "no places sold for pack " + std::to_string(request->shop_type()));
    }
    // The price, then the places it buys: the pack type as the id, the places as the number.
    ms::PBMsgBuyPackGoodsConsumeGetRes reply;
    numericalEntry(reply.mutable_consume()->add_props_list(), mp::NUMERICAL_GOLD,
                   bagPurchasePrice(session.player));
    mp::PBPropsInfo* places = reply.mutable_drop_list()->add_props_list();
    places->set_props_id(module_define::E_PLAYER_PACK);
    places->set_props_num(kBagPlacesPerPurchase);
    return Reply{{TestServer::frame(ms::ID_GET_PACK_GOODS_CONSUME_RES, reply)}};
}

Reply BagWorld::onPurchase(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgBuyPackGoodsReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a purchase body");
    if (!itemBag(request->shop_type())) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "no places sold for pack " + std::to_string(request->shop_type()));
    }
    PlayerState& player = session.player;
    if (player.bagLimit + kBagPlacesPerPurchase > kBagLimitMax) {
        return Reply::refuse(err_code::ERR_PACK_AMOUNT_MAX_LIMIT,
                             "the bag has " + std::to_string(player.bagLimit) + " places, at most " +
                                 std::to_string(kBagLimitMax));
    }
    const std::int64_t price = bagPurchasePrice(player);
    if (const std::int32_t code = player.spend(mp::NUMERICAL_GOLD, price); code != 0) {
        return Reply::refuse(code, "the places cost " + std::to_string(price) + " gold, the account has " +
                                       std::to_string(player.value(mp::NUMERICAL_GOLD)));
    }
    player.bagLimit += kBagPlacesPerPurchase;
    ++player.bagPurchases;

    ms::PBMsgBuyPackGoodsRes reply;
    reply.mutable_props_info()->set_props_id(module_define::E_PLAYER_PACK);
    reply.mutable_props_info()->set_props_num(kBagPlacesPerPurchase);
    mh::PBMsgPackSizeNotify size;
    size.set_pack_type(module_define::E_PLAYER_PACK);
    size.set_pack_size(player.bagLimit);
    return Reply{{TestServer::frame(ms::ID_PACK_GOODS_BUY_RES, reply),
                  TestServer::frame(mh::ID_PACK_SIZE_NOTIFY, size),
                  GameWorld::numericalNotice(player, {mp::NUMERICAL_GOLD})}};
}

}  // namespace testserver
