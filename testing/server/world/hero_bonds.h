// The hero bonds of the sample tables: a bond joins hero series, and it is active for each
// member of the main team whose series it joins once every one of its series sits in the team.
// The login's team list, the team replies and the bond notice all read them from here.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "protocol/module_hero.pb.h"

namespace testserver {

struct PlayerState;

// One bond series: its levels (the join ids the client reads as "gained") and the hero series
// that must all sit in the team.
struct HeroBond {
    std::int32_t seriesId = 0;
    std::vector<std::int32_t> joinIds;
    std::vector<std::int32_t> heroSeries;
};
// As content/tables/hero_join_series_config.json and hero_join_config.json have them.
const std::vector<HeroBond>& heroBonds();

// The hero series of a hero form (hero_config.json's SeriesId), 0 for an unknown form.
std::int32_t heroSeriesOf(std::int32_t heroId);

// The bond series active for the member at the team position; none for an empty seat.
std::set<std::int32_t> activeBonds(const PlayerState& player, std::int32_t teamPos);
// The same as the member's join list: one gained hero bond per active series.
module_hero::PBJoinList activeJoinList(const PlayerState& player, std::int32_t teamPos);
// A join list of the given bond series.
module_hero::PBJoinList joinListOf(const std::set<std::int32_t>& bondSeries);

}  // namespace testserver
