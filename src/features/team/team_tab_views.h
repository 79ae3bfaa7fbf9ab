// The team popup's own tab views, the information view and the training and awakening view, in
// their least form: the view interface with nothing shown yet.
#pragma once

#include "features/team/team_view.h"

namespace features {

class TpInfos : public HeroTeamBase {  // the component's template name
public:
    TpInfos() { mType = tpType::tPheroInfos; }
};

class TpTrain : public HeroTeamBase {  // the component's template name
public:
    TpTrain() { mType = tpType::tPadvance; }
};

}  // namespace features
