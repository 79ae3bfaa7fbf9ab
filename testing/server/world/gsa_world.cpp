/*
 * Runs a mock tournament whose whole timetable is fixed at construction: a score phase, five
 * knockout rounds that each prepare, fight and end, and a closing step. Requests come in through
 * handlers bound behind a level check, and most answers depend on the step that step() picks from
 * the clock plus an adjustable offset. Progress is kept by account in m_entrants: a player signs
 * up, then refreshes, buys and fights opponents while the score phase lasts. The bracket is not
 * stored; groups() works it out afresh from the seeds. m_mutex guards the offset and the entrants:
 * handlers and getters take it, and the helpers they call rely on it being held.
 */
#include "testing/server/world/gsa_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/campaign_world.h"
#include "testing/server/test_server.h"
#include "testing/server/world/face_world.h"

namespace testserver {

namespace pg = pb_gsa;

namespace {

// Sign-up info and the bracket both report this stage as the role's own, whatever its level.
constexpr pg::EGSAStage kStage = pg::E_STAGE_MIDDLE;
constexpr std::int32_t kOpponentBase = 880000;  // the score phase's opponents
constexpr std::int32_t kRivalLeader = 1001;    // the heroine every rival leads with
constexpr std::int32_t kSeedBase = 890000;      // the knockouts' other seeds
// groups() halves this field once per round starting at 32 to 16, so the count has to stay in step
// with the first knockout phase and with groupCount().
constexpr int kSeeds = 32;

// How many groups a knockout phase has.
int groupCount(pg::EGSAFightType type) {
    switch (type) {
        case pg::E_FIGHT_TYPE_32_TO_16: return 16;
        case pg::E_FIGHT_TYPE_16_TO_8: return 8;
        case pg::E_FIGHT_TYPE_8_TO_4: return 4;
        case pg::E_FIGHT_TYPE_4_TO_2: return 2;
        case pg::E_FIGHT_TYPE_2_TO_1: return 1;
        // The score phase and the closing step have no groups; onMatchGroup takes the 0 as "no
        // knockout is running" and refuses.
        default: return 0;
    }
}

}  // namespace

// Builds the timetable as absolute end times, each step beginning where the one before it ends.
// With a start of 1000 and 100 seconds of score, 10 of preparing, 20 of fighting and 5 of ending,
// the ends are 1100, then 1110, 1130, 1135 for the first round and 1145, 1165, 1170 for the
// second. step() takes the first step not yet over, so they must be pushed in rising order of
// time.
GsaWorld::GsaWorld(GameWorld& world, GsaWorldSettings settings) : m_world(world), m_settings(settings) {
    std::int64_t t = static_cast<std::int64_t>(world.settings().serverTimeMs / 1000);
    m_steps.push_back({pg::E_FIGHT_TYPE_SCORE, pg::E_STAT_FIGHT_NOW, t += m_settings.scoreSeconds});
    for (pg::EGSAFightType type : {pg::E_FIGHT_TYPE_32_TO_16, pg::E_FIGHT_TYPE_16_TO_8, pg::E_FIGHT_TYPE_8_TO_4,
                                   pg::E_FIGHT_TYPE_4_TO_2, pg::E_FIGHT_TYPE_2_TO_1}) {
        m_steps.push_back({type, pg::E_STAT_PREPARE_NOW, t += m_settings.prepareSeconds});
        m_steps.push_back({type, pg::E_STAT_FIGHT_NOW, t += m_settings.fightSeconds});
        m_steps.push_back({type, pg::E_STAT_FIGHT_END, t += m_settings.endSeconds});
    }
    // The closing step gets an end a day later only so that there is a time to report; step() goes
    // on returning it after that time has passed too.
    m_steps.push_back({pg::E_FIGHT_TYPE_END, pg::E_STAT_END, t + 86400});
    // A role below the arena's opening level is refused its sign-up with the sign-up's code and
    // every other request of the arena with the entry's.
    auto bind = [this](Reply (GsaWorld::*fn)(Session&, const ClientFrame&),
                       std::int32_t belowLevel = err_code::ERR_GSA_ENTER_ROLE_LEVEL) {
        // The handler keeps this pointer, so the GsaWorld must outlive any request the game world
        // may still pass to it.
        return openFromLevel(kGsaOpenLevel, belowLevel,
                             [this, fn](Session& s, const ClientFrame& f) { return (this->*fn)(s, f); });
    };
    world.handle(pg::ID_C2S_SIGN_UP_INFO_REQ, bind(&GsaWorld::onSignUpInfo));
    world.handle(pg::ID_C2S_SIGN_UP_REQ, bind(&GsaWorld::onSignUp, err_code::ERR_GSA_SIGNUP_ROLE_LEVEL));
    world.handle(pg::ID_C2S_REFRESH_OPPO_REQ, bind(&GsaWorld::onRefreshOppo));
    world.handle(pg::ID_C2S_BUY_FIGHT_TIMES_REQ, bind(&GsaWorld::onBuyFightTimes));
    world.handle(pg::ID_C2S_FIGHT_OPPO_REQ, bind(&GsaWorld::onFightOppo));
    world.handle(pg::ID_C2S_MATCH_GROUP_REQ, bind(&GsaWorld::onMatchGroup));
    world.handle(pg::ID_C2S_GROUP_INFO_REQ, bind(&GsaWorld::onGroupInfo));
    world.handle(pg::ID_C2S_CONFIRM_SQUARE_REQ, bind(&GsaWorld::onConfirm));
    world.handle(pg::ID_C2S_GROUP_REPORT_REQ, bind(&GsaWorld::onReport));
    world.handle(pg::ID_C2S_LOOK_HERO_LIST_REQ, bind(&GsaWorld::onLookHeroList));
}

// Moves this schedule on without touching the game world's own clock. Calls add up: 60 and then 30
// put it 90 seconds ahead.
void GsaWorld::passSeconds(std::int32_t seconds) {
    std::lock_guard lock(m_mutex);
    m_offset += seconds;
}

// Reads m_offset without locking, so a caller needs m_mutex held, as does one of step(), which
// calls this.
std::int64_t GsaWorld::nowSeconds() const {
    return m_world.nowSeconds() + m_offset;
}

// The end of a step is exclusive: at the very second a step ends, the next one is already current.
// The reference stays good after the call because m_steps is filled in the constructor and not
// changed afterwards.
const GsaWorld::Step& GsaWorld::step() const {
    const std::int64_t now = nowSeconds();
    for (const Step& s : m_steps)
        if (now < s.end) return s;
    return m_steps.back();
}

pg::EGSAFightType GsaWorld::fightType() const {
    std::lock_guard lock(m_mutex);
    return step().type;
}

pg::EGSAStatus GsaWorld::status() const {
    std::lock_guard lock(m_mutex);
    return step().status;
}

std::int64_t GsaWorld::statusEnd() const {
    std::lock_guard lock(m_mutex);
    return step().end;
}

bool GsaWorld::signedUp(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    // Looks the account up with find, so a mere question adds no entrant; the handlers use
    // operator[], which creates an empty one at first contact.
    auto it = m_entrants.find(account);
    return it != m_entrants.end() && it->second.signedUp;
}

bool GsaWorld::confirmed(const std::string& account) const {
    std::lock_guard lock(m_mutex);
    auto it = m_entrants.find(account);
    return it != m_entrants.end() && it->second.confirmed;
}

// All three stages share the one timetable, so their entries differ in nothing but the stage. The
// time given is the absolute second at which the current step ends, not the seconds left.
void GsaWorld::fillStat(pg::PBCGSAStat& stat) const {
    const Step& s = step();
    for (pg::EGSAStage stage : {pg::E_STAGE_LOWER, pg::E_STAGE_MIDDLE, pg::E_STAGE_UPPER}) {
        pg::PBCStageStat* entry = stat.add_stage_stat();
        entry->set_stage(stage);
        entry->set_cur_status(s.status);
        entry->set_cur_fight_type(s.type);
        entry->set_time_param(static_cast<std::int32_t>(s.end));
    }
}

// Makes the display of one bracket seed. The player's seed carries the session's own role, the
// others an id made from their rank, so rank 5 is role 890005. The rating id and the power come
// from the rank for everyone, the player included: rank 1 has power 99000, rank 32 has 68000.
module_define::PBRoleDisplay GsaWorld::seed(const Session& session, std::int32_t rank) const {
    module_define::PBRoleDisplay d;
    // Every seed leads with a heroine, whose face the bracket's cells show.
    if (rank == m_settings.playerSeed) {
        d.set_role_id(session.player.roleId);
        d.set_role_name(session.player.roleName);
        d.set_role_lvl(session.player.level);
        d.set_main_hero_id(leadHeroOf(session.player));
    } else {
        d.set_role_id(kSeedBase + rank);
        d.set_role_name("Seed " + std::to_string(rank));
        d.set_role_lvl(50);
        d.set_main_hero_id(kRivalLeader);
    }
    d.set_erating_id(2000 + rank);
    d.set_power(100000 - rank * 1000);
    return d;
}

// Builds the full sign-up page for one account; sign-up and refresh answer with it too, so they
// must change the entrant before calling it. Needs m_mutex held, as it reads the step and may add
// an entrant.
pg::PBMsgS2CSignUpInfoRes GsaWorld::signUpInfo(const Session& session) {
    Entrant& e = m_entrants[session.player.account];
    const Step& s = step();
    pg::PBMsgS2CSignUpInfoRes res;
    res.set_is_sign_up(e.signedUp);
    res.set_sign_up_cost(m_settings.signUpCost);
    res.set_role_stage(kStage);
    fillStat(*res.mutable_gsa_stat());
    const std::int32_t levels[][2] = {{20, 39}, {40, 69}, {70, 100}};
    for (int i = 0; i < 3; ++i) {
        pg::PBStageData* d = res.add_stage_data();
        // The cast counts on the three stages having the values 1 to 3 in the order of the level
        // ranges above.
        d->set_stage(static_cast<pg::EGSAStage>(i + 1));
        d->set_lower_level(levels[i][0]);
        d->set_upper_level(levels[i][1]);
        // The middle entry counts the player once signed up: the numbers are 10, 20 and 30 before
        // and 10, 21 and 30 after.
        d->set_cur_role_num(10 * (i + 1) + (e.signedUp && i == 1 ? 1 : 0));
        d->set_stage_status(s.type == pg::E_FIGHT_TYPE_SCORE ? pg::E_STAGE_UI_STATUS_FIGHTING
                                                             : pg::E_STAGE_UI_STATUS_WATING);
    }
    pg::PBRoleInfo* info = res.mutable_role_info();
    info->set_left_fight_times(e.fightTimes);
    info->set_own_score(e.score);
    info->set_win_times(e.winTimes);
    info->set_refresh_oppo_cost(m_settings.refreshOppoCost);
    info->set_buy_fight_times_cost(m_settings.fightTimePrice);
    // Opponents only for a signed-up player while the score fights run.
    if (e.signedUp && s.type == pg::E_FIGHT_TYPE_SCORE) {
        for (int i = 1; i <= 4; ++i) {
            // Each refresh moves the ids on by ten while only four are used, so a new set never
            // repeats an earlier one: 880001 to 880004 at first, 880021 to 880024 after two
            // refreshes. That is why wins over earlier rivals can stay in the beaten set without
            // marking the new ones. onFightOppo derives the same range and must change along with
            // this.
            const std::int32_t id = kOpponentBase + e.refreshes * 10 + i;
            pg::PBOppoData* o = info->add_oppo_data();
            o->mutable_player_info()->set_role_id(id);
            o->mutable_player_info()->set_role_name("Rival " + std::to_string(i));
            o->mutable_player_info()->set_erating_id(2015);
            // Each rival leads with a heroine of the sample table, whose face the rows show.
            o->mutable_player_info()->set_main_hero_id(kRivalLeader);
            o->mutable_player_info()->set_power(40000 + 1000 * i);
            o->mutable_player_hero()->add_hero_list()->set_hero_id(1);
            o->set_win_score(m_settings.winScore);
            o->set_is_won(e.beaten.count(id) > 0);
        }
    }
    return res;
}

Reply GsaWorld::onSignUpInfo(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    return Reply{{TestServer::frame(pg::ID_S2C_SIGN_UP_INFO_RES, signUpInfo(session))}};
}

Reply GsaWorld::onSignUp(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Entrant& e = m_entrants[session.player.account];
    if (e.signedUp) return Reply::refuse(err_code::ERR_GSA_SIGNUP_AGAIN, "signed up already");
    if (step().type != pg::E_FIGHT_TYPE_SCORE) return Reply::refuse(err_code::ERR_GSA_SCORE_FIGHT_IS_END, "sign-up is over");
    e.signedUp = true;
    // Sets the fights rather than adding to them; the check above lets an account get here only
    // once, so bought fights cannot be overwritten.
    e.fightTimes = m_settings.fightTimes;
    return Reply{{TestServer::frame(pg::ID_S2C_SIGN_UP_INFO_RES, signUpInfo(session))}};
}

Reply GsaWorld::onRefreshOppo(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    Entrant& e = m_entrants[session.player.account];
    if (!e.signedUp) return Reply::refuse(err_code::ERR_GSA_NOT_SIGNUP, "not signed up");
    if (step().type != pg::E_FIGHT_TYPE_SCORE) return Reply::refuse(err_code::ERR_GSA_SCORE_FIGHT_IS_END, "score fights over");
    // A non-zero code from spend means the payment was refused. It comes after the other checks,
    // so a player who has not signed up or is too late pays nothing, and before the refresh, so
    // new rivals appear only once paid for.
    if (std::int32_t code = session.player.spend(module_props::NUMERICAL_GOLD, m_settings.refreshOppoCost))
        return Reply::refuse(code, "too little gold for new opponents");
    ++e.refreshes;
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_GOLD}),
                  TestServer::frame(pg::ID_S2C_SIGN_UP_INFO_RES, signUpInfo(session))}};
}

Reply GsaWorld::onBuyFightTimes(Session& session, const ClientFrame& frame) {
    auto request = frame.as<pg::PBMsgC2SBuyFightTimesReq>();
    // A count below 1 has to be stopped here: further down it would make the price zero or
    // negative and lower the fights held.
    if (!request || request->buy_times() < 1) return Reply::refuse(err_code::ERR_INVALID_PARAME, "no count");
    std::lock_guard lock(m_mutex);
    Entrant& e = m_entrants[session.player.account];
    if (!e.signedUp) return Reply::refuse(err_code::ERR_GSA_NOT_SIGNUP, "not signed up");
    if (step().type != pg::E_FIGHT_TYPE_SCORE) return Reply::refuse(err_code::ERR_GSA_SCORE_FIGHT_IS_END, "score fights over");
    const std::int32_t count = request->buy_times();
    // The limit covers all fights the account has bought, not one request: with a base of 5 and 2
    // per VIP level, VIP 3 allows 11 in total. A negative VIP level counts as 0, and the product
    // is widened first so that it cannot overflow 32 bits.
    const std::int64_t allowed = m_settings.fightBuysBase +
                                 static_cast<std::int64_t>(m_settings.fightBuysPerVip) * std::max(0, session.player.vipLevel);
    if (!countFits(e.fightsBought, count, allowed))
        return Reply::refuse(err_code::ERR_GSA_BUY_FIGHT_TIMES_VIP_LIMIT, "past the fights the VIP level may buy");
    // The price is widened before it is multiplied for the same reason, as the count comes from
    // the client.
    if (std::int32_t code = session.player.spend(module_props::NUMERICAL_GOLD,
                                                 static_cast<std::int64_t>(m_settings.fightTimePrice) * count))
        return Reply::refuse(code, "too little gold for the fights");
    e.fightsBought += count;
    e.fightTimes += count;
    pg::PBMsgS2CBuyFightTimesRes res;
    res.set_left_fight_times(e.fightTimes);
    return Reply{{GameWorld::numericalNotice(session.player, {module_props::NUMERICAL_GOLD}),
                  TestServer::frame(pg::ID_S2C_BUY_FIGHT_TIMES_RES, res)}};
}

// Dresses the campaign's sample battle up as a fight of this arena: the first square of each side
// and the map come from the sample, the two role displays from the arguments. The session's player
// is always display 1 and the other role display 2.
module_fight::PBFightEndReport GsaWorld::report(const Session& session, bool won,
                                                const module_define::PBRoleDisplay& other) const {
    const module_fight::PBFightReport sample = sampleFightReport(won);
    module_fight::PBFightEndReport r;
    // The sample may have no squares on a side; that side is then left unset rather than read past
    // its end.
    if (sample.square().src_size() > 0) *r.mutable_src() = sample.square().src(0);
    if (sample.square().dec_size() > 0) *r.mutable_dec() = sample.square().dec(0);
    // Calling the mutable accessor is enough to make the command part present in the message,
    // though empty.
    r.mutable_command();
    r.set_fight_result(won ? 1 : 2);
    r.set_map_id(sample.map_id());
    module_define::PBRoleDisplay* mine = r.mutable_role_display1();
    mine->set_role_id(session.player.roleId);
    mine->set_role_name(session.player.roleName);
    mine->set_role_lvl(session.player.level);
    *r.mutable_role_display2() = other;
    return r;
}

// Settles a score fight at once, and the player wins each one that is accepted. All refusals come
// before the first change to the entrant, so a refused fight costs no attempt.
Reply GsaWorld::onFightOppo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<pg::PBMsgC2SFightOppoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a fight body");
    std::lock_guard lock(m_mutex);
    Entrant& e = m_entrants[session.player.account];
    if (step().type != pg::E_FIGHT_TYPE_SCORE) return Reply::refuse(err_code::ERR_GSA_SCORE_FIGHT_IS_END, "score fights over");
    if (!e.signedUp) return Reply::refuse(err_code::ERR_GSA_NOT_SIGNUP, "not signed up");
    if (e.fightTimes < 1) return Reply::refuse(err_code::ERR_GSA_FIGHT_TIME_IS_NOT_ENOUGH, "no fights left");
    const std::int32_t id = request->oppo_role_id();
    // Accepts only the four rivals of the current set. After two refreshes first is 880021, so
    // 880021 to 880024 pass, and an id kept from an earlier set is refused. The same offset gives
    // the name back: 880023 is "Rival 3".
    const std::int32_t first = kOpponentBase + e.refreshes * 10 + 1;
    if (id < first || id > first + 3) return Reply::refuse(err_code::ERR_GSA_FIGHT_OPPO_NOT_EXIST, "no such opponent");
    if (e.beaten.count(id)) return Reply::refuse(err_code::ERR_GSA_FIGHT_OPPO_HAS_WIN, "beaten already");
    e.beaten.insert(id);
    e.fightTimes -= 1;
    e.score += m_settings.winScore;
    e.winTimes += 1;
    module_define::PBRoleDisplay other;
    other.set_role_id(id);
    other.set_role_name("Rival " + std::to_string(id - first + 1));
    other.set_main_hero_id(kRivalLeader);
    pg::PBMsgS2CFightOppoRes res;
    *res.mutable_fight_report() = report(session, true, other);
    res.set_fight_result(module_define::E_FIGHT_WIN);
    res.set_oppo_role_id(id);
    res.set_win_times(e.winTimes);
    res.set_own_score(e.score);
    res.set_left_fight_times(e.fightTimes);
    auto* drop = res.mutable_drop_list()->add_props_list();
    drop->set_props_type(1);
    drop->set_props_id(2);
    drop->set_props_num(500);
    return Reply{{TestServer::frame(pg::ID_S2C_FIGHT_OPPO_RES, res)}};
}

// Plays the bracket through from round one on every call, because later pairs depend on earlier
// winners, and keeps only the groups of the wanted round. From the quarter-finals on it returns
// those rounds together, as the bracket shows them on one page. Needs m_mutex held, as it reads
// the step and the entrants.
std::vector<pg::PBMatchGroupInfo> GsaWorld::groups(const Session& session, pg::EGSAFightType type) const {
    // Round one pairs seed k with seed 33 - k; every later round pairs the winners of
    // neighbouring groups. The lower seed wins, the player always.
    std::vector<std::int32_t> alive;
    for (int k = 1; k <= kSeeds; ++k) alive.push_back(k);
    auto winner = [&](std::int32_t a, std::int32_t b) {
        if (a == m_settings.playerSeed || b == m_settings.playerSeed) return m_settings.playerSeed;
        return std::min(a, b);
    };
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    // Gives (1, 32), (2, 31) and so on to (16, 17), so the lower seed is first in every opening
    // pair.
    for (int k = 0; k < kSeeds / 2; ++k) pairs.push_back({alive[static_cast<size_t>(k)], alive[static_cast<size_t>(kSeeds - 1 - k)]});
    pg::EGSAFightType round = pg::E_FIGHT_TYPE_32_TO_16;
    const Step& now = step();
    std::vector<pg::PBMatchGroupInfo> out;
    // Runs on through all rounds instead of starting again in each, so an index names one group of
    // the whole bracket: 1 to 16 in round one, 17 to 24 in the next, then 25 to 28 for the
    // quarter-finals, 29 and 30 for the semi-finals and 31 for the final.
    int index = 1;
    while (!pairs.empty()) {
        const bool wanted = round == type || (type >= pg::E_FIGHT_TYPE_8_TO_4 && round >= pg::E_FIGHT_TYPE_8_TO_4);
        // A winner is shown only for rounds already over, or for the current one once its ending
        // step begins. The comparison relies on the fight types having values that rise in order
        // of play.
        const bool decided = round < now.type || (round == now.type && now.status == pg::E_STAT_FIGHT_END) ||
                             now.type == pg::E_FIGHT_TYPE_END;
        std::vector<std::pair<std::int32_t, std::int32_t>> next;
        for (size_t i = 0; i < pairs.size(); ++i) {
            auto [def, atk] = pairs[i];
            // The better rank always defends. A player seeded 20 beats 13 and then meets 14 as the
            // pair (20, 14), which is turned round here. The two names are copies, so the pairs
            // themselves keep their order.
            if (def > atk) std::swap(def, atk);
            if (wanted) {
                pg::PBMatchGroupInfo g;
                g.set_group_index(index);
                g.set_defense_rank(def);
                *g.mutable_defense_role() = seed(session, def);
                g.mutable_defense_hero()->add_hero_list()->set_hero_id(1);
                g.set_attack_rank(atk);
                *g.mutable_attack_role() = seed(session, atk);
                g.mutable_attack_hero()->add_hero_list()->set_hero_id(1);
                // Left unset while undecided, so win_role() reads 0; onReport uses that to tell
                // whether a group has a result.
                if (decided) g.set_win_role(seed(session, winner(def, atk)).role_id());
                const bool mine = def == m_settings.playerSeed || atk == m_settings.playerSeed;
                auto it = m_entrants.find(session.player.account);
                if (mine && it != m_entrants.end() && it->second.confirmed) {
                    if (def == m_settings.playerSeed) g.set_is_defense_confirm_square(true);
                    else g.set_is_attack_confirm_square(true);
                }
                out.push_back(g);
            }
            ++index;
            // Every second group closes a couple: the winners of (1, 32) and (2, 31) make the next
            // pair (1, 2). The bracket positions depend on this order.
            if (i % 2 == 1) next.push_back({winner(pairs[i - 1].first, pairs[i - 1].second), winner(def, atk)});
        }
        if (pairs.size() == 1) break;
        pairs = next;
        // Steps to the next round by value, so the five knockout types must stay consecutive.
        round = static_cast<pg::EGSAFightType>(round + 1);
    }
    // The bracket reads quarter-finals, semi-finals and the final by position; groups of a
    // round not yet drawn are left out.
    if (type >= pg::E_FIGHT_TYPE_8_TO_4) {
        // Gives 4 groups during the quarter-finals, 6 from the semi-finals and 7 from the final.
        // The rounds were added in order of play, so cutting the tail removes exactly those not
        // drawn yet.
        const int want = groupCount(pg::E_FIGHT_TYPE_8_TO_4) + (type >= pg::E_FIGHT_TYPE_4_TO_2 ? 2 : 0) +
                         (type >= pg::E_FIGHT_TYPE_2_TO_1 ? 1 : 0);
        if (static_cast<int>(out.size()) > want) out.resize(static_cast<size_t>(want));
    }
    return out;
}

Reply GsaWorld::onMatchGroup(Session& session, const ClientFrame& frame) {
    auto request = frame.as<pg::PBMsgC2SMatchGroupReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a group body");
    std::lock_guard lock(m_mutex);
    const Step& s = step();
    if (groupCount(s.type) == 0) return Reply::refuse(err_code::ERR_GSA_SCORE_FIGHT_NOT_END, "no knockout now");
    pg::PBMsgS2CMatchGroupRes res;
    res.set_fight_type(s.type);
    res.set_stage(kStage);
    for (const auto& g : groups(session, s.type)) *res.add_group_list() = g;
    // Collects the moments when the quarter-finals, semi-finals and final begin to fight, which
    // are the ends of their preparing steps, so three times are sent. The loop variable hides the
    // step() method inside the loop.
    for (const Step& step : m_steps)
        if (step.status == pg::E_STAT_PREPARE_NOW && step.type >= pg::E_FIGHT_TYPE_8_TO_4)
            res.add_fight_time(static_cast<std::int32_t>(step.end));
    fillStat(*res.mutable_gsa_stat());
    return Reply{{TestServer::frame(pg::ID_S2C_MATCH_GROUP_RES, res)}};
}

// The fight type asked for need not be the one running: the group is of the asked round, while the
// status and the time are those of the current step.
Reply GsaWorld::onGroupInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<pg::PBMsgC2SGroupInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a group body");
    std::lock_guard lock(m_mutex);
    const Step& s = step();
    for (const auto& g : groups(session, request->gsa_fight_type())) {
        // Indexes run through the whole bracket, so the index must belong to the asked round: the
        // 16 to 8 round answers 17 to 24 and refuses 1.
        if (g.group_index() != request->group_index()) continue;
        pg::PBMsgS2CGroupInfoRes res;
        *res.mutable_group_info() = g;
        res.set_gsa_status(s.status);
        res.set_gsa_fight_type(request->gsa_fight_type());
        res.set_time_param(static_cast<std::int32_t>(s.end));
        return Reply{{TestServer::frame(pg::ID_S2C_GROUP_INFO_RES, res)}};
    }
    return Reply::refuse(err_code::ERR_GSA_GROUP_INDEX_WRONG, "no such group");
}

Reply GsaWorld::onConfirm(Session& session, const ClientFrame&) {
    std::lock_guard lock(m_mutex);
    const Step& s = step();
    if (s.status != pg::E_STAT_PREPARE_NOW) return Reply::refuse(err_code::ERR_GSA_PREPARE_IS_OVER, "not preparing");
    Entrant& e = m_entrants[session.player.account];
    if (e.confirmed) return Reply::refuse(err_code::ERR_GSA_CONFIRM_SQUARE_REPEAT, "confirmed already");
    // Has to be set before groups() is called, which reads it from the entrant and marks the
    // player's side in the group sent back.
    e.confirmed = true;
    for (const auto& g : groups(session, s.type)) {
        if (g.defense_rank() != m_settings.playerSeed && g.attack_rank() != m_settings.playerSeed) continue;
        pg::PBMsgS2CGroupInfoRes res;
        *res.mutable_group_info() = g;
        res.set_gsa_status(s.status);
        res.set_gsa_fight_type(s.type);
        res.set_time_param(static_cast<std::int32_t>(s.end));
        return Reply{{TestServer::frame(pg::ID_S2C_GROUP_INFO_RES, res)}};
    }
    // Reached when no group holds the player's seed, for instance when the setting lies outside 1
    // to 32; the confirmation still stands and the answer is empty.
    return Reply{};
}

Reply GsaWorld::onReport(Session& session, const ClientFrame& frame) {
    auto request = frame.as<pg::PBMsgC2SReportReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a report body");
    std::lock_guard lock(m_mutex);
    for (const auto& g : groups(session, request->gsa_fight_type())) {
        if (g.group_index() != request->group_index()) continue;
        pg::PBMsgS2CReportRes res;
        res.set_group_index(g.group_index());
        // The player's own group counts as won even before its round is decided, in keeping with
        // groups(), where the player's seed wins every match.
        const bool playerIn = g.defense_role().role_id() == session.player.roleId ||
                              g.attack_role().role_id() == session.player.roleId;
        // Picks the player's opponent from whichever side the player is not on; for a group
        // without the player it is the defender. Both choices are parts of g, so the reference
        // stays valid for the rest of the loop body.
        const module_define::PBRoleDisplay& other =
            g.defense_role().role_id() == session.player.roleId ? g.attack_role() : g.defense_role();
        *res.mutable_fight_report() = report(session, playerIn || g.win_role() != 0, other);
        return Reply{{TestServer::frame(pg::ID_S2C_GROUP_REPORT_RES, res)}};
    }
    return Reply::refuse(err_code::ERR_GSA_GROUP_INDEX_WRONG, "no such group");
}

// Gives the same single hero whichever role is asked about. It reads neither the entrants nor the
// clock, so it takes no lock.
Reply GsaWorld::onLookHeroList(Session&, const ClientFrame& frame) {
    auto request = frame.as<pg::PBMsgC2SLookHeroListReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a hero-list body");
    pg::PBMsgS2CLookHeroListRes res;
    res.mutable_role_hero()->add_hero_list()->set_hero_id(1);
    return Reply{{TestServer::frame(pg::ID_S2C_LOOK_HERO_LIST_RES, res)}};
}

}  // namespace testserver
