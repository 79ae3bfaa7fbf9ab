/*
 * Answers the arena's requests from one ladder of non-player teams shared by all accounts and one
 * standing per account, created when it is first needed. A handler that touches the ladder, the
 * standings or the reports takes m_mutex first; the helpers it calls, such as standing and
 * makeReport, take no lock and rely on that. A won fight can swap ranks between the player and a
 * team, so one account's win changes the list the others see. Each fight is kept under one report
 * id in two places: a short record in the standing for the log, and the full report in m_reports
 * for the replay.
 */
#include "testing/server/world/arena_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_arena.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"

namespace testserver {

namespace ma = module_arena;
namespace mf = module_fight;

namespace {

constexpr std::int32_t kArenaActivity = 23;
constexpr std::int32_t kHonourItem = 2;  // silver
constexpr std::int32_t kNpcTeams[] = {101, 102, 103, 201};
// The ladder sample's teams, all with shipped non-player records.
constexpr std::int32_t kSampleNpcTeams[ArenaWorld::kSampleTeams] = {101, 102, 103, 201, 4001,
                                                                   3001, 3002, 3003, 3004, 3005};

// Level and power follow from the rank alone, so a team that changes rank is shown with new
// values: rank 57 gives level 12 and power 1030, rank 60 gives level 10 and power 1000. The hero
// is appended, so info must be a fresh message or the team ends up with two.
void fillNpc(std::int32_t npcId, std::int32_t rank, ma::PBArenaRankInfo& info) {
    ma::PBArenaRankBaseInfo* base = info.mutable_base_info();
    base->mutable_arena_role()->set_role_type(module_define::E_ARENA_NPC);
    base->mutable_arena_role()->set_role_id(npcId);
    base->set_rank(rank);
    module_define::PBRoleDisplay* display = base->mutable_role_display();
    display->set_role_id(npcId);
    display->set_face_id(npcId);
    display->set_is_npc(true);
    display->set_role_lvl(10 + rank % 5);
    display->set_power(1000 + 10 * (60 - rank));
    module_hero::PBHeroSimpleInfo* hero = info.mutable_hero_info()->add_hero_list();
    hero->set_hero_id(1002001);
    hero->set_hero_level(10);
}

}  // namespace

// The handlers registered here keep a pointer to this object, so the world must not dispatch arena
// requests after it is destroyed.
ArenaWorld::ArenaWorld(GameWorld& world, ArenaWorldSettings settings)
    : m_world(world), m_settings(settings) {
    // Four fixture teams just above the start rank, one far above.
    for (std::int32_t i = 0; i < 4; ++i)
        m_fixtures.push_back({kNpcTeams[i], settings.startRank - 4 + i});
    // Every arena request waits for the arena's opening level; the replays of the shared report
    // request do not.
    auto bind = [this](Reply (ArenaWorld::*member)(Session&, const ClientFrame&)) {
        // The inner lambda copies this and the member pointer, so it stays valid once the
        // constructor and bind are gone.
        return openFromLevel(kArenaOpenLevel, err_code::ERR_ARENA_NOT_OPEN,
                             [this, member](Session& s, const ClientFrame& f) { return (this->*member)(s, f); });
    };
    world.handle(ma::ID_ENTER_ARENA_REQ, bind(&ArenaWorld::onEnter));
    world.handle(ma::ID_ARENA_REFRESH_REQ, bind(&ArenaWorld::onRefresh));
    world.handle(ma::ID_ARENA_CLEAR_CD_CONSUME_REQ, bind(&ArenaWorld::onCdConsume));
    world.handle(ma::ID_ARENA_CLEAR_CD_REQ, bind(&ArenaWorld::onCdClear));
    world.handle(ma::ID_ARENA_FIGHT_REQ, bind(&ArenaWorld::onFight));
    world.handle(ma::ID_BUY_ARENA_TOKEN_INFO_REQ, bind(&ArenaWorld::onTokenInfo));
    world.handle(ma::ID_BUY_ARENA_TOKEN_REQ, bind(&ArenaWorld::onBuyToken));
    world.handle(ma::ID_ARENA_FIGHT_LOG_REQ, bind(&ArenaWorld::onLog));
    world.handle(module_core::ID_C2S_LOAD_FIGHT_REPORT,
                 [this](Session& s, const ClientFrame& f) { return onLoadReport(s, f); });
}

// This is the game world's own clock: ActivityWorld::passTime moves only that module's offset and
// does not shorten an arena cooldown.
std::int64_t ArenaWorld::nowSeconds() const {
    return m_world.nowSeconds();
}

// Finds the account's standing or creates it at the start rank with the starting tokens. The
// caller holds m_mutex and may change the standing through the reference.
ArenaWorld::Standing& ArenaWorld::standing(const PlayerState& player) {
    auto it = m_standings.find(player.account);
    if (it != m_standings.end()) return it->second;
    Standing s;
    s.rank = m_settings.startRank;
    s.best = s.rank;
    s.tokens = m_settings.tokens;
    // The sample is looked at only here, while the standing is being created; an account that
    // already has one gets no sample fights.
    if (m_sampleLogs.count(player.account) != 0) seedSampleFights(player, s);
    return m_standings.emplace(player.account, s).first->second;
}

// Replaces the ladder for all accounts, not just the one named, and marks that account for sample
// fights. Call it before the account's first arena request, because later the standing exists and
// is not seeded.
void ArenaWorld::addLadderSample(const std::string& account) {
    std::lock_guard lock(m_mutex);
    m_fixtures.clear();
    // The teams fill the places directly above the start rank, best first: the last one stands at
    // startRank - 1.
    for (std::int32_t i = 0; i < kSampleTeams; ++i)
        m_fixtures.push_back({kSampleNpcTeams[i], m_settings.startRank - kSampleTeams + i});
    m_sampleLogs.insert(account);
}

// Fills a new standing with made-up fights that vary by age, so the log shows wins, losses,
// attacks and defences. Each also gets a report, so its replay can be loaded like that of a real
// fight.
void ArenaWorld::seedSampleFights(const PlayerState& player, Standing& s) {
    const std::int64_t now = nowSeconds();
    // Oldest first, as fights are kept; the log lists the newest first.
    for (int k = 0; k < kSampleFights; ++k) {
        const int age = kSampleFights - 1 - k;  // 0 is the newest
        // The modulo reuses teams when there are more fights than teams. It needs a non-empty
        // ladder, which addLadderSample provides before it marks the account.
        const Fixture& opponent = m_fixtures[static_cast<size_t>(age) % m_fixtures.size()];
        Fight fight;
        fight.reportId = m_nextReport++;
        fight.opponentRank = opponent.rank;
        fight.opponentNpc = opponent.npcId;
        // Age 0 is a won attack, age 1 a lost attack, age 2 a won defence and age 5 a lost
        // defence, so both rank changes below occur once there are at least six fights.
        fight.won = age % 2 == 0;
        fight.challenger = age % 3 != 2;
        fight.rankAfter = s.rank;
        // A won attack rose two places, a lost defence fell one; the others kept the rank.
        fight.rankBefore = s.rank + (fight.won && fight.challenger ? 2 : 0) -
                           (!fight.won && !fight.challenger ? 1 : 0);
        // The gaps grow with the square of the age: the newest fight is ten minutes old, the next
        // 1 h 10 min, the third 4 h 10 min.
        fight.time = now - 600 - static_cast<std::int64_t>(age) * age * 3600;
        s.fights.push_back(fight);
        m_reports[fight.reportId] = makeReport(player, opponent, fight.won);
    }
}

// Takes the two sides and the map from the sample report for this outcome, then puts the player's
// and the opponent's displays on it. A side the sample lacks stays unset.
mf::PBFightEndReport ArenaWorld::makeReport(const PlayerState& player, const Fixture& opponent,
                                            bool won) const {
    const mf::PBFightReport sample = sampleFightReport(won);
    mf::PBFightEndReport report;
    if (sample.square().src_size() > 0) *report.mutable_src() = sample.square().src(0);
    if (sample.square().dec_size() > 0) *report.mutable_dec() = sample.square().dec(0);
    report.set_fight_result(won ? 1 : 2);
    report.set_map_id(sample.map_id());
    module_define::PBRoleDisplay* mine = report.mutable_role_display1();
    mine->set_role_id(player.roleId);
    mine->set_role_name(player.roleName);
    mine->set_role_lvl(player.level);
    // A throwaway rank entry, filled only to get the same display the ladder list shows for this
    // team at this rank.
    ma::PBArenaRankInfo other;
    fillNpc(opponent.npcId, opponent.rank, other);
    *report.mutable_role_display2() = other.base_info().role_display();
    return report;
}

// The subtraction is done in 64 bits and clamped at zero, so a cooldownEnd of 0 or one already
// past means no wait.
std::int32_t ArenaWorld::cooldownLeft(const Standing& s) const {
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, s.cooldownEnd - nowSeconds()));
}

// Lists the arena as open with the tokens left as its red point. It sets no start or end time, so
// ActivityWorld, which records the lists sent, keeps the open value as it is when the client asks
// for a refresh.
std::string ArenaWorld::activityNotice(const Standing& s) const {
    module_core::PBMsgActiveListNotify notice;
    module_core::PBActiveOpen* open = notice.add_active_list();
    open->set_active_id(kArenaActivity);
    open->set_open(1);
    open->set_red_point(s.tokens);
    // Parameters are told apart by position alone, so their order must stay. The second is the
    // absolute second at which the cooldown ends, not the time left.
    open->add_param(static_cast<std::int32_t>(nowSeconds() + 3600));
    open->add_param(static_cast<std::int32_t>(s.cooldownEnd));
    open->add_param(0);
    return TestServer::frame(module_core::ID_S2C_ACTIVE_LIST_NOTIFY, notice);
}

// Builds the ladder list and the player's rank once for both answers; a refresh wraps the same
// entry in its own message. Teams appear in m_fixtures order, which a rank swap does not re-sort.
std::string ArenaWorld::entryFrame(const PlayerState& player, const Standing& s, bool refresh) const {
    ma::PBMsgEnterArenaRes entry;
    for (const Fixture& f : m_fixtures) fillNpc(f.npcId, f.rank, *entry.mutable_arena_rank()->add_rank_list());
    entry.mutable_role_info()->set_rank(s.rank);
    (void)player;
    if (!refresh) return TestServer::frame(ma::ID_ENTER_ARENA_RES, entry);
    ma::PBMsgArenaRefreshRes res;
    *res.mutable_res() = entry;
    return TestServer::frame(ma::ID_ARENA_REFRESH_RES, res);
}

Reply ArenaWorld::onEnter(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    return Reply{{activityNotice(s), entryFrame(session.player, s, false)}};
}

Reply ArenaWorld::onRefresh(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    return Reply{{entryFrame(session.player, s, true)}};
}

// Quotes the price of ending the wait and changes nothing; onCdClear works the price out again
// when the player pays.
Reply ArenaWorld::onCdConsume(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ma::PBArenaClearCDConsumeReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a cooldown body");
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    ma::PBArenaClearCDConsumeRes res;
    const std::int32_t left = cooldownLeft(s);
    res.set_can_fight(left > 0 ? 1 : 0);
    if (left > 0) {
        auto* price = res.mutable_consume()->add_props_list();
        price->set_props_id(module_props::NUMERICAL_GOLD);
        // Started minutes count in full: 60 seconds left cost one minute's price, 61 seconds cost
        // two.
        price->set_props_num(((left + 59) / 60) * m_settings.clearPricePerMinute);
    }
    return Reply{{TestServer::frame(ma::ID_ARENA_CLEAR_CD_CONSUME_RES, res)}};
}

Reply ArenaWorld::onCdClear(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ma::PBArenaClearCDReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a clearing body");
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    const std::int32_t left = cooldownLeft(s);
    const std::int32_t price = ((left + 59) / 60) * m_settings.clearPricePerMinute;
    // The client must send the price as it stands now. A quote made at 121 seconds covers three
    // minutes, but at 120 seconds the price is for two, so the old amount is refused and a new
    // quote is needed. With no wait left the amount is ignored and nothing is charged.
    if (left > 0 && request->gold() != price)
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "the price changed");
    if (price > 0) {
        // Paying comes before the reset, so a refused payment leaves the cooldown running.
        if (std::int32_t code = session.player.spend(module_props::NUMERICAL_GOLD, price); code != 0)
            return Reply::refuse(code, "not enough gold to end the wait");
    }
    s.cooldownEnd = 0;
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_GOLD}),
                  activityNotice(s), TestServer::frame(ma::ID_ARENA_CLEAR_CD_RES, ma::PBArenaClearCDRes{})}};
}

// Checks tokens, cooldown, opponent and rank before it changes anything, so a refused fight costs
// neither a token nor a wait.
Reply ArenaWorld::onFight(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ma::PBMsgArenaFightReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a fight body");
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    if (s.tokens < 1) return Reply::refuse(err_code::ERR_ROLE_ARENA_TOKEN_NOT_ENOUGH, "no tokens");
    if (cooldownLeft(s) > 0) return Reply::refuse(err_code::ERR_ARENA_HAS_CD_TIME, "cooling down");
    auto opponent = std::find_if(m_fixtures.begin(), m_fixtures.end(), [&](const Fixture& f) {
        return request->arena_role().role_type() == module_define::E_ARENA_NPC &&
               f.npcId == request->arena_role().role_id();
    });
    if (opponent == m_fixtures.end())
        return Reply::refuse(err_code::ERR_ARENA_FIGHT_ROLE_NOT_EXIST, "no such opponent");
    // The ladder is shared, so another account's win may have moved this team since the client got
    // its list; the player then has to refresh first.
    if (opponent->rank != request->arena_rank())
        return Reply::refuse(err_code::ERR_ARENA_RANK, "the opponent's rank changed");

    // The outcome comes from the settings alone; neither team's power is weighed.
    const bool won = m_settings.playerWins;
    // Built before the swap below, because the opponent's level and power in the report are worked
    // out from the rank at which it was fought.
    const mf::PBFightEndReport report = makeReport(session.player, *opponent, won);

    Fight fight;
    fight.reportId = m_nextReport++;
    fight.opponentRank = opponent->rank;
    fight.opponentNpc = opponent->npcId;
    fight.won = won;
    fight.rankBefore = s.rank;
    fight.time = nowSeconds();
    // A smaller number is a better rank. A player at 60 who beats the team at 57 takes 57 and the
    // team drops to 60; a loss, or a win over a lower-placed team, moves nobody. The opponent's
    // rank and rankBefore are recorded above this line because it overwrites both.
    if (won && opponent->rank < s.rank) std::swap(opponent->rank, s.rank);
    fight.rankAfter = s.rank;
    s.tokens -= 1;
    if (m_settings.cooldownSeconds > 0) s.cooldownEnd = nowSeconds() + m_settings.cooldownSeconds;
    s.fights.push_back(fight);
    m_reports[fight.reportId] = report;

    ma::PBMsgArenaFightRes res;
    res.set_fight_result(won ? 1 : 2);
    res.mutable_fight_report()->set_report_id(fight.reportId);
    *res.mutable_fight_report()->mutable_report() = report;
    if (fight.rankAfter != fight.rankBefore) res.set_cur_rank(fight.rankAfter);
    if (won) {
        ma::PBArenaDrop* drop = res.mutable_fight_drop()->add_arena_drop();
        drop->set_drop_type(2);
        drop->set_value(1);
        auto* honour = drop->mutable_drop()->add_props_list();
        honour->set_props_id(kHonourItem);
        honour->set_props_info_id(kHonourItem);
        honour->set_props_num(m_settings.honourPerWin);
    }
    // Runs after the swap, so the award is sent only when this fight brought a rank better than
    // any before.
    if (s.rank < s.best) {
        s.best = s.rank;
        res.mutable_history_award()->set_best_rank(s.best);
        res.mutable_history_award()->set_best_award(10);
    }
    // The ladder changed: the refreshed list follows the fight at once, as the live server
    // pushes it; the client applies it when the player is back from the replay.
    return Reply{{activityNotice(s), TestServer::frame(ma::ID_ARENA_FIGHT_RES, res),
                  entryFrame(session.player, s, true)}};
}

// Reads only the settings and echoes the requested type, so it needs no lock and no standing.
Reply ArenaWorld::onTokenInfo(Session&, const ClientFrame& frame) {
    auto request = frame.as<ma::PBMsgBuyArenaTokenInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a token body");
    ma::PBMsgBuyArenaTokenInfoRes res;
    res.set_num(m_settings.tokensBought);
    res.set_price(m_settings.tokenPrice);
    res.set_type(request->type());
    return Reply{{TestServer::frame(ma::ID_BUY_ARENA_TOKEN_INFO_RES, res)}};
}

Reply ArenaWorld::onBuyToken(Session& session, const ClientFrame& frame) {
    auto request = frame.as<ma::PBMsgBuyArenaTokenReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a token body");
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    // Tokens are sold only when none are left, which is why the purchase below can set the count
    // instead of adding to it.
    if (s.tokens > 0) return Reply::refuse(err_code::ERR_ARENA_TOKEN_NUM_FULL, "tokens left");
    if (std::int32_t code = session.player.spend(module_props::NUMERICAL_GOLD, m_settings.tokenPrice);
        code != 0)
        return Reply::refuse(code, "not enough gold for tokens");
    s.tokens = m_settings.tokensBought;
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_GOLD}),
                  activityNotice(s),
                  TestServer::frame(ma::ID_BUY_ARENA_TOKEN_RES, ma::PBMsgBuyArenaTokenRes{})}};
}

// Adds tokens whatever the count, unlike onBuyToken, and creates the standing if needed. The
// caller gets the updated activity notice to send on. It takes m_mutex itself, so the caller must
// not hold it.
std::string ArenaWorld::addTokens(const PlayerState& player, std::int32_t count) {
    std::lock_guard lock(m_mutex);
    Standing& s = standing(player);
    s.tokens += count;
    return activityNotice(s);
}

Reply ArenaWorld::onLog(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Standing& s = standing(session.player);
    ma::PBMsgArenaFightLogRes res;
    for (auto it = s.fights.rbegin(); it != s.fights.rend(); ++it) {
        ma::PBArenaFightLog2* line = res.mutable_battle_log()->add_log_list();
        line->set_log_id(it->reportId);
        line->set_is_win(it->won);
        line->set_is_challenger(it->challenger);
        // Positive means a rise: from 60 to 57 gives 3, and a lost defence in the sample gives -1.
        line->set_rank_change(it->rankBefore - it->rankAfter);
        line->set_enemy_role_type(module_define::E_ARENA_NPC);
        line->set_enemy_face_id(it->opponentNpc);
        line->set_time(static_cast<std::int32_t>(it->time));
    }
    return Reply{{TestServer::frame(ma::ID_ARENA_FIGHT_LOG_RES, res)}};
}

Reply ArenaWorld::onLoadReport(Session&, const ClientFrame& frame) {
    auto request = frame.as<mf::PBMsgC2SLoadFightReport>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a report body");
    std::lock_guard lock(m_mutex);
    // Report ids come from one counter for all accounts, so the id alone finds the fight, real or
    // sample.
    auto it = m_reports.find(request->report_id());
    if (it == m_reports.end()) return Reply::refuse(err_code::ERR_NOT_FOUND, "no such report");
    mf::PBMsgS2CLoadFightReport res;
    res.set_report_id(it->first);
    *res.mutable_report() = it->second;
    return Reply{{TestServer::frame(module_core::ID_S2C_LOAD_FIGHT_REPORT, res)}};
}

// Looks up without creating a standing; 0 means the account has none yet.
std::int32_t ArenaWorld::rankOf(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_standings.find(account);
    return it == m_standings.end() ? 0 : it->second.rank;
}

std::int32_t ArenaWorld::tokensOf(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_standings.find(account);
    // Here 0 can mean either no standing yet or no tokens left.
    return it == m_standings.end() ? 0 : it->second.tokens;
}

// Returns a copy made under the lock, oldest fight first, the reverse of the log's order.
std::vector<ArenaWorld::Fight> ArenaWorld::fights(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_standings.find(account);
    return it == m_standings.end() ? std::vector<Fight>{} : it->second.fights;
}

}  // namespace testserver
