// What the where-go hunt asks of the campaign, whose battle tables it cannot read: a battle's
// name, node position and boss, the pictures its gate popup shows, and the dotted lines between
// the nodes (the campaign's map-line table and line widget). Installed at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace features::challenges {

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
    // The name of the dotted line that leads to a node ("BigmapLine" + its from and to gates),
    // by the node's gate id; empty when the line table lacks it.
    std::function<std::string(int32_t gateId)> lineName;
    // Draws that line under `map` at (0, 0, 10) with copies of `dotTemplate` as its dots: at once, or
    // revealed dot by dot and then `drawn` runs. The line's object, or null when nothing could
    // be drawn (`drawn` does not run then).
    std::function<engine::GameObject*(engine::GameObject& map, engine::GameObject& dotTemplate, int32_t gateId,
                                      bool animated, std::function<void()> drawn)>
        drawLine;
};
HuntServices& huntServices();
void resetHuntServices();

}  // namespace features::challenges
