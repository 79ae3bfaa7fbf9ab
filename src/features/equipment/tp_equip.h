// The equipment view of the hero team popup, in its least form: the team view interface with
// nothing shown yet.
#pragma once

#include "features/team/team_view.h"

namespace features {

class TpEquip : public HeroTeamBase {  // the component's template name
public:
    TpEquip() { mType = tpType::tPequip; }
};

// Registers the equipment feature's team view as a template component type.
void registerEquipmentTeamViews();

}  // namespace features
