/*
 * Serves the welfare pages of the test server: the sign-in days, the online-time gifts, the
 * new-player days and the time-limited days. The constructor hooks the handlers into the game
 * world; from then on a frame reaches a handler, which takes m_mutex, fetches the account's
 * Progress and answers from the flags in it. Nothing runs on a timer: a passed day or an unlocked
 * gift is worked out from the world's clock when a request or a login comes, so those steps have
 * to run before the flags are read. A claim moves a flag forward, which is what stops a second
 * claim, and leaves a line in the account's claim record.
 */
#include "testing/server/world/welfare_world.h"

#include <algorithm>
#include <optional>

#include "protocol/err_code.pb.h"
#include "protocol/module_active.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace ma = module_active;

namespace {
// The item the new-player days and the time-limited days give.
constexpr std::int32_t kWelfareItem = 40001;

void fillItem(module_props::PBPropsInfo& info, std::int32_t item, std::int32_t count) {
    info.set_props_type(module_props::DROP_TYPE_PROPS);
    info.set_props_info_id(item);
    info.set_props_num(count);
}

// A template because the list reply and the refresh notice are different message types that share
// add_signin_awards.
template <typename List>
void fillDays(List& list, const std::vector<WelfareSignInDay>& days) {
    for (std::size_t i = 0; i < days.size(); ++i) {
        ma::PBMsgSigninAward* day = list.add_signin_awards();
        // The index sent is the position in the vector plus one, so days[0] goes out as 1. The
        // order of the configured days is therefore their identity, and reordering them changes
        // which day a client sees.
        day->set_signin_index(static_cast<std::uint32_t>(i + 1));
        day->set_signin_flag(days[i].flag);
        day->set_award_multiple(days[i].multiple);
        day->set_award_vip_limit(days[i].vipLimit);
        // The count here is the base count; the multiple travels in its own field and is not
        // worked into it.
        fillItem(*day->add_drop_info()->mutable_props_info(), days[i].item, days[i].count);
    }
}

// Appends the whole gift list with each gift's state: obtained is 0 while locked, 1 when it can be
// claimed and 2 once claimed. The info reply and the claim reply both use it, so a client gets the
// full list after a claim too.
template <typename List>
void fillGifts(List& out, const std::vector<WelfareOnlineGift>& gifts) {
    for (const WelfareOnlineGift& g : gifts) {
        ma::PBOnlineAward* gift = out.Add();
        gift->set_award_id(g.id);
        gift->set_time(g.seconds);
        gift->set_obtained(g.obtained);
        fillItem(*gift->mutable_drop_info()->add_props_list(), g.item, g.count);
    }
}

}  // namespace

// The registered lambdas capture this, so the object must stay alive, at the same address, for as
// long as the world can call them.
WelfareWorld::WelfareWorld(GameWorld& world, WelfareWorldSettings settings)
    : m_world(world), m_settings(std::move(settings)) {
    world.addLoginNotices([this](const PlayerState& player) { return loginNotices(player); });
    world.handle(ma::ID_C2S_SIGNIN_AWARD_LIST_REQ, [this](Session& s, const ClientFrame& f) { return onSignInList(s, f); });
    world.handle(ma::ID_C2S_SIGNIN_AWARD_SIGNIN_REQ, [this](Session& s, const ClientFrame& f) { return onSignIn(s, f); });
    world.handle(ma::ID_C2S_SIGNIN_AWARD_OBTAIN_VIP_MULTIPLE_REQ,
                 [this](Session& s, const ClientFrame& f) { return onVipClaim(s, f); });
    world.handle(ma::ID_C2S_ONLINE_AWARD_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onOnlineInfo(s, f); });
    world.handle(ma::ID_C2S_ONLINE_AWARD_OBTAIN_REQ, [this](Session& s, const ClientFrame& f) { return onOnlineTake(s, f); });
    world.handle(ma::ID_C2S_LOGIN_AWARD_LIST_REQ, [this](Session& s, const ClientFrame& f) { return onLoginList(s, f); });
    world.handle(ma::ID_C2S_LOGIN_AWARD_OBTAIN_REQ, [this](Session& s, const ClientFrame& f) { return onLoginTake(s, f); });
    world.handle(ma::ID_C2S_CONTINUOUS_SIGNIN_ENTER_REQ, [this](Session& s, const ClientFrame& f) { return onLimitEnter(s, f); });
    world.handle(ma::ID_C2S_CONTINUOUS_GET_AWARD_REQ, [this](Session& s, const ClientFrame& f) { return onLimitTake(s, f); });
    // Runs before the handler below is registered, so that if the kitchen sets a handler for the
    // same request id, it is the one captured as the earlier handler and stays reachable.
    installKitchen(world);
    // The client asks for the online gift's cell again when its countdown ends.
    world.handle(module_core::ID_C2S_ACTIVE_OPEN_REQ,
                 [this, earlier = world.handlerOf(module_core::ID_C2S_ACTIVE_OPEN_REQ)](Session& s, const ClientFrame& f) {
                     return onOnlineRefresh(s, f, earlier);
                 });
    // A session's online time runs to the last frame the world sent it: a line that dropped
    // counts no further.
    world.watchSent([this](const std::string& account, const std::vector<std::string>&, bool) {
        std::lock_guard lock(m_mutex);
        // Any frame sent counts, whatever it carries. An account without a record gets one here.
        progress(account).lastSent = m_world.nowSeconds();
    });
}

// Finds the account's record, or makes it from the settings on first use. The lists are copied, so
// claims by one account leave the settings and the other accounts untouched. The callers in this
// file hold m_mutex and must keep holding it while they use the reference.
WelfareWorld::Progress& WelfareWorld::progress(const std::string& account) {
    auto [it, added] = m_progress.try_emplace(account);
    if (added) {
        // Starting at the current day means that no further sign-in day opens on first contact;
        // the first change can come when the clock reaches the next day.
        it->second.signInDay = kitchenNow().day;
        it->second.days = m_settings.days;
        it->second.gifts = m_settings.gifts;
        it->second.loginDays = m_settings.loginDays;
        it->second.limitDays = m_settings.limitDays;
        it->second.onlineBanked = m_settings.onlineBefore;
    }
    return it->second;
}

// Time banked from earlier sessions plus the running one; a negative sessionStart means that no
// session has started. With 100 seconds banked and a session begun at 1000, the clock at 1060
// gives 160. The lower bound of 0 keeps a clock set back from eating into the banked time.
std::int64_t WelfareWorld::onlineSeconds(const Progress& p) const {
    if (p.sessionStart < 0) return p.onlineBanked;
    return p.onlineBanked + std::max<std::int64_t>(0, m_world.nowSeconds() - p.sessionStart);
}

// Moves gifts from locked to claimable and never back, so a claimed gift keeps its 2 and an
// unlocked one stays open even if the online time later comes out smaller. The limit is inclusive:
// a gift of 60 seconds opens at exactly 60.
void WelfareWorld::unlockGifts(Progress& p) const {
    const std::int64_t online = onlineSeconds(p);
    for (WelfareOnlineGift& gift : p.gifts)
        if (gift.obtained == 0 && gift.seconds <= online) gift.obtained = 1;
}

// Describes the online gifts as one activity cell. It unlocks due gifts first, so a gift still at
// 0 afterwards needs more than the present online time, and the countdown moment below lies ahead
// of the clock.
void WelfareWorld::fillOnlineCell(module_core::PBActiveOpen& cell, Progress& p) const {
    unlockGifts(p);
    const std::int64_t online = onlineSeconds(p);
    const std::int64_t now = m_world.nowSeconds();
    // -1 stands for none found. The smallest time among the locked gifts and the largest among the
    // claimable ones are kept, so the order of the list does not matter.
    std::int64_t nextLocked = -1, lastUnlocked = -1;
    bool waiting = false;
    for (const WelfareOnlineGift& gift : p.gifts) {
        if (gift.obtained == 0 && (nextLocked < 0 || gift.seconds < nextLocked)) nextLocked = gift.seconds;
        if (gift.obtained == 1) {
            waiting = true;
            lastUnlocked = std::max<std::int64_t>(lastUnlocked, gift.seconds);
        }
    }
    cell.set_active_id(module_define::ACTIVE_ONLINE_AWARD);
    cell.set_open(1);
    cell.set_red_point(waiting ? 1 : 0);
    // A locked gift takes precedence, even while another waits to be claimed; the red point still
    // shows the waiting one. The parameter is the moment the next gift opens: at clock 1000 with
    // 100 seconds online and a gift due at 300, it is 1200.
    if (nextLocked >= 0) {
        cell.add_param(static_cast<std::int32_t>(now + nextLocked - online));
    } else if (waiting) {
        // With nothing left to unlock, the parameter is the past moment at which the last waiting
        // gift opened: at clock 1000 with 500 seconds online and a gift of 300, it is 800. When
        // every gift is claimed the cell carries no parameter.
        cell.add_param(static_cast<std::int32_t>(now - (online - lastUnlocked)));
    }
}

// Builds the activity list sent at login and starts the account's new online session on the way,
// so calling it has a lasting effect on the online time.
std::vector<std::string> WelfareWorld::loginNotices(const PlayerState& player) {
    module_core::PBMsgActiveListNotify list;
    // These ids are announced as open whatever the player's state, with neither red point nor
    // parameter.
    for (std::int32_t id : {8, 9, 66}) {
        module_core::PBActiveOpen* a = list.add_active_list();
        a->set_active_id(id);
        a->set_open(1);
    }
    {
        std::lock_guard lock(m_mutex);
        Progress& p = progress(player.account);
        // A new session: the one before counted up to the last frame it was sent.
        if (p.sessionStart >= 0) p.onlineBanked += std::max<std::int64_t>(0, p.lastSent - p.sessionStart);
        // Must follow the banking above, which still needs the old start. A session begun at 1000
        // and last sent a frame at 1060 banks 60 seconds, even if the next login comes at 5000.
        // Setting lastSent to the new start makes a session that is sent nothing more bank 0.
        p.sessionStart = m_world.nowSeconds();
        p.lastSent = p.sessionStart;
        fillOnlineCell(*list.add_active_list(), p);
        fillKitchenCell(*list.add_active_list(), player, p);
    }
    return {TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, list)};
}

// Brings the sign-in days up to the clock's day and returns the refresh notice if a day opened,
// otherwise an empty list. A day's flag is 1 while it lies ahead and 2 while it can be signed;
// higher values mean it has been signed.
std::vector<std::string> WelfareWorld::signInDayChange(Progress& p) {
    const std::int64_t today = kitchenNow().day;
    // On the same day nothing changes. A clock set back does not lower signInDay either, so
    // returning to a day already counted cannot open another one.
    if (p.signInDay < 0 || today <= p.signInDay) {
        p.signInDay = std::max(p.signInDay, today);
        return {};
    }
    bool moved = false;
    // One pass for each day gone by, but at most one day opens: once a flag is 2, the next pass
    // finds it unsigned and stops. From day 10 to day 13 with everything up to the third entry
    // signed, the first pass opens the fourth entry and the second pass breaks. Missed days do not
    // pile up.
    for (std::int64_t day = p.signInDay; day < today; ++day) {
        const bool signedToday = std::none_of(p.days.begin(), p.days.end(),
                                              [](const WelfareSignInDay& d) { return d.flag == 2; });
        if (!signedToday) break;
        auto next = std::find_if(p.days.begin(), p.days.end(), [](const WelfareSignInDay& d) { return d.flag == 1; });
        if (next == p.days.end()) break;
        next->flag = 2;
        moved = true;
    }
    // Set even when nothing opened, so the days gone by are not counted again. If an open day is
    // left unsigned from 10 to 13 and then signed on 13, the next one opens on 14.
    p.signInDay = today;
    if (!moved) return {};
    ma::PBMsgSigninAwardRefresh notice;
    fillDays(notice, p.days);
    return {TestServer::frame(ma::ID_S2C_SIGNIN_AWARD_REFRESH_NOTIFY, notice)};
}

Reply WelfareWorld::onSignInList(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    signInDayChange(p);  // the list answers the day as it is
    ma::PBMsgSigninAwardListRes res;
    fillDays(res, p.days);
    return Reply{{TestServer::frame(ma::ID_S2C_SIGNIN_AWARD_LIST_RES, res)}};
}

// Signs the first day whose flag is 2; the request body is not read, so the client cannot pick a
// day. Frames go out in the order refresh notice, bag notice, reply, which lets the client see the
// day open before it is signed.
Reply WelfareWorld::onSignIn(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    std::vector<std::string> frames = signInDayChange(p);
    for (std::size_t i = 0; i < p.days.size(); ++i) {
        WelfareSignInDay& day = p.days[i];
        if (day.flag != 2) continue;
        // Checked before the flag changes, so a player with a full bag can still sign the day
        // later.
        if (!session.player.hasRoomFor(day.item)) return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "bag full");
        // A player of the day's VIP level gets the multiple at once; below it the day is signed
        // and its extra waits for the level.
        const bool vip = day.multiple > 1 && session.player.vipLevel >= static_cast<std::int32_t>(day.vipLimit);
        // 5 means nothing is left to claim, 3 that the day is signed without its extra. For 10
        // items, a multiple of 2 and a limit of VIP 3, a VIP 3 player gets 20 and flag 5, a VIP 2
        // player 10 and flag 3. A day with a multiple of 1 has no extra and ends at 3.
        day.flag = vip ? 5 : 3;
        p.claims.push_back("signin " + std::to_string(i + 1));
        // The day's items (times the multiple when it is given at once) go into the bag, with
        // the bag's notice ahead of the reply.
        const std::int32_t count = day.count * static_cast<std::int32_t>(vip ? day.multiple : 1);
        if (const std::optional<BagItem> grid = session.player.addItem(day.item, count))
            frames.push_back(GameWorld::bagNotice({*grid}, {}));
        ma::PBMsgSigninAwardSigninRes res;
        res.set_signin_index(static_cast<std::uint32_t>(i + 1));
        res.set_signin_flag(day.flag);
        frames.push_back(TestServer::frame(ma::ID_S2C_SIGNIN_AWARD_SIGNIN_RES, res));
        return Reply{std::move(frames)};
    }
    return Reply::refuse(err_code::ERR_ACTIVE_SIGNIN_AWARD_AGAIN, "nothing to sign today");
}

// Closes the first day whose extra was opened, going from 4 to 5. openVipExtras has to have run
// first: a day still at 3 is passed over here, even if the player's level would now be enough.
Reply WelfareWorld::onVipClaim(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    for (std::size_t i = 0; i < p.days.size(); ++i) {
        WelfareSignInDay& day = p.days[i];
        if (day.flag != 4) continue;
        if (session.player.vipLevel < static_cast<std::int32_t>(day.vipLimit))
            return Reply::refuse(err_code::ERR_ACTIVE_SIGNIN_AWARD_VIP_LIMIT, "VIP level too low");
        day.flag = 5;
        p.claims.push_back("vip " + std::to_string(i + 1));
        ma::PBMsgObtainVipSigninAwardRes res;
        res.set_signin_index(static_cast<std::uint32_t>(i + 1));
        res.set_signin_flag(day.flag);
        return Reply{{TestServer::frame(ma::ID_S2C_SIGNIN_AWARD_OBTAIN_VIP_MULTIPLE_RES, res)}};
    }
    return Reply::refuse(err_code::ERR_ACTIVE_SIGNIN_AWARD_NOT_SIGNIN, "no VIP extra to claim");
}

// Opens the extras that a new VIP level reaches, moving signed days from 3 to 4. The notices are
// returned, not sent, so delivering them is up to the caller. A second call with the same level
// returns nothing for these days, since they are no longer at 3.
std::vector<std::string> WelfareWorld::openVipExtras(const std::string& account, std::int32_t vipLevel) {
    std::lock_guard lock(m_mutex);
    Progress& p = progress(account);
    std::vector<std::string> notices;
    for (std::size_t i = 0; i < p.days.size(); ++i) {
        WelfareSignInDay& day = p.days[i];
        if (day.flag != 3 || day.multiple <= 1 || vipLevel < static_cast<std::int32_t>(day.vipLimit)) continue;
        day.flag = 4;
        ma::PBMsgSigninAwardVipMultiple notice;
        notice.set_signin_index(static_cast<std::uint32_t>(i + 1));
        notice.set_signin_flag(day.flag);
        notices.push_back(TestServer::frame(ma::ID_S2C_SIGNIN_AWARD_VIP_MULTIPLE_NOTIFY, notice));
    }
    return notices;
}

Reply WelfareWorld::onOnlineInfo(Session& session, const ClientFrame& frame) {
    auto req = frame.as<ma::PBMsgOnlineAwardInfoReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not an online-gift body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    unlockGifts(p);
    ma::PBMsgOnlineAwardInfoRes res;
    fillGifts(*res.mutable_online_award(), p.gifts);
    // Echoed unchanged from the request.
    res.set_client_param(req->client_param());
    return Reply{{TestServer::frame(ma::ID_S2C_ONLINE_AWARD_INFO_RES, res)}};
}

Reply WelfareWorld::onOnlineTake(Session& session, const ClientFrame& frame) {
    auto req = frame.as<ma::PBMsgOnlineAwardObtainReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a claim body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    // Gifts are unlocked here as well, so a claim made right when the time is up succeeds without
    // an info request before it.
    unlockGifts(p);
    for (WelfareOnlineGift& gift : p.gifts) {
        if (gift.id != req->award_id()) continue;
        if (gift.obtained == 2) return Reply::refuse(err_code::ERR_ACTIVE_ONLINE_AWARD_AGAIN, "claimed");
        if (gift.obtained != 1) return Reply::refuse(err_code::ERR_ACTIVE_ONLINE_AWARD, "not unlocked");
        if (!session.player.hasRoomFor(gift.item)) return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "bag full");
        // Marked before the reply is filled, so that both the gift list and the cell below already
        // show this gift as claimed.
        gift.obtained = 2;
        // The gift's items go into the bag, with the bag's notice ahead of the reply.
        const std::optional<BagItem> grid = session.player.addItem(gift.item, gift.count);
        p.claims.push_back("online " + std::to_string(gift.id));
        ma::PBMsgOnlineAwardObtainRes res;
        fillItem(*res.mutable_drop_info()->add_props_list(), gift.item, gift.count);
        fillGifts(*res.mutable_online_award(), p.gifts);
        // The cell follows: its red point goes out with the last waiting gift.
        module_core::PBMsgActiveListNotify cell;
        fillOnlineCell(*cell.add_active_list(), p);
        return Reply{{GameWorld::bagNotice({*grid}, {}), TestServer::frame(ma::ID_S2C_ONLINE_AWARD_OBTAIN_RES, res),
                      TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, cell)}};
    }
    return Reply::refuse(err_code::ERR_TPL_ONLINE_AWARD_NOT_FOUND, "no such gift");
}

Reply WelfareWorld::onOnlineRefresh(Session& session, const ClientFrame& frame, const GameWorld::Handler& earlier) {
    auto req = frame.as<module_core::PBMsgActiveOpenReq>();
    // Other activity ids, and bodies that do not parse, fall through to the earlier handler. The
    // lock ends with this block, so that handler is called without it and may take m_mutex itself.
    if (req && req->active_id() == module_define::ACTIVE_ONLINE_AWARD) {
        std::lock_guard lock(m_mutex);
        module_core::PBMsgActiveListNotify list;
        fillOnlineCell(*list.add_active_list(), progress(session.player.account));
        return Reply{{TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, list)}};
    }
    return earlier(session, frame);
}

namespace {
// Day n gives n of the item, and its package k, counted from 0, gives 10 * (k + 1): the third day
// offers 3, or packages of 10, 20 and 30. onLoginTake works out the same amounts on its own, so
// both places have to change together.
template <typename List>
void fillLoginDays(List& out, const std::vector<WelfareLoginDay>& days) {
    for (std::size_t i = 0; i < days.size(); ++i) {
        ma::PBLoginAward2Client* day = out.Add();
        day->set_award_index(static_cast<std::uint32_t>(i + 1));
        day->set_obtain_flag(days[i].flag);
        fillItem(*day->add_drop_info()->mutable_props_info(), kWelfareItem, static_cast<std::int32_t>(i + 1));
        for (std::int32_t k = 0; k < days[i].packages; ++k) {
            module_drop::PBMultiDrop* package = day->mutable_multi_drop_list()->add_drop_list();
            package->set_drop_index(k);
            fillItem(*package->mutable_drop_list()->add_props_list(), kWelfareItem, 10 * (k + 1));
        }
    }
}

// The amount is twice the day's id, so id 3 shows 6. onLimitTake repeats this formula when it
// fills the bag.
void fillLimitDay(ma::PBConSigninItem& item, const WelfareLimitDay& day) {
    item.set_item_id(day.id);
    item.set_status(day.status);
    fillItem(*item.mutable_drop_list()->add_props_list(), kWelfareItem, day.id * 2);
}
}  // namespace

Reply WelfareWorld::onLoginList(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    ma::PBMsgLoginAwardListRes res;
    fillLoginDays(*res.mutable_login_awards(), progress(session.player.account).loginDays);
    return Reply{{TestServer::frame(ma::ID_S2C_LOGIN_AWARD_LIST_RES, res)}};
}

// Claims the first new-player day whose flag is 2; the request chooses a package, not a day. A
// refusal leaves the flag as it was, so the claim can be tried again.
Reply WelfareWorld::onLoginTake(Session& session, const ClientFrame& frame) {
    auto req = frame.as<ma::PBMsgLoginAwardObtainReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a claim body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    for (std::size_t i = 0; i < p.loginDays.size(); ++i) {
        WelfareLoginDay& day = p.loginDays[i];
        if (day.flag != 2) continue;
        // A day without packages accepts only index 0; one with three accepts 0 to 2.
        const bool chosen = day.packages == 0 ? req->drop_index() == 0
                                              : req->drop_index() >= 0 && req->drop_index() < day.packages;
        if (!chosen) return Reply::refuse(err_code::ERR_ACTIVE_AWARD_INDEX_LIMIT, "no such package");
        if (!session.player.hasRoomFor(kWelfareItem))
            return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "bag full");
        day.flag = 3;
        // The chosen package's items, or the day's own without packages, go into the bag.
        const std::int32_t count = day.packages == 0 ? static_cast<std::int32_t>(i + 1) : 10 * (req->drop_index() + 1);
        const std::optional<BagItem> grid = session.player.addItem(kWelfareItem, count);
        p.claims.push_back("newhand " + std::to_string(i + 1) + " " + std::to_string(req->drop_index()));
        ma::PBMsgLoginAwardObtainRes res;
        fillLoginDays(*res.mutable_login_awards(), p.loginDays);
        return Reply{{GameWorld::bagNotice({*grid}, {}), TestServer::frame(ma::ID_S2C_LOGIN_AWARD_OBTAIN_RES, res)}};
    }
    return Reply::refuse(err_code::ERR_ACTIVE_AWARD_INDEX_LIMIT, "no day to claim");
}

Reply WelfareWorld::onLimitEnter(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    ma::PBMsgConSigninEnterRes res;
    // The period shown starts three days of 86400 seconds before its end: an end of 1000000 gives
    // a start of 740800.
    res.set_begin(m_settings.limitEnd - 3 * 86400);
    res.set_end(m_settings.limitEnd);
    for (const WelfareLimitDay& day : progress(session.player.account).limitDays)
        fillLimitDay(*res.mutable_signin_list()->add_signin_item(), day);
    return Reply{{TestServer::frame(ma::ID_S2C_CONTINUOUS_SIGNIN_ENTER_RES, res)}};
}

// Here the request names the day by its id. Status 1 is claimable and becomes 2; any other status
// is refused with the same code as an unknown id, and only the text differs.
Reply WelfareWorld::onLimitTake(Session& session, const ClientFrame& frame) {
    auto req = frame.as<ma::PBMsgConSigninGetAwardReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a claim body");
    std::lock_guard lock(m_mutex);
    Progress& p = progress(session.player.account);
    for (WelfareLimitDay& day : p.limitDays) {
        if (day.id != req->item_id()) continue;
        if (day.status != 1) return Reply::refuse(err_code::ERR_CONTINUOUS_SIGNIN_INVALID_ID, "not claimable");
        if (!session.player.hasRoomFor(kWelfareItem))
            return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "bag full");
        day.status = 2;
        const std::optional<BagItem> grid = session.player.addItem(kWelfareItem, day.id * 2);
        p.claims.push_back("limit " + std::to_string(day.id));
        ma::PBMsgConSigninGetAwardRes res;
        fillLimitDay(*res.mutable_signin_item(), day);
        return Reply{{GameWorld::bagNotice({*grid}, {}), TestServer::frame(ma::ID_S2C_CONTINUOUS_GET_AWARD_RES, res)}};
    }
    return Reply::refuse(err_code::ERR_CONTINUOUS_SIGNIN_INVALID_ID, "no such day");
}

// Returns a copy, so the caller can read it without the lock. The lookup uses find, so asking
// about an unknown account gives an empty list and creates no record. Entries stand in the order
// of the claims, such as "signin 3", "online 2" or "newhand 2 1", where the last number is the
// package index.
std::vector<std::string> WelfareWorld::claims(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_progress.find(account);
    return it == m_progress.end() ? std::vector<std::string>{} : it->second.claims;
}

}  // namespace testserver
