// What the guild panel reaches above the guild: the two tournaments sit in a module that
// builds on the guild, so they install their entries here at start-up.
#pragma once

#include <functional>
#include <string>

namespace features {

// Empty until the tournaments install them; the panel then hides the buttons.
struct GuildServices {
    // Enters the local or the cross-server tournament, remembering the screen to return to.
    std::function<void(const std::string& source)> enterMatch;
    std::function<void(const std::string& source)> enterGlobalMatch;
    // Whether the local tournament is open (its button shows).
    std::function<bool()> localMatchOpen;
};

GuildServices& guildServices();
void resetGuildServices();

// The guild's cache, replies, item entries and screens.
void installGuild();
void registerGuildComponents();

}  // namespace features
