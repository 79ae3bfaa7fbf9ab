/*
 * Ties the palace widgets and popups to the text names under which the engine's component table
 * knows them. One free function makes one add call for each type, in a fixed sequence and without
 * conditions; it keeps no state of its own and returns nothing. The included headers declare the
 * template arguments, so a new palace component takes a line in the function and, unless its
 * header is already there, an include.
 */
#include "features/palace/register_palace.h"

#include "engine/component_types.h"
#include "features/palace/palace_more_popups.h"
#include "features/palace/palace_own_popups.h"
#include "features/palace/palace_player_popup.h"
#include "features/palace/palace_rooms.h"
#include "features/palace/palace_scene.h"
#include "features/palace/palace_shiqin_popup.h"
#include "features/palace/palace_shiqin_share.h"
#include "features/palace/palace_target_popups.h"
#include "features/palace/qingan_widgets.h"

namespace features::palace {

// The string is a lookup key and separate from the C++ identifier: the compiler checks the
// template argument but not the text. Renaming a class therefore leaves its key unchanged, and a
// mistyped key still builds.
void registerPalaceComponents() {
    engine::ComponentTypes::add<PanelPalacePlayerPopup>("PanelPalacePlayerPopup");
    engine::ComponentTypes::add<RoomInfo>("RoomInfo");
    engine::ComponentTypes::add<Palace3D>("Palace3D");
    engine::ComponentTypes::add<PalaceBuff>("PalaceBuff");
    engine::ComponentTypes::add<TargetRoomInfo>("TargetRoomInfo");
    engine::ComponentTypes::add<TargetPlayerHead>("TargetPlayerHead");
    engine::ComponentTypes::add<HaremPopup>("HaremPopup");
    engine::ComponentTypes::add<PanelAssignHaremPopup>("PanelAssignHaremPopup");
    engine::ComponentTypes::add<PalaceServePopup>("PalaceServePopup");
    engine::ComponentTypes::add<LogRankItem>("LogRankItem");
    engine::ComponentTypes::add<PanelLogPopup>("PanelLogPopup");
    engine::ComponentTypes::add<PanelTargetPopup>("PanelTargetPopup");
    engine::ComponentTypes::add<PalaceConsumeLabel>("PalaceConsumeLabel");
    engine::ComponentTypes::add<PalaceConfirmPopup>("PalaceConfirmPopup");
    engine::ComponentTypes::add<PalaceAttackRltPopup>("PalaceAttackRltPopup");
    engine::ComponentTypes::add<PalaceBuyPopup>("PalaceBuyPopup");
    engine::ComponentTypes::add<PalaceCfmPlunderPlayer>("PalaceCfmPlunderPlayer");
    engine::ComponentTypes::add<PalaceNaughtyPopup>("PalaceNaughtyPopup");
    engine::ComponentTypes::add<PalaceNaughtyShowPopup>("PalaceNaughtyShowPopup");
    engine::ComponentTypes::add<PalaceGoldStoragePopup>("PalaceGoldStoragePopup");
    engine::ComponentTypes::add<PalaceGoldStorageItem>("PalaceGoldStorageItem");
    engine::ComponentTypes::add<PalaceNaughtyItem>("PalaceNaughtyItem");
    engine::ComponentTypes::add<PalaceShiQinPopup>("PalaceShiQinPopup");
    engine::ComponentTypes::add<PreStartPage>("PreStartPage");
    engine::ComponentTypes::add<StartedPage>("StartedPage");
    engine::ComponentTypes::add<PaiziItem>("PaiziItem");
    engine::ComponentTypes::add<AwardItem>("AwardItem");
    // Capitals differ between neighbours, Shiqin in some names and ShiQin in others; key and class
    // agree letter for letter on each line.
    engine::ComponentTypes::add<ShiqinPartnerPopup>("ShiqinPartnerPopup");
    engine::ComponentTypes::add<ShiQinPartnerItem>("ShiQinPartnerItem");
    engine::ComponentTypes::add<ShiqinShareButton>("ShiqinShareButton");
    engine::ComponentTypes::add<ShiqinShareShowPopup>("ShiqinShareShowPopup");
    engine::ComponentTypes::add<ShiqinResultShowPopup>("ShiqinResultShowPopup");
    // The cards of the hope box belong to the items feature, so their type has no line here.
    engine::ComponentTypes::add<QingAnSpecialGiftItem>("QingAnSpecialGiftItem");
    engine::ComponentTypes::add<QingAnSpecialBox>("QingAnSpecialBox");
    engine::ComponentTypes::add<QingAnSpecialHopeBox>("QingAnSpecialHopeBox");
}

}  // namespace features::palace
