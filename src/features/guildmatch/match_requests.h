// The two tournaments' requests: the local guild match and its cross-server twin. Each is sent
// with its message id alone; the replies open or refresh the tournament's screens.
#pragma once

#include <cstdint>
#include <vector>

namespace features::guildmatch {

class GuildMatchRequests {
public:
    static void GuildMatchGetStatus();                                   // 16413
    static void GuildMatchGetBidList();                                  // 16415
    static void GuildMatchBidListRefresh();                              // 16392
    static void GuildMatchGetBidInfo();                                  // 16388
    static void GuildMatchBid(int materialNum);                          // 16390
    static void GuildMatchGetMatchList();                                // 16417
    static void GuildMatchGetFightInfo(int index);                       // 16394, flag unset
    static void QuitGuildMatchRoom(int roomId);                          // 16396
    static void OnSelectGuildMembers();                                  // 16398
    static void OnSubmitGuildMembers(const std::vector<int32_t>& roleList);  // 16401
    static void OnSetSquraeInfo();                                       // 16403
    static void OnSubmitSquraeInfo(const std::vector<int32_t>& roleList);    // 16405
    static void GuildMatchReportReq(int id);                             // 16407
    static void GuildMatchInspire(int inspireType, int index);           // 16409
    static void GuildMatchGetReportByIndex(int matchIndex, int roundIndex);  // 16411
    static void GetGuildMemberInfo(int matchIndex, int32_t guildId);     // 16419
};

class GuildGlobalMatchRequests {
public:
    static void GuildGlobalMatchGetStatus();                             // 18433
    static void GuildGlobalMatchGetBidList();                            // 18441
    static void GuildGlobalMatchGetBidInfo();                            // 18453
    static void GuildGlobalMatchBid(int materialNum);                    // 18435
    static void GuildGlobalMatchGetMatchList();                          // 18443
    static void GuildGlobalMatchGetFightInfo(int type, int index);       // 18445, flag unset
    static void GuildGlobalMatchOnSelectGuildMembers();                  // 18449
    static void GuildGlobalMatchOnSubmitGuildMembers(const std::vector<int32_t>& roleList);  // 18437
    static void GuildGlobalMatchOnSetSquraeInfo();                       // 18451
    static void GuildGlobalMatchOnSubmitSquraeInfo(const std::vector<int32_t>& roleList);    // 18439
    static void GuildGlobalMatchReportReq(int id, int matchType);        // 18455
    static void GuildGlobalMatchGetReportByIndex(int roomId);            // 18447
    static void GuildGlobalMatchGetMemberInfo(int matchIndex, int32_t guildId);  // 18457
};

// The neighbours' requests the managers send: a rank list (1281), a role's card (11524) and a
// role's team (1072).
class MatchNeighbourRequests {
public:
    static void onEnterRank(int rankType);
    static void ChatRoleInfo(int32_t roleId);
    static void onRoleInfo(int32_t roleId);
    // 1053: a stored round report, for a battle of that type (answered by 1054, which the PvP
    // module caches and announces for the screen that asked).
    static void LoadFightReport(int64_t reportId, int battleType);
};

}  // namespace features::guildmatch
