/*
 * Works out which hero bonds the main team makes active and writes them as the protocol's join
 * list. heroBonds() is the fixed table that the rest walks. activeBonds() goes from a team
 * position to its seat, from the seat's pack position to the hero and from her to a series, then
 * tests each bond against the series of the whole team. activeJoinList() hands that result to
 * joinListOf().
 */
#include "testing/server/world/hero_bonds.h"

#include <algorithm>

#include "testing/server/world/player_state.h"

namespace testserver {

const std::vector<HeroBond>& heroBonds() {
    // "Sisters of the Eastern Court": Shen Wanyi (series 1) with Lady Hua (series 2); "Willow
    // and Lotus": Lady Hua with Consort Lin (series 3).
    static const std::vector<HeroBond> bonds = {{1, {1, 2}, {1, 2}}, {2, {3, 4}, {2, 3}}};
    return bonds;
}

std::int32_t heroSeriesOf(std::int32_t heroId) {
    // Lady Hua's evolved form 1012 stays in her series; the other forms are series 1 to 10.
    if (heroId == 1012) return 2;
    if (heroId >= 1001 && heroId <= 1010) return heroId - 1000;
    return 0;
}

namespace {

const TeamSeat* seatAt(const PlayerState& player, std::int32_t teamPos) {
    for (const TeamSeat& seat : player.team)
        if (seat.teamPos == teamPos) return &seat;
    return nullptr;
}

std::int32_t seriesOfPack(const PlayerState& player, std::int32_t packPos) {
    for (const OwnedHero& h : player.heroes)
        if (h.packPos == packPos) return heroSeriesOf(h.heroId);
    return 0;
}

}  // namespace

std::set<std::int32_t> activeBonds(const PlayerState& player, std::int32_t teamPos) {
    std::set<std::int32_t> active;
    const TeamSeat* seat = seatAt(player, teamPos);
    if (!seat) return active;
    const std::int32_t own = seriesOfPack(player, seat->packPos);
    // A pack position with no hero and an unknown form both give series 0, which no bond lists.
    if (own == 0) return active;
    std::set<std::int32_t> inTeam;
    for (const TeamSeat& s : player.team) inTeam.insert(seriesOfPack(player, s.packPos));
    for (const HeroBond& bond : heroBonds()) {
        const auto& series = bond.heroSeries;
        if (std::find(series.begin(), series.end(), own) == series.end()) continue;
        // With series 1 and 2 seated, the member of series 2 gets bond 1 (series 1 and 2) but not
        // bond 2, which still needs series 3.
        if (std::all_of(series.begin(), series.end(),
                        [&](std::int32_t s) { return inTeam.count(s) > 0; }))
            active.insert(bond.seriesId);
    }
    return active;
}

module_hero::PBJoinList joinListOf(const std::set<std::int32_t>& bondSeries) {
    module_hero::PBJoinList list;
    // Walking the table keeps its order and drops ids it does not hold.
    for (const HeroBond& bond : heroBonds()) {
        if (!bondSeries.count(bond.seriesId)) continue;
        module_hero::PBJoin* join = list.add_join_list();
        join->set_join_series_id(bond.seriesId);
        for (std::int32_t id : bond.joinIds) join->add_join_id(id);
        join->set_join_type(module_hero::E_HERO_JOIN);
    }
    return list;
}

module_hero::PBJoinList activeJoinList(const PlayerState& player, std::int32_t teamPos) {
    return joinListOf(activeBonds(player, teamPos));
}

}  // namespace testserver
