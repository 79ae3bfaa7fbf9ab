/*
 * Leads the player to more energy: it offers an energy item from the bag if one is held, and
 * otherwise opens the purchase view. Both ways run through slots that another module installs, so
 * this code does not depend on the bag or the shop directly. The bag slot yields a position, which
 * the alert's OK button hands on to the item slot.
 */
#include "app/player_energy_data.h"
#include "app/hero_data/layer_services.h"
#include "core/slots.h"

#include <utility>

#include "core/call_if_set.h"
#include "core/language_util.h"
#include "net/net_services.h"

namespace app {

// The static is built on the first call, so code running during start-up can use it whatever the
// file order.
PlayerEnergyServices& playerEnergyServices() {
    static PlayerEnergyServices services;
    return services;
}

void resetPlayerEnergyServices() {
    // Assigning a fresh struct empties the slots but keeps the object, so references to it stay
    // valid.
    playerEnergyServices() = PlayerEnergyServices{};
}

void PlayerEnergyData::showAddEnergy(bool checkItem) {
    const PlayerEnergyServices& services = playerEnergyServices();
    if (checkItem && services.bagPosOf) {
        std::optional<int> pos = services.bagPosOf(kBigEnergyItem);
        // The small item is looked up only when no big one is held.
        if (!pos) pos = services.bagPosOf(kSmallEnergyItem);
        if (pos) {
            net::AlertRequest alert;
            alert.content = core::LanguageUtil::Get("Use_Item_Energy");
            alert.containsCancel = true;
            alert.focusOK = true;
            alert.mode = net::AlertMode::None;
            // The position is copied because pos is gone by the time the player presses OK. The
            // slot is fetched again at that moment, so a reset or reinstall in between is
            // respected.
            alert.onOK = [position = *pos] {
                core::callIfSet(playerEnergyServices().itemUseInfo, position);
            };
            core::callIfSet(net::netServices().showAlert, std::move(alert));
            return;
        }
    }
    core::callIfSet(services.buyEnergyInfo);
}

}  // namespace app

// Back to its defaults with the rest of the layer (app::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledPlayerEnergyData0 = app::services().onReset(
    "app::PlayerEnergyServices", [] { app::resetPlayerEnergyServices(); });
}  // namespace

// The slots of this file's struct, each with the module that installs it.
namespace {
[[maybe_unused]] const bool kSlotsDeclared = core::declareAtFirstUse([] {
    core::SlotTable<app::PlayerEnergyServices>("app::PlayerEnergyServices",
                                               &app::playerEnergyServices)
        .slot("bagPosOf", "features/charge", &app::PlayerEnergyServices::bagPosOf)
        .slot("itemUseInfo", "features/charge", &app::PlayerEnergyServices::itemUseInfo)
        .slot("buyEnergyInfo", "features/charge", &app::PlayerEnergyServices::buyEnergyInfo)
        .declare();
});
}  // namespace
