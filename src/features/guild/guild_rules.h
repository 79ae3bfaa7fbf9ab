// The decisions of the guild screens, apart from their widgets so tests can drive them: the
// founding checks, where a join reply leads, the search id, the join-list order and the panel's
// handling of the guild broadcast.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace module_guild {
class PBMsgJoinGuildRes;
class PBGuildBriefInfo;
class PBMsgGuildBroadcastNotify;
}  // namespace module_guild

namespace features::guild {

class GuildSeekRules {
public:
    static constexpr int GUILD_NAME_LENGTH = 6;  // characters

    enum class CreateCheck { Empty, TooLong, NoGold, Confirm };
    // In order: empty, more than six characters, less gold than the price, else confirmation.
    static CreateCheck checkCreate(const std::string& name, int gold);

    enum class JoinRoute { Nothing, CooldownAlert, EnterGuild, Pages };
    // The cooldown alert first (not for a withdrawal), then a direct join enters the guild,
    // anything else goes to the pages.
    static JoinRoute routeJoin(const module_guild::PBMsgJoinGuildRes* res);
    // The cooldown's price: the first entry of its consume list, 0 without one.
    static int cooldownPrice(const module_guild::PBMsgJoinGuildRes& res);

    // A typed guild id: digits only, read as unsigned 32-bit; none when it is not one.
    static std::optional<uint32_t> parseSearchId(const std::string& text);

    // The join list's order: applied guilds first, otherwise as the server sent them.
    static std::vector<const module_guild::PBGuildBriefInfo*> joinListOrder(
        const std::vector<const module_guild::PBGuildBriefInfo*>& list);
    // Whether a listed guild can be shown: members and a leader display (a leader face that
    // names no hero only loses its colour).
    static bool listable(const module_guild::PBGuildBriefInfo& info);
};

// What the guild panel does with one broadcast, on the guild cache.
struct GuildBroadcastOutcome {
    bool leave = false;            // the player was removed
    int refreshPosts = 0;          // member-list refresh messages (7800) to post
    bool briefChanged = false;     // the header must be redrawn
};
GuildBroadcastOutcome ApplyGuildBroadcast(const std::shared_ptr<const module_guild::PBMsgGuildBroadcastNotify>& notify,
                                          int32_t myRoleId);

// The experience bar of a level: the current experience above this level's start, out of the
// next level's; at the top level the bar is full.
struct GuildExpBar {
    int64_t have = 0;
    int64_t need = 0;
};
GuildExpBar GuildExpProgress(int level, uint32_t curExp);

}  // namespace features::guild
