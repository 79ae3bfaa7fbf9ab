/*
 * Sells silver for gold, with a daily purchase count per account and a bonus that depends on the
 * time of day. Requests end in offerFrame, which shows prices and counts, or in buy, which checks
 * the limit, takes the gold, then works out the silver of each purchase. The daily count and the
 * place in the critical cycle are kept per account under one mutex. offerFrame and bonusNow expect
 * it to be held, while buy takes it itself.
 */
#include "testing/server/world/lucky_cat_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace ms = module_shop;
namespace mp = module_props;

namespace {

// The amount is narrowed to 32 bits. One purchase at the highest factor with the daily bonus is
// 10000 * 12 * 150 / 100 = 180000, which fits easily.
void fillNumerical(mp::PBPropsInfo& info, std::int32_t type, std::int64_t amount) {
    info.set_props_type(mp::DROP_TYPE_NUMERICAL);
    info.set_props_id(type);
    info.set_props_info_id(type);
    info.set_props_num(static_cast<std::int32_t>(amount));
}

}  // namespace

// Six purchases in a row add up to a factor of 20, wherever in the cycle they start.
const std::vector<std::int32_t>& LuckyCatWorld::critCycle() {
    static const std::vector<std::int32_t> cycle = {1, 2, 1, 12, 1, 3};
    return cycle;
}

// VIP 0 gives 10 purchases, VIP 3 gives 25, and 15 or above gives 85. A negative level counts as
// 0.
std::int32_t LuckyCatWorld::purchasesAt(std::int32_t vipLevel) {
    return 10 + 5 * std::clamp(vipLevel, 0, kTopVipLevel);
}

// Must stay in ascending order, because bonusAt takes the first later start it meets as the next
// one.
const std::vector<LuckyCatWorld::BonusWindow>& LuckyCatWorld::bonusWindows() {
    static const std::vector<BonusWindow> windows{{12 * 3600, 14 * 3600}, {19 * 3600, 21 * 3600}};
    return windows;
}

LuckyCatWorld::Bonus LuckyCatWorld::bonusAt(std::int64_t nowSeconds) {
    constexpr std::int64_t kDay = 86400;
    // The double remainder rounds down for times before 1970 too: at -1 it gives 86399, so
    // midnight is -86400 and not 0.
    const std::int64_t midnight = nowSeconds - ((nowSeconds % kDay) + kDay) % kDay;
    const std::int64_t second = nowSeconds - midnight;
    Bonus bonus;
    // The status is 1 at any hour; only seconds left above 0 tell a running bonus from an
    // announced one.
    bonus.status = 1;
    bonus.addPercent = kBonusPercent;
    std::int64_t next = 0;
    // Tomorrow is included because after 19:00 no later window starts today: at 22:00 the next
    // start is tomorrow at 12:00.
    for (std::int64_t day : {midnight, midnight + kDay}) {
        for (const BonusWindow& w : bonusWindows()) {
            // The start belongs to the window and the end does not. At 13:00 there are 3600
            // seconds left and the next start is 19:00; at 14:00 nothing is left.
            if (day == midnight && second >= w.begin && second < w.end)
                bonus.leftSeconds = static_cast<std::int32_t>(w.end - second);
            if (next == 0 && day + w.begin > nowSeconds) next = day + w.begin;
        }
    }
    bonus.nextTime = static_cast<std::int32_t>(next);
    return bonus;
}

LuckyCatWorld::LuckyCatWorld(GameWorld& world) : m_world(world) {
    world.handle(ms::ID_GET_MONEY_GOODS_CONSUME, [this](Session& s, const ClientFrame& f) { return onOffer(s, f); });
    world.handle(ms::ID_MONEY_GOODS_BUY, [this](Session& s, const ClientFrame& f) { return onBuy(s, f); });
}

// The bonus is used as given and its seconds do not run down. Status 0 drops the event from
// offers, and 0 seconds left announces it without adding silver.
void LuckyCatWorld::setBonus(Bonus bonus) {
    std::lock_guard lock(m_mutex);
    m_fixedBonus = bonus;
}

LuckyCatWorld::Bonus LuckyCatWorld::bonusNow() const {
    return m_fixedBonus ? *m_fixedBonus : bonusAt(m_world.nowSeconds());
}

std::int32_t LuckyCatWorld::purchases(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_bought.find(account);
    return it == m_bought.end() ? 0 : it->second;
}

std::string LuckyCatWorld::offerFrame(const PlayerState& player) const {
    ms::PBMsgMoneyGoodsInfoNotify notify;
    const std::int32_t allowed = purchasesAt(player.vipLevel);
    const auto bought = m_bought.find(player.account);
    const std::int32_t made = bought == m_bought.end() ? 0 : bought->second;
    // The size of the bundle being priced: with 10 allowed and 7 made it is 3, for 60 gold. It
    // stops at 10, and stays at 1 when none are left so that the offer still shows a price.
    const std::int32_t multi = std::clamp(allowed - made, 1, 10);
    fillNumerical(*notify.mutable_consume()->add_props_list(), mp::NUMERICAL_GOLD, kGoldPerPurchase);
    fillNumerical(*notify.mutable_multi_consume()->add_props_list(), mp::NUMERICAL_GOLD,
                  static_cast<std::int64_t>(kGoldPerPurchase) * multi);
    fillNumerical(*notify.mutable_drop_list()->add_props_list(), mp::NUMERICAL_SILVER, kSilverPerPurchase);
    notify.set_buy_num(made);
    notify.set_buy_num_max(allowed);
    // At the top level there is no higher one to advertise, so both fields stay unset.
    if (player.vipLevel < kTopVipLevel) {
        notify.set_next_vip_lvl(player.vipLevel + 1);
        notify.set_next_vip_max_buy_num(purchasesAt(player.vipLevel + 1));
    }
    if (const Bonus bonus = bonusNow(); bonus.status != 0) {
        ms::PBBuyMoneyAdd* add = notify.mutable_buy_money_add();
        add->set_status(bonus.status);
        add->set_left_time(bonus.leftSeconds);
        add->set_next_time(bonus.nextTime);
        add->set_add_per(bonus.addPercent);
    }
    return TestServer::frame(ms::ID_MONEY_GOODS_NOTIFY, notify);
}

Reply LuckyCatWorld::onOffer(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    return {{offerFrame(s.player)}};
}

// Only the daily count goes; the place in the critical cycle carries over into the new day.
void LuckyCatWorld::startDay(const std::string& account) {
    std::lock_guard lock(m_mutex);
    m_bought.erase(account);
}

// Must not take the mutex here, as buy locks it and it is not recursive.
Reply LuckyCatWorld::onBuy(Session& s, const ClientFrame& f) {
    auto req = f.as<ms::PBMsgBuyMoneyGoodsReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a silver purchase body");
    return buy(s, req->buy_num());
}

Reply LuckyCatWorld::buy(Session& s, const std::int32_t n) {
    if (n < 1) return Reply::refuse(err_code::ERR_INVALID_PARAME, "a purchase count below 1");
    std::lock_guard lock(m_mutex);
    PlayerState& player = s.player;
    // Creates a zero entry for a new account, which reads the same as no entry if the purchase is
    // then refused.
    std::int32_t& made = m_bought[player.account];
    if (!countFits(made, n, purchasesAt(player.vipLevel)))
        return Reply::refuse(err_code::ERR_SHOP_BUY_NUM_FULL, "no silver purchase left");
    // A nonzero code means refusal. This is the last check, so the count and the cycle move only
    // once the gold is paid.
    if (std::int32_t code = player.spend(mp::NUMERICAL_GOLD, static_cast<std::int64_t>(kGoldPerPurchase) * n))
        return Reply::refuse(code, "too little gold for the silver");
    made += n;
    ms::PBMsgBuyMoneyGoodsRes res;
    ms::PBBuyMoneyGoodsResInfo* info = res.add_res_info();
    fillNumerical(*info->mutable_consume()->add_props_list(), mp::NUMERICAL_GOLD,
                  static_cast<std::int64_t>(kGoldPerPurchase) * n);
    // A reference into the map, so the loop's steps are remembered for the account's next
    // purchase.
    std::size_t& next = m_nextCrit[player.account];
    const Bonus now = bonusNow();
    const std::int32_t bonus = now.status != 0 && now.leftSeconds > 0 ? now.addPercent : 0;
    std::int64_t silver = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t crit = critCycle()[next++ % critCycle().size()];
        // Multiplies before dividing to keep whole percentages exact: factor 2 with a bonus of 50
        // gives 30000. A first purchase of 4 without bonus takes factors 1, 2, 1 and 12, for
        // 160000 in all.
        const std::int64_t amount = static_cast<std::int64_t>(kSilverPerPurchase) * crit * (100 + bonus) / 100;
        fillNumerical(*info->mutable_drop_list()->add_props_list(), mp::NUMERICAL_SILVER, amount);
        res.mutable_crit()->add_crit_num(crit);
        silver += amount;
    }
    // Credited once as a sum, before the notice below reads the balances.
    player.gain(mp::NUMERICAL_SILVER, silver);
    return {{TestServer::frame(ms::ID_MONEY_GOODS_BUY_RES, res),
             GameWorld::numericalNotice(player, {mp::NUMERICAL_GOLD, mp::NUMERICAL_SILVER})}};
}

}  // namespace testserver
