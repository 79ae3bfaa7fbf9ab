#include "features/palace/register_palace.h"

#include "engine/component_types.h"
#include "features/palace/palace_player_popup.h"
#include "features/palace/palace_rooms.h"

namespace QM_PalaceStruggle {

void registerPalaceComponents() {
    engine::ComponentTypes::add<PanelPalacePlayerPopup>("PanelPalacePlayerPopup");
    engine::ComponentTypes::add<RoomInfo>("RoomInfo");
    engine::ComponentTypes::add<TargetRoomInfo>("TargetRoomInfo");
}

}  // namespace QM_PalaceStruggle
