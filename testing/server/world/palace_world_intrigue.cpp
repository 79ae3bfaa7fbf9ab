// The palace world's interactions with other players: the curse methods and the curses laid on a
// palace or on a player, the blessing of a friend's palace, the forced plunder, revenge, shared
// log entries and a friend's palaces; and what an account pays for: finishing a run at once,
// clearing the plunder cooldown, the plunder buff, the gold-storage ladder's count and the palace
// goods. Every answer changes the account's state first; what the state does not allow is refused
// with the error schema's code.
#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_shop.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/world/chat_world.h"
#include "testing/server/world/palace_world.h"

namespace testserver {

namespace mp = module_palace;
namespace ms = module_shop;

namespace {

// The sample curses: method n is laid with item kCurseItems[n - 1], or gold when the bag lacks it;
// the random method takes its own item and lays the first method not yet on the palace.
constexpr std::int32_t kCurseItems[] = {40002, 40003, 40004};
// Must equal the number of entries in kCurseItems, which is indexed with id - 1 for every id from
// 1 to this count. Adding a method means extending both.
constexpr std::int32_t kCurseMethods = 3;
constexpr std::int32_t kCurseGold = 20;
// One allowance for both kinds of curse: curses on a palace and curses on a player raise the same
// counter in payCurse.
constexpr std::int32_t kDailyCurses = 5;
constexpr std::int32_t kCurseGain = kPalaceCurseGain;
constexpr std::int32_t kBlessGain = kPalaceBlessGain;
constexpr std::int32_t kMaxShares = 3;
// Both the quoted price and the amount taken for finishing come from this constant, so the two
// answers agree.
constexpr std::int32_t kFinishGold = 40;
constexpr std::int32_t kClearCdGold = 30;
constexpr std::int32_t kBuffGold = 50;
// Sent as the percent of a bought buff, and also as the count in the drop list of the price
// answer.
constexpr std::int32_t kBuffPercent = 20;
constexpr std::int32_t kMaxBuffBuys = 3;
// The xinji the robber receives on a win. The victim's log entry carries the same figure negated.
constexpr std::int32_t kForcePlunderGain = 40;
constexpr std::int32_t kPeriodSeconds = 60;

// One line of the palace shop: the item sold, the gold price of a single unit and the most units
// an account may buy in a day.
struct Goods {
    std::int32_t item;
    std::int32_t gold;
    std::int32_t daily;
};
// The palace shop: the blessing incense, the random curse's doll, the curse items and the shield
// a production run under a shield takes.
constexpr Goods kGoods[] = {{kPalaceBlessItem, 10, 5},
                            {PalaceWorld::kShieldItem, 20, 5},
                            {kPalaceRandomCurseItem, 15, 5},
                            {40002, 8, 5},
                            {40003, 8, 5},
                            {40004, 8, 5}};

// Null for an item the shop does not sell, which both goods handlers turn into a refusal.
// Otherwise the pointer leads into the constant table and stays valid for the life of the program.
const Goods* goodsOf(std::int32_t item) {
    for (const Goods& g : kGoods)
        if (g.item == item) return &g;
    return nullptr;
}

// Builds the one shape used for prices and for gains. The id is read according to the type: an
// item id for props, the kind of value for a numerical. pay() takes the same three fields apart
// again.
module_props::PBPropsInfo cost(std::int32_t type, std::int32_t id, std::int32_t num) {
    module_props::PBPropsInfo c;
    c.set_props_type(type);
    c.set_props_info_id(id);
    c.set_props_num(num);
    return c;
}
module_props::PBPropsInfo gold(std::int32_t num) {
    return cost(module_props::DROP_TYPE_NUMERICAL, module_props::NUMERICAL_GOLD, num);
}
module_props::PBPropsInfo item(std::int32_t id, std::int32_t num) {
    return cost(module_props::DROP_TYPE_PROPS, id, num);
}
module_props::PBPropsInfo xinji(std::int32_t num) {
    return cost(module_props::DROP_TYPE_NUMERICAL, module_props::NUMERICAL_XINJI_EXP, num);
}

Reply one(std::string frame) { return Reply{{std::move(frame)}}; }

// Fills in only what differs between operations. The time, the link id and the actor's display are
// left for logOn, so an entry is complete only after passing through it.
mp::PBPalaceOperaLog operaEntry(std::int32_t type, std::int32_t palace, std::int32_t gain,
                                std::int32_t curse, bool success) {
    mp::PBPalaceOperaLog entry;
    entry.set_opera_type(type);
    entry.set_palace_id(palace);
    entry.set_gain(gain);
    entry.set_curse_debuff_id(curse);
    entry.set_success(success);
    return entry;
}

// The three ways of reaching a player that permit hostile acts. A friend's palace is not among
// them, so a visit to a friend cannot be turned into a curse or a forced plunder. The value comes
// from the client, which is why callers in this file that act on a target also compare its role id
// with the stored one.
bool reachedToAttack(std::int32_t from) {
    return from == mp::E_PALACE_TARGET_TYPE_EXPLORE || from == mp::E_PALACE_TARGET_TYPE_REVENGE ||
           from == mp::E_PALACE_TARGET_TYPE_HELP_LINEK;
}

}  // namespace

// Takes the fighters from the sample report for the given outcome and puts the real players'
// names, levels and leaders on top. The result counts from the robber's side: with won false,
// fight_result is 0 and role_display1 holds the victim.
void fillRobReport(module_fight::PBFightEndReport& report, bool won, const PlayerState& robber,
                   const PlayerState& victim) {
    const module_fight::PBFightReport sample = sampleFightReport(won);
    // Each side is copied only when the sample has an entry for it, since reading index 0 of an
    // empty repeated field is invalid. Without one the side stays unset.
    if (sample.square().src_size() > 0) *report.mutable_src() = sample.square().src(0);
    if (sample.square().dec_size() > 0) *report.mutable_dec() = sample.square().dec(0);
    report.set_fight_result(won ? 1 : 0);
    report.set_map_id(16);
    // The leader serves both as the main hero and as the face.
    auto display = [](const PlayerState& p, module_define::PBRoleDisplay* d) {
        d->set_role_id(p.roleId);
        d->set_role_name(p.roleName);
        d->set_role_lvl(p.level);
        d->set_main_hero_id(p.leader);
        d->set_face_id(p.leader);
        d->set_power(3200);
    };
    // The winner first, as the result screens show them.
    display(won ? robber : victim, report.mutable_role_display1());
    display(won ? victim : robber, report.mutable_role_display2());
}

// Each handler is wrapped by locked(), and neither the handlers nor the helpers here take m_mutex
// themselves. A new request must be registered the same way to have its access to m_accounts and
// m_links guarded. A helper that locked again would hang or worse, as std::mutex is not recursive.
void PalaceWorld::handleIntrigue(GameWorld& world) {
    world.handle(mp::ID_C2S_CURSE_METHOD_REQ, locked(&PalaceWorld::onCurseMethods));
    world.handle(mp::ID_C2S_CURSE_REQ, locked(&PalaceWorld::onCurse));
    world.handle(mp::ID_C2S_BLESS_REQ, locked(&PalaceWorld::onBless));
    world.handle(mp::ID_C2S_FINISH_NOW_INFO_REQ, locked(&PalaceWorld::onFinishNowPrice));
    world.handle(mp::ID_C2S_IMMEDIATELY_FINISH_REQ, locked(&PalaceWorld::onFinishNow));
    world.handle(mp::ID_C2S_ClEAR_PLUNDER_CD_INFO_REQ, locked(&PalaceWorld::onClearCdPrice));
    world.handle(mp::ID_C2S_ClEAR_PLUNDER_CD_REQ, locked(&PalaceWorld::onClearCd));
    world.handle(mp::ID_C2S_REVENGE_REQ, locked(&PalaceWorld::onRevenge));
    world.handle(mp::ID_C2S_FORCE_PLUNDER_REQ, locked(&PalaceWorld::onForcePlunder));
    world.handle(mp::ID_C2S_FORCE_CURSE_REQ, locked(&PalaceWorld::onForceCurse));
    world.handle(mp::ID_C2S_PALACE_SHARE_LINK_REQ, locked(&PalaceWorld::onShare));
    world.handle(mp::ID_C2S_USE_PALACE_LINK_REQ, locked(&PalaceWorld::onUseLink));
    world.handle(mp::ID_C2S_ENTER_FRIEND_PALACE_REQ, locked(&PalaceWorld::onFriendPalace));
    world.handle(mp::ID_C2S_SPECIAL_NPC_INFO_REQ, locked(&PalaceWorld::onGoldStorage));
    world.handle(mp::ID_C2S_BUY_PLUNDERBUFF_INFO_REQ, locked(&PalaceWorld::onBuffPrice));
    world.handle(mp::ID_C2S_BUY_PLUNDERBUFF_REQ, locked(&PalaceWorld::onBuyBuff));
    world.handle(ms::ID_GET_PALACE_GOODS_CONSUME, locked(&PalaceWorld::onGoodsPrice));
    world.handle(ms::ID_PALACE_GOODS_BUY, locked(&PalaceWorld::onBuyGoods));
}

void PalaceWorld::addIntrigueSample(const PlayerState& player, const std::string& friendAccount) {
    // The friend's record is read before this world's lock: the game world's lock is always
    // taken first, as a request's handler holds it while it takes this one.
    const std::optional<PlayerState> friendState =
        friendAccount.empty() ? std::nullopt : m_world.account(friendAccount);
    // From here on only this world's state is touched. The caller must not already hold m_mutex.
    std::lock_guard lock(m_mutex);
    Account& a = stateOf(player);
    // The first palace one period into its run, so that finishing it at once has a price.
    a.palaces[0].hero = 1001;
    // 65 seconds ago: one period of 60 plus 5 seconds of margin, so the run stands clearly past
    // the first boundary and not right on it.
    a.palaces[0].start = now() - kPeriodSeconds - 5;
    // The run placed here counts as one of the palace's starts, so a fresh palace goes from 3 left
    // to 2.
    --a.palaces[0].left;
    a.intrigue.goldRungsUsed = 2;
    // A cooldown over its limit, so that robbing asks first to clear it.
    a.plunderCdEnd = now() + 3600;
    // Skipped when no friend was named or the world has no such account; the player's own sample
    // is in place either way. The reference `a` is not disturbed by adding the friend's record,
    // because map elements do not move.
    if (friendState) {
        Account& f = stateOf(*friendState);
        for (std::int32_t i = 0; i < 2; ++i) {
            f.palaces[i].opened = true;
            f.palaces[i].hero = 1002 + i;
            // 130 seconds ago, which is two whole periods and 10 seconds into the run. The two
            // palaces get heroes 1002 and 1003.
            f.palaces[i].start = now() - 2 * kPeriodSeconds - 10;
        }
    }
}

// Gives two results: the player state, and through `name` the account key that logOn needs for its
// notification and onBless for the friends list. When nobody holds the role, `name` is left empty
// and nothing is returned.
std::optional<PlayerState> PalaceWorld::stateWithRole(GameWorld& world, std::int32_t roleId,
                                                      std::string& name) const {
    name = accountWithRole(world, roleId);
    if (name.empty()) return std::nullopt;
    // The rival may exist only as the module's fixture, which the world's accounts do not contain,
    // so its key goes through rivalState instead of the world lookup.
    return name == m_rivalKey ? rivalState(world) : world.account(name);
}

// Returns 0 when paid. Callers make this their last check and change their own state only
// afterwards, so a refused payment leaves counters, palaces and cooldowns as they were.
std::int32_t PalaceWorld::pay(PlayerState& player, const module_props::PBPropsInfo& price,
                              std::vector<std::string>& frames) {
    if (price.props_type() == module_props::DROP_TYPE_PROPS) {
        std::vector<BagItem> changed;
        std::vector<std::int32_t> removed;
        // On success takeItems has filled the two lists with the grids that shrank and those that
        // emptied, and the bag notice reports both.
        if (!player.takeItems(price.props_info_id(), price.props_num(), changed, removed))
            return err_code::ERR_PROPS_NOT_ENOUGH;
        frames.push_back(GameWorld::bagNotice(changed, removed));
        return 0;
    }
    // Any type other than props is treated as a numerical value, with the id naming which one. The
    // shortage code comes from spend and differs by value; payCurse relies on telling the gold one
    // apart.
    if (std::int32_t code = player.spend(price.props_info_id(), price.props_num())) return code;
    frames.push_back(GameWorld::numericalNotice(player, {price.props_info_id()}));
    return 0;
}

// Completes the entry, stores it and sends the same content to the victim. The entry is taken by
// value, so the stored copy and the notice both carry the time, link id and actor set here.
void PalaceWorld::logOn(GameWorld& world, const std::string& victim, Account& account,
                        mp::PBPalaceOperaLog entry, const PlayerState& actor) {
    entry.set_time(static_cast<std::int32_t>(now()));
    // Numbers entries from 1 in order of arrival: with two entries in the log the next gets 3.
    // onRevenge and onShare look entries up by this id, so removing old entries from the log would
    // make a later id collide with a kept one.
    entry.set_link_id(static_cast<std::int64_t>(account.log.size()) + 1);
    module_define::PBRoleDisplay* who = entry.mutable_role_display();
    // The actor's role id is more than display: onRevenge takes the robber to pursue from it, and
    // onShare stores it in the shared link.
    who->set_role_id(actor.roleId);
    who->set_role_name(actor.roleName);
    who->set_role_lvl(actor.level);
    who->set_face_id(actor.leader);
    account.log.push_back(entry);
    mp::PBMsgBeOperaNotify notice;
    *notice.mutable_opera_log() = entry;
    world.notify(victim, TestServer::frame(mp::ID_S2C_BE_OPERA_NOTIFY, notice));
}

// ---- curses ----

Reply PalaceWorld::onCurseMethods(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgCurseMethodReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a curse method body");
    // For this request client_param2 is read as the way the target was reached. Both parameters
    // are sent back unchanged below.
    if (!reachedToAttack(req->client_param2()))
        return Reply::refuse(err_code::ERR_PALACE_UNKNOWN_TARGET_FROM, "curses only on a rival");
    mp::PBMsgCurseMethodRes res;
    // Lists the item and the gold price for each method whatever the bag holds. Which of them is
    // taken is settled by curseCost when the curse is laid.
    for (std::int32_t id = 1; id <= kCurseMethods; ++id) {
        mp::PBCurseMethod* m = res.add_curse_methods();
        m->set_buff_id(id);
        *m->mutable_consume()->add_props_list() = item(kCurseItems[id - 1], 1);
        *m->mutable_alternative_consume()->add_props_list() = gold(kCurseGold);
    }
    *res.mutable_random_curse_consume()->add_props_list() = item(kPalaceRandomCurseItem, 1);
    res.set_client_param1(req->client_param1());
    res.set_client_param2(req->client_param2());
    (void)session;
    return one(TestServer::frame(mp::ID_S2C_CURSE_METHOD_RES, res));
}

namespace {

// What a curse of method `id` costs the player: its item when held, else the gold; the random
// method (0) its own item.
module_props::PBPropsInfo curseCost(const PlayerState& player, std::int32_t id) {
    // The random method has no gold fallback: without its item the payment fails.
    if (id == 0) return item(kPalaceRandomCurseItem, 1);
    // The id must lie between 1 and kCurseMethods here; curseRefused has checked that before
    // payCurse gets this far. Method 2 costs one item 40003, or 20 gold when the bag has none.
    const std::int32_t own = kCurseItems[id - 1];
    return player.itemCount(own) >= 1 ? item(own, 1) : gold(kCurseGold);
}

// The method the random curse lays: the first one other than `current`.
std::int32_t randomCurse(std::int32_t current) { return current == 1 ? 2 : 1; }

}  // namespace

// The checks shared by both curse requests. Nothing is paid or counted here, so a refusal costs
// nothing.
std::optional<Reply> PalaceWorld::curseRefused(Session& session, std::int32_t from, std::int32_t roleId,
                                              std::int32_t curse) {
    Account& me = stateOf(session.player);
    // The target must be the one last stored for the account, which a revenge or a used link in
    // this file replaces. Reaching a second rival therefore ends the right to curse the first.
    if (!reachedToAttack(from) || roleId != me.target)
        return Reply::refuse(err_code::ERR_PALACE_OPERA_PRIVILEGE, "not a rival the account reached");
    // Zero is valid and stands for the random method, so the accepted range is 0 to 3.
    if (curse < 0 || curse > kCurseMethods)
        return Reply::refuse(err_code::ERR_PALACE_UNKNOWN_DEBUFF, "no such curse");
    if (me.intrigue.curses >= kDailyCurses)
        return Reply::refuse(err_code::ERR_PALACE_CURSE_TIMES_ZERO, "no curses left today");
    return std::nullopt;
}

// Expects curseRefused to have passed. `current` is the player's curse already lying on the
// target, 0 for none. The caller records `laid` on the palace or the player, since this method
// does not know which of them is cursed.
std::optional<Reply> PalaceWorld::payCurse(Session& session, std::int32_t curse, std::int32_t current,
                                          std::int32_t& laid, std::vector<std::string>& frames) {
    // The random method skips this test because randomCurse steps around the curse in place: over
    // 0, 2 or 3 it lays 1, over 1 it lays 2.
    if (curse != 0 && curse == current)
        return Reply::refuse(err_code::ERR_PALACE_TARGET_CURSED, "that curse lies there already");
    // Gold is asked for only when the curse item is missing, so a shortage of gold is reported as
    // a shortage of props. Other codes pass through unchanged.
    if (std::int32_t code = pay(session.player, curseCost(session.player, curse), frames))
        return Reply::refuse(code == err_code::ERR_GOLD_NOT_ENOUGH ? err_code::ERR_PROPS_NOT_ENOUGH : code,
                             "the curse unpaid");
    laid = curse == 0 ? randomCurse(current) : curse;
    ++stateOf(session.player).intrigue.curses;
    session.player.gain(module_props::NUMERICAL_XINJI_EXP, kCurseGain);
    frames.push_back(GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_XINJI_EXP}));
    return std::nullopt;
}

// Checks everything about the palace before payCurse, which is the first step that changes
// anything. The reply carries the payment notice, then the xinji notice, then the answer itself.
Reply PalaceWorld::onCurse(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgCurseReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a curse body");
    if (auto refusal = curseRefused(session, req->target_from(), req->target_role_id(), req->curse_debuff_id()))
        return *refusal;
    std::string victimName;
    auto victimState = stateWithRole(session.world, req->target_role_id(), victimName);
    if (!victimState) return Reply::refuse(err_code::ERR_PALACE_INFO_NOT_EXISTS, "no such target");
    Account& victim = stateOf(*victimState);
    // Palace ids on the wire start at 1 while the vector starts at 0, so id 1 is element 0. The
    // range check has to come before the indexing.
    if (req->palace_id() < 1 || req->palace_id() > static_cast<std::int32_t>(victim.palaces.size()))
        return Reply::refuse(err_code::ERR_PALACE_UNKNOWN_PALACE, "no such palace");
    Palace& p = victim.palaces[req->palace_id() - 1];
    if (p.hero == 0) return Reply::refuse(err_code::ERR_PALACE_EMPTY, "no heroine in the palace");
    // Each player has at most one curse on a palace. The iterator is still valid when read below,
    // as nothing in between changes this map.
    const auto onPalace = p.curses.find(session.player.roleId);
    std::vector<std::string> frames;
    std::int32_t laid = 0;
    if (auto refusal = payCurse(session, req->curse_debuff_id(),
                                onPalace == p.curses.end() ? 0 : onPalace->second, laid, frames))
        return *refusal;
    // Replaces the player's earlier curse on this palace, if there was one; curses by other
    // players stay.
    p.curses[session.player.roleId] = laid;
    logOn(session.world, victimName, victim, operaEntry(mp::E_PALACE_OPERA_TYPE_CURSE, p.id, 0, laid, true),
          session.player);
    mp::PBMsgCurseRes res;
    *res.mutable_palace() = record(p, session.player.roleId);
    *res.mutable_drop()->add_props_list() = xinji(kCurseGain);
    frames.push_back(TestServer::frame(mp::ID_S2C_CURSE_RES, res));
    return Reply{frames};
}

// Curses the player as a whole and no single palace. The curse is kept with the account that laid
// it, and no log entry or notification is made for the target.
Reply PalaceWorld::onForceCurse(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgForceCurseReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a forced curse body");
    if (auto refusal = curseRefused(session, req->target_from(), req->target_role_id(), req->curse_debuff_id()))
        return *refusal;
    // A target not cursed before gets an entry of 0 here, which payCurse reads as no curse. The
    // reference survives the call, since payCurse changes the curse counter and not this map.
    std::int32_t& onPlayer = stateOf(session.player).intrigue.playerCurses[req->target_role_id()];
    std::vector<std::string> frames;
    std::int32_t laid = 0;
    if (auto refusal = payCurse(session, req->curse_debuff_id(), onPlayer, laid, frames)) return *refusal;
    onPlayer = laid;
    mp::PBMsgForceCurseRes res;
    res.set_curse_debuff_id(laid);
    *res.mutable_drop()->add_props_list() = xinji(kCurseGain);
    frames.push_back(TestServer::frame(mp::ID_S2C_FORCE_CURSE_RES, res));
    return Reply{frames};
}

// ---- blessings and friends ----

Reply PalaceWorld::onBless(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgBlessReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a bless body");
    std::string friendName;
    auto friendState = stateWithRole(session.world, req->target_role_id(), friendName);
    const auto& friends = session.player.friends;
    // The friends list holds account names, not role ids, so the role has to be resolved to its
    // account first. All three conditions share one refusal.
    if (req->target_from() != mp::E_PALACE_TARGET_TYPE_FRIEND || !friendState ||
        std::find(friends.begin(), friends.end(), friendName) == friends.end())
        return Reply::refuse(err_code::ERR_PALACE_NOT_FRIEND, "blessings only on a friend's palace");
    Account& f = stateOf(*friendState);
    if (req->palace_id() < 1 || req->palace_id() > static_cast<std::int32_t>(f.palaces.size()))
        return Reply::refuse(err_code::ERR_PALACE_UNKNOWN_PALACE, "no such palace");
    const std::int32_t me = session.player.roleId;
    // Searches all of the friend's palaces and not just the requested one: having blessed palace
    // 1, the player is refused on palace 3 as well.
    for (const Palace& p : f.palaces)
        if (std::find(p.blessers.begin(), p.blessers.end(), me) != p.blessers.end())
            return Reply::refuse(err_code::ERR_PALACE_TARGET_BLESSED, "one blessing per friend");
    Palace& p = f.palaces[req->palace_id() - 1];
    if (p.hero == 0) return Reply::refuse(err_code::ERR_PALACE_EMPTY, "no heroine in the palace");
    std::vector<std::string> frames;
    // The incense is the last condition. Only after it is taken are the blesser recorded, the
    // counter raised and the 15 xinji credited.
    if (std::int32_t code = pay(session.player, item(kPalaceBlessItem, 1), frames))
        return Reply::refuse(code, "no blessing incense");
    p.blessers.push_back(me);
    ++stateOf(session.player).intrigue.blessings;
    session.player.gain(module_props::NUMERICAL_XINJI_EXP, kBlessGain);
    frames.push_back(GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_XINJI_EXP}));
    logOn(session.world, friendName, f, operaEntry(mp::E_PALACE_OPERA_TYPE_BLESS, p.id, kBlessGain, 0, true),
          session.player);
    mp::PBMsgBlessRes res;
    *res.mutable_palace() = record(p, me);
    *res.mutable_drop()->add_props_list() = xinji(kBlessGain);
    frames.push_back(TestServer::frame(mp::ID_S2C_BLESS_RES, res));
    return Reply{frames};
}

Reply PalaceWorld::onFriendPalace(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgEnterFriendPalaceReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a friend palace body");
    // An empty name means that no account holds the role. It is answered like a stranger, with the
    // same code.
    const std::string name = accountWithRole(session.world, req->friend_role_id());
    const auto& friends = session.player.friends;
    if (name.empty() || std::find(friends.begin(), friends.end(), name) == friends.end())
        return Reply::refuse(err_code::ERR_PALACE_NOT_FRIEND, "not a friend");
    const mp::PBMsgExploreRes res = targetInfo(session.world, req->friend_role_id(), session.player.roleId);
    return one(TestServer::frame(mp::ID_S2C_ENTER_FRIEND_PALACE_RES, res));
}

// ---- revenge and shared entries ----

Reply PalaceWorld::onRevenge(Session& session, const ClientFrame& frame) {
    // Makes the robber named in a log entry the account's current target, so that curses and a
    // forced plunder with the revenge origin are accepted next.
    auto req = frame.as<mp::PBMsgRevengeReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a revenge body");
    Account& me = stateOf(session.player);
    auto entry = std::find_if(me.log.begin(), me.log.end(),
                              [&](const mp::PBPalaceOperaLog& e) { return e.link_id() == req->link_id(); });
    // Only plunder entries qualify. A robbery that failed counts too, as the entry's success is
    // not looked at.
    if (entry == me.log.end() || entry->opera_type() != mp::E_PALACE_OPERA_TYPE_PLUNDER)
        return Reply::refuse(err_code::ERR_PALACE_LINK_NOT_FOUND, "no such robbery in the log");
    if (entry->has_revenged()) return Reply::refuse(err_code::ERR_PALACE_OPERA_PRIVILEGE, "avenged already");
    const std::int32_t robber = entry->role_display().role_id();
    if (accountWithRole(session.world, robber).empty())
        return Reply::refuse(err_code::ERR_PALACE_INFO_NOT_EXISTS, "the robber is gone");
    // Marked only once the robber is known to exist, so a refusal above leaves the revenge
    // available. Asking for the robber's palaces already uses it up, whatever the player does
    // afterwards.
    entry->set_has_revenged(true);
    me.target = robber;
    const mp::PBMsgExploreRes res = targetInfo(session.world, robber, session.player.roleId);
    return one(TestServer::frame(mp::ID_S2C_REVENGE_RES, res));
}

// Stores the shared entry in m_links and announces it in chat. The role kept with it is the actor
// of the entry, the one onUseLink later offers as a target.
Reply PalaceWorld::onShare(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPalaceShareLinkReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a share body");
    Account& me = stateOf(session.player);
    auto entry = std::find_if(me.log.begin(), me.log.end(),
                              [&](const mp::PBPalaceOperaLog& e) { return e.link_id() == req->link_id(); });
    if (entry == me.log.end()) return Reply::refuse(err_code::ERR_PALACE_LINK_NOT_FOUND, "no such log entry");
    if (me.intrigue.shares >= kMaxShares)
        return Reply::refuse(err_code::ERR_PALACE_MAX_SHARE_NUM, "shared enough today");
    ++me.intrigue.shares;
    // The entry must be appended before the guid is taken from the list's size. The first share
    // makes the size 1 and so gets guid 1, which onUseLink maps back to index 0. Guids already
    // sent out depend on positions, so entries may not be removed or reordered.
    m_links.push_back({session.player.roleId, req->link_id(), entry->role_display().role_id()});
    // The call for help goes out on the public channel as a link to the sharer's palace, which
    // the use-link request names back (guid, log entry, owner).
    module_chat::PBChatContent content;
    content.set_channel_type(kChatPublicChannel);
    content.set_content_type(4);  // a hyperlink
    module_hyperlink::PBHyperLink* link = content.mutable_hyperlink();
    link->set_link_guid(static_cast<std::int64_t>(m_links.size()));
    link->set_tpl_id(kPalaceHelpLinkTemplate);
    module_hyperlink::PBHyperLinkParam* who = link->add_link_param();
    who->set_key(100);
    who->set_value(session.player.roleName);
    // The order matters to whoever reads the link: first the log entry's id, then the sharer's
    // role id.
    link->add_jump_param(std::to_string(req->link_id()));
    link->add_jump_param(std::to_string(session.player.roleId));
    const std::string line = chatLineFrame(session.world, session.player, content);
    // The sharer is left out because the same line comes back to them in the reply; otherwise they
    // would see it twice.
    for (const std::string& account : session.world.onlineAccounts())
        if (account != session.player.account) session.world.notify(account, line);
    return Reply{{TestServer::frame(mp::ID_S2C_PALACE_SHARE_LINK_RES, mp::PBMsgPalaceShareLinkRes()), line}};
}

Reply PalaceWorld::onUseLink(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgPalaceUseLinkReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a link body");
    // Guid 1 is index 0. A guid of 0 or below gives a negative index and is refused before the
    // list is read.
    const std::int64_t index = req->link_guid() - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(m_links.size()) ||
        m_links[index].owner != req->link_owner_id() || m_links[index].linkId != req->palace_link_id())
        return Reply::refuse(err_code::ERR_PALACE_LINK_NOT_FOUND, "no such shared link");
    const SharedLink& link = m_links[index];
    // Neither the sharer nor the robber may follow the link: the sharer would be answering their
    // own call, and the robber would become their own target.
    if (link.owner == session.player.roleId || link.robber == session.player.roleId)
        return Reply::refuse(err_code::ERR_PALACE_LINK_TARGET_IS_SELF, "the link leads to the account itself");
    if (accountWithRole(session.world, link.robber).empty())
        return Reply::refuse(err_code::ERR_PALACE_INFO_NOT_EXISTS, "the robber is gone");
    // Replaces any earlier target, so curses and a forced plunder with the help-link origin are
    // now accepted against the robber.
    stateOf(session.player).target = link.robber;
    const mp::PBMsgExploreRes res = targetInfo(session.world, link.robber, session.player.roleId);
    return one(TestServer::frame(mp::ID_S2C_USE_PALACE_LINK_RES, res));
}

// ---- the forced plunder ----

Reply PalaceWorld::onForcePlunder(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgForcePlunderReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a forced plunder body");
    Account& me = stateOf(session.player);
    if (!reachedToAttack(req->target_from()) || req->target_role_id() != me.target)
        return Reply::refuse(err_code::ERR_PALACE_OPERA_PRIVILEGE, "not a rival the account reached");
    // The account's own cooldown, compared strictly: with an end of 1600 a plunder is refused at
    // second 1599 and allowed at 1600.
    if (inPlunderCd(me)) return Reply::refuse(err_code::ERR_PALACE_PLUNDER_IN_CD, "plunder cooldown");
    std::string victimName;
    auto victim = stateWithRole(session.world, req->target_role_id(), victimName);
    if (!victim) return Reply::refuse(err_code::ERR_PALACE_INFO_NOT_EXISTS, "no such target");
    // The outcome is a setting of the test world; the strength of the two players plays no part.
    const bool won = m_settings.robberWins;
    mp::PBMsgForcePlunderRes res;
    fillRobReport(*res.mutable_fight_report(), won, session.player, *victim);
    std::vector<std::string> frames;
    if (won) {
        session.player.gain(module_props::NUMERICAL_XINJI_EXP, kForcePlunderGain);
        *res.mutable_fight_drop()->add_props_list() = xinji(kForcePlunderGain);
        *res.mutable_fight_drop()->add_props_list() = item(kPalaceBlessItem, 1);
        std::vector<BagItem> changed;
        // The bag notice lists a grid only when addItem hands one back.
        if (auto grid = session.player.addItem(kPalaceBlessItem, 1)) changed.push_back(*grid);
        frames.push_back(GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_XINJI_EXP}));
        frames.push_back(GameWorld::bagNotice(changed, {}));
    }
    // Runs after a defeat as well as a win. The answer carries the second at which it ends, not
    // the time left: with 600 seconds of cooldown, a plunder at 1000 sends 1600.
    me.plunderCdEnd = now() + m_settings.plunderCd;
    res.set_plunder_cd(static_cast<std::int32_t>(me.plunderCdEnd));
    res.set_plunder_cd_overflow(true);
    Account& victimAccount = stateOf(*victim);
    logOn(session.world, victimName, victimAccount,
          operaEntry(mp::E_PALACE_OPERA_TYPE_PLUNDER, 0, won ? -kForcePlunderGain : 0, 0, won), session.player);
    frames.push_back(TestServer::frame(mp::ID_S2C_FORCE_PLUNDER_RES, res));
    return Reply{frames};
}

// ---- what the account pays for ----

Reply PalaceWorld::onFinishNowPrice(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgFinishNowInfoReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a finish price body");
    Account& a = stateOf(session.player);
    if (req->palace_id() < 1 || req->palace_id() > static_cast<std::int32_t>(a.palaces.size()))
        return Reply::refuse(err_code::ERR_PALACE_UNKNOWN_PALACE, "no such palace");
    const Palace& p = a.palaces[req->palace_id() - 1];
    // A start of 0 means an idle palace, so there is no run to quote a price for.
    if (p.start == 0) return Reply::refuse(err_code::ERR_PALACE_NOT_CULTIVATE, "not producing");
    mp::PBMsgFinishNowInfoRes res;
    res.set_palace_id(p.id);
    *res.mutable_consume()->add_props_list() = gold(kFinishGold);
    *res.mutable_drop()->add_props_list() = xinji(finishedGain(p));
    return one(TestServer::frame(mp::ID_S2C_FINISH_NOW_INFO_RES, res));
}

Reply PalaceWorld::onFinishNow(Session& session, const ClientFrame& frame) {
    auto req = frame.as<mp::PBMsgImmediatelyFinishReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a finish body");
    Account& a = stateOf(session.player);
    if (req->palace_id() < 1 || req->palace_id() > static_cast<std::int32_t>(a.palaces.size()))
        return Reply::refuse(err_code::ERR_PALACE_UNKNOWN_PALACE, "no such palace");
    Palace& p = a.palaces[req->palace_id() - 1];
    if (p.start == 0) return Reply::refuse(err_code::ERR_PALACE_NOT_CULTIVATE, "not producing");
    std::vector<std::string> frames;
    // The price is flat: it does not fall as the run nears its end.
    if (std::int32_t code = pay(session.player, gold(kFinishGold), frames))
        return Reply::refuse(code, "finishing unpaid");
    // Worked out before the run is ended, so it belongs to the run being paid for.
    const std::int32_t gain = finishedGain(p);
    // Makes the palace idle. A second finish request is then refused as not producing and takes no
    // gold.
    p.start = 0;
    session.player.gain(module_props::NUMERICAL_XINJI_EXP, gain);
    frames.push_back(GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_XINJI_EXP}));
    mp::PBMsgImmediatelyFinishRes res;
    *res.mutable_palace() = record(p, session.player.roleId);
    *res.mutable_drop()->add_props_list() = xinji(gain);
    frames.push_back(TestServer::frame(mp::ID_S2C_IMMEDIATELY_FINISH_RES, res));
    return Reply{frames};
}

Reply PalaceWorld::onClearCdPrice(Session& session, const ClientFrame&) {
    if (!inPlunderCd(stateOf(session.player)))
        return Reply::refuse(err_code::ERR_PALACE_OPERA_PRIVILEGE, "no cooldown to clear");
    mp::PBMsgClearPlunderCDInfoRes res;
    *res.mutable_consume()->add_props_list() = gold(kClearCdGold);
    return one(TestServer::frame(mp::ID_S2C_CLEAR_PLUNDER_CD_INFO_RES, res));
}

Reply PalaceWorld::onClearCd(Session& session, const ClientFrame&) {
    Account& a = stateOf(session.player);
    // Checked before paying, so an account without a running cooldown cannot spend gold on
    // nothing.
    if (!inPlunderCd(a)) return Reply::refuse(err_code::ERR_PALACE_OPERA_PRIVILEGE, "no cooldown to clear");
    std::vector<std::string> frames;
    if (std::int32_t code = pay(session.player, gold(kClearCdGold), frames))
        return Reply::refuse(code, "clearing unpaid");
    // Zero lies before any current time, so inPlunderCd is false at once.
    a.plunderCdEnd = 0;
    mp::PBMsgClearPlunderCDRes res;
    res.set_plunder_cd(0);
    res.set_plunder_cd_overflow(false);
    frames.push_back(TestServer::frame(mp::ID_S2C_CLEAR_PLUNDER_CD_RES, res));
    return Reply{frames};
}

Reply PalaceWorld::onGoldStorage(Session& session, const ClientFrame&) {
    mp::PBMsgSpecialNpcInfoRes res;
    res.set_used_npc_num(stateOf(session.player).intrigue.goldRungsUsed);
    return one(TestServer::frame(mp::ID_S2C_SPECIAL_NPC_INFO_RES, res));
}

Reply PalaceWorld::onBuffPrice(Session& session, const ClientFrame&) {
    (void)session;
    // The drop list has no field for a percentage, so the 20 percent travels as a count of xinji;
    // it is not an amount the player receives.
    mp::PBMsgBuyPlunderBuffInfoRes res;
    *res.mutable_buy_plunderbuff_consume()->add_props_list() = gold(kBuffGold);
    *res.mutable_plunderbuff_droplist()->add_props_list() = xinji(kBuffPercent);
    return one(TestServer::frame(mp::ID_S2C_BUY_PLUNDERBUFF_INFO_RES, res));
}

Reply PalaceWorld::onBuyBuff(Session& session, const ClientFrame&) {
    // Stays valid across pay(), which changes the player's state and not the account record held
    // here.
    Intrigue& in = stateOf(session.player).intrigue;
    if (in.buffBought >= kMaxBuffBuys)
        return Reply::refuse(err_code::ERR_SHOP_PLUNDERBUFF_DAILY_FULL, "bought enough buffs today");
    std::vector<std::string> frames;
    if (std::int32_t code = pay(session.player, gold(kBuffGold), frames)) return Reply::refuse(code, "buff unpaid");
    // The two counters have different jobs: this one only enforces the limit of three purchases,
    // the next holds the uses reported to the client.
    ++in.buffBought;
    ++in.buffUses;
    mp::PBMsgBuyPlunderBuffRes res;
    mp::PBPalacePlunderBuffInfo* buff = res.mutable_plunder_buff_info();
    buff->set_percent(kBuffPercent);
    buff->set_can_use_times(in.buffUses);
    buff->set_buy_times(in.buffBought);
    buff->set_max_buy_times(kMaxBuffBuys);
    frames.push_back(TestServer::frame(mp::ID_S2C_BUY_PLUNDERBUFF_RES, res));
    return Reply{frames};
}

namespace {

// Describes one unit: its price and a drop of one. It answers the price request as it is, while a
// purchase adjusts the drop to the number bought.
ms::PBMsgPalaceGoodsInfoNotify goodsNotice(const Goods& g, std::int32_t bought) {
    ms::PBMsgPalaceGoodsInfoNotify n;
    n.set_info_id(g.item);
    n.set_buy_num(bought);
    n.set_max_buy_num(g.daily);
    *n.mutable_consume()->add_props_list() = gold(g.gold);
    *n.mutable_drop_list()->add_props_list() = item(g.item, 1);
    return n;
}

}  // namespace

Reply PalaceWorld::onGoodsPrice(Session& session, const ClientFrame& frame) {
    auto req = frame.as<ms::PBMsgPalaceGoodsConsumeGet>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a goods body");
    const Goods* g = goodsOf(req->info_id());
    if (!g) return Reply::refuse(err_code::ERR_SHOP_PALACE_GOODS_TYPE_INVAILD, "not palace goods");
    // Looking up an item never bought adds an entry of 0, which is the right count to report.
    const std::int32_t bought = stateOf(session.player).intrigue.goodsBought[g->item];
    return one(TestServer::frame(ms::ID_PALACE_GOODS_NOTIFY, goodsNotice(*g, bought)));
}

Reply PalaceWorld::onBuyGoods(Session& session, const ClientFrame& frame) {
    auto req = frame.as<ms::PBMsgBuyPalaceGoodsReq>();
    if (!req) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a goods body");
    const Goods* g = goodsOf(req->info_id());
    if (!g) return Reply::refuse(err_code::ERR_SHOP_PALACE_GOODS_TYPE_INVAILD, "not palace goods");
    // Rejected before any arithmetic, since a negative count would lower the daily total and make
    // the price negative.
    if (req->buy_num() < 1) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no count");
    std::int32_t& bought = stateOf(session.player).intrigue.goodsBought[g->item];
    // Tests the whole order against what is left of the day's limit, so an order is never filled
    // in part. With 4 of 5 bought, an order for 2 is refused. It must stay ahead of the price
    // calculation, which multiplies by the requested number.
    if (!countFits(bought, req->buy_num(), g->daily))
        return Reply::refuse(err_code::ERR_SHOP_PALACE_GOODS_BUY_DAILY_FULL, "bought enough today");
    // Asked before paying, so that a full bag does not cost the player gold.
    if (!session.player.hasRoomFor(g->item)) return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "bag full");
    std::vector<std::string> frames;
    // The unit price times the count: two shields at 20 cost 40 gold.
    if (std::int32_t code = pay(session.player, gold(g->gold * req->buy_num()), frames))
        return Reply::refuse(code, "goods unpaid");
    // Counted only after payment. The reference writes straight into the account's record, so the
    // notice below already shows the new total.
    bought += req->buy_num();
    std::vector<BagItem> changed;
    if (auto grid = session.player.addItem(g->item, req->buy_num())) changed.push_back(*grid);
    frames.push_back(GameWorld::bagNotice(changed, {}));
    ms::PBMsgPalaceGoodsInfoNotify res = goodsNotice(*g, bought);
    // Overrides the single unit set by goodsNotice, so the client shows what this order delivered.
    // The price in the notice remains that of one unit.
    res.mutable_drop_list()->mutable_props_list(0)->set_props_num(req->buy_num());
    frames.push_back(TestServer::frame(ms::ID_PALACE_GOODS_BUY_RES, res));
    return Reply{frames};
}

}  // namespace testserver
