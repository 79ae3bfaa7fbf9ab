/*
 * Fills the function slots of the app layer's shared PlayerEnergyServices, so a caller holding
 * only those slots reaches the bag data and the item and VIP requests, which are sent from here.
 */
#include "features/charge/player_energy_install.h"

#include "app/player_energy_data.h"
#include "features/charge/vip_request.h"
#include "features/items/item_requests.h"
#include "features/items/pack_data.h"

namespace features::charge {

void installPlayerEnergySlots() {
    app::PlayerEnergyServices& slots = app::playerEnergyServices();
    slots.bagPosOf = [](int itemId) -> std::optional<int> {
        items::GridPtr grid = items::PackData::Instance().GetPropById(itemId);
        // No grid for the id gives nullopt, which a caller can tell from a real position 0.
        if (!grid) return std::nullopt;
        return grid->pos();
    };
    slots.itemUseInfo = [](int pos) { items::ItemRequests::ItemUseInfoReq(pos); };
    slots.buyEnergyInfo = [] {
        vip_request::GetVipBuyInfo(eVipPrivilegeKinds::PRIVILEGE_ENERGY_BUY, 0);
    };
}

}  // namespace features::charge
