#include "features/equipment/tp_equip.h"

#include "engine/component_types.h"
#include "features/equipment/equip_map_type_value.h"

namespace features {

void registerEquipmentTeamViews() {
    engine::ComponentTypes::add<TpEquip>("TpEquip");
    engine::ComponentTypes::add<EquipMapTypeValue>("EquipMapTypeValue");
    engine::ComponentTypes::add<UserEquips>("UserEquips");
}

}  // namespace features
