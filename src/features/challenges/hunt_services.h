// What the where-go hunt asks of the campaign, whose battle tables it cannot read: a battle's
// name, node position and boss, and the pictures its gate popup shows. Installed at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/math.h"

namespace features {

struct HuntBattleRecord {
    std::string battleName;
    engine::Vec3 pos{0, 0, 0};  // the node's place on the map
    int32_t bossId = 0;
    std::string gateBg;      // the gate popup's background; empty: the default one
    std::string stageImage;  // the battle picture of the battle's hero; empty: none
    float imageOffset = 0;   // the stage picture's local x
    std::string talk;
};

struct HuntServices {
    // The campaign's record of a battle, or none for an id its table lacks.
    std::function<std::optional<HuntBattleRecord>(int32_t battleId)> battleRecord;
};
HuntServices& huntServices();
void resetHuntServices();

}  // namespace features
