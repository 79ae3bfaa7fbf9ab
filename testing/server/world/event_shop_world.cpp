/*
 * Answers the requests of an exchange shop and of a ranking from fixed tables, and keeps per
 * account what was exchanged and what was added to the limits. The constructor registers the
 * handlers; an exchange checks goods, limit, room and price in that order, then moves the items
 * and raises the count that the next goods reply shows. Both maps are guarded by m_mutex, which
 * shopFrame expects its caller to hold. The ranking reply is built from constants and touches
 * neither map.
 */
#include "testing/server/world/event_shop_world.h"

#include <iterator>
#include <optional>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_active_yy.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/event_world.h"

namespace testserver {

namespace msh = module_shop;
namespace my = module_active_yy;

namespace {
void fillProps(module_props::PBPropsInfo* p, std::int32_t id, std::int32_t num) {
    p->set_props_type(module_props::DROP_TYPE_PROPS);
    p->set_props_id(id);
    p->set_props_info_id(id);
    p->set_props_num(num);
}
// Callers tell three results apart: a positive limit, 0 for a goods without a limit and -1 for an
// id kGoods does not hold. Testing for < 0 lets unlimited goods pass, testing for <= 0 does not.
std::int32_t limitOf(std::int32_t goodsId) {
    for (const auto& g : EventShopWorld::kGoods)
        if (g[0] == goodsId) return g[1];
    return -1;
}
// One exchange costs as many price items as the goods' id.
std::int32_t priceOf(std::int32_t goodsId) { return goodsId; }
std::int32_t itemOf(std::int32_t goodsId) {
    for (const auto& g : EventShopWorld::kGoods)
        if (g[0] == goodsId) return g[2];
    return 0;
}
}  // namespace

// The handlers capture this, so the object must stay alive and in place as long as the world can
// dispatch to them.
EventShopWorld::EventShopWorld(GameWorld& world) {
    world.handle(msh::ID_C2S_CHANGE_SHOP_GOODS_REQ, [this](Session& s, const ClientFrame& f) { return onShop(s, f); });
    world.handle(msh::ID_C2S_CHANGE_SHOP_GOODS_BUY_REQ,
                 [this](Session& s, const ClientFrame& f) { return onExchange(s, f); });
    world.handle(my::ID_C2S_YY_ACTIVE_RANK_REQ, [this](Session& s, const ClientFrame& f) { return onRank(s, f); });
    world.listOpenAtLogin({std::begin(kListedEvents), std::end(kListedEvents)}, kEventsOpenedAgo, kEventsOpenFor);
}

std::int32_t EventShopWorld::bought(const std::string& account, std::int32_t goodsId) const {
    std::lock_guard lock(m_mutex);
    auto it = m_bought.find(account);
    // An account or goods without an entry counts as 0, and the lookup adds none.
    if (it == m_bought.end()) return 0;
    auto g = it->second.find(goodsId);
    return g == it->second.end() ? 0 : g->second;
}

std::int32_t EventShopWorld::vipKindOf(std::int32_t goodsId) { return goodsId == kVipGoods ? kVipGoodsKind : 0; }

std::string EventShopWorld::addExchanges(const std::string& account, std::int32_t goodsId, std::int32_t count) {
    // Goods 7 (limit 0) and unknown ids (-1) both leave here: 0 means unlimited, so adding to it
    // would make the reply show a real limit.
    if (limitOf(goodsId) <= 0) return {};
    std::lock_guard lock(m_mutex);
    m_extra[account][goodsId] += count;
    return shopFrame(account);
}

// Takes no lock itself: m_mutex is not recursive, and addExchanges and onShop already hold it when
// they call.
std::string EventShopWorld::shopFrame(const std::string& account) const {
    msh::PBMsgChangeShopRes res;
    const auto found = m_bought.find(account);
    const auto extra = m_extra.find(account);
    for (const auto& g : kGoods) {
        msh::PBShopGoodsInfo* info = res.mutable_goods_list()->add_shop_goods();
        info->set_goods_id(g[0]);
        fillProps(info->mutable_goods_consume()->add_props_list(), kPriceItem, priceOf(g[0]));
        fillProps(info->mutable_goods_props(), g[2], 1);
        std::int32_t added = 0;
        if (extra != m_extra.end())
            if (auto e = extra->second.find(g[0]); e != extra->second.end()) added = e->second;
        // With 2 exchanges added, goods 9 shows 1 + 2 = 3, the same sum onExchange enforces; goods
        // 7 stays at 0.
        info->set_goods_num_limit(g[1] + added);
        std::int32_t n = 0;
        if (found != m_bought.end())
            if (auto b = found->second.find(g[0]); b != found->second.end()) n = b->second;
        info->set_goods_buy_num(n);
    }
    msh::PBChangeShopVip* vip = res.add_shop_vip();
    vip->set_goods_id(kVipGoods);
    vip->set_vip(kVipGoodsKind);
    res.set_begin_tm(1700000000);
    res.set_end_tm(1700600000);
    return TestServer::frame(msh::ID_S2C_CHANGE_SHOP_GOODS_RES, res);
}

Reply EventShopWorld::onShop(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    return {{shopFrame(s.player.account)}};
}

Reply EventShopWorld::onExchange(Session& s, const ClientFrame& f) {
    msh::PBMsgChangeShopBuyReq req;
    // Only -1 is refused here, so goods 7 with its limit of 0 goes on.
    if (!req.ParseFromString(f.body) || limitOf(req.goods_id()) < 0 || req.buy_num() < 1)
        return Reply::refuse(err_code::ERR_SHOP_CANN_FIND_GOODS, "an unknown goods");
    std::lock_guard lock(m_mutex);
    PlayerState& player = s.player;
    // A std::map reference survives later insertions, so n can be raised at the end. If the
    // request is refused, a new entry stays at 0, which reads like no entry.
    std::int32_t& n = m_bought[player.account][req.goods_id()];
    std::int32_t limit = limitOf(req.goods_id());
    if (limit > 0) limit += m_extra[player.account][req.goods_id()];
    // A request is granted whole or not at all: goods 5 with 1 of 2 used refuses a buy_num of 2,
    // as 2 > 2 - 1. Comparing with the remainder avoids a sum that a huge buy_num could overflow.
    if (limit > 0 && req.buy_num() > limit - n) return Reply::refuse(err_code::ERR_SHOP_BUY_NUM_FULL, "no exchanges left");
    const std::int32_t item = itemOf(req.goods_id());
    // Asked while the price is still in the bag, because a refusal after takeItems would lose the
    // price.
    if (!player.hasRoomFor(item)) return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "the bag is full");
    // The price is checked whole before anything is taken, so a refusal leaves the bag as it was.
    const std::int64_t price = static_cast<std::int64_t>(priceOf(req.goods_id())) * req.buy_num();
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // The 64-bit comparison must come before the narrowing cast: 400000000 exchanges of goods 7
    // cost 2800000000, more than an int32 holds.
    if (price > player.itemCount(kPriceItem) ||
        !player.takeItems(kPriceItem, static_cast<std::int32_t>(price), changed, removed))
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "too little of the price");
    if (const std::optional<BagItem> grid = player.addItem(item, req.buy_num())) {
        // The goods may land in a cell that paying the price changed or emptied. Dropping the
        // older entries makes the notice name that cell once, with the goods in it.
        std::erase_if(changed, [&](const BagItem& c) { return c.pos == grid->pos; });
        std::erase(removed, grid->pos);
        changed.push_back(*grid);
    }
    // Counted only after the last refusal, so a failed exchange uses up nothing.
    n += req.buy_num();
    msh::PBMsgChangeShopBuyRes res;
    res.set_return_code(0);
    fillProps(res.mutable_drop_list()->add_props_list(), item, req.buy_num());
    return {{GameWorld::bagNotice(changed, removed), TestServer::frame(msh::ID_S2C_CHANGE_SHOP_GOODS_BUY_RES, res)}};
}

Reply EventShopWorld::onRank(Session&, const ClientFrame&) {
    my::PBMsgYYActiveRankRes res;
    res.mutable_active_rank_power()->set_self_rank(0);
    my::PBYYActiveRank* arena = res.mutable_active_rank_arean();
    arena->set_from_date(1700000000);
    arena->set_to_date(1700600000);
    // Rank 12 falls in the last band below, 11 to 50.
    arena->set_self_rank(12);
    const std::int32_t bands[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 10}, {11, 50}};
    for (const auto& b : bands) {
        my::PBYYActiveRankAward* award = arena->add_award_list();
        award->set_rank_lvl_from(b[0]);
        award->set_rank_lvl_to(b[1]);
        // Integer division shrinks the award by the band's first rank: 11, 6, 4, 3 and, for 10 /
        // 11 + 1, 1.
        fillProps(award->mutable_award()->add_props_list(), 20001, 10 / b[0] + 1);
    }
    // The rows run in falling order: levels 60, 59, 58 and power 900000, 899000, 898000. The third
    // row is the non-player.
    for (int i = 0; i < 3; ++i) {
        module_define::PBRoleDisplay* d = arena->mutable_rank_list()->add_rank_role_list()->mutable_role_display();
        d->set_role_id(8001 + i);
        d->set_role_name(i == 0 ? "[ff0000]Red Lady" : "Lady " + std::to_string(i + 1));
        // A player's face is a heroine of the hero table; a non-player's is a team of the npc
        // table (the client draws that team's leader).
        const bool npc = i == 2;
        d->set_face_id(npc ? kRankNpcTeam : 1001 + i);
        d->set_role_lvl(60 - i);
        d->set_vip_lvl(12 - i * 5);
        d->set_power(900000 - i * 1000);
        d->set_is_npc(npc);
    }
    return {{TestServer::frame(my::ID_S2C_YY_ACTIVE_RANK_RES, res)}};
}

}  // namespace testserver
