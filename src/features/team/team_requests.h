// The formation request and the rule that turns the squares of a shown team into its arrays.
// The team and support changes (2049, 2058) are sent by the hero data's own request builders
// (features/heroes/hero_requests.h), which the hero chooser below this module calls.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace net {
class PendingRequest;
}

namespace app::hero_data {
class HeroTeam;
}  // namespace app::hero_data
namespace features::team {

// Two arrays indexed by team position: the pack position of the hero on that position and the
// formation square (0 to 5) it stands on; -1 in both for a position that holds nobody.
struct FormationArrays {
    std::vector<int> heroposes;
    std::vector<int> squareposes;
};

class TeamRequests {
public:
    // 18689, awaiting nothing but the guard: a bond of the hero at `heroPos` with the soul, under
    // the name. The server decides the cost and the slot.
    static bool CreateJoin(int heroPos, int soulId, const std::string& name, net::PendingRequest& guard);
    // 18691: confirms the pending replacement of the hero's bond slot `index`.
    static bool ReplaceJoin(int heroPos, int index, net::PendingRequest& guard);

    // 2053, awaiting nothing: one entry per array index i with team position i, the pack
    // position and the square as given (-1 included). Arrays of unequal length log "set square
    // data error" and send nothing (false); empty arrays send an empty list.
    static bool HeroSetSquare(const std::vector<int>& heroposes,
                              const std::vector<int>& squareposes);

    // The arrays of `team` with `packPosOnSquare[s]` standing on square s (-1: empty square).
    // Each hero goes to its team position in `team`; the arrays are as long as the larger of the
    // team's entry count and the highest occupied position + 1, and a hero the team does not
    // hold is left out with a log line.
    static FormationArrays formationArrays(const app::hero_data::HeroTeam& team,
                                           const std::array<int, 6>& packPosOnSquare);
};

}  // namespace features::team
