/*
 * Keeps members and applications each in two containers that share the same handles: a map by role
 * id for lookups and a list for display. The two must always hold the same records, so adding
 * writes to both and deleting erases from the map and then rebuilds the list. Member handles made
 * by membersOf point into the message they came in and keep all of it alive. Records pass a
 * legality check before they are stored, and Clear drops everything at logout.
 */
#include "features/guild/guild_cache.h"

#include <string>

#include "app/app_state.h"
#include "app/player_data.h"
#include "engine/log.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_guild.pb.h"

namespace features::guild {

namespace {

constexpr const char* kIllegal = "the guild member is illegal!!";

// Refills the list in role id order, the order of the map. Members that arrived as 30, 10, 20 are
// listed that way at first; after 10 is deleted the list reads 20, 30.
template <typename Ptr, typename Key>
void rebuildFrom(const std::map<int32_t, Ptr>& dict, std::vector<Ptr>& list, Key) {
    list.clear();
    for (const auto& [id, record] : dict) list.push_back(record);
}

}  // namespace

void CachedGuildData::InitGuildData(std::shared_ptr<module_guild::PBGuildDetailInfo> guildinfo) {
    if (!guildinfo) {
        engine::Log::error("guildDetailInfo is null");
        return;
    }
    mDetailInfo = std::move(guildinfo);
    // A missing brief record is only logged. The detail record is still kept, and BriefInfo gives
    // null for it.
    if (!mDetailInfo->has_brief_info()) engine::Log::error("the briefinfo is null");
    // guildinfo has been moved from, so the members are read through mDetailInfo, which is also
    // the owner that their handles share.
    InitGuildMemberList(membersOf(mDetailInfo, mDetailInfo->member_list()));
}

void CachedGuildData::InitGuildBriefInfo(const module_guild::PBGuildBriefInfo* briefinfo) {
    if (briefinfo == nullptr) {
        engine::Log::error("the briefinfo is null");
        return;
    }
    if (!mDetailInfo) mDetailInfo = std::make_shared<module_guild::PBGuildDetailInfo>();
    // mutable_brief_info creates the record when there is none, so BriefInfo is non-null
    // afterwards. The copy is skipped when the caller passes the held record itself.
    if (mDetailInfo->mutable_brief_info() != briefinfo)
        mDetailInfo->mutable_brief_info()->CopyFrom(*briefinfo);
}

// The argument must not be the list returned by MemberList, which is cleared before it is read. If
// no record is legal, the cache ends up empty.
void CachedGuildData::InitGuildMemberList(const std::vector<MemberPtr>& memberlist) {
    if (memberlist.empty()) {
        engine::Log::error("the memberlist is null");
        return;
    }
    mMemberDict.clear();
    mMemberList.clear();
    for (const MemberPtr& member : memberlist) AddGuildMember(member);
}

void CachedGuildData::AddGuildMember(const MemberPtr& member) {
    if (!IsGuildMemberLegal(member.get())) return;
    const int32_t roleId = member->role_display().role_id();
    // A second record for a known role id is dropped without a log line; changes to a member go
    // through ModifyGuildMember.
    if (mMemberDict.count(roleId) != 0) return;
    mMemberDict.emplace(roleId, member);
    mMemberList.push_back(member);
}

// Only the role id is used to find the member, so any legal record of that role will do. The id is
// read before the erase because the argument may be the cached record itself, which the erase can
// free.
bool CachedGuildData::DeleteGuildMember(const module_guild::PBGuildMember* member) {
    if (!IsGuildMemberLegal(member)) return false;
    const int32_t roleId = member->role_display().role_id();
    auto found = mMemberDict.find(roleId);
    if (found == mMemberDict.end()) {
        engine::Log::error("can not find the member,who's id is :" + std::to_string(roleId));
        return false;
    }
    mMemberDict.erase(found);
    rebuildFrom(mMemberDict, mMemberList, 0);
    return true;
}

// Each member is deleted on its own: one that is illegal or not cached is logged and the rest
// still go.
void CachedGuildData::DeleteGuildMemberList(const module_guild::PBGuildMemberList* list) {
    if (list == nullptr || list->memeber_list_size() == 0) {
        engine::Log::error("the list is null");
        return;
    }
    for (const module_guild::PBGuildMember& member : list->memeber_list()) DeleteGuildMember(&member);
}

void CachedGuildData::ModifyGuildMember(const module_guild::PBGuildMember* member) {
    if (!IsGuildMemberLegal(member)) return;
    auto found = mMemberDict.find(member->role_display().role_id());
    if (found == mMemberDict.end()) {
        engine::Log::error("can not find the member in guild !");
        return;
    }
    module_guild::PBGuildMember& cached = *found->second;
    // When the caller has edited the cached record directly, there is nothing left to copy.
    if (&cached == member) return;
    cached.set_contribution(member->contribution());
    cached.set_guild_position(member->guild_position());
    cached.set_guild_title(member->guild_title());
    cached.set_last_logout_time(member->last_logout_time());
    cached.set_leader_id(member->leader_id());
    // The record was found by this same role id, so replacing its display data leaves the map key
    // correct.
    cached.mutable_role_display()->CopyFrom(member->role_display());
}

CachedGuildData::MemberPtr CachedGuildData::GetMemberByRoleId(int32_t roleId) const {
    auto found = mMemberDict.find(roleId);
    return found == mMemberDict.end() ? nullptr : found->second;
}

// Unlike the member list, an empty list is not an error and goes on to clear both containers.
// Illegal applications and repeats of a role id are skipped.
void CachedGuildData::InitGuildApplyList(const std::vector<ApplyPtr>& applylist) {
    if (applylist.empty()) engine::Log::info("the apply list has no element!");
    mMemberApplyDict.clear();
    mApplyList.clear();
    for (const ApplyPtr& apply : applylist) {
        if (!IsGuildApplyMemberLegal(apply.get())) continue;
        const int32_t roleId = apply->role_display().role_id();
        if (mMemberApplyDict.count(roleId) != 0) continue;
        mMemberApplyDict.emplace(roleId, apply);
        mApplyList.push_back(apply);
    }
}

void CachedGuildData::DeleteGuildApplyMember(int32_t roleId) {
    if (mMemberApplyDict.empty()) {
        engine::Log::error("the mMemberApplyDict has no element!");
        return;
    }
    auto found = mMemberApplyDict.find(roleId);
    if (found == mMemberApplyDict.end()) {
        engine::Log::error("the mMemberApplyDict has not the role which id is :" +
                           std::to_string(roleId));
        return;
    }
    mMemberApplyDict.erase(found);
    rebuildFrom(mMemberApplyDict, mApplyList, 0);
}

int CachedGuildData::GetMyPosition() const {
    MemberPtr me = GetMemberByRoleId(app::PlayerData::Instance().roleId);
    return me ? me->guild_position() : -1;
}

// Leader and elder count as managers. Position 0 or an unknown number is logged and refused, so a
// new position has to be added here before it gains any rights.
bool CachedGuildData::IsGuildManager(const module_guild::PBGuildMember* member) {
    if (member == nullptr) return false;
    switch (member->guild_position()) {
        case E_GUILD_MEMBER_LEADER:
        case E_GUILD_MEMBER_ELDER: return true;
        case E_GUILD_MEMBER_COMMON: return false;
        default:
            engine::Log::error("This should never happen. rold_id : " +
                               std::to_string(member->role_display().role_id()) +
                               ", role_name : " + member->role_display().role_name());
            return false;
    }
}

bool CachedGuildData::IsGuildMemberLegal(const module_guild::PBGuildMember* member) {
    // The role display is required because it holds the role id used as the map key. A leader_id
    // of 0 passes, -1 does not.
    if (member != nullptr && member->has_role_display() && member->leader_id() >= 0) return true;
    engine::Log::error(kIllegal);
    return false;
}

bool CachedGuildData::IsGuildApplyMemberLegal(const module_guild::PBGuildApplication* apply) {
    if (apply != nullptr && apply->has_role_display()) return true;
    engine::Log::error(kIllegal);
    return false;
}

// Only the cache's own handles are dropped; a record still held elsewhere lives on until that
// holder lets go.
void CachedGuildData::Clear() {
    mDetailInfo.reset();
    mMemberDict.clear();
    mMemberList.clear();
    mMemberApplyDict.clear();
    mApplyList.clear();
}

module_guild::PBGuildBriefInfo* CachedGuildData::BriefInfo() const {
    // The has_brief_info test comes first because mutable_brief_info would otherwise create an
    // empty record and make the brief look present.
    return mDetailInfo && mDetailInfo->has_brief_info() ? mDetailInfo->mutable_brief_info()
                                                        : nullptr;
}

// The list must belong to the message that owner holds. Each handle shares the owner's count but
// points at one member, so a single handle left in a row keeps the whole message in memory. The
// const_cast lets ModifyGuildMember write to the records.
std::vector<CachedGuildData::MemberPtr> CachedGuildData::membersOf(
    const std::shared_ptr<const void>& owner, const module_guild::PBGuildMemberList& list) {
    std::vector<MemberPtr> out;
    for (const module_guild::PBGuildMember& member : list.memeber_list())
        out.emplace_back(owner, const_cast<module_guild::PBGuildMember*>(&member));
    return out;
}

void installGuildCache() {
    app::addLogoutHook("guild cache", app::LogoutStage::Caches,
                       [] { CachedGuildData::Instance().Clear(); });
}

}  // namespace features::guild
