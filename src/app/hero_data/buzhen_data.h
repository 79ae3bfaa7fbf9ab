// What a caller hands the formation popup under "data": the team to arrange and the callback
// that receives the arrangement, so that screens with a formation of their own (the military
// exam's) can open it without knowing the popup.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace app::hero_data {

class HeroTeam;

// Called with the arrays of the team after each swap: the members' pack positions and the
// square each stands on, pair by pair.
using SubmitDelegate = std::function<void(const std::vector<int>& heroposes,
                                          const std::vector<int>& squareposes)>;

// The bundle value under "data".
struct BuZhenData {
    std::shared_ptr<const HeroTeam> team;
    SubmitDelegate submit;
};

}  // namespace app::hero_data
