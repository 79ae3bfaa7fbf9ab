#include "features/team/register_team.h"

#include "engine/component_types.h"
#include "features/team/hero_team_popup.h"
#include "features/team/team_tab_views.h"
#include "features/team/team_view.h"

namespace features {

void registerTeamComponents() {
    engine::ComponentTypes::add<HeroTeamBase>("HeroTeamBase");
    engine::ComponentTypes::add<TpManager>("TpManager");
    engine::ComponentTypes::add<TpHeroItem>("TpHeroItem");
    engine::ComponentTypes::add<TpTeamTopHeros>("TpTeamTopHeros");
    engine::ComponentTypes::add<tpPanelAdapt>("tpPanelAdapt");
    engine::ComponentTypes::add<TpJoinBtn>("TpJoinBtn");
    engine::ComponentTypes::add<TpInfos>("TpInfos");
    engine::ComponentTypes::add<TpTrain>("TpTrain");
    engine::ComponentTypes::add<HeroTeamPopup>("HeroTeamPopup");
    engine::ComponentTypes::add<HeroTeamPositionPoint>("HeroTeamPositionPoint");
}

}  // namespace features
