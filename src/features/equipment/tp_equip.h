// The equipment view of the hero team popup, in its least form: the team view interface with
// nothing shown yet.
#pragma once

#include "features/team/team_view.h"
#include "features/team/user_views.h"

namespace features {

class TpEquip : public HeroTeamBase {  // the component's template name
public:
    TpEquip() { mType = tpType::tPequip; }
};

// Another player's equipment view, in its least form: the view interface with nothing shown yet.
class UserEquips : public UserBase {  // the component's template name
public:
    UserEquips() { mType = userType::UserDetailEquips; }
};

// Registers the equipment feature's team view as a template component type.
void registerEquipmentTeamViews();

}  // namespace features
