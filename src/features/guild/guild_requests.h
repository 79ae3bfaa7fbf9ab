// The guild's requests: founding, finding, joining, entering and leaving a guild, its notice,
// member management, titles, the join cooldown, impeachment, the log and other guilds' cards.
// Each is sent with its message id alone; the replies reach the screens as local messages.
#pragma once

#include <cstdint>
#include <string>

namespace features {

class GuildRequests {
public:
    static void CreateGuildReq(const std::string& guildName);             // 14081
    static void GetJoinGuildListReq();                                    // 14083
    static void JoinGuildReq(uint32_t guildId, int joinType);             // 14085
    static void EnterGuildReq();                                          // 14087
    static void GuildMemberManagerReq(int manageType, int32_t roleId);    // 14101
    static void ModifyGuildBriefReq(const std::string& guildBrief);       // 14103
    static void GetGuildLogReq();                                         // 14111
    static void SearchGuildReq(uint32_t guildId);                         // 14113
    static void GuildMemberSetTitle(int guildtitle, int32_t roleid);      // 14125
    static void GuildInfoCard(uint32_t guildId);                          // 14137
    static void GuildJoinCDReq();                                         // 14139
    static void GuildJoinCDInfoReq();                                     // 14141
    static void ImpeachGuildLeaderReq();                                  // 14145
};

}  // namespace features
