/*
 * Builds the names, colours and colour codes for guild texts, with language lookups for the words
 * and no state of its own.
 */
#include "features/guild/guild_constant.h"

#include <cmath>
#include <cstdio>

#include "core/language_util.h"
#include "gui/markup_escape.h"

namespace features::guild {

std::string GuildConstant::GetServerNameByEratingId(uint32_t eratingId) {
    // For example, 2001007 gives server 7.
    return core::LanguageUtil::Get("Server_Name", {std::to_string(eratingId % 1000u)});
}

std::string GuildConstant::GetGuildPosition(int position) {
    switch (position) {
        case 1: return core::LanguageUtil::Get("Guild_Position_Leader");
        case 2: return core::LanguageUtil::Get("Guild_Position_Elder");
        default: return core::LanguageUtil::Get("Guild_Position_Common");
    }
}

engine::Color GuildConstant::GetGuildPositionColor(int position) {
    if (position == 1 || position == 2) return {1.0f, 0.92f, 0.016f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

std::string ColorToMarkup(const engine::Color& color) {
    auto channel = [](float value) {
        // nearbyint under the default rounding mode rounds halves to the even neighbour.
        const float scaled = value * 255.0f;  // in float, as the colour channels are stored
        // A channel of 0.5 scales to 127.5, rounds to the even 128 and prints as 80. Values
        // outside 0 to 1 are clamped below, so each channel fits two digits.
        long v = std::lrint(scaled);
        return static_cast<unsigned>(v < 0 ? 0 : (v > 255 ? 255 : v));
    };
    // Six digits and the closing zero need seven bytes.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", channel(color.r), channel(color.g),
                  channel(color.b));
    return text;
}

std::string ServerQualifiedName(uint32_t eratingId, const std::string& name,
                                const std::string& separator) {
    // Only the name is escaped; the separator goes in as it is, so markup in it takes effect.
    return GuildConstant::GetServerNameByEratingId(eratingId) + separator +
           gui::escapeMarkup(name);
}

}  // namespace features::guild
