// The stamina refill offer: a stamina item from the bag when asked to look for one, else the
// VIP stamina purchase. The bag and the two requests belong to features above the app; they
// reach it through the slots below, which those features fill at start-up.
#pragma once

#include <functional>
#include <optional>

#include "core/singleton.h"

namespace app {

struct PlayerEnergyServices {
    // The bag position of the first grid holding the item, or none.
    std::function<std::optional<int>(int itemId)> bagPosOf;
    // Request 2096: the use information of the item at a bag position.
    std::function<void(int pos)> itemUseInfo;
    // Request 1075: the VIP purchase information of stamina.
    std::function<void()> buyEnergyInfo;
};

PlayerEnergyServices& playerEnergyServices();
void resetPlayerEnergyServices();

class PlayerEnergyData : public core::Singleton<PlayerEnergyData> {
public:
    static constexpr int kBigEnergyItem = 20602;
    static constexpr int kSmallEnergyItem = 20601;

    // With checkItem, a stamina item in the bag is offered in an alert whose OK asks for its use
    // information; in every other case the VIP stamina purchase information is asked for.
    void showAddEnergy(bool checkItem);

private:
    friend class core::Singleton<PlayerEnergyData>;
    PlayerEnergyData() = default;
};

}  // namespace app
