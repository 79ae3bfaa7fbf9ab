// A server team list from (team position, pack position, square) triples, for the team and
// formation tests.
#pragma once

#include <array>
#include <initializer_list>

#include "protocol/module_hero.pb.h"

namespace teamtest {

inline module_hero::PBHeroTeamList teamList(std::initializer_list<std::array<int, 3>> entries) {
    module_hero::PBHeroTeamList list;
    for (const auto& [team, pack, square] : entries) {
        module_hero::PBHeroTeam* e = list.add_hero_team();
        e->set_team_pos(team);
        e->set_pack_pos(pack);
        e->set_square_pos(square);
    }
    return list;
}

}  // namespace teamtest
