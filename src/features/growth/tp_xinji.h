// The scheme view of the hero team popup, in its least form: the team view interface with
// nothing shown yet.
#pragma once

#include "features/team/team_view.h"
#include "features/team/user_views.h"

namespace features {

class TpXinji : public HeroTeamBase {  // the component's template name
public:
    TpXinji() { mType = tpType::tPxinji; }
};

// Another player's scheme view, in its least form: the view interface with nothing shown yet.
class UserXinjis : public UserBase {  // the component's template name
public:
    UserXinjis() { mType = userType::UserDetailXinjis; }
};

// Fills the team's slots that read growth tables (the awakening recipes' gains).
void installGrowthTeamServices();

// Registers the growth feature's team view as a template component type.
void registerGrowthTeamViews();

}  // namespace features
