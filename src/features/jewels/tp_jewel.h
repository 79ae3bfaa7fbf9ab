// The jewel view and the refining-stone view of the hero team popup, in their least form: the
// team view interface with nothing shown yet.
#pragma once

#include "features/team/team_view.h"
#include "features/team/user_views.h"

namespace features {

class TpJewel : public HeroTeamBase {  // the component's template name
public:
    TpJewel() { mType = tpType::tPJewel; }
};

class TpXiLian : public HeroTeamBase {  // the component's template name
public:
    TpXiLian() { mType = tpType::tPXiLian; }
};

// Another player's jewel view, in its least form: the view interface with nothing shown yet.
class UserJewels : public UserBase {  // the component's template name
public:
    UserJewels() { mType = userType::UserDetailJewels; }
};

// Registers the jewel feature's team views as template component types.
void registerJewelTeamViews();

}  // namespace features
