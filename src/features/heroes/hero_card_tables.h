// What the hero widgets read of the hero tables, in one place: a hero's or non-player hero's
// name, quality, picture and orientation, and the paths of a picture record. The loaders
// themselves belong to the hero data module; this unit only reads their records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math.h"

namespace features::heroes {

// The parts of a hero or non-player hero record that a card shows.
struct HeroCardInfo {
    int32_t id = 0;
    std::string name;
    int32_t color = 0;
    int32_t resId = 0;
    int32_t orientationId = 0;
};

// The file paths of a picture record, folder prefixes added (also to empty names).
struct HeroPicture {
    int32_t resId = 0;
    std::string imageName;    // "textures/heros/" + ImgName, the full picture
    std::string iconName;     // "textures/icons/hero/" + ImgName, the avatar
    std::string battleImage;  // "textures/heros/" + BattleImg
    std::string backImage;    // "textures/heros/" + BackImg
    // RectBig as (x, y, width, height) in pixels from the top left.
    engine::Vec4 rectBig{0, 0, 0, 0};
};

namespace herotables {

// The hero record of an id; none for a negative id or an id the table lacks.
std::optional<HeroCardInfo> hero(int32_t heroId);
// The non-player hero record of an id, or none.
std::optional<HeroCardInfo> npc(int32_t npcId);
// The orientation's detail text; empty when the orientation has no record.
std::string orientationDetail(int32_t orientationId);
// The picture record (from the special table while the store-review switch is on), or none.
std::optional<HeroPicture> picture(int32_t resId);
// The fashion's picture id, or none when the fashion has no record.
std::optional<int32_t> fashionResId(int32_t fashionId);

}  // namespace herotables

}  // namespace features::heroes
