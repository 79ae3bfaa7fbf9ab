/*
 * Fills the team services' function slots with lambdas that ask the dot manager at call time, so
 * answers follow its current state and installing again merely replaces the slots.
 */
#include "features/home/team_dot_source.h"

#include "features/team/team_services.h"
#include "features/home/home_least_forms.h"
#include "features/home/red_dot_manager.h"

namespace features::home {

void installTeamDotSource() {
    features::team::TeamServices& team = features::team::teamServices();
    team.statusByTeam = [](int teamPos) {
        return RedDotManager::Instance().getStatusByTeam(teamPos);
    };
    team.tabRedDot = [](int type) {
        return RedDotManager::Instance().getTabRedDot(static_cast<HeroTeamType>(type));
    };
    team.equipIndexData =
        [](int teamPos) -> std::optional<std::map<int, features::team::EquipPartDots>> {
        const auto* data = RedDotManager::Instance().getEquipIndexData(teamPos);
        // No data stays distinct from an empty map. Otherwise the entries are copied into the team
        // module's own type.
        if (!data) return std::nullopt;
        std::map<int, features::team::EquipPartDots> dots;
        for (const auto& [index, d] : *data)
            dots[index] = {d.mIndex, d.canWear, d.canUp, d.canEvo, d.canJl};
        return dots;
    };
    // The slot is tested before it is called, because calling an empty std::function throws.
    team.isGuiding = [] { return isGuiding() && isGuiding()(); };
}

}  // namespace features::home
