// The client's copy of the player's own guild as last entered: its detail record, its members
// and the pending applications. Records are the ones that arrived in messages, held shared and
// never copied, so a change made through one holder is seen by every row that shows it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/singleton.h"

namespace module_guild {
class PBGuildDetailInfo;
class PBGuildBriefInfo;
class PBGuildMember;
class PBGuildMemberList;
class PBGuildApplication;
}  // namespace module_guild

namespace features::guild {

// The guild positions, numbered as the protocol numbers them.
enum GuildMemberPosition : int32_t {
    E_GUILD_MEMBER_NONE = 0,
    E_GUILD_MEMBER_LEADER = 1,
    E_GUILD_MEMBER_ELDER = 2,
    E_GUILD_MEMBER_COMMON = 3,
};

class CachedGuildData : public core::Singleton<CachedGuildData> {
public:
    using MemberPtr = std::shared_ptr<module_guild::PBGuildMember>;
    using ApplyPtr = std::shared_ptr<module_guild::PBGuildApplication>;

    // Takes the detail record (brief and members) of an enter reply; none logs and keeps all.
    void InitGuildData(std::shared_ptr<module_guild::PBGuildDetailInfo> guildinfo);
    // Replaces the held detail record's brief record (a detail record is made when none is
    // held, so a brief record that arrives first is not lost).
    void InitGuildBriefInfo(const module_guild::PBGuildBriefInfo* briefinfo);
    // Replaces the members with the legal ones of the list, first record of a role id kept. An
    // empty list keeps the members cached before (a detail record without members says
    // nothing about them).
    void InitGuildMemberList(const std::vector<MemberPtr>& memberlist);
    void AddGuildMember(const MemberPtr& member);
    bool DeleteGuildMember(const module_guild::PBGuildMember* member);
    void DeleteGuildMemberList(const module_guild::PBGuildMemberList* list);
    // Copies the six changing fields onto the cached record of the same role, in place.
    void ModifyGuildMember(const module_guild::PBGuildMember* member);
    MemberPtr GetMemberByRoleId(int32_t roleId) const;
    // Replaces the applications with the legal ones of the list. An empty list empties them:
    // the server sends the whole list, so handled applications must not stay on screen.
    void InitGuildApplyList(const std::vector<ApplyPtr>& applylist);
    void DeleteGuildApplyMember(int32_t roleId);
    // The player's own position among the cached members, or -1 when not among them.
    int GetMyPosition() const;

    static bool IsGuildManager(const module_guild::PBGuildMember* member);
    static bool IsGuildMemberLegal(const module_guild::PBGuildMember* member);
    static bool IsGuildApplyMemberLegal(const module_guild::PBGuildApplication* apply);

    void Clear();

    // The held detail record's brief record; null while none is held.
    module_guild::PBGuildBriefInfo* BriefInfo() const;
    std::vector<MemberPtr>& MemberList() { return mMemberList; }
    const std::vector<ApplyPtr>& ApplyList() const { return mApplyList; }
    bool hasDetail() const { return mDetailInfo != nullptr; }

    // Aliasing handles of every member (or application) of a message owned by `owner`.
    static std::vector<MemberPtr> membersOf(const std::shared_ptr<const void>& owner,
                                            const module_guild::PBGuildMemberList& list);

private:
    std::shared_ptr<module_guild::PBGuildDetailInfo> mDetailInfo;
    std::map<int32_t, MemberPtr> mMemberDict;
    std::vector<MemberPtr> mMemberList;
    std::map<int32_t, ApplyPtr> mMemberApplyDict;
    std::vector<ApplyPtr> mApplyList;
};

// Registers the cache's clearing at logout.
void installGuildCache();

}  // namespace features::guild
