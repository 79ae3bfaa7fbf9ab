#include "features/equipment/tp_equip.h"

#include "engine/component_types.h"

namespace features {

void registerEquipmentTeamViews() {
    engine::ComponentTypes::add<TpEquip>("TpEquip");
    engine::ComponentTypes::add<UserEquips>("UserEquips");
}

}  // namespace features
