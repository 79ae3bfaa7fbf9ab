#include "features/heroes/hero_detail_views.h"

namespace features {

void TpDetailJoins::SetContent(int hId, int pos) {
    ++fills;
    fromServer = false;
    heroId = hId;
    heroPos = pos;
}

void TpDetailJoins::SetContent(const module_card_luck::PBCardLuckInfo&, int pos) {
    ++fills;
    fromServer = true;
    heroId = 0;
    heroPos = pos;
}

float TpTeamTalent::SetTalentDetails(int series, int evo) {
    seriesId = series;
    evolution = evo;
    return 0;
}

}  // namespace features
