/*
 * Copies the received list into a map once, at construction, so lookups by team index never go
 * back to the message.
 */
#include "features/heroes/data/hero_team.h"

#include "engine/log.h"
#include "protocol/module_hero.pb.h"

namespace features {

HeroTeam::HeroTeam(const module_hero::PBHeroTeamList& list) {
    for (const module_hero::PBHeroTeam& member : list.hero_team()) {
        if (member.team_pos() < 0 || member.pack_pos() < 0) continue;
        // emplace leaves an existing entry alone: after (2, 5), a pair (2, 7) only logs and index
        // 2 keeps 5.
        if (!m_packByTeamPos.emplace(member.team_pos(), member.pack_pos()).second) {
            engine::Log::warningf("hero team: team index {} given twice; the first is kept",
                                  member.team_pos());
        }
    }
}

int HeroTeam::GetPackPos(int teamPos) const {
    auto it = m_packByTeamPos.find(teamPos);
    return it == m_packByTeamPos.end() ? -1 : it->second;
}

}  // namespace features
