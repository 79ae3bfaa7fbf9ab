/*
 * Hooks the team feature into two places outside it: the engine's table of component types and the
 * text lookup used by the hero bond rows. The two functions do not depend on each other and can
 * run in either order. Registration stores a name for each class, while the text hook does its
 * real work later, on each lookup.
 */
#include "features/team/register_team.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/component_types.h"
#include "features/heroes/hero_join_widgets.h"
#include "features/team/equip_join_config.h"
#include "features/team/create_join_finish_popup.h"
#include "features/team/define_join_cards.h"
#include "features/team/define_join_panel.h"
#include "features/team/hero_support_popup.h"
#include "features/team/hero_team_popup.h"
#include "features/team/team_card_widgets.h"
#include "features/team/team_tab_views.h"
#include "features/team/team_view.h"
#include "features/team/user_team_popup.h"
#include "features/team/user_views.h"

namespace features::team {

// Pairs each component class with the name templates use for it, so renaming a class must leave
// its string as it is.
void registerTeamComponents() {
    engine::ComponentTypes::add<HeroTeamBase>("HeroTeamBase");
    engine::ComponentTypes::add<TpManager>("TpManager");
    engine::ComponentTypes::add<TpHeroItem>("TpHeroItem");
    engine::ComponentTypes::add<TpTeamTopHeros>("TpTeamTopHeros");
    engine::ComponentTypes::add<tpPanelAdapt>("tpPanelAdapt");
    engine::ComponentTypes::add<TpJoinBtn>("TpJoinBtn");
    engine::ComponentTypes::add<TpInfos>("TpInfos");
    engine::ComponentTypes::add<TpTrain>("TpTrain");
    engine::ComponentTypes::add<TpInfoPet>("TpInfoPet");
    engine::ComponentTypes::add<TpTrainEquip>("TpTrainEquip");
    engine::ComponentTypes::add<TpEquipDragItem>("TpEquipDragItem");
    engine::ComponentTypes::add<HeroTeamPopup>("HeroTeamPopup");
    engine::ComponentTypes::add<HeroSupportPopup>("HeroSupportPopup");
    engine::ComponentTypes::add<MyTeamProto>("MyTeamProto");
    engine::ComponentTypes::add<CreateJoinFinishPopup>("CreateJoinFinishPopup");
    engine::ComponentTypes::add<DefineJoinPanel>("DefineJoinPanel");
    // The string keeps the same spelling as the class; it is a lookup key, and correcting it on
    // its own would break the match with the templates.
    engine::ComponentTypes::add<DefineHeroSeletPopup>("DefineHeroSeletPopup");
    engine::ComponentTypes::add<HeroTeamPositionPoint>("HeroTeamPositionPoint");
    engine::ComponentTypes::add<DefineJoinMasterCard>("DefineJoinMasterCard");
    engine::ComponentTypes::add<DefineJoinCards>("DefineJoinCards");
    engine::ComponentTypes::add<DefineItemCards>("DefineItemCards");
    engine::ComponentTypes::add<DefineJoinTips>("DefineJoinTips");
    engine::ComponentTypes::add<UserBase>("UserBase");
    engine::ComponentTypes::add<UserInfos>("UserInfos");
    engine::ComponentTypes::add<UserAdvances>("UserAdvances");
    engine::ComponentTypes::add<UserAdvanceItem>("UserAdvanceItem");
    engine::ComponentTypes::add<UserHeroItem>("UserHeroItem");
    engine::ComponentTypes::add<UserTeamHerosTop>("UserTeamHerosTop");
    engine::ComponentTypes::add<UserTeamPopup>("UserTeamPopup");
    // Registered together with its bar type: the list holds a TpDetailInfosBar as its row template
    // and looks for that component on every copy it makes.
    engine::ComponentTypes::add<TpDetailInfoTalent>("TpDetailInfoTalent");
    engine::ComponentTypes::add<TpDetailInfosBar>("TpDetailInfosBar");
    engine::ComponentTypes::add<SupportCard>("SupportCard");
}

}  // namespace features::team

namespace features::team {

void installTeamJoinTexts() {
    // Captures nothing and fetches the table on every call, so installing it does not need the
    // table to be loaded yet. Assigning it replaces whatever lookup was set before.
    heroes::heroJoinServices().equipJoinText = [](int id) -> std::optional<heroes::EquipJoinText> {
        auto table = config::ProtoManager::Instance().getProto<EquipJoinConfig>();
        auto record = table ? table->getEquipJoinConfigData(id) : nullptr;
        // A missing table and an unknown id give the same answer, no value, so a caller cannot
        // tell them apart.
        if (!record) return std::nullopt;
        // The values are passed by position: name, description, then requirement. Their order must
        // follow EquipJoinText.
        return heroes::EquipJoinText{record->name(), record->joindesc(), record->equipreq()};
    };
}

}  // namespace features::team
