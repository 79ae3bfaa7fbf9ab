/*
 * Answers the shop requests of the test server: goods lists and purchases, card draws, the soul
 * box, the currency shops and single-item offers. The constructor registers the handlers; a
 * handler typically checks the request, finds the player's record through account(), takes any
 * payment, updates the record and returns the answer together with the bag and value notices.
 * Stocks, prices and prizes come from the settings, and prizes are dealt in list order, so a run
 * can be repeated. Records are kept by account name under m_mutex, and the helpers that touch a
 * record expect the caller to hold it.
 */
#include "testing/server/world/shop_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_jewel.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/scheme_world.h"

namespace testserver {

namespace mj = module_jewel;
namespace ms = module_shop;
namespace mp = module_props;

namespace {

// A held ticket pays for a single draw in place of silver (normal) or gold (diamond). A draw of
// ten takes its price in silver or gold even when tickets are held.
constexpr std::int32_t kNormalTicket = 20802;
constexpr std::int32_t kDiamondTicket = 20803;

// Both id fields carry the id: the client reads the currency from one or the other.
void fillProps(mp::PBPropsInfo& props, std::int32_t type, std::int32_t id, std::int32_t num) {
    props.set_props_type(type);
    props.set_props_id(id);
    props.set_props_info_id(id);
    props.set_props_num(num);
}

// Appends to the list, so a second call on the same message adds a second price instead of
// replacing the first.
void fillConsume(module_drop::PBConsume& consume, std::int32_t type, std::int32_t id,
                 std::int32_t num) {
    fillProps(*consume.add_props_list(), type, id, num);
}

// The price goes out as type 1 with the value type as its id. The caller looks up bought, because
// the common and mystical goods count it in the account's record and the currency shops count it
// in each stock.
void fillOffer(ms::PBShopGoodsInfo& g, const ShopOffer& o, std::int32_t bought) {
    g.set_goods_id(o.goodsId);
    fillConsume(*g.mutable_goods_consume(), 1, o.priceType, o.price);
    fillProps(*g.mutable_goods_props(), o.propsType, o.itemId, o.count);
    g.set_goods_num_limit(o.limit);
    g.set_goods_buy_num(bought);
}

}  // namespace

// The handlers capture this, so the object must stay at its address for as long as the world may
// call them.
ShopWorld::ShopWorld(GameWorld& world, ShopWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    world.handle(ms::ID_SHOP_GOODS_REQ, [this](Session& s, const ClientFrame& f) { return onGoods(s, f); });
    world.handle(ms::ID_SHOP_BUY_REQ, [this](Session& s, const ClientFrame& f) { return onBuy(s, f); });
    world.handle(ms::ID_C2S_REFRESH_GOODS, [this](Session& s, const ClientFrame& f) { return onRefresh(s, f); });
    world.handle(ms::ID_CARD_SHOP_BUY_REQ, [this](Session& s, const ClientFrame& f) { return onDraw(s, f); });
    world.handle(ms::ID_CARDS_SHOP_REQ, [this](Session& s, const ClientFrame& f) { return onCardsInfo(s, f); });
    namespace ma = module_active;
    world.handle(ma::ID_C2S_ENTER_SECRET_SOUL_BOX_REQ, [this](Session& s, const ClientFrame& f) { return onSoulBoxEnter(s, f); });
    world.handle(ma::ID_C2S_REFRESH_SECRET_SOUL_BOX_REQ, [this](Session& s, const ClientFrame& f) { return onSoulBoxRefresh(s, f); });
    // One and ten rolls come as separate requests without a body that matters: the request id
    // alone decides the count handed on.
    world.handle(ma::ID_C2S_ROLL_SOUL_BOX_ONE_TIME_REQ, [this](Session& s, const ClientFrame&) { return onSoulBoxRoll(s, 1); });
    world.handle(ma::ID_C2S_ROLL_SOUL_BOX_TEN_TIMES_REQ, [this](Session& s, const ClientFrame&) { return onSoulBoxRoll(s, 10); });
    world.handle(ms::ID_ARENA_SHOP_GOODS_REQ, [this](Session& s, const ClientFrame& f) { return onCurrencyGoods(s, f); });
    world.handle(ms::ID_ARENA_SHOP_GOODS_BUY_REQ, [this](Session& s, const ClientFrame& f) { return onCurrencyBuy(s, f); });
    world.handle(ms::ID_ARENA_SHOP_REFRESH_REQ, [this](Session& s, const ClientFrame& f) { return onCurrencyRefresh(s, f); });
    world.handle(ms::ID_PROPS_GOODS_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onItemOffer(s, f); });
    // Another world may sell its own goods through the same purchase (the plunder world's
    // tokens): what this world does not sell goes on to it.
    m_itemBuyBefore = world.handlerOf(ms::ID_PROPS_GOODS_BUY_REQ);
    // Has to follow the lookup above. Looked up after this registration, the saved handler would
    // be this one, and goods unknown here would call onItemBuy again without end.
    world.handle(ms::ID_PROPS_GOODS_BUY_REQ, [this](Session& s, const ClientFrame& f) { return onItemBuy(s, f); });
}

// Returns a copy made under the lock, so the caller can read it while handlers go on adding
// events.
std::vector<CurrencyShopEvent> ShopWorld::currencyShopEvents() const {
    std::lock_guard lock(m_mutex);
    return m_currencyEvents.all();
}

std::vector<CurrencyShopEvent> ShopWorld::currencyShopEventsFrom(std::size_t first,
                                                                 std::size_t* from) const {
    std::lock_guard lock(m_mutex);
    return m_currencyEvents.from(first, from);
}

void ShopWorld::keepCurrencyShopEvents(std::size_t count) {
    std::lock_guard lock(m_mutex);
    m_currencyEvents.keep(count);
}

// One entry per request, 1 or 10, not one per soul. It uses find and not account(), so asking
// about an unknown account gives an empty list and creates no record.
std::vector<std::int32_t> ShopWorld::soulBoxRolls(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    return it == m_accounts.end() ? std::vector<std::int32_t>{} : it->second.soulBoxRolls.all();
}

// The entries are the draw kinds as requested, one for each draw that went through, free or paid;
// a refused draw leaves none.
std::vector<std::int32_t> ShopWorld::draws(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    return it == m_accounts.end() ? std::vector<std::int32_t>{} : it->second.draws.all();
}

// Asks the log for its total and does not count what draws() returns, since keepDraws can limit
// the kept entries.
std::size_t ShopWorld::drawCount(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    return it == m_accounts.end() ? 0 : it->second.draws.total();
}

std::size_t ShopWorld::soulBoxRollCount(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    return it == m_accounts.end() ? 0 : it->second.soulBoxRolls.total();
}

void ShopWorld::keepDraws(std::size_t count) {
    std::lock_guard lock(m_mutex);
    // Remembered for accounts that have no record yet: onDraw and onSoulBoxRoll apply it to the
    // log before each push, while the loop below covers the records that exist now.
    m_keptDraws = count;
    for (auto& [name, a] : m_accounts) {
        a.draws.keep(count);
        a.soulBoxRolls.keep(count);
    }
}

// A clock given in the settings wins over the world's, so the cooldowns and renewals of the shop
// can be moved on their own.
std::uint64_t ShopWorld::nowMs() const {
    return m_settings.clockMs ? m_settings.clockMs() : m_world.nowMs();
}

// Finds or creates the player's record. The caller holds m_mutex, and the returned reference
// points into m_accounts, so it must not be used once the lock is released.
ShopWorld::Account& ShopWorld::account(const PlayerState& player) {
    Account& a = m_accounts[player.account];
    // A negative refreshesLeft marks a record not yet set up. onRefresh stops at 0, so a player
    // who has used up the refreshes does not get the daily numbers a second time.
    if (a.refreshesLeft < 0) {
        a.refreshesLeft = m_settings.refreshesPerDay;
        a.normalFreeLeft = m_settings.normalFreePerDay;
        a.diamondTimes = m_settings.diamondGuarantee;
        // Both free draws are due from the moment the record is made, so a new account can take
        // them at once, the normal one provided normalFreePerDay is above 0.
        a.normalFreeAtMs = nowMs();
        a.diamondFreeAtMs = nowMs();
    }
    return a;
}

// Describes the draws by the same fields that onDraw charges by, so a change to the order of
// payment there has to be repeated here.
ms::PBMsgShopCardsInfoRes ShopWorld::cardsInfo(const PlayerState& player, Account& a) const {
    // Seconds until atMs, rounded up so that a free draw is not shown as ready too early: 1 ms
    // left gives (1 + 999) / 1000 = 1, and 1500 ms gives 2. A time already reached is caught
    // first, because the unsigned difference would wrap around.
    auto left = [this](std::uint64_t atMs) {
        return atMs > nowMs() ? static_cast<std::int32_t>((atMs - nowMs() + 999) / 1000) : 0;
    };
    ms::PBMsgShopCardsInfoRes info;
    info.set_common_free_times_less(a.normalFreeLeft);
    info.set_common_free_times_all(m_settings.normalFreePerDay);
    info.set_common_free_time(left(a.normalFreeAtMs));
    info.set_diamond_free_time(left(a.diamondFreeAtMs));
    info.set_diamond_times(a.diamondTimes);
    // The single draw shows what onDraw takes once no free draw is due: a ticket if one is held,
    // else silver. The prices of ten below do not depend on tickets.
    const bool normalTicket = player.itemCount(kNormalTicket) > 0;
    if (normalTicket) {
        fillConsume(*info.mutable_common_one_consume(), mp::DROP_TYPE_PROPS, kNormalTicket, 1);
    } else {
        fillConsume(*info.mutable_common_one_consume(), 1, mp::NUMERICAL_SILVER, m_settings.normalOnePrice);
    }
    fillConsume(*info.mutable_common_ten_consume(), 1, mp::NUMERICAL_SILVER, m_settings.normalTenPrice);
    if (player.itemCount(kDiamondTicket) > 0) {
        fillConsume(*info.mutable_diamond_one_consume(), mp::DROP_TYPE_PROPS, kDiamondTicket, 1);
    } else {
        fillConsume(*info.mutable_diamond_one_consume(), 1, mp::NUMERICAL_GOLD, m_settings.diamondOnePrice);
    }
    fillConsume(*info.mutable_diamond_ten_consume(), 1, mp::NUMERICAL_GOLD, m_settings.diamondTenPrice);
    return info;
}

Reply ShopWorld::onGoods(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgShopGoodsReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a goods request body");
    // The currency shops, such as the guild's, use the same type enum but have their own requests,
    // so their types are turned away here.
    if (request->shop_type() != ms::SHOP_TYPE_COMMON && request->shop_type() != ms::SHOP_TYPE_MYSTICAL)
        return Reply::refuse(err_code::ERR_SHOP_NOT_FOUND, "not the goods shop");
    std::lock_guard lock(m_mutex);
    return Reply{{goodsFrame(session.player, account(session.player), request->shop_type(), request->tags_flag(),
                             request->refresh_flag())}};
}

// Builds the whole goods reply, with both stocks, jewels, draw state and showcase, whichever
// shopType is given; the type and the two flags are only passed back. addRefreshes and
// unlockJewels reuse it, so the client gets the changed state in a form it already reads.
std::string ShopWorld::goodsFrame(const PlayerState& player, Account& a, std::int32_t shopType,
                                  std::int32_t tagsFlag, std::int32_t refreshFlag) const {
    ms::PBMsgShopGoodsRes res;
    res.set_shop_type(static_cast<ms::eShopType>(shopType));
    res.set_tags_flag(tagsFlag);
    res.set_refresh_flag(refreshFlag);
    auto fill = [&a](ms::PBShopGoodsList& list, const std::vector<ShopOffer>& offers) {
        // The lookup adds a zero count for goods not bought yet, which is why the record is passed
        // as non-const although the method is const.
        for (const ShopOffer& o : offers) fillOffer(*list.add_shop_goods(), o, a.bought[o.goodsId]);
    };
    fill(*res.mutable_common_goods(), m_settings.common);
    // The list after a refresh replaces the first one whole. onBuy makes the same choice, and the
    // two must stay alike or the client would be offered goods it cannot buy.
    fill(*res.mutable_mystical_goods(), a.mysticalRefreshed ? m_settings.mysticalAfterRefresh : m_settings.mystical);
    // An absolute time in seconds, counted from this reply: at 5,000,000 ms with 3600 renewal
    // seconds it is 5000 + 3600 = 8600.
    res.set_refresh_time(static_cast<std::int32_t>(nowMs() / 1000 + m_settings.mysticalRenewSeconds));
    fillConsume(*res.mutable_refresh_consume(), 1, mp::NUMERICAL_GOLD, m_settings.refreshPrice);
    res.set_refresh_num_limit(a.refreshesLeft);
    // The normal tab's jewels: one on sale for silver, one locked until a VIP purchase opens it
    // (listed out of item order; the client sorts them).
    for (std::int32_t id : {70002, 70001}) {
        // 70001 is open to everybody, 70002 waits for unlockJewels. An open jewel is sent with
        // unlock 1 and VIP level 0, a locked one with unlock 0 and the level from the settings.
        const bool open = id == 70001 || a.jewelsUnlocked;
        mj::PBJewelInfo* jewel = res.mutable_jewel_goods()->add_shop_jewel();
        fillConsume(*jewel->mutable_jewel_consume(), 1, mp::NUMERICAL_SILVER, id == 70001 ? 100 : 300);
        jewel->mutable_jewel_props()->set_props_type(mp::DROP_TYPE_PROPS);
        jewel->mutable_jewel_props()->set_props_id(id);
        jewel->mutable_jewel_props()->set_props_info_id(id);
        jewel->mutable_jewel_props()->set_props_num(1);
        jewel->set_jewel_num_limit(10);
        jewel->set_jewel_unlock(open ? 1 : 0);
        jewel->set_next_vip_lvl(open ? 0 : m_settings.jewelVipLevel);
    }
    *res.mutable_shop_card_info() = cardsInfo(player, a);
    for (std::int32_t id : m_settings.showcase) {
        res.mutable_show_hero_card()->add_show_hero_common_card(id);
        res.mutable_show_hero_card()->add_show_hero_diamond_card(id);
    }
    return TestServer::frame(ms::ID_SHOP_GOODS_RES, res);
}

namespace {
// The goods reply's opening tabs: the mystical stock, and the normal tab with its jewels.
constexpr std::int32_t kMysticalTab = 2;
constexpr std::int32_t kJewelTab = 5;
}  // namespace

// Adds to what account() has set up, so a player seen for the first time gets the daily number as
// well: 5 a day and 3 added give 8. The sum may pass refreshesPerDay.
Reply ShopWorld::addRefreshes(Session& session, std::int32_t count) {
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    a.refreshesLeft += count;
    return Reply{{goodsFrame(session.player, a, ms::SHOP_TYPE_MYSTICAL, kMysticalTab, 0)}};
}

// Works once per account: a second call is refused and changes nothing. A caller that charges for
// it can ask jewelsUnlocked() first.
Reply ShopWorld::unlockJewels(Session& session) {
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    if (a.jewelsUnlocked) return Reply::refuse(err_code::ERR_VIP_LVL_NOT_ENOUGH, "the jewel goods are open already");
    a.jewelsUnlocked = true;
    return Reply{{goodsFrame(session.player, a, ms::SHOP_TYPE_COMMON, kJewelTab, 0)}};
}

// Takes the mutex itself, so a method of this class that already holds it must read the record
// directly.
bool ShopWorld::jewelsUnlocked(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    return it != m_accounts.end() && it->second.jewelsUnlocked;
}

// Checks the goods, the count and the limit before touching the player's money, then pays, fills
// the bag and only at the end raises the count bought.
Reply ShopWorld::onBuy(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgShopBuyReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a purchase body");
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    const std::vector<ShopOffer>& mystical = a.mysticalRefreshed ? m_settings.mysticalAfterRefresh : m_settings.mystical;
    const std::vector<ShopOffer>& list = request->shop_type() == ms::SHOP_TYPE_COMMON ? m_settings.common : mystical;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const ShopOffer& o) { return o.goodsId == request->goods_id(); });
    if (it == list.end()) return Reply::refuse(err_code::ERR_SHOP_CANN_FIND_GOODS, "no such goods");
    const std::int32_t num = request->goods_num();
    if (num < 1) return Reply::refuse(err_code::ERR_INVALID_PARAME, "a count below 1");
    // A reference into the record: read now for the limit and raised only after payment and
    // delivery, so a refused purchase uses up none of the limit.
    std::int32_t& bought = a.bought[it->goodsId];
    if (!countFits(bought, num, it->limit)) return Reply::refuse(err_code::ERR_SHOP_BUY_NUM_FULL, "over the limit");
    PlayerState& player = session.player;
    // spend returns 0 when paid and an error code otherwise. The total is worked out in 64 bits:
    // 10 pieces at 300,000,000 make 3,000,000,000, above the int32 maximum of 2,147,483,647.
    if (std::int32_t code = player.spend(it->priceType, static_cast<std::int64_t>(it->price) * num))
        return Reply::refuse(code, "too little to pay");
    std::vector<BagItem> changed;
    // This purchase pays first and learns of a full bag from addItem, so the other branch has to
    // give back exactly the sum taken. The currency and item purchases ask hasRoomFor before
    // paying instead.
    if (auto grid = player.addItem(it->itemId, it->count * num)) {
        changed.push_back(*grid);
    } else {
        player.gain(it->priceType, static_cast<std::int64_t>(it->price) * num);
        return Reply::refuse(err_code::ERR_PACK_AMOUNT_MAX_LIMIT, "the bag is full");
    }
    bought += num;
    ms::PBMsgShopBuyRes res;
    res.set_shop_type(request->shop_type());
    res.set_goods_id(it->goodsId);
    // The drop counts pieces, not purchases: an offer of 5 pieces bought 3 times sends 15.
    fillProps(*res.mutable_drop_list()->add_props_list(), it->propsType, it->itemId, it->count * num);
    fillOffer(*res.mutable_goods_info()->add_shop_goods(), *it, bought);
    return Reply{{TestServer::frame(ms::ID_SHOP_BUY_RES, res),
                  GameWorld::numericalNotice(player, {it->priceType}), GameWorld::bagNotice(changed, {})}};
}

// The number left is checked before the gold is spent and lowered only afterwards, so neither
// refusal costs a refresh.
Reply ShopWorld::onRefresh(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    if (a.refreshesLeft < 1) return Reply::refuse(err_code::ERR_SHOP_REFRESH_NUM_LIMIT, "no refresh left");
    if (std::int32_t code = session.player.spend(mp::NUMERICAL_GOLD, m_settings.refreshPrice))
        return Reply::refuse(code, "too little gold to refresh");
    --a.refreshesLeft;
    // The first refresh switches the list; a later one brings mysticalAfterRefresh again with its
    // counts back at zero.
    a.mysticalRefreshed = true;
    ms::PBMsgShopRefreshRes res;
    for (const ShopOffer& o : m_settings.mysticalAfterRefresh) {
        // Common and mystical goods share the bought map, so their ids have to differ for this
        // reset to leave the common limits alone.
        a.bought[o.goodsId] = 0;
        fillOffer(*res.mutable_mystical_goods()->add_shop_goods(), o, 0);
    }
    res.set_refresh_time(static_cast<std::int32_t>(nowMs() / 1000 + m_settings.mysticalRenewSeconds));
    fillConsume(*res.mutable_refresh_consume(), 1, mp::NUMERICAL_GOLD, m_settings.refreshPrice);
    res.set_refresh_num_limit(a.refreshesLeft);
    return Reply{{TestServer::frame(ms::ID_S2C_REFRESH_GOODS, res),
                  GameWorld::numericalNotice(session.player, {mp::NUMERICAL_GOLD})}};
}

// Works in three stages: payment, the log entry with the diamond countdown, then the prizes. Each
// refusal returns before the draw is logged or a prize is dealt.
Reply ShopWorld::onDraw(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgShopBuyCardReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a draw body");
    const ms::eCardShopType type = request->card_shop();
    if (type == ms::SHOP_CARD_NONE) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no draw kind");
    const bool ten = type == ms::SHOP_CARD_SILVER_TEN || type == ms::SHOP_CARD_GOLD_TEN;
    const std::int32_t n = ten ? 10 : 1;
    PlayerState& player = session.player;
    if (static_cast<std::int32_t>(player.heroes.size()) + n - 1 > kHeroPackLimit)
        return Reply::refuse(err_code::ERR_HERO_PACK_BEYOND_LIMIT, "the hero package is full");
    std::lock_guard lock(m_mutex);
    Account& a = account(player);
    // These collect what the notices at the end report. The bag lists take entries from the ticket
    // payment and from the prizes alike; paidValues stays empty when the draw was free or paid
    // with a ticket.
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    std::vector<std::int32_t> paidValues;
    // Takes one ticket from the first grid that holds one and tells whether it found any, so the
    // caller can fall back to the price.
    auto payTicket = [&](std::int32_t ticket) {
        for (const BagItem& grid : player.bag) {
            if (grid.itemId != ticket || grid.count < 1) continue;
            // The position is copied because takeItem may remove the grid that the loop variable
            // refers to. For the same reason the lambda returns right after and does not go on
            // through the changed bag.
            const std::int32_t pos = grid.pos;
            player.takeItem(pos, 1);
            // A grid with tickets left is reported with its new count; an emptied one is reported
            // by position only.
            if (const BagItem* left = player.itemAt(pos)) {
                changed.push_back(*left);
            } else {
                removed.push_back(pos);
            }
            return true;
        }
        return false;
    };
    // Returns 0 once paid, else the error code of spend. A value type is noted only when it was
    // really spent.
    auto payValue = [&](std::int32_t valueType, std::int32_t amount) -> std::int32_t {
        if (std::int32_t code = player.spend(valueType, amount)) return code;
        paidValues.push_back(valueType);
        return 0;
    };
    const std::uint64_t now = nowMs();
    switch (type) {
        case ms::SHOP_CARD_SILVER_ONE:
            // The order is free draw, ticket, silver. A free draw needs both a count left and its
            // cooldown over: with a cooldown of 600 seconds, one taken at 1,000,000 ms makes the
            // next possible at 1,600,000 ms.
            if (a.normalFreeLeft > 0 && a.normalFreeAtMs <= now) {
                --a.normalFreeLeft;
                a.normalFreeAtMs = now + static_cast<std::uint64_t>(m_settings.normalFreeCooldown) * 1000;
            } else if (!payTicket(kNormalTicket)) {
                if (std::int32_t code = payValue(mp::NUMERICAL_SILVER, m_settings.normalOnePrice))
                    return Reply::refuse(code, "too little silver to draw");
            }
            break;
        case ms::SHOP_CARD_SILVER_TEN:
            if (std::int32_t code = payValue(mp::NUMERICAL_SILVER, m_settings.normalTenPrice))
                return Reply::refuse(code, "too little silver to draw ten");
            break;
        case ms::SHOP_CARD_GOLD_ONE:
            // The diamond free draw has a timer but no daily count; otherwise the order is the
            // same, with gold as the last resort.
            if (a.diamondFreeAtMs <= now) {
                a.diamondFreeAtMs = now + static_cast<std::uint64_t>(m_settings.diamondFreeCooldown) * 1000;
            } else if (!payTicket(kDiamondTicket)) {
                if (std::int32_t code = payValue(mp::NUMERICAL_GOLD, m_settings.diamondOnePrice))
                    return Reply::refuse(code, "too little gold to draw");
            }
            break;
        case ms::SHOP_CARD_GOLD_TEN:
            if (std::int32_t code = payValue(mp::NUMERICAL_GOLD, m_settings.diamondTenPrice))
                return Reply::refuse(code, "too little gold to draw ten");
            break;
        default: return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such draw kind");
    }
    // Counts down by the cards drawn and starts again at diamondGuarantee when the result would
    // fall below 1. From 10 a single draw gives 9; from 1 it starts again; from 4 a draw of ten
    // gives 4 - 10 = -6 and starts again too, without carrying the difference over.
    if (type == ms::SHOP_CARD_GOLD_ONE || type == ms::SHOP_CARD_GOLD_TEN)
        a.diamondTimes = a.diamondTimes - n < 1 ? m_settings.diamondGuarantee : a.diamondTimes - n;
    a.draws.keep(m_keptDraws);
    a.draws.push(type);
    ms::PBMsgShopBuyCardRes res;
    res.set_card_type(type);
    module_hero::PBMsgHeroNotify heroNotice;
    for (std::int32_t i = 0; i < n && !m_settings.pool.empty(); ++i) {
        // Prizes are dealt in turn and nextPrize runs on between draws: with a pool of 3 and
        // nextPrize at 2, a draw of ten takes the entries 2, 0, 1, 2 and so on. The loop condition
        // keeps an empty pool away from the modulo.
        const ShopDrawPrize& prize = m_settings.pool[a.nextPrize++ % m_settings.pool.size()];
        fillProps(*res.mutable_drop_list()->add_props_list(), prize.propsType, prize.id, prize.count);
        fillProps(*res.mutable_real_drop_list()->add_props_list(), prize.propsType, prize.id, prize.count);
        // Prizes of type 4 join the player's heroes; the others go into the bag.
        if (prize.propsType == 4) {
            OwnedHero hero;
            std::int32_t pos = 1;
            // The new place is the highest one in use plus one, and gaps are not filled: places 1
            // and 3 give 4, no heroes give 1. It is searched again for each prize, since heroes
            // from this same draw count too.
            for (const OwnedHero& h : player.heroes) pos = std::max(pos, h.packPos + 1);
            hero.packPos = pos;
            hero.heroId = prize.id;
            giveNewHeroSchemes(player, hero);
            player.heroes.push_back(hero);
            module_hero::PBMsgHeroNotifyInfo* entry = heroNotice.add_notify();
            entry->set_type(module_define::E_NOTIFY_ADD);
            *entry->mutable_hero() = heroRecord(hero);
        } else if (auto grid = player.addItem(prize.id, prize.count)) {
            // A grid that takes several prizes of one draw is listed once for each, with the count
            // it had at that moment, so its last entry is the current one.
            changed.push_back(*grid);
        }
    }
    Reply reply{{TestServer::frame(ms::ID_CARD_SHOP_BUY_RES, res)}};
    // The answer goes first, and a notice follows only when it has something to report: a free
    // draw that brings nothing but heroes sends neither a bag nor a value notice.
    if (heroNotice.notify_size() > 0) reply.frames.push_back(TestServer::frame(module_hero::ID_HERO_NOTIFY, heroNotice));
    if (!changed.empty() || !removed.empty()) reply.frames.push_back(GameWorld::bagNotice(changed, removed));
    if (!paidValues.empty()) reply.frames.push_back(GameWorld::numericalNotice(player, paidValues));
    return reply;
}

// Sends the same block that the goods reply embeds, so the draw prices and timers can be renewed
// without the goods.
Reply ShopWorld::onCardsInfo(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    return Reply{{TestServer::frame(ms::ID_CARDS_SHOP_RES, cardsInfo(session.player, account(session.player)))}};
}

namespace {

// The first number of a pair is the goods type, the second the id. The client gets the pairs in
// the order of the settings.
void fillBox(module_active::PBSecretBoxGoodsList& list,
             const std::vector<std::pair<std::int32_t, std::int32_t>>& goods) {
    for (const auto& [type, heroId] : goods) {
        module_active::PBSecretBoxGoodsInfo* info = list.add_goods_info();
        info->set_goods_type(type);
        info->set_goods_id(heroId);
    }
}

constexpr std::int32_t kHiddenTenItem = 21402;  // what every roll of ten adds besides the souls

}  // namespace

// The list shown depends on soulBoxRefreshed, which onSoulBoxRefresh flips. The remaining time is
// the full renewal period at each entry; no countdown is kept.
Reply ShopWorld::onSoulBoxEnter(Session& session, const ClientFrame&) {
    if (session.player.vipLevel < m_settings.soulBoxVipLevel)
        return Reply::refuse(err_code::ERR_SECRET_SOUL_BOX_NOT_REACH_VIP_OPEN_LVL, "VIP level too low for the soul box");
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    module_active::PBMsgEnterSecretSoulBoxRes res;
    res.set_remain_time_s(m_settings.soulBoxRenewSeconds);
    fillBox(*res.mutable_goods_list(), a.soulBoxRefreshed ? m_settings.soulBoxAfterRefresh : m_settings.soulBox);
    res.set_roll_one_cosume(m_settings.soulBoxOnePrice);
    res.set_roll_ten_cosume(m_settings.soulBoxTenPrice);
    res.set_refresh_consume(m_settings.soulBoxRefreshPrice);
    return Reply{{TestServer::frame(module_active::ID_S2C_ENTER_SECRET_SOUL_BOX_RES, res)}};
}

Reply ShopWorld::onSoulBoxRefresh(Session& session, const ClientFrame&) {
    if (session.player.vipLevel < m_settings.soulBoxVipLevel)
        return Reply::refuse(err_code::ERR_SECRET_SOUL_BOX_NOT_REACH_VIP_OPEN_LVL, "VIP level too low for the soul box");
    // Payment comes before the flip, so a player with too little gold keeps the list as it is.
    if (std::int32_t code = session.player.spend(mp::NUMERICAL_GOLD, m_settings.soulBoxRefreshPrice))
        return Reply::refuse(code, "too little gold to refresh the soul box");
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    // This goes back and forth between two lists, unlike the mystical stock: the first refresh
    // shows soulBoxAfterRefresh, the second shows soulBox again.
    a.soulBoxRefreshed = !a.soulBoxRefreshed;
    module_active::PBMsgRefreshSecretSoulBoxRes res;
    fillBox(*res.mutable_goods_list(), a.soulBoxRefreshed ? m_settings.soulBoxAfterRefresh : m_settings.soulBox);
    return Reply{{TestServer::frame(module_active::ID_S2C_REFRESH_SECRET_SOUL_BOX_RES, res),
                  GameWorld::numericalNotice(session.player, {mp::NUMERICAL_GOLD})}};
}

// The count is 1 or 10, as the two handlers in the constructor pass it. It selects the price, the
// number of souls, the extra item and the type of the answer.
Reply ShopWorld::onSoulBoxRoll(Session& session, std::int32_t rolls) {
    PlayerState& player = session.player;
    if (player.vipLevel < m_settings.soulBoxVipLevel)
        return Reply::refuse(err_code::ERR_SECRET_SOUL_BOX_NOT_REACH_VIP_OPEN_LVL, "VIP level too low for the soul box");
    // Refused before gold is taken. The modulo in the loop below also needs a list that is not
    // empty.
    if (m_settings.soulBoxRolls.empty())
        return Reply::refuse(err_code::ERR_SECRET_SOUL_BOX_RAND_POOL_EMPTY, "nothing to roll");
    const std::int32_t price = rolls == 10 ? m_settings.soulBoxTenPrice : m_settings.soulBoxOnePrice;
    if (std::int32_t code = player.spend(mp::NUMERICAL_GOLD, price))
        return Reply::refuse(code, "too little gold to roll the soul box");
    std::lock_guard lock(m_mutex);
    Account& a = account(player);
    // Two lists share this name: the one in the account's record logs the size of each request,
    // the one in the settings holds the souls to give.
    a.soulBoxRolls.keep(m_keptDraws);
    a.soulBoxRolls.push(rolls);
    module_drop::PBDropList drops;
    std::vector<BagItem> changed;
    for (std::int32_t i = 0; i < rolls; ++i) {
        // Souls are dealt in turn like the card prizes, and nextSoul runs on between requests:
        // with 4 entries and nextSoul at 3, ten rolls take 3, 0, 1, 2, 3 and so on and leave
        // nextSoul at 13.
        const auto& [soulId, count] = m_settings.soulBoxRolls[a.nextSoul++ % m_settings.soulBoxRolls.size()];
        fillProps(*drops.add_props_list(), mp::DROP_TYPE_HERO_SOUL, soulId, count);
        if (auto grid = player.addItem(soulId, count)) changed.push_back(*grid);
    }
    if (rolls == 10) {
        // A roll of ten therefore lists 11 drops: ten of souls and this one.
        fillProps(*drops.add_props_list(), mp::DROP_TYPE_PROPS, kHiddenTenItem, 1);
        if (auto grid = player.addItem(kHiddenTenItem, 1)) changed.push_back(*grid);
    }
    Reply reply;
    // The two answers are different message types with their own ids, so the drops are gathered
    // once and copied into the one that fits.
    if (rolls == 10) {
        module_active::PBMsgRollSoulBoxTenTimesRes res;
        *res.mutable_drop_list() = drops;
        reply.frames.push_back(TestServer::frame(module_active::ID_S2C_ROLL_SOUL_BOX_TEN_TIMES_RES, res));
    } else {
        module_active::PBMsgRollSoulBoxOneTimeRes res;
        *res.mutable_drop_list() = drops;
        reply.frames.push_back(TestServer::frame(module_active::ID_S2C_ROLL_SOUL_BOX_ONE_TIME_RES, res));
    }
    reply.frames.push_back(GameWorld::numericalNotice(player, {mp::NUMERICAL_GOLD}));
    if (!changed.empty()) reply.frames.push_back(GameWorld::bagNotice(changed, {}));
    return reply;
}

// ---- the currency shops ----

const CurrencyShopSettings* ShopWorld::currencyShop(std::int32_t shopType) const {
    // A shop without stocks counts as no shop. The code that follows relies on this, since it
    // indexes stocks and takes the index modulo their number, which must not be 0.
    for (const CurrencyShopSettings& shop : m_settings.currencyShops)
        if (shop.shopType == shopType && !shop.stocks.empty()) return &shop;
    return nullptr;
}

// Looked up at each use. The result is null when there is no module of that name or it is not a
// GuildWorld.
GuildWorld* ShopWorld::guilds() const { return dynamic_cast<GuildWorld*>(m_world.module("guild")); }

const CurrencyShopSettings* ShopWorld::currencyShopFor(const PlayerState& player, std::int32_t shopType,
                                                       Reply& refusal) const {
    // Gives the shop, or null with the refusal filled in for the caller to send back. It charges
    // nothing and reads no account record, so the handlers call it before they take m_mutex.
    const CurrencyShopSettings* shop = currencyShop(shopType);
    if (shop == nullptr) {
        refusal = Reply::refuse(err_code::ERR_SHOP_NOT_FOUND, "no currency shop of type " + std::to_string(shopType));
        return nullptr;
    }
    // The guild shop sells to the guild's members only.
    if (shop->shopType == ms::SHOP_TYPE_GUILD && (guilds() == nullptr || !guilds()->contributionOf(player))) {
        refusal = Reply::refuse(err_code::ERR_ROLE_NOT_IN_GUILD, "the guild shop outside a guild");
        return nullptr;
    }
    return shop;
}

// The stock shown now: a stock whose time passed gives way to the next one.
ShopWorld::Account::CurrencyStock& ShopWorld::currencyStock(Account& a, const CurrencyShopSettings& shop) {
    // The stock and its counts are kept per account and shop type, so one player's purchases or
    // refreshes do not change what another sees. A renewAtMs of 0 means that no end time is set.
    Account::CurrencyStock& stock = a.currency[shop.shopType];
    const std::uint64_t now = nowMs();
    // Moves on by one stock however long ago the time ran out: of three stocks, index 2 goes to 0.
    // The counts bought belong to the old stock and go with it.
    if (stock.renewAtMs != 0 && now >= stock.renewAtMs) {
        stock.index = (stock.index + 1) % shop.stocks.size();
        stock.bought.clear();
        stock.renewAtMs = 0;
    }
    // Reached on a first visit and after a change of stock. The new period runs from this request,
    // not from the old end, so time without requests is not made up for.
    if (stock.renewAtMs == 0)
        stock.renewAtMs = now + static_cast<std::uint64_t>(m_settings.currencyRenewSeconds) * 1000;
    return stock;
}

// The goods with their counts bought, and the refresh's price: one token while the account
// holds one, else gold.
void ShopWorld::fillCurrencyGoods(const PlayerState& player, const CurrencyShopSettings& shop,
                                  const Account::CurrencyStock& stock, ms::PBShopGoodsList& goods,
                                  module_drop::PBConsume& refresh) const {
    // The stock is const here, so goods without a count are looked up with find and shown as 0,
    // and no entry is added.
    for (const ShopOffer& o : shop.stocks[stock.index]) {
        auto bought = stock.bought.find(o.goodsId);
        fillOffer(*goods.add_shop_goods(), o, bought == stock.bought.end() ? 0 : bought->second);
    }
    // With a gold price of 0 the token is shown even when none is held, as it is then the only way
    // to pay; onCurrencyRefresh refuses in that case.
    if (shop.refreshToken != 0 && (player.itemCount(shop.refreshToken) > 0 || shop.refreshGold == 0)) {
        fillConsume(refresh, mp::DROP_TYPE_PROPS, shop.refreshToken, 1);
    } else {
        fillConsume(refresh, 1, mp::NUMERICAL_GOLD, shop.refreshGold);
    }
}

Reply ShopWorld::onCurrencyGoods(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgArenaShopGoodsReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a currency shop goods body");
    Reply refusal;
    const CurrencyShopSettings* shop = currencyShopFor(session.player, request->shop_type(), refusal);
    if (shop == nullptr) return refusal;
    // The guild shop's answer carries the member's contribution as it stands.
    std::string guildValues;
    // guilds() needs no null check here or in onCurrencyBuy, because currencyShopFor has refused
    // the guild shop already when there is no guild world.
    if (shop->shopType == ms::SHOP_TYPE_GUILD) guilds()->spendContribution(session.player, 0, guildValues);
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    Account::CurrencyStock& stock = currencyStock(a, *shop);
    ms::PBMsgArenaShopGoodsRes res;
    res.set_shop_type(request->shop_type());
    fillCurrencyGoods(session.player, *shop, stock, *res.mutable_arena_goods(), *res.mutable_refresh_consume());
    // The end of the stock in whole seconds. Unlike the mystical stock's time it stays the same
    // from request to request until the stock changes.
    res.set_refresh_time(static_cast<std::int32_t>(stock.renewAtMs / 1000));
    Reply reply;
    if (!guildValues.empty()) reply.frames.push_back(guildValues);
    reply.frames.push_back(TestServer::frame(ms::ID_ARENA_SHOP_GOODS_RES, res));
    return reply;
}

Reply ShopWorld::onCurrencyBuy(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgArenaShopGoodsBuyReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a currency shop purchase body");
    Reply refusal;
    const CurrencyShopSettings* shop = currencyShopFor(session.player, request->shop_type(), refusal);
    if (shop == nullptr) return refusal;
    const std::int32_t num = request->goods_num();
    if (num < 1) return Reply::refuse(err_code::ERR_INVALID_PARAME, "a count below 1");
    const bool guild = shop->shopType == ms::SHOP_TYPE_GUILD;
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    // The stock may change at this very call, so goods shown a moment earlier can be gone; the id
    // is searched in the stock as it stands now.
    Account::CurrencyStock& stock = currencyStock(a, *shop);
    const std::vector<ShopOffer>& goods = shop->stocks[stock.index];
    auto it = std::find_if(goods.begin(), goods.end(),
                           [&](const ShopOffer& o) { return o.goodsId == request->goods_id(); });
    if (it == goods.end())
        return Reply::refuse(err_code::ERR_SHOP_CANN_FIND_GOODS, "no goods " + std::to_string(request->goods_id()) + " in the stock");
    std::int32_t& bought = stock.bought[it->goodsId];
    if (!countFits(bought, num, it->limit)) return Reply::refuse(err_code::ERR_SHOP_BUY_NUM_FULL, "bought up");
    PlayerState& player = session.player;
    // Asked before payment, because there is no refund on this path and the result of addItem is
    // used below without a test.
    if (!player.hasRoomFor(it->itemId, it->propsType))
        return Reply::refuse(err_code::ERR_PACK_AMOUNT_MAX_LIMIT, "the bag is full");
    const std::int64_t price = static_cast<std::int64_t>(it->price) * num;
    std::string values;
    std::int64_t left = 0;
    // Contribution is kept by the guild world, so it is spent there and values receives the frame
    // made by that call; other currencies come from the player. In both cases left is read after
    // the payment, for the event.
    if (guild) {
        if (std::int32_t code = guilds()->spendContribution(player, static_cast<std::int32_t>(price), values))
            return Reply::refuse(code, "too little contribution");
        left = guilds()->contributionOf(player).value_or(0);
    } else {
        if (std::int32_t code = player.spend(it->priceType, price)) return Reply::refuse(code, "too little to pay");
        values = GameWorld::numericalNotice(player, {it->priceType});
        left = player.value(it->priceType);
    }
    std::vector<BagItem> changed{*player.addItem(it->itemId, it->count * num, it->propsType)};
    bought += num;
    // Only a purchase that went through is logged, with the whole sum and not the price of one: 3
    // pieces at 50 are logged as 150.
    m_currencyEvents.push({player.account, shop->shopType, it->goodsId, it->priceType, price, left});
    ms::PBMsgArenaShopGoodsBuyRes res;
    res.set_code(0);
    res.set_goods_id(it->goodsId);
    res.set_shop_type(request->shop_type());
    fillProps(*res.mutable_drop_list()->add_props_list(), it->propsType, it->itemId, it->count * num);
    fillOffer(*res.mutable_goods_info()->add_shop_goods(), *it, bought);
    // The value and bag frames stand before the answer, so the new amounts are there when the
    // client handles it; onBuy puts its answer first.
    return Reply{{values, GameWorld::bagNotice(changed, {}), TestServer::frame(ms::ID_ARENA_SHOP_GOODS_BUY_RES, res)}};
}

Reply ShopWorld::onCurrencyRefresh(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgArenaShopRefreshReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a currency shop refresh body");
    Reply refusal;
    const CurrencyShopSettings* shop = currencyShopFor(session.player, request->shop_type(), refusal);
    if (shop == nullptr) return refusal;
    PlayerState& player = session.player;
    std::lock_guard lock(m_mutex);
    Account& a = account(player);
    // A token when the account holds one, else the gold price.
    std::vector<std::string> notices;
    // Goods id 0 tells a refresh from a purchase in the log. What was paid and what is left is
    // filled in by the branch that takes the payment.
    CurrencyShopEvent event{player.account, shop->shopType, 0};
    // A held token is used up first, even when the player could pay in gold.
    if (shop->refreshToken != 0 && player.itemCount(shop->refreshToken) > 0) {
        std::vector<BagItem> changed;
        std::vector<std::int32_t> removed;
        player.takeItems(shop->refreshToken, 1, changed, removed);
        notices.push_back(GameWorld::bagNotice(changed, removed));
        event.paidType = shop->refreshToken;
        event.left = player.itemCount(shop->refreshToken);
    } else if (shop->refreshGold == 0) {
        // Nothing has been taken or changed at this point, so the stock stays and no event is
        // logged.
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "no refresh token");
    } else {
        if (std::int32_t code = player.spend(mp::NUMERICAL_GOLD, shop->refreshGold))
            return Reply::refuse(code, "too little gold to refresh");
        notices.push_back(GameWorld::numericalNotice(player, {mp::NUMERICAL_GOLD}));
        event.paidType = mp::NUMERICAL_GOLD;
        event.left = player.value(mp::NUMERICAL_GOLD);
    }
    // paidType holds either an item id or a value type. This tells the two apart to set the sum:
    // the gold price, or one token.
    event.paid = event.paidType == mp::NUMERICAL_GOLD ? shop->refreshGold : 1;
    m_currencyEvents.push(event);
    // A refresh brings the next stock, for a whole renewal time.
    Account::CurrencyStock& stock = currencyStock(a, *shop);
    // Of two stocks, index 1 goes to 0. A shop with a single stock shows the same goods again,
    // with their counts cleared so that the limits start afresh.
    stock.index = (stock.index + 1) % shop->stocks.size();
    stock.bought.clear();
    // Overwrites the end time that currencyStock returned, so a refresh shortly before the old end
    // still gives a full period.
    stock.renewAtMs = nowMs() + static_cast<std::uint64_t>(m_settings.currencyRenewSeconds) * 1000;
    ms::PBMsgArenaShopRefreshRes res;
    res.set_shop_type(request->shop_type());
    fillCurrencyGoods(player, *shop, stock, *res.mutable_arena_goods(), *res.mutable_refresh_consume());
    res.set_refresh_time(static_cast<std::int32_t>(stock.renewAtMs / 1000));
    notices.push_back(TestServer::frame(ms::ID_ARENA_SHOP_REFRESH_RES, res));
    return Reply{notices};
}

// ---- one item's offer, bought where the player stands ----

Reply ShopWorld::onItemOffer(Session& session, const ClientFrame& frame) {
    // Searches by item id and answers with the first common offer that sells the item. The
    // purchase below goes by goods id, which this answer supplies.
    auto request = frame.as<ms::PBMsgPropsGoodsInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an offer body");
    if (request->shop_type() != ms::SHOP_TYPE_COMMON)
        return Reply::refuse(err_code::ERR_SHOP_NOT_FOUND, "offers of the common shop only");
    auto it = std::find_if(m_settings.common.begin(), m_settings.common.end(),
                           [&](const ShopOffer& o) { return o.itemId == request->info_id(); });
    if (it == m_settings.common.end())
        return Reply::refuse(err_code::ERR_SHOP_CANN_FIND_GOODS, "no offer sells item " + std::to_string(request->info_id()));
    std::lock_guard lock(m_mutex);
    Account& a = account(session.player);
    ms::PBMsgPropsGoodsInfoRes res;
    // This is the count that onBuy uses too, so pieces bought on the shop page and through an
    // offer fill one limit.
    fillOffer(*res.mutable_shop_goods(), *it, a.bought[it->goodsId]);
    res.set_shop_type(ms::SHOP_TYPE_COMMON);
    return Reply{{TestServer::frame(ms::ID_PROPS_GOODS_INFO_RES, res)}};
}

Reply ShopWorld::onItemBuy(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ms::PBMsgPropsGoodsBuyReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an offer purchase body");
    auto it = std::find_if(m_settings.common.begin(), m_settings.common.end(),
                           [&](const ShopOffer& o) { return o.goodsId == request->goods_id(); });
    // Decided before m_mutex is taken, so the earlier handler runs without this world's lock and
    // gets the frame as it came. Without such a handler the goods are refused.
    if (it == m_settings.common.end()) {
        if (m_itemBuyBefore) return m_itemBuyBefore(session, frame);
        return Reply::refuse(err_code::ERR_SHOP_CANN_FIND_GOODS, "unknown goods " + std::to_string(request->goods_id()));
    }
    const std::int32_t num = request->num();
    if (num < 1) return Reply::refuse(err_code::ERR_INVALID_PARAME, "a count below 1");
    PlayerState& player = session.player;
    std::lock_guard lock(m_mutex);
    Account& a = account(player);
    std::int32_t& bought = a.bought[it->goodsId];
    if (!countFits(bought, num, it->limit)) return Reply::refuse(err_code::ERR_SHOP_BUY_NUM_FULL, "bought up");
    // As in onCurrencyBuy, a full bag has to be found before payment, since nothing is given back
    // afterwards.
    if (!player.hasRoomFor(it->itemId, it->propsType))
        return Reply::refuse(err_code::ERR_PACK_AMOUNT_MAX_LIMIT, "the bag is full");
    if (std::int32_t code = player.spend(it->priceType, static_cast<std::int64_t>(it->price) * num))
        return Reply::refuse(code, "too little to pay");
    // Item and type are the ones given to hasRoomFor, so the check and the delivery speak of the
    // same goods; the dereference rests on that check.
    std::vector<BagItem> changed{*player.addItem(it->itemId, it->count * num, it->propsType)};
    bought += num;
    ms::PBMsgPropsGoodsBuyRes res;
    res.set_code(0);
    fillProps(*res.mutable_drop_list()->add_props_list(), it->propsType, it->itemId, it->count * num);
    fillOffer(*res.mutable_shop_goods(), *it, bought);
    return Reply{{GameWorld::numericalNotice(player, {it->priceType}), GameWorld::bagNotice(changed, {}),
                  TestServer::frame(ms::ID_PROPS_GOODS_BUY_RES, res)}};
}

}  // namespace testserver
