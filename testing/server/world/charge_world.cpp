#include "testing/server/world/charge_world.h"

#include <algorithm>

#include "core/text.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace mc = module_charge;
namespace mcore = module_core;
namespace mp = module_props;

namespace {

constexpr std::int32_t kGold = 3;  // the diamonds' numerical type
constexpr std::int32_t kVipExp = 10;

// The account named by the custom information "server:android:account:product".
std::string accountOf(const std::string& customInfo) {
    const std::vector<std::string> parts = core::text::split(customInfo, ':');
    return parts.size() == 4 ? parts[2] : std::string();
}

void addProps(module_drop::PBDropList& list, std::int32_t item, std::int32_t count) {
    mp::PBPropsInfo* props = list.add_props_list();
    props->set_props_type(mp::DROP_TYPE_PROPS);
    props->set_props_id(item);
    props->set_props_info_id(item);
    props->set_props_num(count);
}

}  // namespace

ChargeWorld::ChargeWorld(GameWorld& world, ChargeWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    auto bind = [this](auto method) {
        return [this, method](Session& s, const ClientFrame& f) { return (this->*method)(s, f); };
    };
    world.handle(mc::ID_CHARGE_ENTER_REQ, bind(&ChargeWorld::onEnter));
    world.handle(mcore::ID_C2S_CHARGE_END, bind(&ChargeWorld::onChargeEnd));
    world.handle(mcore::ID_C2S_ROLE_VIP_REQ, bind(&ChargeWorld::onVip));
    world.handle(mcore::ID_C2S_ROLE_VIP_GET_AWARD_REQ, bind(&ChargeWorld::onVipAward));
    world.handle(mc::ID_ENTER_FIRST_CHARGE_GIFT_REQ, bind(&ChargeWorld::onFirstChargeEnter));
    world.handle(mc::ID_GET_FIRST_CHARGE_GIFT_REQ, bind(&ChargeWorld::onFirstChargeClaim));
    // Asked before every payment; the answer is the energy module's, nothing to add here.
    world.handle(mcore::ID_PLAYER_REFRESH_TIME_REQ, [](Session&, const ClientFrame&) { return Reply{}; });
}

void ChargeWorld::setStore(std::function<std::vector<StoreOrder>()> store) {
    std::lock_guard lock(m_mutex);
    m_store = std::move(store);
}

std::vector<std::string> ChargeWorld::credited(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    return it == m_accounts.end() ? std::vector<std::string>{} : it->second.credited;
}

const ChargeProduct* ChargeWorld::product(const std::string& itemId) const {
    if (itemId == m_settings.monthCard.itemId) return &m_settings.monthCard;
    for (const ChargeProduct& p : m_settings.products)
        if (p.itemId == itemId) return &p;
    return nullptr;
}

std::int32_t ChargeWorld::vipLevelOf(std::int64_t exp) const {
    std::int32_t level = 0;
    for (std::int32_t threshold : m_settings.vipThresholds)
        if (exp >= threshold) ++level;
    return level;
}

std::int32_t ChargeWorld::upgradeExpOf(std::int32_t level) const {
    const auto index = static_cast<std::size_t>(level);
    return index < m_settings.vipThresholds.size() ? m_settings.vipThresholds[index]
                                                   : m_settings.vipThresholds.back();
}

std::string ChargeWorld::enterFrame(const Session& session, const Account& account) const {
    return TestServer::frame(mc::ID_CHARGE_ENTER_RES, enterRes(session, account));
}

mc::PBChargeEnterRes ChargeWorld::enterRes(const Session& session, const Account& account) const {
    mc::PBChargeEnterRes res;
    const std::int64_t nowSeconds = static_cast<std::int64_t>(m_world.settings().serverTimeMs / 1000);
    mc::PBMonthCard* card = res.mutable_month_card();
    card->set_item_id(m_settings.monthCard.itemId);
    card->set_consume(m_settings.monthCard.consume);
    card->set_diamond_amount(m_settings.monthCard.diamonds);
    card->set_is_active(account.monthCardExpiry > nowSeconds);
    card->set_out_date_time(static_cast<std::int32_t>(account.monthCardExpiry));
    mc::PBChargeInfo* info = res.mutable_charge();
    info->set_vip_level(session.player.vipLevel);
    for (const ChargeProduct& p : m_settings.products) {
        mc::PBChargeItem* item = info->add_charge_items();
        item->set_item_id(p.itemId);
        item->set_consume(p.consume);
        item->set_diamond_amount(p.diamonds);
        item->set_bind_diamond(p.bindDiamonds);
        item->set_recommend(p.recommend);
        item->set_vip_exp(p.diamonds);
    }
    res.set_total_charege(static_cast<std::int32_t>(account.totalCharge));
    addProps(*res.mutable_daily_charge_drop_list(), m_settings.awardItem, 2);
    res.set_daily_award_stat(0);
    return res;
}

Reply ChargeWorld::onEnter(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    return Reply{{enterFrame(session, m_accounts[session.player.account])}};
}

Reply ChargeWorld::onChargeEnd(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    // The report is only a hint: what is credited is what the store says was paid.
    const std::vector<StoreOrder> orders = m_store ? m_store() : std::vector<StoreOrder>{};
    if (m_orderCredited.size() < orders.size()) m_orderCredited.resize(orders.size(), false);
    Reply reply;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const StoreOrder& order = orders[i];
        if (m_orderCredited[i] || accountOf(order.customInfo) != session.player.account) continue;
        const ChargeProduct* bought = product(order.productId);
        if (!bought || order.amount != std::to_string(bought->consume)) continue;
        m_orderCredited[i] = true;
        PlayerState& player = session.player;
        player.gain(kGold, bought->diamonds + bought->bindDiamonds);
        player.gain(kVipExp, bought->diamonds);
        player.vipLevel = vipLevelOf(player.value(kVipExp));
        account.totalCharge += bought->diamonds;
        account.credited.push_back(bought->itemId);
        const bool first = !account.firstCharged;
        account.firstCharged = true;
        if (bought == &m_settings.monthCard) {
            const std::int64_t now = static_cast<std::int64_t>(m_world.settings().serverTimeMs / 1000);
            account.monthCardExpiry =
                std::max(account.monthCardExpiry, now) + m_settings.monthCardDays * 86400LL;
        }
        mc::PBChargeStatusNotify notice;
        notice.set_charge_status(1);
        notice.set_charge_diamond(bought->diamonds);
        notice.set_bind_diamond(bought->bindDiamonds);
        notice.set_item_id(bought->itemId);
        *notice.mutable_refresh_info() = enterRes(session, account);
        mcore::PBMsgRoleNumericalValueNotify values;
        *values.mutable_numerical() = player.numerical({kGold, kVipExp});
        values.mutable_numerical()->set_vip_lvl(player.vipLevel);
        values.mutable_numerical()->set_vip_upgrade(upgradeExpOf(player.vipLevel));
        reply.frames.push_back(TestServer::frame(mcore::ID_PLAYER_NUMERICAL_NOTIFY, values));
        reply.frames.push_back(TestServer::frame(mc::ID_CHARGE_STATUS_NOTIFY, notice));
        if (first) {
            mcore::PBMsgActiveListNotify active;
            mcore::PBActiveOpen* gift = active.add_active_list();
            gift->set_active_id(kFirstChargeActivity);
            gift->set_open(1);
            gift->set_red_point(1);
            reply.frames.push_back(TestServer::frame(mcore::ID_S2C_ACTIVE_LIST_NOTIFY, active));
        }
    }
    return reply;
}

std::string ChargeWorld::vipFrame(const Session& session, const Account& account,
                                  std::int32_t selected) const {
    mcore::PBMsgRoleVipRes res;
    const PlayerState& player = session.player;
    res.set_vip_lvl(player.vipLevel);
    res.set_vip_exp(static_cast<std::int32_t>(player.value(kVipExp)));
    res.set_upgrade_exp(upgradeExpOf(player.vipLevel));
    res.set_vip_selected(selected);
    const auto levels = static_cast<std::int32_t>(m_settings.vipThresholds.size());
    for (std::int32_t level = 0; level <= levels; ++level) {
        mcore::PBMsgVipInfo* info = res.add_vips_info();
        info->set_vip_lvl(level);
        const bool claimed = account.claimedLevels.count(level) > 0;
        info->set_award_flag(claimed ? 2 : level <= player.vipLevel ? 1 : 0);
        addProps(*info->mutable_award_list(), m_settings.awardItem, 1 + level);
        mcore::PBMsgVipPrivilege* privilege = info->add_privilege();
        privilege->set_privilege_id(1);
        privilege->set_privilege_value(level);
    }
    return TestServer::frame(mcore::ID_S2C_ROLE_VIP_RES, res);
}

Reply ChargeWorld::onVip(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mcore::PBMsgGetRoleVipReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a VIP page body");
    std::lock_guard lock(m_mutex);
    return Reply{{vipFrame(session, m_accounts[session.player.account], request->vip_selected())}};
}

Reply ChargeWorld::onVipAward(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mcore::PBMsgVipGetAwardReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a VIP award body");
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    const std::int32_t level = request->vip_lvl();
    if (level < 0 || level > session.player.vipLevel)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the VIP level is not reached");
    if (account.claimedLevels.count(level))
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the VIP award is claimed");
    account.claimedLevels[level] = true;
    session.player.addItem(m_settings.awardItem, 1 + level);
    mcore::PBMsgVipGetAwardRes res;
    res.set_vip_lvl(level);
    res.set_award_flag(2);
    addProps(*res.mutable_award_list(), m_settings.awardItem, 1 + level);
    mcore::PBMsgVipAwardCountNotify count;
    std::int32_t waiting = 0;
    for (std::int32_t l = 0; l <= session.player.vipLevel; ++l)
        if (!account.claimedLevels.count(l)) ++waiting;
    count.set_vip_award_count(waiting);
    return Reply{{TestServer::frame(mcore::ID_S2C_ROLE_VIP_GET_AWARD_RES, res),
                  TestServer::frame(mcore::ID_S2C_ROLE_VIP_AWARD_NOTIFY, count)}};
}

Reply ChargeWorld::onFirstChargeEnter(Session&, const ClientFrame&) {
    mc::PBEnterFirstChargeGiftRes res;
    addProps(*res.mutable_drop_list(), m_settings.firstChargeItem, 1);
    for (std::int32_t item : m_settings.firstChargeExtras) addProps(*res.mutable_drop_list(), item, 1);
    return Reply{{TestServer::frame(mc::ID_ENTER_FIRST_CHARGE_GIFT_RES, res)}};
}

Reply ChargeWorld::onFirstChargeClaim(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    if (!account.firstCharged)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no charge yet");
    if (account.firstClaimed)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the first-charge gift is claimed");
    account.firstClaimed = true;
    session.player.addItem(m_settings.firstChargeItem, 1);
    mc::PBGetFirstChargeGiftRes res;
    addProps(*res.mutable_drop_list(), m_settings.firstChargeItem, 1);
    for (std::int32_t item : m_settings.firstChargeExtras) {
        session.player.addItem(item, 1);
        addProps(*res.mutable_drop_list(), item, 1);
    }
    mcore::PBMsgActiveListNotify active;
    mcore::PBActiveOpen* gift = active.add_active_list();
    gift->set_active_id(kFirstChargeActivity);
    gift->set_open(1);
    gift->set_red_point(0);
    return Reply{{TestServer::frame(mc::ID_GET_FIRST_CHARGE_GIFT_RES, res),
                  TestServer::frame(mcore::ID_S2C_ACTIVE_LIST_NOTIFY, active)}};
}

}  // namespace testserver
