// What the guild panel reaches above the guild: the two tournaments sit in a module that
// builds on the guild, so they install their entries here at start-up.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace features::guild {

// Empty until the tournaments install them; the panel then hides the buttons.
struct GuildServices {
    // Enters the local or the cross-server tournament, remembering the screen to return to.
    std::function<void(const std::string& source)> enterMatch;
    std::function<void(const std::string& source)> enterGlobalMatch;
    // Whether the local tournament is open (its button shows).
    std::function<bool()> localMatchOpen;
    // The currency bar of the guild panel, made by the home under `parent` with three cells;
    // the answer redraws its values (and does nothing once the bar is gone).
    // Asks the notification dots for the guild boss's award and fight-count dots, which
    // answer with GUILD_BOSS_AWARD_DOT and GUILD_BOSS_FITHT_NUM_DOT.
    std::function<void()> computeBossDots;
    using MoneyBarRedraw = std::function<void()>;
    std::function<MoneyBarRedraw(engine::Transform* parent, std::array<int, 3> cells)> makeMoneyBar;
};

GuildServices& guildServices();
void resetGuildServices();

// The guild's cache, replies, item entries and screens.
void installGuild();
void registerGuildComponents();

}  // namespace features::guild
