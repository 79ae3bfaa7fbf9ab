// What the awakening screens need of the equipment team, which lives in the equipment feature
// above growth: whether the player state holds a team yet, and the team's percentage text of
// an attribute value. The equipment fills both at start-up.
#pragma once

#include <functional>
#include <string>

namespace features::growth {

struct AwakeEquipServices {
    std::function<bool()> hasEquipTeam;
    std::function<std::string(int value)> percentText;
};

AwakeEquipServices& awakeEquipServices();

}  // namespace features::growth
