// The event world's cornucopia and the login listing of the award hub's event pages.
#include <iterator>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/event_world.h"

namespace testserver {

namespace ma = module_active;

namespace {
// Sets both the length of an account's stats and the days a preview lists, so the two agree.
constexpr std::int32_t kDays = 7;
struct Offer {
    std::int32_t id, costType, cost;
};
// The id is also the base of the returns in fillDay, so changing an id changes what the offer
// pays.
constexpr Offer kOffers[] = {{123, module_props::NUMERICAL_GOLD, 100},
                             {456, module_props::NUMERICAL_INVEST_MONEY, 50},
                             {789, module_props::NUMERICAL_GOLD, 300}};

// Day d (1-based) of an offer returns item 3000 + d, offer / 10 × d of it.
void fillDay(module_drop::PBDropList* drop, std::int32_t offer, std::int32_t day) {
    module_props::PBPropsInfo* p = drop->add_props_list();
    p->set_props_type(module_props::DROP_TYPE_PROPS);
    p->set_props_id(3000 + day);
    p->set_props_info_id(3000 + day);
    // The division comes first and drops the remainder: offer 456 on day 7 gives 45 × 7 = 315, not
    // 319. Offer 123 on day 3 gives 12 × 3 = 36 of item 3003.
    p->set_props_num(offer / 10 * day);
}

void fillAward(ma::PBCInvestAward* award, std::int32_t offer, const std::vector<std::int32_t>& stats) {
    // Fixed at 2 to match onInvest, which makes day 2 the claimable one; the two must change
    // together.
    award->set_cur_index(2);
    // Walks the stored stats, so the list is as long as the vector that onInvest filled; day d
    // sits at index d - 1.
    for (std::int32_t d = 1; d <= static_cast<std::int32_t>(stats.size()); ++d) {
        ma::PBCInvestAwardItem* item = award->add_award_item_list();
        item->set_index(d);
        item->set_stat(stats[static_cast<size_t>(d - 1)]);
        fillDay(item->mutable_droplist(), offer, d);
    }
}
}  // namespace

// Called once from the constructor. Claim and replenish share onInvestDay and differ only in the
// flag, which picks the state a day must be in and the reply type.
void EventWorld::installInvest(GameWorld& world) {
    world.handle(ma::ID_C2S_INVEST_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onInvestInfo(s, f); });
    world.handle(ma::ID_C2S_INVEST_REQ, [this](Session& s, const ClientFrame& f) { return onInvest(s, f); });
    world.handle(ma::ID_C2S_INVEST_OBTAIN_REQ,
                 [this](Session& s, const ClientFrame& f) { return onInvestDay(s, f, false); });
    world.handle(ma::ID_C2S_INVEST_REPLENISH_SIGN_REQ,
                 [this](Session& s, const ClientFrame& f) { return onInvestDay(s, f, true); });
    world.handle(ma::ID_C2S_INVEST_PREVIEW_INFO_REQ,
                 [this](Session& s, const ClientFrame& f) { return onInvestPreview(s, f); });
    installLanterns(world);
    // The award hub's event pages are open for a week from the login.
    world.listOpenAtLogin({std::begin(kListedEvents), std::end(kListedEvents)}, kEventsOpenedAgo, kEventsOpenFor);
}

// An account without an entry and one that only looked at the page both give 0.
std::int32_t EventWorld::investOffer(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_invests.find(account);
    return it == m_invests.end() ? 0 : it->second.offer;
}

// Returns a copy made under the lock, so the caller can read it while requests change the
// original.
std::vector<std::int32_t> EventWorld::investDays(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_invests.find(account);
    return it == m_invests.end() ? std::vector<std::int32_t>{} : it->second.stats;
}

Reply EventWorld::onInvestInfo(Session& s, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    // Looking at the page creates an entry with offer 0, which still counts as not invested, so
    // onInvest accepts the account afterwards.
    const Invest& invest = m_invests[s.player.account];
    ma::PBMsgInvestInfoRes res;
    res.set_has_invest(invest.offer != 0 ? 1 : 0);
    // Uses find so that a player without this currency is shown 0 and gets no new entry in values.
    auto money = s.player.values.find(module_props::NUMERICAL_INVEST_MONEY);
    res.set_invest_money(money == s.player.values.end() ? 0 : static_cast<std::int32_t>(money->second));
    // The reply carries either the running investment with its days or the offers to choose from,
    // not both.
    if (invest.offer != 0) {
        fillAward(res.mutable_award(), invest.offer, invest.stats);
    } else {
        for (const Offer& o : kOffers) {
            ma::PBCInvestProps* p = res.add_props_list();
            p->set_props_id(o.id);
            module_props::PBPropsInfo* cost = p->mutable_consume()->add_props_list();
            cost->set_props_type(module_props::DROP_TYPE_NUMERICAL);
            cost->set_props_info_id(o.costType);
            cost->set_props_num(o.cost);
        }
    }
    return {{TestServer::frame(ma::ID_S2C_INVEST_INFO_RES, res)}};
}

Reply EventWorld::onInvest(Session& s, const ClientFrame& f) {
    ma::PBMsgInvestReq req;
    if (!req.ParseFromString(f.body)) return Reply::refuse(err_code::ERR_INVEST_NOT_EXIST, "a malformed request");
    // The search needs no lock, as kOffers is constant. The pointer stays valid for the same
    // reason.
    const Offer* offer = nullptr;
    for (const Offer& o : kOffers)
        if (o.id == req.props_id()) offer = &o;
    if (!offer) return Reply::refuse(err_code::ERR_INVEST_NOT_EXIST, "no such cornucopia");
    std::lock_guard lock(m_mutex);
    Invest& invest = m_invests[s.player.account];
    // Must come before spend, or a second attempt would be charged and then refused.
    if (invest.offer != 0) return Reply::refuse(err_code::ERR_INVEST_AGAIN, "already invested");
    // Gold offers (123 and 789) pass on the code spend returned; offer 456 answers with the invest
    // money's own code instead. Nothing has been stored yet, so the account can try again after a
    // failed payment.
    if (std::int32_t code = s.player.spend(offer->costType, offer->cost); code != 0)
        return Reply::refuse(offer->costType == module_props::NUMERICAL_GOLD ? code
                                                                             : err_code::ERR_ROLE_INVEST_MONEY_NOT_ENOUGH,
                             "cannot pay the cornucopia");
    invest.offer = offer->id;
    // Days 3 to 7 start as NONE, so claiming day 3 right after investing is refused as not
    // claimable, and replenishing it as not missed.
    invest.stats.assign(kDays, ma::E_INVEST_PRODUCE_STAT_NONE);
    invest.stats[0] = ma::E_INVEST_PRODUCE_STAT_MISS;
    invest.stats[1] = ma::E_INVEST_PRODUCE_STAT_PRODUCE;
    ma::PBMsgInvestRes res;
    fillAward(res.mutable_award(), invest.offer, invest.stats);
    return {{GameWorld::numericalNotice(s.player, {offer->costType}), TestServer::frame(ma::ID_S2C_INVEST_RES, res)}};
}

// Moves one day to OBTAINED, from MISS when replenishing or from PRODUCE when claiming. Neither
// check accepts OBTAINED, so a day pays out once whichever request comes first.
Reply EventWorld::onInvestDay(Session& s, const ClientFrame& f, bool replenish) {
    ma::PBMsgInvestObtainReq req;  // both requests carry only the day's index, at the same tag
    if (!req.ParseFromString(f.body)) return Reply::refuse(err_code::ERR_INVEST_INVALID_INDEX, "a malformed request");
    std::lock_guard lock(m_mutex);
    Invest& invest = m_invests[s.player.account];
    // Tested before the range, since stats is empty until an investment and each index would
    // otherwise be reported as a bad day.
    if (invest.offer == 0) return Reply::refuse(err_code::ERR_INVEST_NOT_BUY_INVEST, "not invested");
    const std::int32_t day = req.index();
    if (day < 1 || day > static_cast<std::int32_t>(invest.stats.size()))
        return Reply::refuse(err_code::ERR_INVEST_INVALID_INDEX, "no such day");
    // A reference into the account's stats, so the assignment below is what investDays and the
    // info reply show next. The lock is held to the end of the method, which keeps it valid.
    std::int32_t& stat = invest.stats[static_cast<size_t>(day - 1)];
    if (replenish && stat != ma::E_INVEST_PRODUCE_STAT_MISS)
        return Reply::refuse(err_code::ERR_INVEST_CANNOT_RESIGN, "the day was not missed");
    if (!replenish && stat != ma::E_INVEST_PRODUCE_STAT_PRODUCE)
        return Reply::refuse(err_code::ERR_INVEST_NOT_PRODUCE, "the day is not claimable");
    stat = ma::E_INVEST_PRODUCE_STAT_OBTAINED;
    // The two replies are different message types with the same three fields, so a change to one
    // usually belongs in the other.
    if (replenish) {
        ma::PBMsgInvestReplenishSignRes res;
        res.set_index(day);
        res.set_stat(stat);
        fillDay(res.mutable_drop(), invest.offer, day);
        return {{TestServer::frame(ma::ID_S2C_INVEST_REPLENISH_SIGN_RES, res)}};
    }
    ma::PBMsgInvestObtainRes res;
    res.set_index(day);
    res.set_stat(stat);
    fillDay(res.mutable_drop(), invest.offer, day);
    return {{TestServer::frame(ma::ID_S2C_INVEST_OBTAIN_RES, res)}};
}

// Depends only on the constant offers, so it takes no lock and answers the same whether or not the
// account has invested.
Reply EventWorld::onInvestPreview(Session&, const ClientFrame& f) {
    ma::PBMsgInvestPreviewInfoReq req;
    if (!req.ParseFromString(f.body)) return Reply::refuse(err_code::ERR_INVEST_NOT_EXIST, "a malformed request");
    bool known = false;
    // fillDay computes an amount for whatever id it gets, so an unknown one has to be refused
    // before the loop.
    for (const Offer& o : kOffers) known = known || o.id == req.props_id();
    if (!known) return Reply::refuse(err_code::ERR_INVEST_NOT_EXIST, "no such cornucopia");
    ma::PBMsgInvestPreviewInfoRes res;
    // All seven days go into one drop list: offer 123 lists 12 of item 3001 up to 84 of item 3007.
    for (std::int32_t d = 1; d <= kDays; ++d) fillDay(res.mutable_drop_list(), req.props_id(), d);
    return {{TestServer::frame(ma::ID_S2C_INVEST_PREVIEW_INFO_RES, res)}};
}

}  // namespace testserver
