// The bond list and talent views of the hero detail popup. The bond view lists the bonds of a
// hero's series from the tables, hero bonds then equipment bonds, marked active from the bond
// calculator's copy of the team's bond data; the talent view lists the series' talents up to an
// evolution and answers the height they take. Each entry is drawn as one label row.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"

namespace module_card_luck {
class PBCardLuckInfo;
}

namespace features {

class TpDetailJoins : public engine::Behaviour {  // the component's template name
public:
    struct DetailJoin {
        int seriesId = 0;  // the bond series (hero bonds) or the equipment bond id
        bool equip = false;
        std::string name;
        std::string desc;
        bool active = false;
    };
    static constexpr float kRowHeight = 40;

    // The bonds of the hero's series from the tables, active as the team's bond data for pack
    // position `heroPos` has them.
    void SetContent(int hId, int heroPos);
    // The player-defined bonds of the server's record (recorded only, not drawn yet).
    void SetContent(const module_card_luck::PBCardLuckInfo& info, int heroPos);

    const std::vector<DetailJoin>& joins() const { return m_joins; }

    int fills = 0;
    bool fromServer = false;
    int heroId = 0;
    int heroPos = 0;

private:
    void draw();
    std::vector<DetailJoin> m_joins;
};

class TpTeamTalent : public engine::Behaviour {  // the component's template name
public:
    struct Talent {
        int talentId = 0;
        int evolution = 0;
        std::string name;
        std::string desc;
    };
    static constexpr float kRowHeight = 40;

    // The talents of the series' heroes up to evolution `evo`, in evolution order; answers the
    // height the rows take.
    float SetTalentDetails(int seriesId, int evo);

    const std::vector<Talent>& talents() const { return m_talents; }

    int seriesId = 0;
    int evolution = 0;

private:
    std::vector<Talent> m_talents;
};

}  // namespace features
