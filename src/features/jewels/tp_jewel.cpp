#include "features/jewels/tp_jewel.h"

#include "engine/component_types.h"

namespace features {

void registerJewelTeamViews() {
    engine::ComponentTypes::add<TpJewel>("TpJewel");
    engine::ComponentTypes::add<UserJewels>("UserJewels");
    engine::ComponentTypes::add<TpXiLian>("TpXiLian");
}

}  // namespace features
