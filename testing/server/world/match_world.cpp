/*
 * Plays the server side of two guild tournaments, a local and a cross-server one, whose twin
 * requests share handlers told apart by a `global` flag. Each tournament's stage (version, round,
 * stat, type) decides what is answered: bidding, then the line-up, then the fights, then the
 * results. Bids, chosen members, orders, inspirations, rooms and made reports are guarded by
 * m_mutex; handlers take it, and helpers such as orderOf, moveStage, sides and report expect it
 * held. Rival guilds are computed from a pairing's index, so lists, rooms and reports can be
 * rebuilt on each request. moveStage notes when the fights begin or end, and takeFightChange hands
 * that on once for the guild-fight channel.
 */
#include "testing/server/world/match_world.h"

#include <algorithm>
#include <optional>
#include <set>
#include <type_traits>

#include "battle/logic/battle_log.h"
#include "battle/logic/battle_random.h"
#include "battle/logic/fight_manager.h"
#include "battle/logic/report_provider.h"
#include "battle/logic/skill_mgr.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/pb_ggm.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"
#include "testing/server/world/guild_world.h"

namespace testserver {

namespace {

namespace ec = err_code;
namespace gm = module_guild_match;
namespace ggm = pb_ggm;

// The tournaments' own stages and kinds of match, as the server numbers them.
constexpr std::int32_t kLocalBid = 1, kLocalSetSquare = 2, kLocalFight = 3, kLocalFightEnd = 4;
// The first of four consecutive stages each, one per kind of round. A round of kind n prepares in
// stage 3 + n - 1 and fights in stage 7 + n - 1, so kind 3 uses stages 5 and 9.
constexpr std::int32_t kGlobalPrepareScore = 3, kGlobalFightScore = 7;
constexpr std::int32_t kGoldInspire = 1, kPropsInspire = 2;
// The battle types of the report fetch: the local tournament's (none) and the cross-server one's.
constexpr std::int32_t kLocalReportType = 0, kGlobalReportType = 21;
constexpr std::int32_t kGuildMatchReport = 1;  // the report kind the result popup shows
constexpr std::int32_t kDaily = 1;
constexpr std::int32_t kGlobalBid = 2;
// The kinds of cross-server round, in the order they are played. The bracket, fightsDone and
// matchRefusal compare them with < and >, so the numbers must keep that order.
constexpr std::int32_t kScore = 1, k84 = 2, k42 = 3, k21 = 4;
// Stages 3 to 6 take line-ups, 7 to 10 fight, and from 11 on the tournament is over; the three
// ranges must not overlap.
bool globalPrepare(std::int32_t stat) { return stat >= 3 && stat <= 6; }
bool globalOver(std::int32_t stat) { return stat >= 11; }
bool globalFight(std::int32_t stat) { return stat >= 7 && stat <= 10; }

// The other guilds of the sample tournaments, each named (the bracket's empty place has no guild,
// not a guild without a name).
constexpr std::int32_t kRivalBase = 9100;
const char* const kRivalNames[] = {"Orchid", "Peach", "Bamboo", "Chrysanthemum", "Lotus", "Camellia", "Peony"};

// A template because the two protocols have guild classes of their own with the same setters. The
// result is 0 while undecided, 1 for the winner and 2 for the loser. The other figures follow from
// the arguments: guild 9101 at rank 2 has power 98000 and a leader with role id 91010.
template <typename Guild>
void fillGuild(Guild& g, std::int32_t id, const std::string& name, std::int32_t rank, std::int32_t result) {
    g.set_guild_id(id);
    g.set_guild_name(name);
    g.set_rank(rank);
    g.set_power(100000 - rank * 1000);
    g.set_remain_num(3);
    g.set_fight_result(result);
    g.mutable_role_display()->set_role_id(id * 10);
    g.mutable_role_display()->set_role_name(name + " leader");
    g.mutable_role_display()->set_main_hero_id(1001);
}

// The names repeat after seven, so index 7 gives the first name again. The index must not be
// negative.
std::string rivalName(int i) { return kRivalNames[i % 7]; }

// Declared early because fightOf calls it before its definition further down; both unnamed
// namespaces are the same one within this source.
std::pair<std::int32_t, std::string> guildOf(const GameWorld& world, std::int32_t guildId);

// The guild-fight channel's notice: open (with both guilds) or closed. Both guilds are on this
// world's server, whose erating id the role base carries.
std::string fightChannelNotice(const MatchWorld::GuildFight& fight, bool on) {
    module_chat::PBMsgGuildFightChannelNotify notice;
    notice.set_enter_status(on);
    notice.set_guild_name_challenger(fight.challengerName);
    notice.set_guild_name_defender(fight.defenderName);
    notice.set_erating_id_challenger(7);
    notice.set_erating_id_defender(7);
    return TestServer::frame(module_chat::ID_CHAT_GUILD_FIGHT_CHANNEL_NOTIFY, notice);
}

// One reply of a twin request: the cross-server tournament's class or the local one's, filled alike.
template <typename GlobalRes, typename LocalRes, typename Fill>
Reply twinReply(bool global, protocol::MessageId globalId, protocol::MessageId localId, Fill&& fill) {
    // The fill is instantiated for both reply classes, whichever one is sent. It therefore has to
    // be a generic callable that uses setters both classes have, or that branches at compile time
    // as onMembers does.
    if (global) {
        GlobalRes res;
        fill(res);
        return Reply{{TestServer::frame(globalId, res)}};
    }
    LocalRes res;
    fill(res);
    return Reply{{TestServer::frame(localId, res)}};
}

// The role ids of a line-up request of either tournament; nothing when the body is not one.
template <typename GlobalReq, typename LocalReq>
std::optional<std::vector<std::int32_t>> roleIdsOf(const ClientFrame& f, bool global) {
    // An empty list of ids in a valid body gives an empty vector, not nullopt, so the callers can
    // tell a wrong body from a wrong choice and refuse each with its own code.
    auto take = [](const auto& req) -> std::optional<std::vector<std::int32_t>> {
        if (!req) return std::nullopt;
        return std::vector<std::int32_t>(req->role_id().begin(), req->role_id().end());
    };
    return global ? take(f.as<GlobalReq>()) : take(f.as<LocalReq>());
}

void displayOf(const MatchWorld::Fighter& f, module_define::PBRoleDisplay& d) {
    d.set_role_id(f.roleId);
    d.set_role_name(f.name);
    d.set_role_lvl(f.level);
    d.set_power(f.power);
    d.set_main_hero_id(f.heroId);
}

// The guilds that meet in pairing `index` of the local tournament: the player's guild in the
// first pairing.
void localPair(gm::PBMatchPairBrief& pair, int index, std::int32_t guildId, const std::string& guildName,
               bool decided) {
    // Pairing i takes rivals 2i and 2i + 1: pairing 1 is guild 9102 against 9103 at ranks 3 and 4.
    // In pairing 0 the player's guild replaces rival 0 and meets 9101. sides() derives the same
    // ids, which keeps the list and the room in agreement.
    const std::int32_t first = index == 0 ? guildId : kRivalBase + 2 * index;
    const std::string firstName = index == 0 ? guildName : rivalName(2 * index);
    fillGuild(*pair.mutable_guild_1(), first, firstName, 2 * index + 1, decided ? 1 : 0);
    fillGuild(*pair.mutable_guild_2(), kRivalBase + 2 * index + 1, rivalName(2 * index + 1), 2 * index + 2,
              decided ? 2 : 0);
}

// The index checks of the room, inspiration and report requests use this count too, so a pairing
// that is not listed cannot be entered.
int localPairCount(std::int32_t type) { return type == kDaily ? 3 : 2; }

// The group count of a cross-server round.
int groupCount(std::int32_t type) {
    // An unknown kind has no groups, so every index is refused by the callers' range checks.
    switch (type) {
        case kScore: return 2;
        case k84: return 4;
        case k42: return 2;
        case k21: return 1;
        default: return 0;
    }
}

// The cross-server bracket: the player's guild in place 0, place 5 empty; each decided match won
// by its first guild.
void bracket(ggm::PBS2CMsgMatchGroupListRes& res, std::int32_t guildId, const std::string& guildName,
             std::int32_t type, std::int32_t stat) {
    std::int32_t ids[8];
    for (int p = 0; p < 8; ++p) {
        // The empty place still gets an entry, left without a guild, because the position in the
        // list is the place in the bracket.
        ggm::PBCGuildFightInfo* g = res.add_knockout_guild_list();
        ids[p] = p == 0 ? guildId : p == 5 ? 0 : kRivalBase + p;
        if (ids[p] != 0) fillGuild(*g, ids[p], p == 0 ? guildName : rivalName(p - 1), p + 1, 0);
    }
    // Adds one decided match and returns its winner, which the next round's matches are built
    // from. The first guild wins unless its id is 0, in which case the second one goes through:
    // place 4 against the empty place 5 sends guild 9104 on.
    auto result = [&res](std::int32_t t, int group, std::int32_t a, std::int32_t b) {
        ggm::PBCKnockoutFightResult* r = res.add_knockout_fight_result();
        r->set_match_type(t);
        r->set_match_group_idx(group);
        r->set_src_guild_id(a);
        r->set_des_guild_id(b);
        r->set_win_guild_id(a != 0 ? a : b);
        return r->win_guild_id();
    };
    // A round's results appear only after it has been fought. While kind 84 or an earlier one is
    // current there are none, during 42 the four quarter matches are listed, and during 21 the two
    // semifinals as well. Once the tournament is over nothing is held back, and the final is
    // added.
    if (type <= k84 && !globalOver(stat)) return;
    std::int32_t quarter[4];
    // Neighbouring places meet: 0 with 1, 2 with 3 and so on. For a player's guild G the winners
    // are G, 9102, 9104 and 9106, then G and 9104, and G wins the final.
    for (int g = 0; g < 4; ++g) quarter[g] = result(k84, g, ids[2 * g], ids[2 * g + 1]);
    if (type <= k42 && !globalOver(stat)) return;
    const std::int32_t semi0 = result(k42, 0, quarter[0], quarter[1]);
    const std::int32_t semi1 = result(k42, 1, quarter[2], quarter[3]);
    if (globalOver(stat)) result(k21, 0, semi0, semi1);
}

}  // namespace

// Registers each pair of twin requests on one handler, with the tournament fixed in the lambda.
// For onList the further flags say whether the bidding list is wanted and whether it is a refresh.
// The lambdas keep `this`, so the object has to live as long as the world may call them.
MatchWorld::MatchWorld(GameWorld& world) : m_world(world) {
    world.handle(gm::ID_GET_GUILD_MATCH_STAT_REQ, [this](Session& s, const ClientFrame&) { return onStatus(s, false); });
    world.handle(ggm::ID_C2S_STAT_REQ, [this](Session& s, const ClientFrame&) { return onStatus(s, true); });
    world.handle(gm::ID_GUILD_MATCH_BID_LIST_REQ, [this](Session& s, const ClientFrame&) { return onList(s, false, true); });
    world.handle(gm::ID_GUILD_MATCH_LIST_REQ, [this](Session& s, const ClientFrame&) { return onList(s, false, false); });
    world.handle(ggm::ID_C2S_BIDDING_LIST_REQ, [this](Session& s, const ClientFrame&) { return onList(s, true, true); });
    world.handle(ggm::ID_C2S_MATCH_GROUP_LIST_REQ,
                 [this](Session& s, const ClientFrame&) { return onList(s, true, false); });
    world.handle(gm::ID_GUILD_MATCH_BID_REQ, [this](Session& s, const ClientFrame& f) { return onBid(s, f, false); });
    world.handle(ggm::ID_C2S_BIDDING_REQ, [this](Session& s, const ClientFrame& f) { return onBid(s, f, true); });
    world.handle(gm::ID_ENTER_GUILD_MATCH_FIGHT_REQ,
                 [this](Session& s, const ClientFrame& f) { return onRoom(s, f, false); });
    world.handle(ggm::ID_C2S_MATCH_GROUP_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onRoom(s, f, true); });
    world.handle(gm::ID_GUILD_MATCH_SET_SQUARE_INFO_REQ,
                 [this](Session& s, const ClientFrame&) { return onOrderInfo(s, false); });
    world.handle(ggm::ID_C2S_SET_ORDER_INFO_REQ, [this](Session& s, const ClientFrame&) { return onOrderInfo(s, true); });
    world.handle(gm::ID_GUILD_MATCH_SET_SQUARE_REQ,
                 [this](Session& s, const ClientFrame& f) { return onOrder(s, f, false); });
    world.handle(ggm::ID_C2S_SET_ORDER_REQ, [this](Session& s, const ClientFrame& f) { return onOrder(s, f, true); });
    world.handle(gm::ID_GUILD_MATCH_BID_INFO_REQ, [this](Session& s, const ClientFrame&) { return onBidInfo(s, false); });
    world.handle(ggm::ID_C2S_BIDDING_INFO_REQ, [this](Session& s, const ClientFrame&) { return onBidInfo(s, true); });
    world.handle(gm::ID_GUILD_MATCH_REFRESH_BID_LIST_REQ,
                 [this](Session& s, const ClientFrame&) { return onList(s, false, true, true); });
    world.handle(gm::ID_QUIT_GUILD_MATCH_FIGHT_REQ, [this](Session& s, const ClientFrame& f) { return onLeaveRoom(s, f); });
    world.handle(gm::ID_SELECT_GUILD_MEMBER_INFO_REQ,
                 [this](Session& s, const ClientFrame&) { return onMemberChoice(s, false); });
    world.handle(ggm::ID_C2S_GET_GUILD_MEMBER_INFO_REQ,
                 [this](Session& s, const ClientFrame&) { return onMemberChoice(s, true); });
    world.handle(gm::ID_SELECT_GUILD_MEMBER_REQ, [this](Session& s, const ClientFrame& f) { return onChoose(s, f, false); });
    world.handle(ggm::ID_C2S_SET_MEMBER_REQ, [this](Session& s, const ClientFrame& f) { return onChoose(s, f, true); });
    world.handle(gm::ID_GUILD_MATCH_INSPIRE_REQ, [this](Session& s, const ClientFrame& f) { return onInspire(s, f); });
    world.handle(gm::ID_GUILD_MATCH_REPORT_LIST_REQ, [this](Session& s, const ClientFrame& f) { return onReports(s, f, false); });
    world.handle(ggm::ID_C2S_REPORT_LIST_REQ, [this](Session& s, const ClientFrame& f) { return onReports(s, f, true); });
    world.handle(gm::ID_GUILD_MATCH_REPORT_BY_FIGHT_NUM_REQ,
                 [this](Session& s, const ClientFrame& f) { return onRoundReport(s, f, false); });
    world.handle(ggm::ID_C2S_NEWEST_FIGHT_REPORT_REQ,
                 [this](Session& s, const ClientFrame& f) { return onRoundReport(s, f, true); });
    world.handle(gm::ID_GUILD_MATCH_MEMBER_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onMembers(s, f, false); });
    world.handle(ggm::ID_C2S_MEMBER_INFO_REQ, [this](Session& s, const ClientFrame& f) { return onMembers(s, f, true); });
    // A login learns of the tournaments that are on.
    world.addLoginNotices([this](const PlayerState& player) {
        std::vector<std::string> frames;
        std::lock_guard lock(m_mutex);
        // Version 0 means that no tournament has been set, and such a one is not announced.
        if (m_local.stage.version != 0) frames.push_back(activityNotice(false, m_local.stage));
        if (m_global.stage.version != 0) frames.push_back(activityNotice(true, m_global.stage));
        // A member who logs in during the fights finds the guild-fight channel open.
        if (player.guildId != 0 && fightsOn()) frames.push_back(fightChannelNotice(fightOf(player.guildId), true));
        return frames;
    });
    // The reports of the fights this world served; any other report is the earlier worlds' to
    // fetch (the arena keeps its fights' reports under the same request).
    m_otherReports = world.handlerOf(module_core::ID_C2S_LOAD_FIGHT_REPORT);
    // Must come after the previous handler was read above. In the other order m_otherReports would
    // be this very handler, and an unknown report would make onLoadReport call itself without end.
    world.handle(module_core::ID_C2S_LOAD_FIGHT_REPORT, [this](Session& s, const ClientFrame& f) { return onLoadReport(s, f); });
}

std::string MatchWorld::activityNotice(bool global, const MatchStage& stage) const {
    // The activity registry's record of the tournament: open with its stage and next time.
    module_core::PBMsgActiveListNotify notice;
    module_core::PBActiveOpen* a = notice.add_active_list();
    a->set_active_id(global ? 64 : 53);
    a->set_open(stage.version != 0 ? 1 : 0);
    // The parameters are positional: the stage first, then the time in seconds, one hour from now.
    a->add_param(stage.stat);
    a->add_param(static_cast<std::int32_t>(m_world.nowSeconds() + 3600));
    return TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, notice);
}

// Puts a tournament into a stage and tells the accounts that are online. The state changes under
// the lock, while the notices are sent after it is released, from the frame and the change that
// were taken inside.
void MatchWorld::setMatchStage(bool global, MatchStage stage) {
    std::string frame;
    std::optional<bool> change;
    {
        std::lock_guard lock(m_mutex);
        Tournament& t = global ? m_global : m_local;
        // A stage of the same version only moves the tournament on and keeps its bids, members,
        // orders, inspirations and rooms. A different version starts over from an empty record.
        if (stage.version != t.stage.version) {
            // A new tournament: its fights are yet to be fought (the cross-server ids from 300).
            t = Tournament{};
            // Drops this tournament's reports and keeps the other's. report() gives an existing id
            // back without computing it again, so old entries would otherwise show the previous
            // tournament's fights.
            std::erase_if(m_reports, [global](const auto& entry) { return (entry.first >= 300) == global; });
        }
        frame = moveStage(global, stage);
        change = takeFightChange();
    }
    for (const std::string& account : m_world.onlineAccounts()) m_world.notify(account, frame);
    if (change) tellFightChannel(*change, {});
}

// Sets the stage and returns the notice for the caller to send; the caller holds m_mutex. The
// comparison covers both tournaments together: when cross-server fights start while local ones are
// running, the fights were on before and still are, so no change is noted.
std::string MatchWorld::moveStage(bool global, MatchStage stage) {
    const bool before = fightsOn();
    (global ? m_global : m_local).stage = stage;
    if (fightsOn() != before) m_fightChanged = true;
    return activityNotice(global, stage);
}

// One fighting tournament is enough. The version is tested as well, so that a tournament that was
// not set does not count.
bool MatchWorld::fightsOn() const {
    return (m_local.stage.version != 0 && m_local.stage.stat == kLocalFight) ||
           (m_global.stage.version != 0 && globalFight(m_global.stage.stat));
}

// Gives the new state, true for on, and clears the mark, so that one change is announced once.
// Nullopt means there is nothing to tell.
std::optional<bool> MatchWorld::takeFightChange() {
    if (!m_fightChanged) return std::nullopt;
    m_fightChanged = false;
    return fightsOn();
}

// Does not take the lock, so it can be used by callers that hold it. The given guild is put on the
// challenger's side and rival 9101 on the defender's.
MatchWorld::GuildFight MatchWorld::fightOf(std::int32_t guildId) const {
    // The rival that stands on the other side of the guild's pairing (and cross-server group).
    return GuildFight{guildId, kRivalBase + 1, guildOf(m_world, guildId).second, rivalName(1)};
}

std::optional<MatchWorld::GuildFight> MatchWorld::guildFight(std::int32_t guildId) const {
    std::lock_guard lock(m_mutex);
    if (guildId == 0 || !fightsOn()) return std::nullopt;
    return fightOf(guildId);
}

// Sends the channel notice to every online account that is in a guild, each with its own guild's
// pairing. The sender's notice is returned instead of sent, so that a handler can place it behind
// the frames of its own reply. setMatchStage has no sender and ignores the result.
std::vector<std::string> MatchWorld::tellFightChannel(bool on, const std::string& sender) const {
    std::vector<std::string> own;
    for (const std::string& account : m_world.onlineAccounts()) {
        std::optional<PlayerState> member = m_world.account(account);
        if (!member || member->guildId == 0) continue;
        std::string notice = fightChannelNotice(fightOf(member->guildId), on);
        if (account == sender) own.push_back(std::move(notice));
        else m_world.notify(account, std::move(notice));
    }
    return own;
}

void MatchWorld::setQuickSchedule(bool quick) {
    std::lock_guard lock(m_mutex);
    m_quick = quick;
}

MatchWorld::MatchStage MatchWorld::stage(bool global) const {
    std::lock_guard lock(m_mutex);
    return (global ? m_global : m_local).stage;
}

// A copy, empty when the guild has chosen nobody; the line-up that then counts is the one order()
// gives.
std::vector<std::int32_t> MatchWorld::chosen(bool global, std::int32_t guildId) const {
    std::lock_guard lock(m_mutex);
    const Tournament& t = global ? m_global : m_local;
    auto it = t.chosen.find(guildId);
    return it == t.chosen.end() ? std::vector<std::int32_t>{} : it->second;
}

// Counts for the local tournament, the only one that has inspirations. An unknown guild or kind
// gives 0, and looking it up creates no entry.
std::int32_t MatchWorld::inspirations(std::int32_t guildId, std::int32_t type) const {
    std::lock_guard lock(m_mutex);
    auto guild = m_local.inspired.find(guildId);
    if (guild == m_local.inspired.end()) return 0;
    auto kind = guild->second.find(type);
    return kind == guild->second.end() ? 0 : kind->second;
}

// Answers -1 for an account that is in no room, because 0 is the index of the first pairing. Rooms
// are recorded for the local tournament only.
std::int32_t MatchWorld::room(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_local.rooms.find(account);
    return it == m_local.rooms.end() ? -1 : it->second;
}

// Looks for the line-up in three steps: the order that was set, then the chosen members, then the
// opening line-up of the asking player followed by the sample fighters. The result is not empty,
// since onChoose refuses an empty choice and the opening one holds at least the player. The caller
// holds m_mutex.
std::vector<std::int32_t> MatchWorld::orderOf(const Tournament& t, std::int32_t guildId, std::int32_t playerRole) const {
    auto it = t.orders.find(guildId);
    if (it != t.orders.end()) return it->second;
    // Members chosen anew stand in the order they were sent until an order is set.
    auto chosen = t.chosen.find(guildId);
    if (chosen != t.chosen.end()) return chosen->second;
    std::vector<std::int32_t> opening{playerRole};
    opening.insert(opening.end(), std::begin(kSampleFighters), std::end(kSampleFighters));
    return opening;
}

std::vector<std::int32_t> MatchWorld::order(bool global, std::int32_t guildId, std::int32_t playerRole) const {
    std::lock_guard lock(m_mutex);
    return orderOf(global ? m_global : m_local, guildId, playerRole);
}

std::int32_t MatchWorld::bid(bool global, std::int32_t guildId) const {
    std::lock_guard lock(m_mutex);
    const Tournament& t = global ? m_global : m_local;
    auto it = t.bids.find(guildId);
    return it == t.bids.end() ? 0 : it->second;
}

// Sums what the guild has promised and may still lose. A bid counts only while its tournament is
// in the bidding stage: with 300 bid locally and 200 cross-server the sum is 500 while both take
// bids, and 200 once the local one has moved on.
std::int32_t MatchWorld::heldByBids(std::int32_t guildId) const {
    std::lock_guard lock(m_mutex);
    std::int32_t held = 0;
    for (const Tournament* t : {&m_local, &m_global}) {
        // Each tournament numbers its bidding stage differently, 1 for the local and 2 for the
        // cross-server one, so the stage is compared with the number that belongs to the record in
        // hand.
        if (t->stage.stat != (t == &m_global ? kGlobalBid : kLocalBid)) continue;
        auto it = t->bids.find(guildId);
        if (it != t->bids.end()) held += it->second;
    }
    return held;
}

// Reports the stage as it stands, also when no tournament is set; the version then is 0. Only a
// player without a guild is refused.
Reply MatchWorld::onStatus(Session& s, bool global) {
    if (s.player.guildId == 0) return Reply::refuse(ec::ERR_ROLE_HAD_NO_GUILD, "not in a guild");
    std::lock_guard lock(m_mutex);
    const MatchStage& st = (global ? m_global : m_local).stage;
    if (global) {
        ggm::PBS2CMsgStatRes res;
        ggm::PBCStat* stat = res.mutable_stat();
        stat->set_match_version(st.version);
        stat->set_fight_num(st.round);
        stat->set_stat(st.stat);
        stat->set_match_type(st.type);
        return Reply{{TestServer::frame(ggm::ID_S2C_STAT_RES, res)}};
    }
    gm::PBMsgGetGuildMatchStatRes res;
    res.set_match_fight_version(st.version);
    res.set_round_num(st.round);
    res.set_match_stat(st.stat);
    res.set_match_type(st.type);
    return Reply{{TestServer::frame(gm::ID_GET_GUILD_MATCH_STAT_RES, res)}};
}

namespace {

// The guild's materials and name as the guild world keeps them.
std::pair<std::int32_t, std::string> guildOf(const GameWorld& world, std::int32_t guildId) {
    // Without a guild module, for an id that is not positive and for a guild the module does not
    // know, the answer is 0 materials and a name made of the id. With 0 materials any positive bid
    // is refused in onBid.
    auto* guilds = dynamic_cast<GuildWorld*>(world.module("guild"));
    if (guilds == nullptr || guildId <= 0) return {0, "Guild " + std::to_string(guildId)};
    std::optional<GuildWorld::Guild> g = guilds->guild(static_cast<std::uint32_t>(guildId));
    if (!g) return {0, "Guild " + std::to_string(guildId)};
    return {static_cast<std::int32_t>(g->materials), g->name};
}

}  // namespace

namespace {

// The bidding list: the rival guilds with their standing bids and the player's guild with its
// own, ranked by bid (then by guild id), the player's guild's rank, its materials left and bid.
template <typename List>
void fillBidList(List& list, std::int32_t guildId, const std::string& guildName, std::int32_t left, std::int32_t bid,
                 bool canBid) {
    // Fills the list of either protocol, whose list classes share these setters. Four rivals stand
    // at 400, 300, 200 and 100. A player's guild with an id below 9101 that bids 300 ties with the
    // second rival and is placed ahead of it, so it ranks second.
    struct Entry {
        std::int32_t guildId, bid;
        std::string name;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < 4; ++i) entries.push_back({kRivalBase + i, 400 - 100 * i, rivalName(i)});
    // A player without a guild sees the rivals alone. No entry matches guild id 0 then, so the own
    // rank stays unset.
    if (guildId != 0) entries.push_back({guildId, bid, guildName});
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        return x.bid != y.bid ? x.bid > y.bid : x.guildId < y.guildId;
    });
    module_rank::PBS2CRankList* rank = list.mutable_rank();
    for (size_t i = 0; i < entries.size(); ++i) {
        module_rank::PBS2CRankInfo* row = rank->add_rank_list();
        row->set_rank(static_cast<std::int32_t>(i) + 1);
        row->set_param(entries[i].bid);
        row->set_guild_cur_people_num(entries[i].guildId == guildId ? 6 : 4);
        module_define::PBRoleDisplay* leader = row->mutable_role_display();
        leader->set_role_id(entries[i].guildId * 10);
        leader->set_role_name(entries[i].name);
        leader->set_role_lvl(2);
        leader->set_power(100000 - static_cast<std::int64_t>(i) * 1000);
        leader->set_main_hero_id(1001);
        if (entries[i].guildId == guildId) rank->set_role_cur_rank(static_cast<std::int32_t>(i) + 1);
    }
    list.mutable_cur_guild_materials()->set_props_type(1);
    list.mutable_cur_guild_materials()->set_props_info_id(module_props::NUMERICAL_MATERIALS);
    list.mutable_cur_guild_materials()->set_props_num(left);
    list.mutable_bid_guild_materials()->set_props_type(1);
    list.mutable_bid_guild_materials()->set_props_info_id(module_props::NUMERICAL_MATERIALS);
    list.mutable_bid_guild_materials()->set_props_num(bid);
    list.set_is_can_bid(canBid);
}

}  // namespace

// Answers four requests: the bidding list, its refresh, and the list of matches of either
// tournament. The bidding branches collect frames in `reply` and run on to the quick schedule at
// the end, while the match lists return on their own.
Reply MatchWorld::onList(Session& s, bool global, bool bid, bool refresh) {
    const std::int32_t guildId = s.player.guildId;
    const auto [materials, guildName] = guildOf(m_world, guildId);
    std::lock_guard lock(m_mutex);
    const Tournament& t = global ? m_global : m_local;
    const MatchStage& st = t.stage;
    const bool bidding = global ? st.stat == kGlobalBid : st.stat == kLocalBid;
    // The bidding list is for the bidding stage and the match list for the stages outside it,
    // hence the comparison of the two flags. A refresh that comes too late gets its own code,
    // provided there is a tournament at all.
    if (st.version == 0 || bid != bidding) {
        if (refresh && st.version != 0) return Reply::refuse(ec::ERR_GUILD_MATCH_NOT_IN_BID_STAT, "not bidding");
        return Reply::refuse(global ? ec::ERR_GGM_STAT_CHANGE_FAILED : ec::ERR_GUILD_MATCH_WRONG_STAT,
                             "that list is not this stage's");
    }
    auto bidOf = t.bids.find(guildId);
    const std::int32_t standing = bidOf == t.bids.end() ? 0 : bidOf->second;
    // The guild world's materials are not lowered by a bid, so the standing bid is subtracted
    // here: 1000 held and 300 bid leave 700.
    const std::int32_t left = materials - standing;
    const std::int32_t nextCd = static_cast<std::int32_t>(m_world.nowSeconds() + 600);
    Reply reply;
    // The member's view of the guild's materials (its guild record in the role's values) follows
    // what the guild holds beside its bids.
    if (bid && guildId != 0) {
        module_core::PBMsgRoleNumericalValueNotify notice;
        module_core::PBRoleGuildBase* guild = notice.mutable_numerical()->mutable_guild();
        guild->set_guild_id(static_cast<std::uint32_t>(guildId));
        guild->set_guild_name(guildName);
        // The field is unsigned. A guild that holds less than it has bid would show a huge number
        // without the lower bound of 0.
        guild->set_guild_total_materials(static_cast<std::uint32_t>(std::max(left, 0)));
        reply.frames.push_back(TestServer::frame(module_core::ID_PLAYER_NUMERICAL_NOTIFY, notice));
    }
    if (global) {
        if (bid) {
            ggm::PBS2CMsgBiddingListRes res;
            fillBidList(*res.mutable_bidding_list(), guildId, guildName, left, standing, guildId != 0 && left > 0);
            reply.frames.push_back(TestServer::frame(ggm::ID_S2C_BIDDING_LIST_RES, res));
        } else {
            ggm::PBS2CMsgMatchGroupListRes res;
            res.set_next_fight_cd(nextCd);
            if (st.type == kScore) {
                // Group 0 is the player's guild against 9101 at ranks 1 and 2, and group 1 is 9102
                // against 9103 at ranks 3 and 4. The results stay 0, as the score round's list
                // shows no winners.
                for (int g = 0; g < groupCount(kScore); ++g) {
                    ggm::PBCMatchGroupFightInfo* pair = res.add_score_group_list();
                    fillGuild(*pair->mutable_src_guild(), g == 0 ? guildId : kRivalBase + 2 * g,
                              g == 0 ? guildName : rivalName(2 * g), 2 * g + 1, 0);
                    fillGuild(*pair->mutable_des_guild(), kRivalBase + 2 * g + 1, rivalName(2 * g + 1), 2 * g + 2, 0);
                }
            } else {
                bracket(res, guildId, guildName, st.type, st.stat);
            }
            return Reply{{TestServer::frame(ggm::ID_S2C_MATCH_GROUP_LIST_RES, res)}};
        }
    } else if (bid) {
        gm::PBGuildBidList list;
        fillBidList(list, guildId, guildName, left, standing, guildId != 0 && left > 0);
        // The same list answers the first request and the refresh, each under its own reply.
        if (refresh) {
            gm::PBMsgGuildMatchRefreshBidListRes res;
            *res.mutable_list() = std::move(list);
            reply.frames.push_back(TestServer::frame(gm::ID_GUILD_MATCH_REFRESH_BID_LIST_RES, res));
        } else {
            gm::PBMsgGuildMatchBidListRes res;
            *res.mutable_bid_list() = std::move(list);
            reply.frames.push_back(TestServer::frame(gm::ID_GUILD_MATCH_BID_LIST_RES, res));
        }
    } else {
        gm::PBMsgMatchListRes res;
        res.set_next_cd(nextCd);
        for (int i = 0; i < localPairCount(st.type); ++i)
            localPair(*res.mutable_match_list()->add_match_brief(), i, guildId, guildName, st.stat >= kLocalFightEnd);
        return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_LIST_RES, res)}};
    }
    // The quick schedule ends the bidding once the guild's bid is listed back to it.
    if (m_quick && standing > 0) {
        // The local tournament goes on to setting its order. The cross-server one goes to the
        // preparation of its current round: kind 1 to stage 3, kind 3 to stage 5. An unset kind 0
        // is treated as the first.
        const std::int32_t next = global ? kGlobalPrepareScore + std::max(st.type, 1) - 1 : kLocalSetSquare;
        // The version is kept, and the round goes back to 0, so that no fight counts as fought
        // yet.
        const std::string notice = moveStage(global, {st.version, 0, next, st.type});
        reply.frames.push_back(notice);
        // The asking player gets the stage notice in the reply, behind the list it asked for; the
        // other accounts are notified separately. Without the test the player would receive it
        // twice.
        for (const std::string& account : m_world.onlineAccounts())
            if (account != s.player.account) m_world.notify(account, notice);
        if (std::optional<bool> change = takeFightChange())
            for (std::string& own : tellFightChannel(*change, s.player.account)) reply.frames.push_back(std::move(own));
    }
    return reply;
}

// Offers the fixed bid amounts together with what the guild has left. The amounts are not filtered
// by what is left, because onBid makes that check when one of them is sent.
Reply MatchWorld::onBidInfo(Session& s, bool global) {
    const std::int32_t guildId = s.player.guildId;
    const std::int32_t materials = guildOf(m_world, guildId).first;
    std::lock_guard lock(m_mutex);
    const Tournament& t = global ? m_global : m_local;
    if (guildId == 0)
        return Reply::refuse(global ? ec::ERR_GGM_WRONG_GUILD_ID : ec::ERR_GUILD_MATCH_GUILD_NOT_IN_MATCH, "no guild");
    if (t.stage.stat != (global ? kGlobalBid : kLocalBid))
        return Reply::refuse(global ? ec::ERR_GGM_NOT_IN_BID_STAT : ec::ERR_GUILD_MATCH_NOT_IN_BID_STAT, "not bidding");
    auto bidOf = t.bids.find(guildId);
    const std::int32_t left = materials - (bidOf == t.bids.end() ? 0 : bidOf->second);
    auto fill = [&](module_props::PBPropsInfo& p, std::int32_t amount) {
        p.set_props_type(1);
        p.set_props_info_id(module_props::NUMERICAL_MATERIALS);
        p.set_props_num(amount);
    };
    if (global) {
        ggm::PBS2CMsgBiddingInfoRes res;
        for (std::int32_t amount : kBidChoices) fill(*res.add_guild_material(), amount);
        fill(*res.mutable_cur_guild_materials(), left);
        return Reply{{TestServer::frame(ggm::ID_S2C_BIDDING_INFO_RES, res)}};
    }
    gm::PBMsgGuildMatchBidInfoRes res;
    for (std::int32_t amount : kBidChoices) fill(*res.add_bid_materials_list(), amount);
    fill(*res.mutable_cur_guild_materials(), left);
    return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_BID_INFO_RES, res)}};
}

// Raises the guild's bid by the amount sent and answers the new total. Amounts add up: with 600
// materials, bids of 200 and 300 stand at 500, and a further 200 is refused. The two tournaments'
// bids are checked separately, each against the guild's full materials.
Reply MatchWorld::onBid(Session& s, const ClientFrame& f, bool global) {
    std::int32_t amount = 0;
    if (global) {
        auto req = f.as<ggm::PBC2SMsgBiddingReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a bid body");
        amount = req->guild_materials();
    } else {
        auto req = f.as<gm::PBMsgGuildMatchBidReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a bid body");
        amount = req->guild_materials();
    }
    const std::int32_t guildId = s.player.guildId;
    const std::int32_t materials = guildOf(m_world, guildId).first;
    std::lock_guard lock(m_mutex);
    Tournament& t = global ? m_global : m_local;
    if (guildId == 0)
        return Reply::refuse(global ? ec::ERR_GGM_WRONG_GUILD_ID : ec::ERR_GUILD_MATCH_GUILD_NOT_IN_MATCH, "no guild");
    if (t.stage.stat != (global ? kGlobalBid : kLocalBid))
        return Reply::refuse(global ? ec::ERR_GGM_NOT_IN_BID_STAT : ec::ERR_GUILD_MATCH_NOT_IN_BID_STAT, "not bidding");
    if (amount <= 0)
        return Reply::refuse(global ? ec::ERR_GGM_BIDDING_TYPE_UNKNOWMN : ec::ERR_INVALID_PARAME, "no amount");
    // Indexing creates an entry of 0 for a guild that has not bid, so the refusal below erases it
    // again. The reference is dead after that erase.
    std::int32_t& sofar = t.bids[guildId];
    // Added in 64 bits, because two large 32-bit amounts could overflow and slip under the limit.
    if (static_cast<std::int64_t>(sofar) + amount > materials) {
        if (sofar == 0) t.bids.erase(guildId);
        return Reply::refuse(ec::ERR_PROPS_NOT_ENOUGH, "the guild holds fewer materials");
    }
    sofar += amount;
    if (global) {
        ggm::PBC2SMsgBiddingRes res;
        res.set_guild_materials(sofar);
        return Reply{{TestServer::frame(ggm::ID_S2C_BIDDING_RES, res)}};
    }
    gm::PBMsgGuildMatchBidRes res;
    res.set_guild_materials(sofar);
    return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_BID_RES, res)}};
}

namespace {

// A side's state in a room: who fights now (the member of the next fight, the last one once all
// have fought), the heroes and spirits left of that member, and what fell.
template <typename Info>
void fillFightInfo(Info& info, const MatchWorld::Side& side, int done) {
    // The remainder lets a side with fewer members than fights send them again from the first: a
    // single member fights every time, and with two members the third fight is the first one's
    // again. The side must have at least one fighter, or this divides by zero.
    const MatchWorld::Fighter& now = side.fighters[static_cast<size_t>(std::min(done, MatchWorld::kFightsPerMatch - 1)) %
                                                   side.fighters.size()];
    displayOf(now, *info.mutable_role_display());
    for (std::int32_t hero : {1001, 1002}) {
        module_hero::PBHeroSimpleInfo* h = info.mutable_hero_list()->add_hero_list();
        h->set_hero_id(hero);
        h->set_hero_level(now.level);
    }
    // Runs 3, 2, 1 for 0, 1 and 2 fights done and starts again at 3.
    info.set_remain_energy(3 - done % 3);
}

template <typename Roles>
void fillResults(Roles& roles, const MatchWorld::Side& side, bool attacker) {
    // Lists at most one member per fight, and fewer when the side is smaller.
    for (size_t k = 0; k < side.fighters.size() && k < static_cast<size_t>(MatchWorld::kFightsPerMatch); ++k) {
        auto* role = roles.Add();
        displayOf(side.fighters[k], *role->mutable_role_display());
        // The attacker wins the odd fights, so its second member fell, and the defender's first
        // and third.
        role->set_is_dead(attacker ? k == 1 : k != 1);
    }
}

}  // namespace

// Shows one match as it stands at this stage. Before the fights a room holds only the two guilds,
// during them also both current fighters, and afterwards the members with who fell. Only the local
// tournament records who is in which room.
Reply MatchWorld::onRoom(Session& s, const ClientFrame& f, bool global) {
    std::lock_guard lock(m_mutex);
    Tournament& t = global ? m_global : m_local;
    const MatchStage& st = t.stage;
    if (global) {
        auto req = f.as<ggm::PBC2SMsgMatchGroupInfoReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a room body");
        if (st.version == 0 || st.stat < 3) return Reply::refuse(ec::ERR_GGM_STAT_CHANGE_FAILED, "no rooms yet");
        // The kind must be the current round's, because the group count checked next and the state
        // shown both depend on it.
        if (req->match_type() != st.type)
            return Reply::refuse(ec::ERR_GGM_MATCH_TYPE, "not this round's kind of match");
        if (req->group_index() < 0 || req->group_index() >= groupCount(st.type))
            return Reply::refuse(ec::ERR_GGM_WRONG_MATCH_GROUP_IDX, "no group " + std::to_string(req->group_index()));
        const int g = req->group_index();
        const auto [a, b] = sides(s, true, g);
        ggm::PBS2CMsgMatchGroupInfoRes res;
        ggm::PBCurFightStat* stat = res.mutable_stat();
        stat->set_guild_match_index(g);
        stat->set_match_type(st.type);
        const bool over = globalOver(st.stat);
        fillGuild(*stat->mutable_src_guild_info(), a.guildId, a.name, 1, over ? 1 : 0);
        fillGuild(*stat->mutable_des_guild_info(), b.guildId, b.name, 2, over ? 2 : 0);
        const int done = fightsDone(true, st.type);
        if (globalFight(st.stat)) {
            fillFightInfo(*res.mutable_src_player_fight_info(), a, done);
            fillFightInfo(*res.mutable_des_player_fight_info(), b, done);
        }
        if (over) {
            fillResults(*res.mutable_src_guild_fight_result()->mutable_player_list(), a, true);
            fillResults(*res.mutable_des_guild_fight_result()->mutable_player_list(), b, false);
        }
        return Reply{{TestServer::frame(ggm::ID_S2C_MATCH_GROUP_INFO_RES, res)}};
    }
    auto req = f.as<gm::PBMsgEnterGuildMatchFightReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a room body");
    if (st.version == 0 || st.stat < kLocalSetSquare) return Reply::refuse(ec::ERR_GUILD_MATCH_WRONG_STAT, "no rooms yet");
    const int index = req->guild_match_index();
    if (index < 0 || index >= localPairCount(st.type))
        return Reply::refuse(ec::ERR_GUILD_MATCH_INDEX, "no pairing " + std::to_string(index));
    const auto [a, b] = sides(s, false, index);
    gm::PBMsgEnterGuildMatchFightRes res;
    gm::PBGuildMatchCurFightStat* stat = res.mutable_stat();
    stat->set_guild_match_index(index);
    stat->set_next_fight_cd(static_cast<std::int32_t>(m_world.nowSeconds() + 600));
    stat->set_total_fight_num(kFightsPerMatch);
    gm::PBMatchPairBrief pair;
    // For an index other than 0 localPair ignores the guild passed in and derives the rival from
    // the index. The result is the same guild that `a` holds.
    localPair(pair, index, a.guildId, a.name, st.stat >= kLocalFightEnd);
    *stat->add_guild_square() = pair.guild_1();
    *stat->add_guild_square() = pair.guild_2();
    // Marks the second of the two guilds just added, so it has to follow both adds.
    stat->mutable_guild_square(1)->set_sqaure_type(1);
    const int done = fightsDone(false, st.type);
    if (st.stat == kLocalFight) {
        // Both sides' fighters now; the buffs on sale only to the player's own guild.
        for (const Side* side : {&a, &b}) {
            gm::PBGuildMatchHeroSquareInfo* info = res.add_square_info();
            fillFightInfo(*info, *side, done);
            fillBuffs<gm::PBGuildMatchBuff>(*info->mutable_buff_list()->mutable_buff_list(), side->guildId,
                                            side->guildId == s.player.guildId);
        }
    }
    if (st.stat >= kLocalFightEnd) {
        fillResults(*res.add_result_role_list()->mutable_role_list(), a, true);
        fillResults(*res.add_result_role_list()->mutable_role_list(), b, false);
    }
    // Recorded last, after all checks, so that a refused request leaves the account in its former
    // room. Entering a second room replaces the first, and onLeaveRoom accepts only the one noted
    // here.
    t.rooms[s.player.account] = index;
    return Reply{{TestServer::frame(gm::ID_ENTER_GUILD_MATCH_FIGHT_RES, res)}};
}

// Returns 0 when the line-up may be changed and otherwise the error code to refuse with; the
// callers test it as a condition. Local line-ups are open in stage 2 only, cross-server ones
// through stages 3 to 6. The caller holds m_mutex.
std::int32_t MatchWorld::lineUpRefusal(const Session& s, bool global) const {
    const MatchStage& st = (global ? m_global : m_local).stage;
    if (s.player.guildId == 0) return global ? ec::ERR_GGM_WRONG_GUILD_ID : ec::ERR_GUILD_MATCH_GUILD_NOT_IN_MATCH;
    if (global) return st.version != 0 && globalPrepare(st.stat) ? 0 : ec::ERR_GGM_NOT_IN_PREPARE_STAT;
    return st.version != 0 && st.stat == kLocalSetSquare ? 0 : ec::ERR_GUILD_MATCH_NOT_IN_SET_SQUARE_STAT;
}

// Sends the fielded members in fighting order together with the price of a change, one order
// token. onOrder takes exactly that price.
Reply MatchWorld::onOrderInfo(Session& s, bool global) {
    std::lock_guard lock(m_mutex);
    if (std::int32_t code = lineUpRefusal(s, global)) return Reply::refuse(code, "the line-up is closed");
    const std::vector<Fighter> roles = fielded(s, global, s.player.guildId);
    auto fill = [&](auto& res) {
        for (const Fighter& f : roles) displayOf(f, *res.add_role_list());
        module_props::PBPropsInfo* cost = res.mutable_consume()->add_props_list();
        cost->set_props_info_id(kOrderCostItem);
        cost->set_props_num(1);
    };
    return twinReply<ggm::PBS2CMsgSetOrderInfoRes, gm::PBMsgGuildMatchSetSquareInfoRes>(
        global, ggm::ID_S2C_SET_ORDER_INFO_RES, gm::ID_GUILD_MATCH_SET_SQUARE_INFO_RES, fill);
}

Reply MatchWorld::onOrder(Session& s, const ClientFrame& f, bool global) {
    const auto ids = roleIdsOf<ggm::PBC2SMsgSetOrderReq, gm::PBMsgGuildMatchSetSquareReq>(f, global);
    if (!ids) return Reply::refuse(ec::ERR_INVALID_PARAME, "not an order body");
    const std::vector<std::int32_t>& sent = *ids;
    std::lock_guard lock(m_mutex);
    if (std::int32_t code = lineUpRefusal(s, global)) return Reply::refuse(code, "the line-up is closed");
    Tournament& t = global ? m_global : m_local;
    const std::vector<std::int32_t> current = orderOf(t, s.player.guildId, s.player.roleId);
    // The new order must hold exactly the fielded members.
    std::vector<std::int32_t> a = sent, b = current;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // Comparing sorted copies accepts any rearrangement and nothing else: for members 1, 2, 3 the
    // order 3, 1, 2 passes, while 1, 1, 2 and 1, 2 are refused.
    if (a != b)
        return Reply::refuse(global ? ec::ERR_GGM_SET_MEMBER_CLIENT_PARAM : ec::ERR_GUILD_MATCH_DECIDE_MEMBER_WRONG_PARAM,
                             "the order is not of the fielded members");
    std::vector<std::string> frames;
    // Sending the order that already stands costs no token and stores nothing, but is still
    // answered as a success.
    if (sent != current) {
        const BagItem* grid = nullptr;
        for (const BagItem& item : s.player.bag)
            if (item.itemId == kOrderCostItem && item.count > 0) grid = &item;
        if (grid == nullptr) return Reply::refuse(ec::ERR_PROPS_NOT_ENOUGH, "no order token");
        // The position is copied first because grid points into the bag that takeItem is about to
        // change.
        const std::int32_t pos = grid->pos;
        s.player.takeItem(pos, 1);
        const BagItem* left = s.player.itemAt(pos);
        // Nothing left at the position means that the last token was used, so the position goes
        // out as removed; otherwise the entry goes out with its new count.
        frames.push_back(left != nullptr ? GameWorld::bagNotice({*left}, {}) : GameWorld::bagNotice({}, {pos}));
        t.orders[s.player.guildId] = sent;
    }
    if (global) {
        frames.push_back(TestServer::frame(ggm::ID_S2C_SET_ORDER_RES, ggm::PBS2CMsgSetOrderRes{}));
    } else {
        frames.push_back(TestServer::frame(gm::ID_GUILD_MATCH_SET_SQUARE_RES, gm::PBMsgGuildMatchSetSquareRes{}));
    }
    return Reply{frames};
}

// ---- the members, their choice and the rooms' fighters ----

std::vector<MatchWorld::Fighter> MatchWorld::candidates(const Session& s) const {
    // Everyone the player may field: the player first, then the other guild members, then the
    // sample fighters and the bench. The player is skipped among the guild's members so as not to
    // be listed twice. Without a guild or a guild module the samples still follow.
    std::vector<Fighter> out{{s.player.roleId, s.player.roleName, s.player.level, 52000, 1001}};
    if (auto* guilds = dynamic_cast<GuildWorld*>(m_world.module("guild")); guilds && s.player.guildId > 0) {
        if (auto g = guilds->guild(static_cast<std::uint32_t>(s.player.guildId))) {
            std::int64_t power = 48000;
            // The power is lowered before it is used, so the first member gets 47000 and the next
            // 46000. The samples below count down in the same way from 29000, and the bench
            // continues where the fighters stop.
            for (const GuildWorld::Member& m : g->members)
                if (m.roleId != s.player.roleId) out.push_back({m.roleId, m.name, 30, power -= 1000, m.faceId});
        }
    }
    std::int64_t power = 30000;
    auto sample = [&](std::int32_t id) { out.push_back({id, "Fighter " + std::to_string(id % 10), 20, power -= 1000, 1002}); };
    for (std::int32_t id : kSampleFighters) sample(id);
    for (std::int32_t id : kBenchMembers) sample(id);
    return out;
}

MatchWorld::Fighter MatchWorld::fighterOf(const Session& s, std::int32_t roleId) const {
    for (const Fighter& f : candidates(s))
        if (f.roleId == roleId) return f;
    return {roleId, "Fighter " + std::to_string(roleId % 10), 20, 20000, 1002};
}

std::vector<MatchWorld::Fighter> MatchWorld::fielded(const Session& s, bool global, std::int32_t guildId) const {
    std::vector<Fighter> out;
    // Keeps the order of orderOf, because a position in the line-up decides which fight the member
    // takes. The caller holds m_mutex.
    for (std::int32_t id : orderOf(global ? m_global : m_local, guildId, s.player.roleId)) out.push_back(fighterOf(s, id));
    return out;
}

namespace {

// A rival guild's three fielded members.
MatchWorld::Side rivalSide(std::int32_t guildId, const std::string& name) {
    MatchWorld::Side side{guildId, name, {}};
    // The members' ids follow the leader's, id * 10: guild 9101 fields roles 91011 to 91013 with
    // power 20000, 19000 and 18000. The same guild thus gets the same fighters each time it is
    // asked for.
    for (std::int32_t k = 1; k <= 3; ++k)
        side.fighters.push_back({guildId * 10 + k, name + " fighter " + std::to_string(k), 25, 21000 - 1000 * k, 1002});
    return side;
}

}  // namespace

MatchWorld::Side MatchWorld::ownSide(const Session& s, bool global) const {
    return Side{s.player.guildId, guildOf(m_world, s.player.guildId).second, fielded(s, global, s.player.guildId)};
}

std::pair<MatchWorld::Side, MatchWorld::Side> MatchWorld::sides(const Session& s, bool global, int index) const {
    // The player's guild heads the first pairing (group); the others are rivals, as the lists
    // and rooms name them.
    Side first = index == 0 ? ownSide(s, global) : rivalSide(kRivalBase + 2 * index, rivalName(2 * index));
    return {std::move(first), rivalSide(kRivalBase + 2 * index + 1, rivalName(2 * index + 1))};
}

// How many fights of a match are over, which limits the reports that can be asked for. Across
// servers a round before the current one is complete and a later one has none. In the current
// round the stage's round number counts, held between 0 and kFightsPerMatch. The local tournament
// ignores the kind.
int MatchWorld::fightsDone(bool global, std::int32_t matchType) const {
    const MatchStage& st = (global ? m_global : m_local).stage;
    if (global) {
        if (matchType < st.type) return kFightsPerMatch;
        if (matchType > st.type) return 0;
        if (globalOver(st.stat)) return kFightsPerMatch;
        return globalFight(st.stat) ? std::clamp(st.round, 0, kFightsPerMatch) : 0;
    }
    if (st.stat >= kLocalFightEnd) return kFightsPerMatch;
    return st.stat == kLocalFight ? std::clamp(st.round, 0, kFightsPerMatch) : 0;
}

namespace {

// A fight of two members, computed as the client replays it: the sample battle, won by the
// attacker when `attackerWins`, with both sides' cards and every step.
module_fight::PBFightEndReport computedFight(const WorldSettings& settings, bool attackerWins) {
    battle::FLog log;
    battle::CSkillMgr skills(log);
    skills.OnJsonLoadSkill(settings.skillLines);
    // The fixed seed makes the same outcome give the same battle on each computation. The objects
    // are declared in the order in which they use each other, so each one outlives those that
    // refer to it.
    battle::SeededRandom random(7);
    battle::CFightManager engine(skills, random, log, battle::FightVerifySettings{settings.verifyPrefix, [] { return 0; }});
    const module_fight::PBFightReport sample = sampleFightReport(attackerWins);
    battle::FightReportProvider provider(sample, std::nullopt, engine);
    module_fight::PBFightEndReportList ends;
    battle::FightReportReader::read(provider, ends);
    // An empty result list gives a blank report, which the steps below and report() still
    // complete.
    module_fight::PBFightEndReport report = ends.end_report_size() > 0 ? ends.end_report(0) : module_fight::PBFightEndReport{};
    // Without the battle-skill lines the engine computes nothing: the replay then shows both
    // cards and ends at once on the outcome.
    auto cards = [](const module_fight::PBSquareReport& square, module_fight::PBClientSquare& client) {
        // Cards the engine has already written are kept; adding the sample's again would show each
        // hero twice.
        if (client.herolist_size() > 0) return;
        for (const module_fight::PBHeroReport& hero : square.herolist()) *client.add_herolist() = hero.heroclient();
    };
    cards(sample.square().src(0), *report.mutable_src_client());
    cards(sample.square().dec(0), *report.mutable_dec_client());
    report.set_map_id(sample.map_id());
    return report;
}

}  // namespace

// Makes the report of one fight on first demand and returns its id. Later calls return the stored
// one, so a report stays the same once it has been seen. `number` counts from 1, both sides need a
// fighter, and the caller holds m_mutex.
std::int64_t MatchWorld::report(bool global, std::int32_t matchType, int index, int number, const Side& a, const Side& b) {
    // The id encodes the match: local pairing 1, fight 2 is 112, and kind 2, group 3, fight 1 is
    // 300 + 80 + 30 + 1 = 411. Forty ids per kind are room for four groups of ten. Local ids stay
    // below 300, the border by which setMatchStage and onLoadReport tell the tournaments apart.
    const std::int64_t id = global ? 300 + matchType * 40 + index * 10 + number : 100 + index * 10 + number;
    if (m_reports.count(id)) return id;
    const bool attackerWins = number % 2 == 1;
    module_fight::PBFightEndReport r = computedFight(m_world.settings(), attackerWins);
    // Fight 1 takes the first member of each side. A shorter side starts again from its first
    // member, just as fillFightInfo picks the current fighter.
    const Fighter& attacker = a.fighters[static_cast<size_t>(number - 1) % a.fighters.size()];
    const Fighter& defender = b.fighters[static_cast<size_t>(number - 1) % b.fighters.size()];
    displayOf(attacker, *r.mutable_role_display1());
    displayOf(defender, *r.mutable_role_display2());
    r.mutable_src_client()->set_name(attacker.name);
    r.mutable_dec_client()->set_name(defender.name);
    r.set_name1(a.name);
    r.set_name2(b.name);
    r.set_src_id(attacker.roleId);
    r.set_dec_id(defender.roleId);
    // 1 means that the attacker won and 2 the defender; onReports turns this into a result for
    // each side.
    r.set_fight_result(attackerWins ? 1 : 2);
    r.set_report_type(kGuildMatchReport);
    m_reports[id] = std::move(r);
    return id;
}

// Sends everyone who could be chosen, not those chosen now. onChoose checks against the same
// candidates, so an id from this list is accepted.
Reply MatchWorld::onMemberChoice(Session& s, bool global) {
    std::lock_guard lock(m_mutex);
    if (std::int32_t code = lineUpRefusal(s, global)) return Reply::refuse(code, "the line-up is closed");
    auto fill = [&](auto& res) {
        for (const Fighter& f : candidates(s)) displayOf(f, *res.add_role_list());
    };
    return twinReply<ggm::PBS2CMsgGetGuildMemberInfoRes, gm::PBMsgSelectGuildMemberInfoRes>(
        global, ggm::ID_S2C_GET_GUILD_MEMBER_INFO_RES, gm::ID_SELECT_GUILD_MEMBER_INFO_RES, fill);
}

// Stores the members the guild fields, in the order they were sent. All checks come before the
// first change, so a refused choice leaves the former line-up standing.
Reply MatchWorld::onChoose(Session& s, const ClientFrame& f, bool global) {
    const auto ids = roleIdsOf<ggm::PBC2SMsgSetMemberReq, gm::PBMsgSelectGuildMemberReq>(f, global);
    if (!ids) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a member body");
    const std::vector<std::int32_t>& sent = *ids;
    const std::vector<Fighter> members = candidates(s);
    std::lock_guard lock(m_mutex);
    if (std::int32_t code = lineUpRefusal(s, global)) return Reply::refuse(code, "the line-up is closed");
    // Each chosen member once, every one of the guild, at most the fielding limit.
    const std::int32_t wrong = global ? ec::ERR_GGM_SET_MEMBER_CLIENT_PARAM : ec::ERR_GUILD_MATCH_DECIDE_MEMBER_WRONG_PARAM;
    if (sent.empty() || sent.size() > static_cast<size_t>(kMaxFielded))
        return Reply::refuse(wrong, std::to_string(sent.size()) + " members chosen");
    std::set<std::int32_t> seen;
    for (std::int32_t id : sent) {
        const bool member = std::any_of(members.begin(), members.end(), [id](const Fighter& m) { return m.roleId == id; });
        // The insert fails for an id that was seen before, so sending 5, 7, 5 is refused at the
        // second 5.
        if (!member || !seen.insert(id).second) return Reply::refuse(wrong, "role " + std::to_string(id) + " cannot be chosen");
    }
    Tournament& t = global ? m_global : m_local;
    t.chosen[s.player.guildId] = sent;
    // orderOf prefers a set order to the chosen members. If the old order stayed, the former
    // members would go on fighting and the new choice would have no effect.
    t.orders.erase(s.player.guildId);
    Reply reply;
    if (global) {
        reply.frames.push_back(TestServer::frame(ggm::ID_S2C_SET_MEMBER_RES, ggm::PBS2CMsgSetMemberRes{}));
    } else {
        reply.frames.push_back(TestServer::frame(gm::ID_SELECT_GUILD_MEMBER_RES, gm::PBMsgSelectGuildMemberRes{}));
    }
    // The quick schedule fights the first round once the line-up stands.
    if (m_quick) {
        const MatchStage st = t.stage;
        // Local fights are stage 3. Across servers the fight stage follows the kind of round: kind
        // 1 gives 7 and kind 4 gives 10, with an unset 0 treated as 1.
        const std::int32_t next = global ? kGlobalFightScore + std::max(st.type, 1) - 1 : kLocalFight;
        // Round 1 makes fightsDone answer 1, so the first fight's report can be fetched at once.
        const std::string notice = moveStage(global, {st.version, 1, next, st.type});
        reply.frames.push_back(notice);
        for (const std::string& account : m_world.onlineAccounts())
            if (account != s.player.account) m_world.notify(account, notice);
        // Empty when the other tournament was already fighting, as the channel is open then.
        // Otherwise the player's own channel notice follows the stage notice in the reply, and the
        // other guild members online are told directly.
        if (std::optional<bool> change = takeFightChange())
            for (std::string& own : tellFightChannel(*change, s.player.account)) reply.frames.push_back(std::move(own));
    }
    return reply;
}

// ---- inspirations ----

template <typename Buff, typename List>
void MatchWorld::fillBuffs(List& list, std::int32_t guildId, bool forSale) const {
    // A guild that has not inspired has no entry, yet both kinds are still listed, with a count of
    // 0. The caller holds m_mutex.
    auto it = m_local.inspired.find(guildId);
    for (std::int32_t type : {kGoldInspire, kPropsInspire}) {
        std::int32_t count = 0;
        if (it != m_local.inspired.end() && it->second.count(type)) count = it->second.at(type);
        Buff* buff = list.Add();
        buff->set_type(type);
        buff->set_inspire_type(type);
        buff->set_value(kInspireValue);
        // The total grows evenly: after three inspirations it is three times kInspireValue.
        buff->set_role_buff_value(count * kInspireValue);
        // A side that is not the player's own shows its buffs without a price.
        if (!forSale) continue;
        module_props::PBPropsInfo* price = buff->mutable_next_consume()->add_props_list();
        price->set_props_type(type == kGoldInspire ? 1 : 2);
        price->set_props_info_id(type == kGoldInspire ? module_props::NUMERICAL_GOLD : kInspireItem);
        // Gold gets dearer with each inspiration, so after two the third costs three steps,
        // whereas the item's price stays at one. onInspire has to charge by the same formula.
        price->set_props_num(type == kGoldInspire ? kInspireGoldStep * (count + 1) : 1);
    }
}

// Buys one inspiration for the player's guild in the local tournament. Stage, pairing, kind and
// limit are checked before the payment, and the count rises only after it, so a refusal costs
// nothing and adds nothing.
Reply MatchWorld::onInspire(Session& s, const ClientFrame& f) {
    auto req = f.as<gm::PBMsgGuildMatchInspireReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not an inspiration body");
    std::lock_guard lock(m_mutex);
    const MatchStage& st = m_local.stage;
    if (st.version == 0 || st.stat != kLocalFight) return Reply::refuse(ec::ERR_GUILD_MATCH_WRONG_STAT, "no fights now");
    const int index = req->guild_match_index();
    if (index < 0 || index >= localPairCount(st.type))
        return Reply::refuse(ec::ERR_GUILD_MATCH_INDEX, "no pairing " + std::to_string(index));
    // Only the first pairing holds the player's guild.
    if (s.player.guildId == 0 || index != 0)
        return Reply::refuse(ec::ERR_GUILD_MATCH_GUILD_NOT_IN_MATCH, "the guild does not fight there");
    const std::int32_t type = req->inspire_type();
    if (type != kGoldInspire && type != kPropsInspire)
        return Reply::refuse(ec::ERR_GUILD_MATCH_INSPIRE_TYPE, "inspiration kind " + std::to_string(type));
    // Creates a count of 0 on first use. A refusal may leave that 0 behind, which reads the same
    // as no entry in inspirations() and fillBuffs.
    std::int32_t& count = m_local.inspired[s.player.guildId][type];
    if (count >= kInspireMax) return Reply::refuse(ec::ERR_GUILD_MATCH_INSPIRE_FULL, "inspired to the full");
    Reply reply;
    if (type == kGoldInspire) {
        // A result other than 0 is the code of the refusal. The count has not been raised yet, so
        // the price is the one that fillBuffs showed last.
        if (std::int32_t code = s.player.spend(module_props::NUMERICAL_GOLD, kInspireGoldStep * (count + 1)))
            return Reply::refuse(code, "too little gold");
        reply.frames.push_back(GameWorld::numericalNotice(s.player, {module_props::NUMERICAL_GOLD}));
    } else {
        std::vector<BagItem> changed;
        std::vector<std::int32_t> removed;
        if (!s.player.takeItems(kInspireItem, 1, changed, removed))
            return Reply::refuse(ec::ERR_PROPS_NOT_ENOUGH, "no inspiration item");
        reply.frames.push_back(GameWorld::bagNotice(changed, removed));
    }
    ++count;
    gm::PBMsgGuildMatchInspireRes res;
    // Filled after the count was raised, so it shows the new total and the price of the next
    // inspiration.
    fillBuffs<gm::PBGuildMatchBuff>(*res.mutable_buff_list()->mutable_buff_list(), s.player.guildId, true);
    // After the spent amount's notice, so that the prices the reply redraws read what is left.
    reply.frames.push_back(TestServer::frame(gm::ID_GUILD_MATCH_INSPIRE_RES, res));
    return reply;
}

// ---- the rooms: leaving, their members and their fights ----

Reply MatchWorld::onLeaveRoom(Session& s, const ClientFrame& f) {
    auto req = f.as<gm::PBMsgQuitGuildMatchFightReq>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a room body");
    std::lock_guard lock(m_mutex);
    auto in = m_local.rooms.find(s.player.account);
    // The request must name the room that the account entered. Being in no room and naming another
    // one are refused alike.
    if (in == m_local.rooms.end() || in->second != req->guild_match_index())
        return Reply::refuse(ec::ERR_GUILD_MATCH_MEMBER_CANNOT_QUIT, "not in room " + std::to_string(req->guild_match_index()));
    m_local.rooms.erase(in);
    return Reply{{TestServer::frame(gm::ID_QUIT_GUILD_MATCH_FIGHT_RES, gm::PBMsgQuitGuildMatchFightRes{})}};
}

// The checks that members, reports and round reports share; nullopt means that the match exists.
// Across servers a kind of 0 stands for the current round, and earlier rounds may be asked for
// too. While kind 3 is current, group 3 is valid for kind 2 with its four groups but not for kind
// 3 with its two. The caller holds m_mutex.
std::optional<Reply> MatchWorld::matchRefusal(bool global, int index, std::int32_t matchType) const {
    const MatchStage& st = (global ? m_global : m_local).stage;
    if (global) {
        if (st.version == 0 || st.stat < kGlobalPrepareScore) return Reply::refuse(ec::ERR_GGM_STAT_CHANGE_FAILED, "no groups yet");
        const std::int32_t kind = matchType == 0 ? st.type : matchType;
        if (kind < kScore || kind > st.type) return Reply::refuse(ec::ERR_GGM_MATCH_TYPE, "no round of kind " + std::to_string(kind));
        if (index < 0 || index >= groupCount(kind))
            return Reply::refuse(ec::ERR_GGM_WRONG_MATCH_GROUP_IDX, "no group " + std::to_string(index));
        return std::nullopt;
    }
    if (st.version == 0 || st.stat < kLocalSetSquare) return Reply::refuse(ec::ERR_GUILD_MATCH_WRONG_STAT, "no rooms yet");
    if (index < 0 || index >= localPairCount(st.type))
        return Reply::refuse(ec::ERR_GUILD_MATCH_INDEX, "no pairing " + std::to_string(index));
    return std::nullopt;
}

Reply MatchWorld::onMembers(Session& s, const ClientFrame& f, bool global) {
    std::int32_t guildId = 0, index = 0;
    if (global) {
        auto req = f.as<ggm::PBC2SMsgMemberInfoReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a member body");
        guildId = req->guild_id();
        index = req->match_group_idx();
    } else {
        auto req = f.as<gm::PBMsgMemberInfoReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a member body");
        guildId = req->guild_id();
        index = req->guild_match_index();
    }
    std::lock_guard lock(m_mutex);
    if (auto refused = matchRefusal(global, index, 0)) return *refused;
    const auto [a, b] = sides(s, global, index);
    // Only the two guilds of the named match can be asked for, so a guild of another pairing is
    // refused even though it takes part in the tournament.
    const Side* side = guildId == a.guildId ? &a : guildId == b.guildId ? &b : nullptr;
    if (side == nullptr)
        return Reply::refuse(global ? ec::ERR_GGM_WRONG_GUILD_ID : ec::ERR_GUILD_MATCH_MEMBER_INFO_NOT_EXIST,
                             "guild " + std::to_string(guildId) + " is not in that match");
    return twinReply<ggm::PBS2CMsgMemberInfoRes, gm::PBMsgMemberInfoRes>(
        global, ggm::ID_S2C_MEMBER_INFO_RES, gm::ID_GUILD_MATCH_MEMBER_INFO_RES, [&](auto& res) {
            res.set_guild_id(guildId);
            // The two reply classes name their index field differently. The choice is made at
            // compile time, because each class lacks the other's setter and a plain if would not
            // compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(res)>, ggm::PBS2CMsgMemberInfoRes>) {
                res.set_match_group_idx(index);
            } else {
                res.set_guild_match_index(index);
            }
            for (const Fighter& m : side->fighters) displayOf(m, *res.add_role_display());
        });
}

Reply MatchWorld::onReports(Session& s, const ClientFrame& f, bool global) {
    std::int32_t index = 0, type = 0;
    if (global) {
        auto req = f.as<ggm::PBC2SMsgReportListReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a report body");
        index = req->group_idx();
        type = req->match_type();
    } else {
        auto req = f.as<gm::PBGuildMatchReportListReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a report body");
        index = req->guild_match_index();
    }
    const std::string guildName = guildOf(m_world, s.player.guildId).second;
    std::lock_guard lock(m_mutex);
    const MatchStage& st = (global ? m_global : m_local).stage;
    // matchRefusal would take 0 as the current round, but the kind is used below as it was sent,
    // for fightsDone and for the report ids, so it has to be a real one here.
    if (global && type == 0) return Reply::refuse(ec::ERR_GGM_MATCH_TYPE, "no round of kind 0");
    if (auto refused = matchRefusal(global, index, type)) return *refused;
    const auto [a, b] = sides(s, global, index);
    const int done = fightsDone(global, type);
    if (global) {
        ggm::PBS2CMsgReportListRes res;
        res.set_group_idx(index);
        fillGuild(*res.mutable_src_guild_info(), a.guildId, a.name, 1, 0);
        fillGuild(*res.mutable_des_guild_info(), b.guildId, b.name, 2, 0);
        // Lists the fights that are over, and making the list creates the reports that are still
        // missing. With none done the list is empty but is still answered with both guilds.
        for (int n = 1; n <= done; ++n) {
            ggm::PBCOneFightInfo* fight = res.add_fight_list();
            fight->set_report_id(report(true, type, index, n, a, b));
            // The entry exists, since report() has just made or found it.
            const module_fight::PBFightEndReport& r = m_reports.at(fight->report_id());
            *fight->mutable_src_role_display() = r.role_display1();
            *fight->mutable_des_role_display() = r.role_display2();
            fight->set_fight_result(r.fight_result());
        }
        return Reply{{TestServer::frame(ggm::ID_S2C_REPORT_LIST_RES, res)}};
    }
    gm::PBGuildMatchReportListRes res;
    gm::PBMatchPairBrief pair;
    localPair(pair, index, s.player.guildId, guildName, st.stat >= kLocalFightEnd);
    *res.add_match_brief() = pair.guild_1();
    *res.add_match_brief() = pair.guild_2();
    for (int n = 1; n <= done; ++n) {
        gm::PBGuildMatchReportPairDisplay* fight = res.add_match_report();
        fight->set_report_id(report(false, 0, index, n, a, b));
        const module_fight::PBFightEndReport& r = m_reports.at(fight->report_id());
        gm::PBGuildMatchReportDisplay* attacker = fight->add_pair_display();
        *attacker->mutable_role_display() = r.role_display1();
        // Each side gets its own view, 1 for won and 2 for lost. When the report says 2, the
        // attacker shows 2 and the defender 1.
        attacker->set_fight_result(r.fight_result() == 1 ? 1 : 2);
        gm::PBGuildMatchReportDisplay* defender = fight->add_pair_display();
        *defender->mutable_role_display() = r.role_display2();
        defender->set_fight_result(r.fight_result() == 1 ? 2 : 1);
    }
    return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_REPORT_LIST_RES, res)}};
}

Reply MatchWorld::onRoundReport(Session& s, const ClientFrame& f, bool global) {
    std::int32_t index = 0, number = 0;
    if (global) {
        auto req = f.as<ggm::PBC2SNewestFightReportReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a report body");
        index = req->group_index();
    } else {
        auto req = f.as<gm::PBMsgGuildMatchReportByFightNumReq>();
        if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a report body");
        index = req->guild_match_index();
        number = req->cur_fight_num();
    }
    std::lock_guard lock(m_mutex);
    const MatchStage& st = (global ? m_global : m_local).stage;
    if (auto refused = matchRefusal(global, index, 0)) return *refused;
    const int done = fightsDone(global, st.type);
    // The cross-server room asks for its newest fight; the local one names the round's.
    if (global) number = done;
    // With no fight over, the cross-server number is 0 and is refused here as well. A local number
    // beyond the fights done is refused too, so that a coming fight's outcome is not given away.
    if (number < 1 || number > done)
        return Reply::refuse(global ? ec::ERR_NOT_FOUND : ec::ERR_GUILD_MATCH_REPORT_NOT_EXIST,
                             "no fight " + std::to_string(number) + " yet");
    const auto [a, b] = sides(s, global, index);
    const std::int64_t id = report(global, st.type, index, number, a, b);
    if (global) {
        ggm::PBS2CNewestFightReportRes res;
        // Only the id is sent. The client fetches the report itself with the load request, which
        // onLoadReport answers from the same map; the local reply below carries the whole report.
        res.set_newest_report_id(id);
        return Reply{{TestServer::frame(ggm::ID_S2C_NEWEST_FIGHT_REPORT_RES, res)}};
    }
    gm::PBMsgGuildMatchReportByFightNumRes res;
    res.set_report_id(id);
    *res.mutable_report() = m_reports.at(id);
    return Reply{{TestServer::frame(gm::ID_GUILD_MATCH_REPORT_BY_FIGHT_NUM_RES, res)}};
}

// Serves the reports that report() has made; asking for an id does not create one. The rest goes
// to the handler that was registered before this world's.
Reply MatchWorld::onLoadReport(Session& s, const ClientFrame& f) {
    auto req = f.as<module_fight::PBMsgC2SLoadFightReport>();
    if (!req) return Reply::refuse(ec::ERR_INVALID_PARAME, "not a report body");
    {
        std::lock_guard lock(m_mutex);
        auto it = m_reports.find(req->report_id());
        const bool globalId = req->report_id() >= 300;
        // The battle type must fit the id's range. An id found here under another type is taken to
        // be some other world's report with the same number and is passed on.
        const bool fits = req->battle_type() == (globalId ? kGlobalReportType : kLocalReportType);
        if (it != m_reports.end() && fits) {
            module_fight::PBMsgS2CLoadFightReport res;
            res.set_report_id(it->first);
            *res.mutable_report() = it->second;
            return Reply{{TestServer::frame(module_core::ID_S2C_LOAD_FIGHT_REPORT, res)}};
        }
    }
    // Called outside the block above, so the other world's handler runs without m_mutex held.
    if (m_otherReports) return m_otherReports(s, f);
    return Reply::refuse(ec::ERR_NOT_FOUND, "no report " + std::to_string(req->report_id()));
}

void addMatchReportSample(PlayerState& player) {
    player.guildId = static_cast<std::int32_t>(kOpenGuildId);
    player.level = std::max(player.level, 20);  // the guild's open level
    // Raises level and gold to the least the sample needs and leaves higher values alone: 5000
    // gold stays 5000, and 200 becomes 1000.
    player.values[module_props::NUMERICAL_GOLD] = std::max<std::int64_t>(player.value(module_props::NUMERICAL_GOLD), 1000);
    // Enough for two inspirations by item, at one each.
    player.addItem(MatchWorld::kInspireItem, 2);
}

void startMatchReportSample(MatchWorld& matches) {
    // Set before the stages, so that a player who reacts to the first notice already meets the
    // quick schedule: listing a bid ends the bidding, and choosing members starts the fights.
    matches.setQuickSchedule(true);
    // The values are version, round, stage and kind. A local kind of 2 is not the daily one, so
    // there are two pairings.
    matches.setMatchStage(false, {1, 0, kLocalBid, 2});
    matches.setMatchStage(true, {1, 0, kGlobalBid, kScore});
}

void startMatchFinalsSample(MatchWorld& matches) {
    constexpr std::int32_t kLocalFinals = 3, kGlobalOver = 11;
    // The local tournament stands at the end of its fights and the cross-server one past its last
    // round. fightsDone therefore counts all fights as over, and the bracket lists every round
    // with the final. Both use version 1, so a tournament already set with that version keeps its
    // bids and line-ups.
    matches.setMatchStage(false, {1, 1, kLocalFightEnd, kLocalFinals});
    matches.setMatchStage(true, {1, 1, kGlobalOver, k21});
}

}  // namespace testserver
