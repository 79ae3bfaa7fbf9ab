/*
 * Credits paid store orders and runs what depends on them: VIP levels and their awards, the
 * first-charge gift, the month card, charge thresholds, the growth fund, VIP packs and the counted
 * VIP purchases. Each account has a record in m_accounts, guarded by m_mutex; handlers take the
 * lock, and the private helpers that read a record expect it to be held. onChargeEnd turns orders
 * into diamonds and VIP experience, and the level that results opens the awards and offers
 * elsewhere. A VIP purchase passes through three steps: vipOffer finds price and limit,
 * applyVipYield hands the goods over, often through another world, and onVipBuy then settles count
 * and price. Day changes are noticed when a purchase request arrives, by comparing day numbers.
 */
#include "testing/server/world/charge_world.h"

#include <algorithm>
#include <fstream>

#include "core/text.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_charge.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/campaign_world.h"
#include "testing/server/world/arena_world.h"
#include "testing/server/world/event_shop_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/kungfu_world.h"
#include "testing/server/world/lucky_cat_world.h"
#include "testing/server/world/match_world.h"
#include "testing/server/world/shop_world.h"
#include "testing/server/world/welfare_world.h"
#include "testing/server/world/where_go_world.h"

namespace testserver {

namespace mc = module_charge;
namespace mcore = module_core;
namespace mp = module_props;

namespace {

constexpr std::int32_t kGold = 3;  // the diamonds' numerical type
// The numerical type holding VIP experience; the VIP level is worked out from its value by
// vipLevelOf.
constexpr std::int32_t kVipExp = 10;

// The user id named by the custom information "server:android:user:product": the client
// names the order by the user id its login gave it, never by the account's name.
std::string userIdOf(const std::string& customInfo) {
    const std::vector<std::string> parts = core::text::split(customInfo, ':');
    // Four parts are required: "s:android:77:p1" gives "77". Any other number of parts gives an
    // empty string, which equals no user id, since the ids compared with it are printed numbers.
    return parts.size() == 4 ? parts[2] : std::string();
}

// Only describes the item for the client. Putting it into the bag is a separate addItem call, so a
// caller that grants something must keep both counts equal.
void addProps(module_drop::PBDropList& list, std::int32_t item, std::int32_t count) {
    mp::PBPropsInfo* props = list.add_props_list();
    props->set_props_type(mp::DROP_TYPE_PROPS);
    props->set_props_id(item);
    props->set_props_info_id(item);
    props->set_props_num(count);
}

// A heroine's souls as a drop entry.
void addSouls(module_drop::PBDropList& list, std::int32_t hero, std::int32_t count) {
    mp::PBPropsInfo* props = list.add_props_list();
    props->set_props_type(5);
    // Both id fields carry the hero here, not an item of the bag as in addProps.
    props->set_props_id(hero);
    props->set_props_info_id(hero);
    props->set_props_num(count);
}

// The world installed under a name as its class, or null.
template <typename World>
World* moduleAs(const GameWorld& world, const char* name) {
    // Null stands both for no world under that name and for a world of another class, so callers
    // need a single test.
    return dynamic_cast<World*>(world.module(name));
}

// Diamonds as a drop entry (the currency, by its numerical type).
void setDiamonds(mp::PBPropsInfo& props, std::int32_t amount) {
    // Fills an entry that already exists, so it serves a new entry of a drop list as well as the
    // growth fund's single drop.
    props.set_props_type(1);
    props.set_props_id(kGold);
    props.set_props_info_id(kGold);
    props.set_props_num(amount);
}

}  // namespace

// Reads one order per line, in file order. That order matters: onChargeEnd remembers what it has
// credited by index, so the file may grow at its end but its earlier orders must keep their
// places.
std::vector<StoreOrder> readStoreOrders(const std::string& path) {
    std::vector<StoreOrder> orders;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const std::vector<std::string> parts = core::text::split(line, '\t');
        // A line with another number of fields, an empty one for example, is skipped. A file that
        // cannot be opened ends the loop at once and gives an empty list.
        if (parts.size() != 3) continue;
        orders.push_back({parts[0], parts[1], parts[2]});
    }
    return orders;
}

ChargeWorld::ChargeWorld(GameWorld& world, ChargeWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    // Wraps a member function as a handler that keeps this, so the ChargeWorld must live as long
    // as the world can call it.
    auto bind = [this](auto method) {
        return [this, method](Session& s, const ClientFrame& f) { return (this->*method)(s, f); };
    };
    world.handle(mc::ID_CHARGE_ENTER_REQ, bind(&ChargeWorld::onEnter));
    world.handle(mcore::ID_C2S_CHARGE_END, bind(&ChargeWorld::onChargeEnd));
    world.handle(mcore::ID_C2S_ROLE_VIP_REQ, bind(&ChargeWorld::onVip));
    world.handle(mcore::ID_C2S_ROLE_VIP_GET_AWARD_REQ, bind(&ChargeWorld::onVipAward));
    world.handle(mc::ID_ENTER_FIRST_CHARGE_GIFT_REQ, bind(&ChargeWorld::onFirstChargeEnter));
    world.handle(mc::ID_GET_FIRST_CHARGE_GIFT_REQ, bind(&ChargeWorld::onFirstChargeClaim));
    world.handle(mc::ID_GET_MONTH_CARD_DAILY_AWARD_REQ, bind(&ChargeWorld::onMonthCardClaim));
    world.handle(mc::ID_ENTER_CHARGE_ACTIVE_REQ, bind(&ChargeWorld::onChargeActiveEnter));
    world.handle(mc::ID_CHARGE_GET_ACTIVITY_AWARDS_REQ, bind(&ChargeWorld::onChargeActiveClaim));
    world.handle(module_active::ID_C2S_GROW_UP_ENTER_REQ, bind(&ChargeWorld::onGrowEnter));
    world.handle(module_active::ID_C2S_GROW_UP_AWARD_BUY_REQ, bind(&ChargeWorld::onGrowBuy));
    world.handle(module_active::ID_C2S_GROW_UP_AWARD_OBTAIN_REQ, bind(&ChargeWorld::onGrowObtain));
    world.handle(module_shop::ID_C2S_VIP_SHOP_GOODS_REQ, bind(&ChargeWorld::onVipShop));
    world.handle(module_shop::ID_C2S_VIP_SHOP_GOODS_BUY_REQ, bind(&ChargeWorld::onVipShopBuy));
    world.handle(mcore::ID_VIP_BUY_INFO_REQ, bind(&ChargeWorld::onVipBuyInfo));
    world.handle(mcore::ID_VIP_BUY_REQ, bind(&ChargeWorld::onVipBuy));
    // The charge world's activities come with every login.
    world.addLoginNotices([this](const PlayerState& player) {
        std::lock_guard lock(m_mutex);
        // Indexing makes a blank record for an account not seen before, so a first login gets both
        // frames too.
        const Account& account = m_accounts[player.account];
        return std::vector<std::string>{activityFrame(player, account), awardCountFrame(player, account)};
    });
    // Every role base carries the experience of the account's next VIP level.
    world.addRoleBaseFields([this](const PlayerState& player, mcore::PBMsgRoleBaseInfoRes& role) {
        // Needs no lock, because it reads the player passed in and the settings, not an account
        // record.
        role.mutable_numerical()->set_vip_upgrade(upgradeExpOf(player.vipLevel));
    });
}

// Until a store is set, onChargeEnd works with an empty order list. The function runs while
// m_mutex is held, so a slow one holds up the other requests that need the lock.
void ChargeWorld::setStore(std::function<std::vector<StoreOrder>()> store) {
    std::lock_guard lock(m_mutex);
    m_store = std::move(store);
}

std::vector<std::string> ChargeWorld::credited(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    // Looked up with find so that asking about an unknown account makes no record. The list is
    // returned as a copy, which stays usable after the lock is released.
    auto it = m_accounts.find(account);
    return it == m_accounts.end() ? std::vector<std::string>{} : it->second.credited;
}

std::int32_t ChargeWorld::chosenVipAward(const std::string& account, std::int32_t level) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    // -1 stands for an unknown account as well as for a level where no choice was made.
    if (it == m_accounts.end()) return -1;
    auto chosen = it->second.chosenAwards.find(level);
    return chosen == it->second.chosenAwards.end() ? -1 : chosen->second;
}

const ChargeProduct* ChargeWorld::product(const std::string& itemId) const {
    // The month card is kept apart from the other products and is tried first, so its id wins over
    // an equal one in the list. The pointer refers into m_settings and is not owned by the caller.
    if (itemId == m_settings.monthCard.itemId) return &m_settings.monthCard;
    for (const ChargeProduct& p : m_settings.products)
        if (p.itemId == itemId) return &p;
    return nullptr;
}

// Counts the thresholds reached. With 100, 500 and 1000, an experience of 99 gives level 0, 500
// gives 2 and 5000 gives 3.
std::int32_t ChargeWorld::vipLevelOf(std::int64_t exp) const {
    std::int32_t level = 0;
    for (std::int32_t threshold : m_settings.vipThresholds)
        if (exp >= threshold) ++level;
    return level;
}

// The threshold after a level sits at that level's own index, so the thresholds must be in
// ascending order. With 100, 500 and 1000, level 0 answers 100 and level 2 answers 1000; level 3
// and above keep answering 1000. The list must not be empty, since the fallback reads its last
// element.
std::int32_t ChargeWorld::upgradeExpOf(std::int32_t level) const {
    const auto index = static_cast<std::size_t>(level);
    return index < m_settings.vipThresholds.size() ? m_settings.vipThresholds[index]
                                                   : m_settings.vipThresholds.back();
}

std::string ChargeWorld::enterFrame(const Session& session, const Account& account) const {
    return TestServer::frame(mc::ID_CHARGE_ENTER_RES, enterRes(session, account));
}

// Reads the account's record, so the caller holds m_mutex. The same message answers the charge
// page and travels as the refresh inside onChargeEnd's status notice.
mc::PBChargeEnterRes ChargeWorld::enterRes(const Session& session, const Account& account) const {
    mc::PBChargeEnterRes res;
    const std::int64_t nowSeconds = this->nowSeconds();
    mc::PBMonthCard* card = res.mutable_month_card();
    card->set_item_id(m_settings.monthCard.itemId);
    card->set_consume(m_settings.monthCard.consume);
    card->set_diamond_amount(m_settings.monthCard.diamonds);
    // The card runs only while its expiry lies ahead: at the exact second of expiry it is already
    // off, as onMonthCardClaim also judges.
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
        // The experience shown is the product's diamonds without the bound ones, which is the
        // amount onChargeEnd adds; the two must change together.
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
    // The report is only a hint: what is credited is what the store says was paid for the
    // role's user id (the one its role base sends).
    const std::string userId = std::to_string(session.player.roleId);
    const std::vector<StoreOrder> orders = m_store ? m_store() : std::vector<StoreOrder>{};
    // m_orderCredited runs parallel to the order list and only grows, so flags set for earlier
    // orders survive when new ones are appended.
    if (m_orderCredited.size() < orders.size()) m_orderCredited.resize(orders.size(), false);
    Reply reply;
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const StoreOrder& order = orders[i];
        // Another user's order is passed over without being marked, so it can still be credited
        // when its own role reports.
        if (m_orderCredited[i] || userIdOf(order.customInfo) != userId) continue;
        const ChargeProduct* bought = product(order.productId);
        // The amount is compared as text with the product's printed price, so another spelling of
        // the same number does not match. An order refused here stays unmarked and is looked at
        // again with the next report.
        if (!bought || order.amount != std::to_string(bought->consume)) continue;
        // Marking the order is what keeps later reports from paying it again.
        m_orderCredited[i] = true;
        PlayerState& player = session.player;
        // Bound diamonds are added to the balance but earn no experience and do not count in
        // totalCharge: 60 diamonds with 30 bound give 90 gold, 60 experience and 60 towards the
        // thresholds.
        player.gain(kGold, bought->diamonds + bought->bindDiamonds);
        player.gain(kVipExp, bought->diamonds);
        const std::int32_t levelBefore = player.vipLevel;
        // A charge only ever raises the level (an account may stand above what its experience
        // reaches, as the sample accounts do).
        player.vipLevel = std::max(levelBefore, vipLevelOf(player.value(kVipExp)));
        account.totalCharge += bought->diamonds;
        account.credited.push_back(bought->itemId);
        // Read before the flag is set, so when one report credits several orders only the first of
        // them announces the first-charge gift.
        const bool first = !account.firstCharged;
        account.firstCharged = true;
        // product returns the address of the month card setting itself, so comparing addresses is
        // enough to recognise it.
        if (bought == &m_settings.monthCard) {
            const std::int64_t now = nowSeconds();
            // A running card is extended from its expiry and a lapsed one from now. With 30 days
            // to a card, one with 5 days left then ends 35 days from now.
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
        // The chat faces of the VIP levels the charge reached.
        module_chat::PBMsgChatExpressionNotify faces;
        // Takes the faces above the old level up to and including the new one: a rise from 1 to 3
        // brings those of levels 2 and 3. An unchanged level brings none.
        for (const auto& face : m_settings.vipFaces)
            if (face.vipLevel > levelBefore && face.vipLevel <= player.vipLevel) faces.add_expression_list(face.faceId);
        if (faces.expression_list_size() > 0)
            reply.frames.push_back(TestServer::frame(module_chat::ID_CHAT_EXPRESSION_NOTIFY, faces));
        // The sign-in days whose VIP extra the new level earns become claimable.
        if (player.vipLevel > levelBefore) {
            // The awards of the levels reached wait to be claimed.
            reply.frames.push_back(awardCountFrame(player, account));
            // If no welfare world is installed, the sign-in days are left out and the rest of the
            // answer is unaffected.
            if (auto* welfare = moduleAs<WelfareWorld>(m_world, "welfare"))
                for (std::string& day : welfare->openVipExtras(player.account, player.vipLevel))
                    reply.frames.push_back(std::move(day));
        }
        if (first) {
            mcore::PBMsgActiveListNotify active;
            mcore::PBActiveOpen* gift = active.add_active_list();
            gift->set_active_id(kFirstChargeActivity);
            gift->set_open(1);
            gift->set_red_point(1);
            reply.frames.push_back(TestServer::frame(mcore::ID_S2C_ACTIVE_LIST_NOTIFY, active));
        }
    }
    // With nothing paid for, the answer is the figures as they stand, so the client's wait for
    // the completion's answer ends either way.
    if (reply.frames.empty()) reply.frames.push_back(GameWorld::numericalNotice(session.player, {kGold}));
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
    // Runs from level 0 to the number of thresholds inclusive, so three thresholds give four rows.
    for (std::int32_t level = 0; level <= levels; ++level) {
        mcore::PBMsgVipInfo* info = res.add_vips_info();
        info->set_vip_lvl(level);
        const bool claimed = account.claimedLevels.count(level) > 0;
        // 2 means claimed, 1 reached and waiting, 0 not reached. Claimed is tested first, because
        // a claimed level is a reached one too.
        info->set_award_flag(claimed ? 2 : level <= player.vipLevel ? 1 : 0);
        if (level == m_settings.vipChoiceLevel) {
            for (const auto& choice : m_settings.vipChoices) {
                module_drop::PBMultiDrop* offer = info->mutable_multi_award_list()->add_drop_list();
                offer->set_drop_index(choice.dropIndex);
                addSouls(*offer->mutable_drop_list(), choice.hero, choice.souls);
            }
        } else {
            // Level 0 offers one piece and level 3 offers four. onVipAward gives out by the same
            // sum, so both must be changed together.
            addProps(*info->mutable_award_list(), m_settings.awardItem, 1 + level);
        }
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
    // Any level up to the player's own may be claimed, in any order; nothing asks for the lower
    // ones first.
    if (level < 0 || level > session.player.vipLevel)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the VIP level is not reached");
    if (account.claimedLevels.count(level))
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the VIP award is claimed");
    mcore::PBMsgVipGetAwardRes res;
    if (level == m_settings.vipChoiceLevel) {
        const auto& choices = m_settings.vipChoices;
        auto chosen = std::find_if(choices.begin(), choices.end(), [&](const auto& c) {
            return c.dropIndex == request->drop_index();
        });
        // A choice that is not on offer is refused before anything is recorded, so the player can
        // ask again with another index.
        if (chosen == choices.end())
            return Reply::refuse(err_code::ERR_INVALID_PARAME, "not one of the offered VIP awards");
        // Keeps which offer was taken for this level; chosenVipAward answers from it.
        account.chosenAwards[level] = chosen->dropIndex;
        addSouls(*res.mutable_award_list(), chosen->hero, chosen->souls);
    } else {
        session.player.addItem(m_settings.awardItem, 1 + level);
        addProps(*res.mutable_award_list(), m_settings.awardItem, 1 + level);
    }
    // Set after the choice has been checked, and before awardCountFrame runs below, so the count
    // sent no longer includes this level.
    account.claimedLevels[level] = true;
    res.set_vip_lvl(level);
    res.set_award_flag(2);
    return Reply{{TestServer::frame(mcore::ID_S2C_ROLE_VIP_GET_AWARD_RES, res),
                  awardCountFrame(session.player, account)}};
}

std::string ChargeWorld::awardCountFrame(const PlayerState& player, const Account& account) const {
    // Only the levels of the ladder have awards, whatever level an account stands at.
    const std::int32_t top = std::min(player.vipLevel, static_cast<std::int32_t>(m_settings.vipThresholds.size()));
    std::int32_t waiting = 0;
    // Level 0 counts as well. With three thresholds, an account at level 5 is counted up to 3, so
    // levels 0 and 1 claimed leave 2 waiting.
    for (std::int32_t level = 0; level <= top; ++level)
        if (!account.claimedLevels.count(level)) ++waiting;
    mcore::PBMsgVipAwardCountNotify count;
    count.set_vip_award_count(waiting);
    return TestServer::frame(mcore::ID_S2C_ROLE_VIP_AWARD_NOTIFY, count);
}

// Shows the gift from the settings alone, the same for every account, so it takes no lock.
Reply ChargeWorld::onFirstChargeEnter(Session&, const ClientFrame&) {
    mc::PBEnterFirstChargeGiftRes res;
    addProps(*res.mutable_drop_list(), m_settings.firstChargeItem, 1);
    for (std::int32_t item : m_settings.firstChargeExtras) addProps(*res.mutable_drop_list(), item, 1);
    return Reply{{TestServer::frame(mc::ID_ENTER_FIRST_CHARGE_GIFT_RES, res)}};
}

Reply ChargeWorld::onFirstChargeClaim(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    // firstCharged is set by the first order credited in onChargeEnd, so an order that was not
    // accepted does not open the gift.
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
    // Puts out the red point that onChargeEnd lit. The activity stays open in this notice, but
    // activityFrame leaves it out once the gift is claimed.
    gift->set_red_point(0);
    return Reply{{TestServer::frame(mc::ID_GET_FIRST_CHARGE_GIFT_RES, res),
                  TestServer::frame(mcore::ID_S2C_ACTIVE_LIST_NOTIFY, active)}};
}

std::int64_t ChargeWorld::nowSeconds() const {
    // The world's clock plus the seconds added by passTime. m_clockAhead is written under m_mutex,
    // so callers hold the lock while reading it here.
    return m_world.nowSeconds() + m_clockAhead;
}

std::string ChargeWorld::activityFrame(const PlayerState& player, const Account& account) const {
    const std::int64_t now = nowSeconds();
    mcore::PBMsgActiveListNotify list;
    auto add = [&](std::int32_t id, std::int32_t red) {
        mcore::PBActiveOpen* a = list.add_active_list();
        a->set_active_id(id);
        a->set_open(1);
        // The window is laid around the present, from one day ago to 30 days ahead, so it moves
        // along with the clock whenever the list is built.
        a->set_start_time(now - 86400);
        a->set_end_time(now + 86400 * 30);
        a->set_red_point(red);
        return a;
    };
    const bool running = account.monthCardExpiry > now;
    // The red point shows only while a card runs and its award is still unclaimed.
    mcore::PBActiveOpen* month = add(kMonthCardActivity, running && !account.monthClaimedToday ? 1 : 0);
    // The expiry is sent for a lapsed card too; an account with no expiry set sends no parameter
    // at all.
    if (account.monthCardExpiry > 0) month->add_param(static_cast<std::int32_t>(account.monthCardExpiry));
    if (!account.firstClaimed) add(kFirstChargeActivity, account.firstCharged ? 1 : 0);
    add(kChargeActivity, 0);
    // The fund and the bank leave the list together, once there are as many claimed awards as
    // award levels.
    if (account.growClaimed.size() < m_settings.growLevels.size()) {
        add(kGrowUpActivity, 0);
        add(kBankActivity, 0);
    }
    if (player.vipLevel >= 0) add(kVipShopActivity, 0);
    return TestServer::frame(mcore::ID_S2C_ACTIVE_LIST_NOTIFY, list);
}

Reply ChargeWorld::onMonthCardClaim(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    if (account.monthCardExpiry <= nowSeconds())
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no month card running");
    if (account.monthClaimedToday)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "today's month-card award is claimed");
    account.monthClaimedToday = true;
    session.player.gain(kGold, m_settings.monthCardDaily);
    mc::PBMsgGetMothCardDailyAwardRes res;
    setDiamonds(*res.mutable_drop_list()->add_props_list(), m_settings.monthCardDaily);
    // The activity list is built after the claimed flag is set, so it carries the month card with
    // its red point out.
    return Reply{{TestServer::frame(mc::ID_GET_MONTH_CARD_DAILY_AWARD_RES, res),
                  activityFrame(session.player, account)}};
}

namespace {

// Fills one charge activity, one item for each threshold. The daily and the amount activity share
// this code and differ by type, id and thresholds.
void fillChargeActivity(mc::PBActivityChargeInfo& info, std::int32_t type, std::int64_t id,
                        const std::vector<std::int32_t>& thresholds, std::int64_t charged,
                        const std::map<std::string, bool>& claimed, std::int32_t awardItem) {
    info.set_charge_type(type);
    info.set_charge_id(id);
    for (std::int32_t amount : thresholds) {
        mc::PBActivityChargeItem* item = info.add_charge_items();
        // The letter keeps the two activities apart in the one claimed map: a threshold of 60 is
        // "d60" for type 1 and "a60" for type 2. onChargeActiveClaim builds the same text, so both
        // must agree.
        const std::string itemId = (type == 1 ? "d" : "a") + std::to_string(amount);
        item->set_item_id(itemId);
        item->set_diamond_amount(amount);
        item->set_diamond_have(static_cast<std::int32_t>(charged));
        item->set_charge_type(type);
        const bool done = claimed.count(itemId) > 0;
        // 2 means claimed, 1 reached, 0 not reached; a total equal to the threshold is enough.
        item->set_award_status(done ? 2 : charged >= amount ? 1 : 0);
        // Whole-number division, so a threshold of 60 gives 3 pieces and 100 gives 4. The claim
        // uses the same sum to hand them out.
        addProps(*item->mutable_award_list(), awardItem, amount / 30 + 1);
    }
}

}  // namespace

Reply ChargeWorld::onChargeActiveEnter(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    const Account& account = m_accounts[session.player.account];
    mc::PBMsgEnterChargeActiveRes res;
    // The daily activity's id is one above the amount activity's: if that is 7, this one is 8. The
    // claim checks the id against the same pairing.
    fillChargeActivity(*res.mutable_daily_activity(), 1, m_settings.amountChargeId + 1,
                       m_settings.dailyThresholds, account.totalCharge, account.chargeAwardsClaimed,
                       m_settings.awardItem);
    fillChargeActivity(*res.mutable_activity(), 2, m_settings.amountChargeId,
                       m_settings.amountThresholds, account.totalCharge, account.chargeAwardsClaimed,
                       m_settings.awardItem);
    return Reply{{TestServer::frame(mc::ID_ENTER_CHARGE_ACTIVE_RES, res)}};
}

Reply ChargeWorld::onChargeActiveClaim(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mc::PBChargeGetActivityAwardsReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a claim body");
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    // A type that is neither 1 nor 2 passes as the amount activity for now and is refused by the
    // check below, before anything is changed.
    const bool daily = req->charge_type() == 1;
    const std::vector<std::int32_t>& thresholds = daily ? m_settings.dailyThresholds : m_settings.amountThresholds;
    const std::int64_t chargeId = daily ? m_settings.amountChargeId + 1 : m_settings.amountChargeId;
    const std::string itemId = (daily ? "d" : "a") + std::to_string(req->diamond_amount());
    // The fields of the request must describe the same threshold. For type 1 and amount 60, the
    // item id must be "d60", the charge id the daily one, and 60 must be in dailyThresholds. The
    // list check keeps a client from naming an amount of its own.
    if ((req->charge_type() != 1 && req->charge_type() != 2) || req->charge_id() != chargeId ||
        req->item_id() != itemId ||
        std::find(thresholds.begin(), thresholds.end(), req->diamond_amount()) == thresholds.end())
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such threshold");
    if (account.chargeAwardsClaimed.count(itemId))
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the threshold's award is claimed");
    if (account.totalCharge < req->diamond_amount())
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the threshold is not reached");
    account.chargeAwardsClaimed[itemId] = true;
    const std::int32_t count = req->diamond_amount() / 30 + 1;
    session.player.addItem(m_settings.awardItem, count);
    mc::PBChargeGetActivityAwardsRes res;
    res.set_item_id(itemId);
    res.set_diamond_amount(req->diamond_amount());
    res.set_charge_type(req->charge_type());
    res.set_award_status(2);
    addProps(*res.mutable_award_list(), m_settings.awardItem, count);
    return Reply{{TestServer::frame(mc::ID_CHARGE_GET_ACTIVITY_AWARDS_RES, res)}};
}

// Builds the whole state of the fund. The same content goes out bare as a notice, or wrapped in
// the page's reply when enterReply is true.
std::string ChargeWorld::growNotice(const PlayerState& player, const Account& account, bool enterReply) const {
    module_active::PBMsgGrowUpAwardNotify notice;
    notice.set_buy_flag(account.growBought ? 1 : 0);
    for (std::size_t i = 0; i < m_settings.growLevels.size(); ++i) {
        // Award ids start at 1, so id 1 belongs to growLevels[0]; onGrowObtain subtracts one to
        // get back.
        const std::int32_t id = static_cast<std::int32_t>(i + 1);
        module_active::PBMsgGrowUpAward* award = notice.add_grow_up_award();
        award->set_award_id(id);
        award->set_award_level(m_settings.growLevels[i]);
        const bool claimable = account.growBought && player.level >= m_settings.growLevels[i];
        // 3 means claimed, 2 ready to claim, 1 not yet. Until the fund is bought an award stays at
        // 1, even for a player whose level is high enough.
        award->set_obtain_flag(account.growClaimed.count(id) ? 3 : claimable ? 2 : 1);
        setDiamonds(*award->mutable_drop_info()->mutable_props_info(), m_settings.growDiamonds);
    }
    if (account.growClaimed.size() >= m_settings.growLevels.size()) notice.set_is_open(1);
    if (!enterReply) return TestServer::frame(module_active::ID_S2C_GROW_UP_AWARD_NOTIFY, notice);
    module_active::PBMsgEnterGrowUpRes res;
    *res.mutable_grow_up_notify() = notice;
    return TestServer::frame(module_active::ID_S2C_GROW_UP_ENTER_RES, res);
}

Reply ChargeWorld::onGrowEnter(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    return Reply{{growNotice(session.player, m_accounts[session.player.account], true)}};
}

Reply ChargeWorld::onGrowBuy(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    PlayerState& player = session.player;
    // The fund can also be bought through onVipBuy as kGrowUpKind. Both ways use this VIP limit
    // and price and set growBought, so buying it one way closes the other.
    if (player.vipLevel < m_settings.growVipLevel)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the growth fund needs a higher VIP level");
    if (account.growBought) return Reply::refuse(err_code::ERR_INVALID_PARAME, "the growth fund is bought");
    // A balance equal to the price is enough.
    if (player.value(kGold) < m_settings.growPrice)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "not enough diamonds");
    player.gain(kGold, -m_settings.growPrice);
    account.growBought = true;
    module_active::PBMsgGrowUpAwardBuyRes res;
    res.set_result(0);
    return Reply{{TestServer::frame(module_active::ID_S2C_GROW_UP_AWARD_BUY_RES, res),
                  growNotice(player, account, false)}};
}

Reply ChargeWorld::onGrowObtain(Session& session, const ClientFrame& frame) {
    auto req = frame.as<module_active::PBMsgGrowUpAwardObtainReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a claim body");
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    PlayerState& player = session.player;
    const std::int32_t id = static_cast<std::int32_t>(req->award_id());
    // This range check comes first because id - 1 is used below as an index into growLevels.
    if (id < 1 || id > static_cast<std::int32_t>(m_settings.growLevels.size()))
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such award");
    if (!account.growBought) return Reply::refuse(err_code::ERR_INVALID_PARAME, "the fund is not bought");
    if (account.growClaimed.count(id)) return Reply::refuse(err_code::ERR_INVALID_PARAME, "the award is claimed");
    if (player.level < m_settings.growLevels[static_cast<std::size_t>(id - 1)])
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the award's level is not reached");
    // The id is recorded before the count of claimed awards is compared at the end, so the claim
    // that completes the set sends the closing notice itself.
    account.growClaimed[id] = true;
    player.gain(kGold, m_settings.growDiamonds);
    module_active::PBMsgGrowUpAwardObtainRes res;
    res.set_result(0);
    module_active::PBMsgGrowUpAward* award = res.mutable_grow_up_award();
    award->set_award_id(static_cast<std::uint32_t>(id));
    award->set_award_level(m_settings.growLevels[static_cast<std::size_t>(id - 1)]);
    award->set_obtain_flag(3);
    setDiamonds(*award->mutable_drop_info()->mutable_props_info(), m_settings.growDiamonds);
    Reply reply{{TestServer::frame(module_active::ID_S2C_GROW_UP_AWARD_OBTAIN_RES, res)}};
    // The last award ends the fund.
    if (account.growClaimed.size() >= m_settings.growLevels.size()) reply.frames.push_back(growNotice(player, account, false));
    return reply;
}

namespace {

// The caller supplies the bought count to show: the shop page passes the stored one, and a
// purchase passes the count already raised.
void fillPack(module_shop::PBVipGoodsInfo& goods, const ChargeWorldSettings::VipPack& pack,
              std::int32_t bought, std::int32_t vipLevel) {
    goods.set_goods_id(pack.goodsId);
    goods.set_vip_level(pack.vipLevel);
    goods.set_num_limit(pack.limit);
    goods.set_buy_num(bought);
    goods.set_diamond(pack.diamond);
    goods.set_discount_diamond(pack.discount);
    // 1 marks a pack whose VIP level the player has not reached. It is still listed, and
    // onVipShopBuy repeats the test.
    goods.set_lock(vipLevel < pack.vipLevel ? 1 : 0);
    addProps(*goods.mutable_goods_list(), pack.item, pack.count);
}

}  // namespace

Reply ChargeWorld::onVipShop(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    module_shop::PBMsgVipShopRes res;
    res.set_begin(static_cast<std::int32_t>(nowSeconds() - 86400));
    res.set_end(static_cast<std::int32_t>(nowSeconds() + 86400 * 6));
    // Indexing packsBought makes a zero count for a pack this account has not bought yet.
    for (const auto& pack : m_settings.vipPacks)
        fillPack(*res.mutable_goods_info()->add_vip_goods(), pack, account.packsBought[pack.goodsId],
                 session.player.vipLevel);
    return Reply{{TestServer::frame(module_shop::ID_S2C_VIP_SHOP_GOODS_RES, res)}};
}

Reply ChargeWorld::onVipShopBuy(Session& session, const ClientFrame& frame) {
    auto req = frame.as<module_shop::PBMsgVipShopBuyReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a purchase body");
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    PlayerState& player = session.player;
    auto it = std::find_if(m_settings.vipPacks.begin(), m_settings.vipPacks.end(),
                           [&](const auto& p) { return p.goodsId == req->goods_id(); });
    if (it == m_settings.vipPacks.end()) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no such pack");
    if (player.vipLevel < it->vipLevel)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the pack needs a higher VIP level");
    // Refers to the stored count, so raising it below is what records the purchase.
    std::int32_t& bought = account.packsBought[it->goodsId];
    if (bought >= it->limit) return Reply::refuse(err_code::ERR_INVALID_PARAME, "the pack is sold out");
    // The discount price is what is charged; the pack's diamond figure is only sent for display.
    if (player.value(kGold) < it->discount) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not enough diamonds");
    player.gain(kGold, -it->discount);
    player.addItem(it->item, it->count);
    ++bought;
    module_shop::PBMsgVipShopBuyRes res;
    res.set_return_code(0);
    fillPack(*res.mutable_vip_goods(), *it, bought, player.vipLevel);
    addProps(*res.mutable_drop_list(), it->item, it->count);
    return Reply{{TestServer::frame(module_shop::ID_S2C_VIP_SHOP_GOODS_BUY_RES, res)}};
}

// ---- the VIP purchases ----

namespace {

// These kinds arrive as buy_type. Some take price and count from the world that owns them; the
// others are priced and counted from the settings' vipPurchases list.
constexpr std::int32_t kArenaTokenKind = 3;
constexpr std::int32_t kLuckyCatKind = 4;
constexpr std::int32_t kExchangeGoodsKind = EventShopWorld::kVipGoodsKind;
constexpr std::int32_t kGrowUpKind = 12;
constexpr std::int32_t kEliteResetKind = 25;
constexpr std::int32_t kHuntResetKind = 29;
constexpr std::int32_t kMysticalRefreshKind = 30;
constexpr std::int32_t kExamResetKind = 35;
constexpr std::int32_t kJewelUnlockKind = 42;
constexpr std::int32_t kGuildBossKind = 44;
constexpr std::int32_t kGuildMaterialsKind = 53;
constexpr std::int64_t kDaySeconds = 86400;

// The key of a kind's count: the exchange shop's kind counts each goods apart.
std::pair<std::int32_t, std::int32_t> countKey(std::int32_t kind, std::int32_t param) {
    // Goods 7 of the exchange kind count under {kind, 7}. Other kinds use {kind, 0} whatever param
    // says, so a client cannot start a fresh count by sending another param.
    return {kind, kind == kExchangeGoodsKind ? param : 0};
}

}  // namespace

void ChargeWorld::passTime(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    // Moves only this world's clock. Crossing into a new day clears no counts here; that happens
    // when the day is next rolled.
    m_clockAhead += seconds;
}

std::int64_t ChargeWorld::purchaseDayOf(const Account& account) const {
    // 0 means no day has been recorded yet. Such an account is taken to stand on the world's
    // starting day, so a day passed before its first purchase request is still noticed as a
    // change.
    if (account.purchaseDay != 0) return account.purchaseDay;
    return static_cast<std::int64_t>(m_world.settings().serverTimeMs / 1000) / kDaySeconds;
}

bool ChargeWorld::rollPurchaseDay(Account& account) const {
    // Whole days by division: with 86400 seconds to a day, second 172799 is in day 1 and 172800 in
    // day 2.
    const std::int64_t today = nowSeconds() / kDaySeconds;
    // Read before purchaseDay is overwritten, otherwise the two days would compare equal and the
    // counts would stay.
    const std::int64_t known = purchaseDayOf(account);
    account.purchaseDay = today;
    if (known == today) return false;
    account.purchases.clear();
    return true;
}

void ChargeWorld::startPurchaseDay(PlayerState& player, Account& account) {
    // The lucky cat and the campaign keep their own counts, which clearing the record's purchases
    // does not touch, so they are told of the new day here. Both purchase handlers call this
    // before vipOffer, so that the offer reads today's counts.
    if (!rollPurchaseDay(account)) return;
    if (auto* lucky = moduleAs<LuckyCatWorld>(m_world, "luckycat")) lucky->startDay(player.account);
    CampaignWorld::startEliteResetDay(player);
}

std::int32_t ChargeWorld::purchasesToday(const std::string& account, std::int32_t kind, std::int32_t param) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    // Being const, this cannot roll the day. Counts left from another day are still in the record,
    // so they are reported as 0 instead.
    if (it == m_accounts.end() || purchaseDayOf(it->second) != nowSeconds() / kDaySeconds) return 0;
    auto count = it->second.purchases.find(countKey(kind, param));
    return count == it->second.purchases.end() ? 0 : count->second;
}

void ChargeWorld::setPurchasesToday(const std::string& account, std::int32_t kind, std::int32_t count) {
    std::lock_guard lock(m_mutex);
    Account& a = m_accounts[account];
    // The day is rolled before the count is written; otherwise the next roll on a stale record
    // would clear the count just set.
    rollPurchaseDay(a);
    a.purchases[countKey(kind, 0)] = count;
}

void ChargeWorld::runMonthCard(const std::string& account, std::int32_t days) {
    std::lock_guard lock(m_mutex);
    // Sets the expiry outright, where a charge would extend it. Zero days ends the card at once,
    // because an expiry equal to now no longer counts as running.
    m_accounts[account].monthCardExpiry = nowSeconds() + days * kDaySeconds;
}

bool ChargeWorld::monthCardRunning(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_accounts.find(account);
    return it != m_accounts.end() && it->second.monthCardExpiry > nowSeconds();
}

// An empty answer means the kind is not sold here, either unknown or with its owning world not
// installed. -1 means the kind exists but the VIP level is too low, and any other number is the
// limit. vipOffer relies on the empty answer depending on the kind and not on the level.
std::optional<std::int32_t> ChargeWorld::purchasesAllowed(std::int32_t kind, std::int32_t vipLevel) const {
    switch (kind) {
        case kGrowUpKind:
            return vipLevel >= m_settings.growVipLevel ? 1 : -1;
        case kLuckyCatKind:
            if (!moduleAs<LuckyCatWorld>(m_world, "luckycat")) return std::nullopt;
            return LuckyCatWorld::purchasesAt(vipLevel);
        case kEliteResetKind:
            if (!moduleAs<CampaignWorld>(m_world, "campaign")) return std::nullopt;
            return campaignEliteResets(vipLevel);
        case kJewelUnlockKind: {
            const auto* shop = moduleAs<ShopWorld>(m_world, "shop");
            if (!shop) return std::nullopt;
            return vipLevel >= shop->jewelVipLevel() ? 1 : -1;
        }
        default:
            break;
    }
    for (const auto& purchase : m_settings.vipPurchases) {
        if (purchase.kind != kind) continue;
        if (purchase.allowed.empty()) return 0;
        // Limits are listed by VIP level. With 1, 2 and 3 listed, level 1 allows 2, level 5 takes
        // the last entry, 3, and a level below zero reads as level 0.
        const auto index = static_cast<std::size_t>(std::max(vipLevel, 0));
        return index < purchase.allowed.size() ? purchase.allowed[index] : purchase.allowed.back();
    }
    return std::nullopt;
}

// Works out what a purchase would cost and give, without changing anything. An empty answer comes
// with refusal filled in, so callers return that.
std::optional<ChargeWorld::VipOffer> ChargeWorld::vipOffer(const PlayerState& player, const Account& account,
                                                           std::int32_t kind, std::int32_t param,
                                                           Reply& refusal) const {
    const std::optional<std::int32_t> allowed = purchasesAllowed(kind, player.vipLevel);
    if (!allowed) {
        refusal = Reply::refuse(err_code::ERR_VIP_BUY_TYPE_ERROR, "no VIP purchase of kind " + std::to_string(kind));
        return std::nullopt;
    }
    VipOffer offer;
    offer.allowed = *allowed;
    switch (kind) {
        case kGrowUpKind:
            // The fund is bought once, so its flag serves as the count, against a limit of 1.
            offer.used = account.growBought ? 1 : 0;
            offer.price = m_settings.growPrice;
            offer.yieldType = mp::DROP_TYPE_NUMERICAL;
            offer.yieldId = kGold;
            // The total over the fund's awards, for display: four levels of 100 diamonds show 400.
            // Buying grants none of it directly; the awards are claimed one by one in
            // onGrowObtain.
            offer.yield = m_settings.growDiamonds * static_cast<std::int32_t>(m_settings.growLevels.size());
            offer.ownerCounts = true;
            break;
        case kLuckyCatKind:
            // One of the lucky cat's own silver purchases, at its gold price.
            offer.used = moduleAs<LuckyCatWorld>(m_world, "luckycat")->purchases(player.account);
            offer.price = LuckyCatWorld::kGoldPerPurchase;
            offer.yieldType = mp::DROP_TYPE_NUMERICAL;
            offer.yieldId = mp::NUMERICAL_SILVER;
            offer.yield = LuckyCatWorld::kSilverPerPurchase;
            // ownerCounts keeps onVipBuy from adding its own count, and ownerPays keeps it from
            // taking the price, since the owner does both.
            offer.ownerCounts = offer.ownerPays = true;
            break;
        case kEliteResetKind:
            // The campaign's own reset of the battle named, at its gold price.
            if (auto refused = CampaignWorld::eliteRefusal(param)) {
                refusal = *refused;
                return std::nullopt;
            }
            offer.used = CampaignWorld::eliteResetsUsed(player, param);
            offer.price = kCampaignEliteResetGold;
            offer.yield = 1;
            offer.ownerCounts = offer.ownerPays = true;
            break;
        case kJewelUnlockKind:
            offer.used = moduleAs<ShopWorld>(m_world, "shop")->jewelsUnlocked(player.account) ? 1 : 0;
            offer.price = m_settings.jewelUnlockPrice;
            offer.yield = 1;
            offer.ownerCounts = true;
            break;
        default: {
            // The exchange kind needs param to name goods that this kind really sells; otherwise
            // any number would get an offer and a count of its own.
            if (kind == kExchangeGoodsKind && EventShopWorld::vipKindOf(param) != kind) {
                refusal = Reply::refuse(err_code::ERR_SHOP_CANN_FIND_GOODS,
                                        "goods " + std::to_string(param) + " is sold by no VIP purchase");
                return std::nullopt;
            }
            // Always finds an entry, because for these kinds purchasesAllowed got its limit from
            // this same list.
            const auto purchase = std::find_if(m_settings.vipPurchases.begin(), m_settings.vipPurchases.end(),
                                               [kind](const auto& p) { return p.kind == kind; });
            auto used = account.purchases.find(countKey(kind, param));
            offer.used = used == account.purchases.end() ? 0 : used->second;
            // The price climbs with each purchase counted: a price of 50 with a step of 20 costs
            // 90 after two purchases.
            offer.price = purchase->price + purchase->priceStep * offer.used;
            offer.yieldType = purchase->yieldType;
            offer.yieldId = purchase->yieldId;
            offer.yield = purchase->yield;
            break;
        }
    }
    // The next VIP level of the ladder that allows more purchases than this one.
    const auto top = static_cast<std::int32_t>(m_settings.vipThresholds.size());
    for (std::int32_t level = player.vipLevel + 1; level <= top; ++level) {
        // The value is there at each level, because the kind has already been found on sale at the
        // player's own.
        const std::int32_t more = *purchasesAllowed(kind, level);
        // A limit of -1 is treated as 0, so the level offered next is the first that allows at
        // least one purchase. If no level allows more, both next fields keep their defaults.
        if (more > std::max(offer.allowed, 0)) {
            offer.nextLevel = level;
            offer.nextAllowed = more;
            break;
        }
    }
    return offer;
}

Reply ChargeWorld::onVipBuyInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mcore::PBMsgVipBuyInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a VIP purchase body");
    std::lock_guard lock(m_mutex);
    Account& account = m_accounts[session.player.account];
    startPurchaseDay(session.player, account);
    Reply refusal;
    const std::optional<VipOffer> offer =
        vipOffer(session.player, account, request->buy_type(), request->param(), refusal);
    if (!offer) return refusal;
    mcore::PBMsgVipBuyInfoRes res;
    res.set_buy_type(request->buy_type());
    res.set_param(request->param());
    setDiamonds(*res.mutable_consume()->add_props_list(), offer->price);
    mp::PBPropsInfo* yield = res.mutable_drop()->add_props_list();
    yield->set_props_type(offer->yieldType);
    yield->set_props_id(offer->yieldId);
    yield->set_props_info_id(offer->yieldId);
    yield->set_props_num(offer->yield);
    res.set_cur_buy_num(offer->used);
    // A kind the VIP level does not open is still answered, with a limit of 0 or -1, so the page
    // can show which level would open it.
    res.set_max_buy_num(offer->allowed);
    res.set_next_vip_lvl(offer->nextLevel);
    res.set_next_vip_max_buy_num(offer->nextAllowed);
    return Reply{{TestServer::frame(mcore::ID_VIP_BUY_INFO_RES, res)}};
}

// Hands over what was bought and returns 0, or an error code with the reason in why. Frames to
// send are added to frames, and numerical types that changed go into changed, which onVipBuy turns
// into one notice.
std::int32_t ChargeWorld::applyVipYield(Session& session, Account& account, std::int32_t kind, std::int32_t param,
                                        const VipOffer& offer, std::vector<std::string>& frames,
                                        std::vector<std::int32_t>& changed, std::string& why) {
    PlayerState& player = session.player;
    // Takes an owner's answer: its frames, or its refusal.
    auto take = [&frames, &why](Reply added) {
        if (added.refusal != 0) {
            why = added.why;
            return added.refusal;
        }
        frames.insert(frames.end(), added.frames.begin(), added.frames.end());
        return 0;
    };
    // Kinds priced from the settings can be offered while their owning world is not installed;
    // this refuses them at the point of delivery, before any diamonds are taken.
    const auto missing = [&why, kind](const char* name) {
        why = "kind " + std::to_string(kind) + " needs the " + name + " world";
        return err_code::ERR_VIP_BUY_TYPE_ERROR;
    };
    switch (kind) {
        case kArenaTokenKind: {
            auto* arena = moduleAs<ArenaWorld>(m_world, "arena");
            if (!arena) return missing("arena");
            frames.push_back(arena->addTokens(player, offer.yield));
            return 0;
        }
        case kGuildBossKind: {
            auto* guilds = moduleAs<GuildWorld>(m_world, "guild");
            if (!guilds) return missing("guild");
            return take(guilds->addBossFights(session, offer.yield));
        }
        case kHuntResetKind: {
            auto* hunt = moduleAs<WhereGoWorld>(m_world, "wherego");
            if (!hunt) return missing("wherego");
            return take(hunt->addResets(session, offer.yield));
        }
        case kExamResetKind: {
            auto* exam = moduleAs<KungfuWorld>(m_world, "kungfu");
            if (!exam) return missing("kungfu");
            frames.push_back(exam->addResets(player, offer.yield));
            return 0;
        }
        case kLuckyCatKind:
            // vipOffer found the lucky cat's world.
            return take(moduleAs<LuckyCatWorld>(m_world, "luckycat")->buy(session, 1));
        case kEliteResetKind:
            return take(CampaignWorld::resetElite(player, param));
        case kMysticalRefreshKind: {
            auto* shop = moduleAs<ShopWorld>(m_world, "shop");
            if (!shop) return missing("shop");
            return take(shop->addRefreshes(session, offer.yield));
        }
        case kJewelUnlockKind:
            return take(moduleAs<ShopWorld>(m_world, "shop")->unlockJewels(session));
        case kGuildMaterialsKind: {
            auto* guilds = moduleAs<GuildWorld>(m_world, "guild");
            if (!guilds) return missing("guild");
            // The bid popup counts what the guild holds beside its standing bids.
            const auto* match = moduleAs<MatchWorld>(m_world, "match");
            // Without a match world no bids can be standing, so 0 is passed as the amount held.
            return take(guilds->addMaterials(session, offer.yield, match ? match->heldByBids(player.guildId) : 0));
        }
        case kExchangeGoodsKind: {
            auto* events = moduleAs<EventShopWorld>(m_world, "eventshop");
            if (!events) return missing("eventshop");
            std::string shopFrame = events->addExchanges(player.account, param, offer.yield);
            // An empty frame is the event shop's answer for goods it could not raise, so it
            // becomes a refusal and is not sent.
            if (shopFrame.empty()) {
                why = "goods " + std::to_string(param) + " has no limit to raise";
                return err_code::ERR_SHOP_CANN_FIND_GOODS;
            }
            frames.push_back(std::move(shopFrame));
            return 0;
        }
        case kGrowUpKind:
            account.growBought = true;
            frames.push_back(growNotice(player, account, false));
            return 0;
        default:
            // Kinds without a case of their own, and those the settings alone define, are
            // delivered by their yield type below.
            break;
    }
    // A numerical value (stamina) travels in the numerical notice with the diamonds paid.
    if (offer.yieldType == mp::DROP_TYPE_NUMERICAL) {
        player.gain(offer.yieldId, offer.yield);
        // The gain is not sent from here; listing its type lets onVipBuy report it beside the new
        // diamond balance.
        changed.push_back(offer.yieldId);
        return 0;
    }
    if (offer.yieldType == mp::DROP_TYPE_PROPS) {
        const std::optional<BagItem> grid = player.addItem(offer.yieldId, offer.yield);
        // No grid means the items found no place. The code returned stops onVipBuy before it
        // counts the purchase or takes the price.
        if (!grid) {
            why = "the bag is full";
            return err_code::ERR_PROPS_PUSH_INTO_PACK;
        }
        frames.push_back(GameWorld::bagNotice({*grid}, {}));
        return 0;
    }
    why = "kind " + std::to_string(kind) + " yields nothing this world gives";
    return err_code::ERR_VIP_BUY_TYPE_ERROR;
}

Reply ChargeWorld::onVipBuy(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mcore::PBMsgVipBuyReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a VIP purchase body");
    std::lock_guard lock(m_mutex);
    PlayerState& player = session.player;
    Account& account = m_accounts[player.account];
    const std::int32_t kind = request->buy_type();
    const std::int32_t param = request->param();
    // Comes before the offer, so that yesterday's purchases neither use up today's limit nor raise
    // the price.
    startPurchaseDay(player, account);
    Reply refusal;
    const std::optional<VipOffer> offer = vipOffer(player, account, kind, param, refusal);
    if (!offer) return refusal;
    // Also refuses a limit of -1, since the used count starts at 0.
    if (offer->used >= offer->allowed)
        return Reply::refuse(err_code::ERR_VIP_LVL_NOT_ENOUGH,
                             "no purchase of kind " + std::to_string(kind) + " left at VIP level " +
                                 std::to_string(player.vipLevel));
    if (player.value(kGold) < offer->price)
        return Reply::refuse(err_code::ERR_GOLD_NOT_ENOUGH,
                             "a purchase of kind " + std::to_string(kind) + " costs " +
                                 std::to_string(offer->price) + " diamonds");
    // The yield first: an owner that cannot take it (no guild, a full bag, every attempt left)
    // leaves the diamonds and the count as they were.
    const std::int64_t goldBefore = player.value(kGold);
    Reply reply;
    std::vector<std::int32_t> changed{kGold};
    std::string why;
    if (const std::int32_t code = applyVipYield(session, account, kind, param, *offer, reply.frames, changed, why);
        code != 0)
        return Reply::refuse(code, why);
    // Counted only after the yield succeeded, and only where the owner keeps no count of its own.
    if (!offer->ownerCounts) ++account.purchases[countKey(kind, param)];
    // An owner that takes the price sends the diamonds in its own notice.
    if (offer->ownerPays) return reply;
    // Worked out from the balance read before the yield: 500 diamonds and a price of 200 leave
    // 300, whatever the yield did to the gold in between.
    player.values[kGold] = goldBefore - offer->price;
    // Built last so that it carries the balance after payment, but placed first, so the client
    // gets the new figures before the frames of the yield.
    reply.frames.insert(reply.frames.begin(), GameWorld::numericalNotice(player, changed));
    return reply;
}

}  // namespace testserver
