#include "features/growth/tp_xinji.h"

#include "engine/component_types.h"

namespace features {

void registerGrowthTeamViews() {
    engine::ComponentTypes::add<TpXinji>("TpXinji");
}

}  // namespace features
