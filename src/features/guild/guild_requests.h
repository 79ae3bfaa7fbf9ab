// The guild's requests: founding, finding, joining, entering and leaving a guild, its notice,
// member management, applications, the join rule, titles, the join cooldown, impeachment, the
// log, other guilds' cards, building and study, and the guild boss with its boxes and ranking.
// Each is sent with its message id alone; the replies reach the screens as local messages.
#pragma once

#include <cstdint>
#include <string>

namespace features::guild {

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

    static void HandleGuildApplicationReq(int32_t roleId, int handleType); // 14099
    static void GuildApplyLevelLimitReq(int applyType, int32_t powerlimit); // 14105
    static void GetGuildApplicationReq();                                 // 14109
    static void AppointGuildPositionReq(int appointType, int32_t roleId); // 14115

    static void EnterGuildBuildReq();                                     // 14095
    static void GuildBuildReq(int buildType);                             // 14097
    static void EnterGuildStudyReq();                                     // 14089
    static void GuildStudyReq();                                          // 14091
    static void GetStudyAwardReq();                                       // 14093

    static void EnterGuildBossReq();                                      // 14117
    static void GuildFightReq();                                          // 14123
    static void GuildBossSetReq(int bossId);                              // 14127
    static void GuildBossAwardBoxListReq();                               // 14129
    static void GuildBossAwardBoxReq(int boxId);                          // 14131
    static void GuildDamageRankReq();                                     // 14119
    static void GuildBossDamageRank();                                    // 14119, no caller
    static void GuildBossAwardReq();                                      // 14121, no caller
};

}  // namespace features::guild
