// Game constants shared by many screens.
#pragma once

#include "engine/math.h"

#include <cstdint>
#include <string_view>

namespace core {

struct GameConsts {
    // Length limit of a player name, in characters.
    static constexpr int player_name_chars = 12;
    // Characters refused in names.
    static constexpr std::string_view invalid_name_chars = "%/\\*.+-";
    static constexpr int32_t default_hero_res = 1;
    static constexpr int32_t sweep_card_id = 20805;
    static constexpr int32_t shop_open_level = 4;
    // Written in front of a count.
    static constexpr std::string_view multi_sign = "\xC3\x97";
    // Tint and brightening of a hero picture shown darkened.
    static constexpr engine::Color npc_hero_sketch_color{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr float npc_hero_sketch_brighten = 0.9f;
};

}  // namespace core
