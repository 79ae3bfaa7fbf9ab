// Values and small functions every guild and guild-match screen shares: the log kinds, the
// server name in front of a guild's or a player's name, the position names and colours, and
// the colour codes of the rich-text lines.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"

namespace features::guild {

class GuildConstant {
public:
    // The log kinds, numbered as the server sends them (names spelled as in the log table).
    enum GuildLogType : int32_t {
        E_GUILD_LOG_BUILD = 1,
        E_GUILD_LOG_JOIN = 2,
        E_GUILD_LOG_KICK = 3,
        E_GUILD_LOG_MODIFY_BRIEF = 4,
        E_GUILD_LOG_LEVEL_UP = 5,
        E_GUILD_LOG_APPOINT = 6,
        E_GUILD_CREATE = 7,
        E_GUILD_QUIT = 8,
        E_GUILD_BOSS = 9,
        E_GUILD_BID_FAILED = 10,
        E_GUILD_BID_REDUCE_MATARIALS = 11,
        E_GUILD_BUY_MATARIALS = 12,
        E_GUILD_BUILD_GET_MATARIALS = 13,
        E_GUILD_TANHE_LEADER = 14,
        E_GUILD_GLOBAL_BID_FAILED = 15,
        E_GUILD_GLOBAL_BID_SUCCESED = 16,
    };
    static constexpr int GUILD_APPLY = 1;
    static constexpr int GUILD_CANCEL_APPLY = 2;
    static constexpr int kCreateCost = 1000;  // gold

    // "Server_Name" filled with the server id mod 1000, read unsigned.
    static std::string GetServerNameByEratingId(uint32_t eratingId);
    // The position's name: 1 leader, 2 elder, anything else a common member.
    static std::string GetGuildPosition(int position);
    // Yellow for the leader and elders, white for everyone else.
    static engine::Color GetGuildPositionColor(int position);
};

// The colour as a lower-case rrggbb code: each channel times 255 rounded half to even.
std::string ColorToMarkup(const engine::Color& color);

// The server name followed by `separator` and the player's or guild's name, the name escaped
// so that colour tags typed into it show as typed.
std::string ServerQualifiedName(uint32_t eratingId, const std::string& name,
                                const std::string& separator = {});

}  // namespace features::guild
