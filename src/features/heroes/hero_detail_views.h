// The bond list and talent views of the hero detail popup in their least form: they keep what
// they were asked to show, so the popup's filling can be followed, and draw nothing yet. Their
// full forms come with the hero team panel's bond screens.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"

namespace module_card_luck {
class PBCardLuckInfo;
}

namespace features {

class TpDetailJoins : public engine::Behaviour {  // the component's template name
public:
    // The bonds of the hero's series from the tables.
    void SetContent(int hId, int heroPos);
    // The player-defined bonds of the server's record.
    void SetContent(const module_card_luck::PBCardLuckInfo& info, int heroPos);

    int fills = 0;
    bool fromServer = false;
    int heroId = 0;
    int heroPos = 0;
};

class TpTeamTalent : public engine::Behaviour {  // the component's template name
public:
    // The height the talents take.
    float SetTalentDetails(int seriesId, int evo);

    int seriesId = 0;
    int evolution = 0;
};

}  // namespace features
