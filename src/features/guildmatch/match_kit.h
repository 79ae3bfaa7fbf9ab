// Small helpers the match screens share: the player's guild id, exact item records, whole
// seconds to a deadline, the turning glow and the notice picture.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/object.h"
#include "features/items/item_config.h"

namespace gui {
class UITexture;
}  // namespace gui
namespace engine {
class GameObject;
}

namespace features::guildmatch::match_kit {

// The sound a match popup plays as it opens.
inline constexpr int kOpenAudio = 8004;
// The two kinds of inspiring a guild's fighters (E_GUILD_GOLD_INSPIRE, E_GUILD_PROPS_INSPIRE).
inline constexpr int kGoldInspire = 1;
inline constexpr int kPropsInspire = 2;

// The player's guild id, 0 without a guild.
uint32_t myGuildId();
// The item record of exactly this id (the table answers a missing id with a fallback record).
std::shared_ptr<const items::ItemConfig::ItemConfigData> itemRecord(int32_t id);
// The quality colour of a role's main hero, or none without a hero record.
std::optional<int> heroColor(int32_t heroId);
// The small icon of an item, empty without its record.
std::string itemIcon(int32_t id);
// Whole seconds from `nowMs` to `targetMs`, rounded up; never below zero.
int64_t secondsTo(int64_t targetMs, int64_t nowMs);
// A full turn about z every 10 s, looping.
void turn(const engine::Ref<engine::GameObject>& go);
// Loads the notice picture into the texture widget; `gone` tells whether its popup went
// meanwhile, and then the picture is dropped at once, which releases it.
void loadNoticePicture(engine::Ref<gui::UITexture> picture, std::function<bool()> gone);

}  // namespace features::guildmatch::match_kit
