/*
 * Connects the app to code that cannot call it by name: the role base handler reaches the user
 * switches and the fashion countdown through slots, and the network layer reaches the stamina
 * refill the same way. Logout hooks in the Caches stage undo what these start.
 */
#include "app/role_base_install.h"

#include "app/app_state.h"
#include "app/player_data.h"
#include "app/player_energy_data.h"
#include "app/session_handlers.h"
#include "assets/switch_mnager.h"
#include "app/fashion_data/fashion_manager.h"
#include "net/net_services.h"

namespace app {

void installAppSlots() {
    RoleBaseServices& slots = roleBaseServices();
    slots.setSwitchData = [](bool showVip, bool showTitle) {
        using Switch = assets::SwitchMnager::SwitchType;
        assets::SwitchMnager& switches = assets::SwitchMnager::Instance();
        switches.setSwichData(Switch::IsShowVIP, showVip);
        switches.setSwichData(Switch::IsShowTitle, showTitle);
    };
    slots.createFashionTime = [] {
        // Player data is read when the slot is called, not when it is installed, so fashionId and
        // fashionList must be set before the call.
        const PlayerData& player = PlayerData::Instance();
        app::fashion_data::FashionManager::CreateFashionTime(player.fashionId, &player.fashionList);
    };
    addLogoutHook("FashionCountDown", LogoutStage::Caches,
                  [] { app::fashion_data::FashionManager::StopCountDown(); });
    // A server error that says stamina is short offers the refill.
    net::netServices().showAddEnergy = [](bool checkItem) {
        PlayerEnergyData::Instance().showAddEnergy(checkItem);
    };
    addLogoutHook("PlayerEnergyData", LogoutStage::Caches,
                  [] { PlayerEnergyData::clearInstance(); });
}

}  // namespace app
