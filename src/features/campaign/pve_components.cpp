/*
 * Registers the component types of the team-mission screens, boss tips and map lanterns with the
 * engine by name.
 */
#include "engine/component_types.h"
#include "features/campaign/boss_tips.h"
#include "features/campaign/map_lantern_view.h"
#include "features/campaign/pve_buzhen_popup.h"
#include "features/campaign/pve_screens.h"

namespace features::campaign {

// The strings follow the class names to the letter: PveBuZhenPopup and PveBuzhenItem differ in the
// case of the z. Row and slot types are listed beside the popups because screens fetch them with
// getComponent from copies of a template and do not add them there.
void registerPveComponents() {
    engine::ComponentTypes::add<PvePanel>("PvePanel");
    engine::ComponentTypes::add<PveMapPage>("PveMapPage");
    engine::ComponentTypes::add<PveMapItem>("PveMapItem");
    engine::ComponentTypes::add<PveTeamInfoPopup>("PveTeamInfoPopup");
    engine::ComponentTypes::add<PveTeamItem>("PveTeamItem");
    engine::ComponentTypes::add<PveMyTeamPopup>("PveMyTeamPopup");
    engine::ComponentTypes::add<PveMyTeamItem>("PveMyTeamItem");
    engine::ComponentTypes::add<PvePassMissionPopup>("PvePassMissionPopup");
    engine::ComponentTypes::add<PveBattleWinPopup>("PveBattleWinPopup");
    engine::ComponentTypes::add<BossTips>("BossTips");
    engine::ComponentTypes::add<PveResultItem>("PveResultItem");
    engine::ComponentTypes::add<PveBattleInfoPopup>("PveBattleInfoPopup");
    engine::ComponentTypes::add<PveExplainPopup>("PveExplainPopup");
    engine::ComponentTypes::add<PveBuZhenPopup>("PveBuZhenPopup");
    engine::ComponentTypes::add<PveBuzhenItem>("PveBuzhenItem");
    engine::ComponentTypes::add<BossTipsItem>("BossTipsItem");
    // The lantern types have their own function, so one call here covers them too.
    registerLanternComponents();
}

}  // namespace features::campaign
