// The scheme view of the hero team popup, in its least form: the team view interface with
// nothing shown yet.
#pragma once

#include "features/team/team_view.h"

namespace features {

class TpXinji : public HeroTeamBase {  // the component's template name
public:
    TpXinji() { mType = tpType::tPxinji; }
};

// Registers the growth feature's team view as a template component type.
void registerGrowthTeamViews();

}  // namespace features
