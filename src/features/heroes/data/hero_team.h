// The main team as the server sends it: the pack position of the hero at each team index. The
// player state builds it from the role base and asks it which heroes count for the power.
#pragma once

#include <map>

namespace module_hero {
class PBHeroTeamList;
}

namespace features {

class HeroTeam {
public:
    explicit HeroTeam(const module_hero::PBHeroTeamList& list);

    // The number of team indices that hold a hero.
    int GetHeroCount() const { return static_cast<int>(m_packByTeamPos.size()); }
    // The pack position at a team index, or -1 when the index holds nobody.
    int GetPackPos(int teamPos) const;

private:
    std::map<int, int> m_packByTeamPos;
};

}  // namespace features
