/*
 * Edits a player's main team, formation squares and support team on the session and answers with
 * the resulting lists. The three static handlers keep no state of their own: each parses the body,
 * runs its checks and refuses before the first write, so a refusal leaves the player as it was.
 * Seats are found through pointers into the seat vectors, which makes the order of lookup, change
 * and sort matter. A team change also compares the active bonds of before and after to decide
 * whether a second frame goes out. The sample function gives an account the heroes and squares
 * these handlers need.
 */
#include "testing/server/world/team_world.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/world/hero_bonds.h"

namespace testserver {

namespace mh = module_hero;

namespace {

// The main heroine is the role's own card: always the first of the hero pack.
constexpr std::int32_t kMainHeroPos = 1;
// The module-unlock table's default for a key without a row.
constexpr std::int32_t kNoRowLevel = 100;

bool owns(const PlayerState& player, std::int32_t packPos) {
    return std::any_of(player.heroes.begin(), player.heroes.end(),
                       [packPos](const OwnedHero& h) { return h.packPos == packPos; });
}

// The pointer leads into the given vector, so a later push_back, erase or sort makes it dangle or
// point at another seat. Null means the position is empty, since an empty seat has no entry at
// all.
TeamSeat* seatAt(std::vector<TeamSeat>& seats, std::int32_t pos) {
    for (TeamSeat& s : seats)
        if (s.teamPos == pos) return &s;
    return nullptr;
}

// Looks up by hero instead of by position. Null tells the caller the hero sits nowhere in that
// list, which is how the two teams are kept from sharing a hero.
TeamSeat* seatOf(std::vector<TeamSeat>& seats, std::int32_t packPos) {
    for (TeamSeat& s : seats)
        if (s.packPos == packPos) return &s;
    return nullptr;
}

void sortSeats(std::vector<TeamSeat>& seats) {
    std::sort(seats.begin(), seats.end(),
              [](const TeamSeat& a, const TeamSeat& b) { return a.teamPos < b.teamPos; });
}

// The lowest square no seat stands on; -1 when all are taken.
std::int32_t freeSquare(const std::vector<TeamSeat>& seats) {
    // With seats on squares 0, 1 and 4 this gives 2. Seats whose square is negative match nothing
    // here and so block no square.
    for (std::int32_t square = 0; square < kFormationSquares; ++square)
        if (std::none_of(seats.begin(), seats.end(),
                         [square](const TeamSeat& s) { return s.squarePos == square; }))
            return square;
    return -1;
}

using BondsBySeat = std::array<std::set<std::int32_t>, kTeamSeats>;

// A snapshot by value, so one taken before a change can still be compared after the team was
// edited.
BondsBySeat bondsBySeat(const PlayerState& player) {
    BondsBySeat out;
    for (std::int32_t t = 0; t < kTeamSeats; ++t) out[t] = activeBonds(player, t);
    return out;
}

// The bond notice after a team change: nothing unless a bond is active now that was active
// nowhere in the team before; then one entry per seat whose bonds changed, the bonds just
// activated shown on the heroes who gained them.
std::vector<std::string> bondNotice(const PlayerState& player, const BondsBySeat& before,
                                    const BondsBySeat& after) {
    // Uniting the seats makes a bond that only moved count as old: bond 7 on seat 0 before and on
    // seat 1 after is in both sets, so it is not fresh and alone causes no notice.
    std::set<std::int32_t> was, now;
    for (std::int32_t t = 0; t < kTeamSeats; ++t) {
        was.insert(before[t].begin(), before[t].end());
        now.insert(after[t].begin(), after[t].end());
    }
    std::set<std::int32_t> fresh;
    std::set_difference(now.begin(), now.end(), was.begin(), was.end(),
                        std::inserter(fresh, fresh.end()));
    if (fresh.empty()) return {};
    mh::PBMsgJoinNotify notice;
    for (std::int32_t t = 0; t < kTeamSeats; ++t) {
        if (before[t] == after[t]) continue;
        mh::PBJoinNotifyInfo* entry = notice.add_join_notify();
        entry->set_team_pos(t);
        *entry->mutable_join_list() = joinListOf(after[t]);
        std::set<std::int32_t> shown;
        std::set_intersection(after[t].begin(), after[t].end(), fresh.begin(), fresh.end(),
                              std::inserter(shown, shown.end()));
        // A changed seat that gained nothing fresh, such as one that only lost a bond, keeps its
        // entry with the full list but names no hero and no bonds to show.
        if (shown.empty()) continue;
        for (const TeamSeat& seat : player.team)
            if (seat.teamPos == t) entry->set_hero_pos(seat.packPos);
        *entry->mutable_show_join() = joinListOf(shown);
    }
    return {TestServer::frame(mh::ID_JOIN_NOTIFY, notice)};
}

// Serves both the seat and the square answer: the body is the same and only the message id
// differs.
std::string teamReply(protocol::MessageId id, const PlayerState& player) {
    mh::PBMsgSetHeroTeamRes reply;
    *reply.mutable_hero_team() = player.teamList();
    *reply.mutable_support_team() = player.supportList();
    return TestServer::frame(id, reply);
}

}  // namespace

// Positions count from 0: position 3 opens at level 5, while -1 or 6 falls to 100. The range test
// has to come before the index, which the array does not check.
std::int32_t teamSeatOpenLevel(std::int32_t teamPos) {
    static constexpr std::array<std::int32_t, kTeamSeats> levels = {1, 1, 3, 5, 8, 12};
    return teamPos >= 0 && teamPos < kTeamSeats ? levels[teamPos] : kNoRowLevel;
}

// Works like the team table, so position 1 opens at level 22; the sample below asks for exactly
// that one.
std::int32_t supportSeatOpenLevel(std::int32_t supportPos) {
    static constexpr std::array<std::int32_t, kSupportSeats> levels = {20, 22, 25, 30, 35, 40};
    return supportPos >= 0 && supportPos < kSupportSeats ? levels[supportPos] : kNoRowLevel;
}

void addTeamSample(PlayerState& player) {
    // Consort Lin for the team and Noble Lady Xu for the support team; an account whose second
    // support seat is open gets Consort Qing for it.
    std::vector<std::int32_t> heroIds{1003, 1004};
    if (player.level >= supportSeatOpenLevel(1)) heroIds.push_back(320401);
    for (std::int32_t heroId : heroIds) {
        // Goes by hero id, so a repeated call for the same account adds no second copy.
        if (std::any_of(player.heroes.begin(), player.heroes.end(),
                        [heroId](const OwnedHero& h) { return h.heroId == heroId; }))
            continue;
        // Finds the lowest free pack position: with 1, 2 and 4 owned, the new hero goes to 3.
        std::int32_t pos = 1;
        while (owns(player, pos)) ++pos;
        player.heroes.push_back(OwnedHero{pos, heroId, 10});
    }
    // The two sample seats on the front and the back of the middle file, any other where free.
    for (auto [teamPos, square] : {std::pair{0, 1}, std::pair{1, 4}}) {
        // Null when nobody sits there. A square the seat already has is kept, and one held by
        // another seat is not taken.
        TeamSeat* seat = seatAt(player.team, teamPos);
        const bool taken =
            std::any_of(player.team.begin(), player.team.end(),
                        [square = square](const TeamSeat& s) { return s.squarePos == square; });
        if (seat && seat->squarePos < 0 && !taken) seat->squarePos = square;
    }
    // Has to follow the two fixed seats, or seat 0 could be given square 0. The free square is
    // worked out anew for each seat: seats 0, 1 and 2 without squares end on 1, 4 and 0.
    for (TeamSeat& seat : player.team)
        if (seat.squarePos < 0) seat.squarePos = freeSquare(player.team);
}

TeamWorld::TeamWorld(GameWorld& world) {
    world.handle(mh::ID_SET_HERO_TEAM_REQ, &TeamWorld::onSetTeam);
    world.handle(mh::ID_SET_HERO_SQUARE_REQ, &TeamWorld::onSetSquares);
    world.handle(mh::ID_SET_SUPPORT_TEAM_REQ, &TeamWorld::onSetSupport);
}

Reply TeamWorld::onSetTeam(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgSetHeroTeamReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a team seat body");
    PlayerState& player = session.player;
    const std::int32_t teamPos = request->team_pos();
    const std::int32_t packPos = request->pack_pos();
    // The range is tested before the level, so a position outside the team gets its own code
    // instead of the one for a locked seat.
    if (teamPos < 0 || teamPos >= kTeamSeats)
        return Reply::refuse(err_code::ERR_HERO_TEAM_POS_ERROR,
                             "team position " + std::to_string(teamPos));
    if (player.level < teamSeatOpenLevel(teamPos))
        return Reply::refuse(err_code::ERR_HERO_TEAM_POS_NOT_UNLOCK,
                             "team position " + std::to_string(teamPos) + " opens at level " +
                                 std::to_string(teamSeatOpenLevel(teamPos)));
    if (!owns(player, packPos))
        return Reply::refuse(err_code::ERR_HERO_NOT_IN_PACK,
                             "no hero at " + std::to_string(packPos));
    if (seatOf(player.support, packPos))
        return Reply::refuse(err_code::ERR_HERO_IN_SUPPORT_TEAM,
                             "the hero at " + std::to_string(packPos) + " is a support hero");
    // Both pointers must be used before the push_back or the sort below. The main heroine is
    // protected only from a newcomer who would replace her; a teammate may trade seats with her.
    TeamSeat* target = seatAt(player.team, teamPos);
    TeamSeat* own = seatOf(player.team, packPos);
    // A hero already in the team changes seats with the one sitting there: nobody leaves.
    if (target && target->packPos == kMainHeroPos && !own)
        return Reply::refuse(err_code::ERR_MAIN_HERO_NO_MODIFY_IN_TEAM,
                             "the main heroine stays in the team");

    // Must be taken before the change, as the notice is worked out from the difference.
    const BondsBySeat before = bondsBySeat(player);
    if (own && target) {
        // Only the heroes trade places; each seat keeps its position and square. When the hero
        // already sits on the requested seat both pointers are equal and nothing changes.
        std::swap(own->packPos, target->packPos);
    } else if (own) {
        own->teamPos = teamPos;  // to an empty seat, on the square it stood on
    } else if (target) {
        target->packPos = packPos;  // the newcomer takes the leaver's square
    } else {
        // With one seat per position, an empty position means at most five seats for six squares,
        // so a free square is found.
        player.team.push_back(TeamSeat{teamPos, packPos, freeSquare(player.team)});
    }
    sortSeats(player.team);
    std::vector<std::string> frames{teamReply(mh::ID_SET_HERO_TEAM_RES, player)};
    // Yields at most one frame, placed after the answer. It needs the edited team, from which it
    // reads the heroes to show.
    for (std::string& notice : bondNotice(player, before, bondsBySeat(player)))
        frames.push_back(std::move(notice));
    return Reply{std::move(frames)};
}

// Entries are applied one by one and collisions are looked for only at the end, so two heroes can
// trade squares in one request.
Reply TeamWorld::onSetSquares(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgSetHeroSquareReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a formation body");
    PlayerState& player = session.player;
    // Checked on a copy: a refused formation changes nothing.
    std::vector<TeamSeat> team = player.team;
    std::set<std::int32_t> named;
    for (const mh::PBHeroTeam& entry : request->hero_square().hero_team()) {
        const std::string at = "team position " + std::to_string(entry.team_pos());
        if (!named.insert(entry.team_pos()).second)
            return Reply::refuse(err_code::ERR_HERO_SQUARE_POS_ERROR, at + " named twice");
        TeamSeat* seat = seatAt(team, entry.team_pos());
        // An empty seat of the formation's list comes without a hero and without a square.
        if (entry.pack_pos() < 0 && !seat) {
            if (entry.square_pos() != -1)
                return Reply::refuse(err_code::ERR_HERO_SQUARE_POS_ERROR,
                                     at + " is empty but has a square");
            continue;
        }
        // Also catches a negative pack position sent for an occupied seat, since it does not match
        // the hero stored there.
        if (!seat || seat->packPos != entry.pack_pos())
            return Reply::refuse(
                err_code::ERR_HERO_SQUARE_POS_ERROR,
                "the hero at " + std::to_string(entry.pack_pos()) + " is not at " + at);
        if (entry.square_pos() < 0 || entry.square_pos() >= kFormationSquares)
            return Reply::refuse(err_code::ERR_HERO_SQUARE_POS_ERROR,
                                 "square " + std::to_string(entry.square_pos()));
        seat->squarePos = entry.square_pos();
    }
    // Covers the seats the request left out too: moving seat 0 to square 4 while seat 1 still
    // stands there is refused, but naming both with squares 4 and 1 passes. Seats without a square
    // never collide.
    std::set<std::int32_t> squares;
    for (const TeamSeat& seat : team)
        if (seat.squarePos >= 0 && !squares.insert(seat.squarePos).second)
            return Reply::refuse(err_code::ERR_HERO_SQUARE_POS_ERROR,
                                 "two heroes on square " + std::to_string(seat.squarePos));
    // The single write to the player, reached when every check has passed.
    player.team = std::move(team);
    return Reply{{teamReply(mh::ID_SET_HERO_SQUARE_RES, player)}};
}

Reply TeamWorld::onSetSupport(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mh::PBMsgSetSupportTeamReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a support seat body");
    PlayerState& player = session.player;
    const std::int32_t supportPos = request->support_pos();
    const std::int32_t packPos = request->hero_pack_pos();
    if (supportPos < 0 || supportPos >= kSupportSeats)
        return Reply::refuse(err_code::ERR_HERO_SUPPORT_POS,
                             "support position " + std::to_string(supportPos));
    if (player.level < supportSeatOpenLevel(supportPos))
        return Reply::refuse(err_code::ERR_SUPPORT_TEMA_POS_NOT_UNLOCK,
                             "support position " + std::to_string(supportPos) + " opens at level " +
                                 std::to_string(supportSeatOpenLevel(supportPos)));
    // Here -1 clears the position, and succeeds on an empty one too. Range and level were checked
    // first, so a locked position is refused even for clearing.
    if (packPos == -1) {
        std::erase_if(player.support,
                      [supportPos](const TeamSeat& s) { return s.teamPos == supportPos; });
    } else {
        if (!owns(player, packPos))
            return Reply::refuse(err_code::ERR_HERO_NOT_IN_PACK,
                                 "no hero at " + std::to_string(packPos));
        if (seatOf(player.team, packPos))
            return Reply::refuse(err_code::ERR_HERO_IN_TEAM,
                                 "the hero at " + std::to_string(packPos) + " is in the main team");
        // A support hero moved to another support position leaves her old one.
        std::erase_if(player.support, [&](const TeamSeat& s) {
            // Can drop two seats. With hero 5 on position 0 and hero 6 on position 1, moving 5 to
            // 1 removes both and adds back only 5: unlike in the main team, the one sitting there
            // leaves instead of trading.
            return s.packPos == packPos || s.teamPos == supportPos;
        });
        player.support.push_back(TeamSeat{supportPos, packPos});
        sortSeats(player.support);
    }
    mh::PBMsgSetSupportTeamRes reply;
    *reply.mutable_support_team() = player.supportList();
    return Reply{{TestServer::frame(mh::ID_SET_SUPPORT_TEAM_RES, reply)}};
}

}  // namespace testserver
