/*
 * Turns guild actions into protobuf requests and hands them to the network manager. A method fills
 * a fresh request from its arguments, or takes an empty one, and passes it with a message id to
 * the shared send helper. Nothing is checked, remembered or returned here, so limits such as name
 * length, price and power have to be tested before the call. Calling a method twice sends two
 * requests.
 */
#include "features/guild/guild_requests.h"

#include "net/net_manager.h"
#include "protocol/module_guild.pb.h"

namespace features::guild {

namespace {

// The id and the message type are not tied together by the compiler, so the caller must pair them
// by hand. The request is a local or a temporary of the caller and is gone once that method
// returns; it is only lent by reference for the call.
template <typename Message>
void send(int id, const Message& message) {
    net::NetManager::Instance().SendPbNetMessage(id, message);
}

}  // namespace

// The name goes out as given. GuildSeekPopup::onCreate runs checkCreate on it first and lets one
// founding be pending at a time.
void GuildRequests::CreateGuildReq(const std::string& guildName) {
    module_guild::PBMsgCreateGuildReq req;
    req.set_guild_name(guildName);
    send(module_guild::ID_CREATE_GUILD_REQ, req);
}

void GuildRequests::GetJoinGuildListReq() {
    send(module_guild::ID_GET_JOIN_GUILD_LIST_REQ, module_guild::PBMsgGetJoinGuildListReq());
}

// The same message applies and withdraws: the screens pass GUILD_APPLY or GUILD_CANCEL_APPLY as
// joinType. Their apply paths compare the player's power with the guild's need before calling.
void GuildRequests::JoinGuildReq(uint32_t guildId, int joinType) {
    module_guild::PBMsgJoinGuildReq req;
    req.set_join_type(joinType);
    req.set_guild_id(guildId);
    send(module_guild::ID_JOIN_GUILD_REQ, req);
}

// The seek screens send this after a founding and after an application that was accepted at once.
void GuildRequests::EnterGuildReq() {
    send(module_guild::ID_ENTER_GUILD_REQ, module_guild::PBMsgEnterGuildReq());
}

void GuildRequests::GuildMemberManagerReq(int manageType, int32_t roleId) {
    module_guild::PBMsgGuildMemberManageReq req;
    req.set_manage_type(manageType);
    req.set_role_id(roleId);
    send(module_guild::ID_GUILD_MEMBER_MANAGE_REQ, req);
}

void GuildRequests::ModifyGuildBriefReq(const std::string& guildBrief) {
    module_guild::PBMsgModifyGuildBriefReq req;
    req.set_guild_brief(guildBrief);
    send(module_guild::ID_MODIFY_GUILD_BRIEF_REQ, req);
}

void GuildRequests::GetGuildLogReq() {
    send(module_guild::ID_GET_GUILD_LOG_REQ, module_guild::PBMsgGetGuildLogReq());
}

void GuildRequests::SearchGuildReq(uint32_t guildId) {
    module_guild::PBMsgSearchGuildReq req;
    req.set_guild_id(guildId);
    send(module_guild::ID_SEARCH_GUILD_REQ, req);
}

void GuildRequests::GuildMemberSetTitle(int guildtitle, int32_t roleid) {
    module_guild::PBMsgSetGuildTitleReq req;
    req.set_role_id(roleid);
    req.set_guild_title(guildtitle);
    send(module_guild::ID_SET_GUILD_TITLE_REQ, req);
}

void GuildRequests::GuildInfoCard(uint32_t guildId) {
    module_guild::PBMsgGuildBriefInfoCardReq req;
    req.set_guild_id(guildId);
    send(module_guild::ID_GUILD_BRIEF_INFO_CARD_REQ, req);
}

// Clears the cooldown rather than asking about it. JoinCDAlert sends it from the alert's OK
// button, after showing the price.
void GuildRequests::GuildJoinCDReq() {
    send(module_guild::ID_CLEAR_JOIN_GUILD_CD_REQ, module_guild::PBMsgClearJoinGuildCdReq());
}

// Only asks. A nonzero cooldown in the reply makes GuildSeekPopup raise the alert whose OK button
// sends GuildJoinCDReq.
void GuildRequests::GuildJoinCDInfoReq() {
    send(module_guild::ID_JOIN_GUILD_CD_INFO_REQ, module_guild::PBMsgJoinGuildCdInfoReq());
}

void GuildRequests::ImpeachGuildLeaderReq() {
    send(module_guild::ID_IMPEACH_GUILD_LEADER_REQ, module_guild::PBMsgImpeachGuildLeaderReq());
}

void GuildRequests::HandleGuildApplicationReq(int32_t roleId, int handleType) {
    module_guild::PBMsgHandleGuildApplicationReq req;
    req.set_role_id(roleId);
    req.set_handle_type(handleType);
    send(module_guild::ID_HANDLE_GUILD_APPLICATION_REQ, req);
}

void GuildRequests::GuildApplyLevelLimitReq(int applyType, int32_t powerlimit) {
    module_guild::PBMsgGuildApplyLevelLimitReq req;
    req.set_apply_type(applyType);
    req.set_power_limit(powerlimit);
    send(module_guild::ID_GUILD_APPLY_LEVEL_LIMIT_REQ, req);
}

void GuildRequests::GetGuildApplicationReq() {
    send(module_guild::ID_GET_GUILD_APPLICATION_REQ, module_guild::PBMsgGetGuildApplicationReq());
}

void GuildRequests::AppointGuildPositionReq(int appointType, int32_t roleId) {
    module_guild::PBMsgAppointGuildPositionReq req;
    req.set_appoint_type(appointType);
    // The role ids form a repeated field in this request, so the single role is added as a list of
    // one.
    req.add_role_id(roleId);
    send(module_guild::ID_APPOINT_GUILD_POSITION_REQ, req);
}

void GuildRequests::EnterGuildBuildReq() {
    send(module_guild::ID_ENTER_GUILD_BUILD_REQ, module_guild::PBMsgEnterGuildBuildReq());
}

void GuildRequests::GuildBuildReq(int buildType) {
    module_guild::PBMsgGuildBuildReq req;
    req.set_build_type(buildType);
    send(module_guild::ID_GUILD_BUILD_REQ, req);
}

void GuildRequests::EnterGuildStudyReq() {
    send(module_guild::ID_ENTER_GUILD_STUDY_REQ, module_guild::PBMsgEnterGuildStudyReq());
}

void GuildRequests::GuildStudyReq() {
    send(module_guild::ID_GUILD_STUDY_REQ, module_guild::PBMsgGuildStudyReq());
}

void GuildRequests::GetStudyAwardReq() {
    send(module_guild::ID_GET_STUDY_AWARD_REQ, module_guild::PBMsgGetStudyAwardReq());
}

void GuildRequests::EnterGuildBossReq() {
    send(module_guild::ID_ENTER_GUILD_BOSS_REQ, module_guild::PBMsgEnterGuildBossReq());
}

void GuildRequests::GuildFightReq() {
    send(module_guild::ID_GUILD_FIGHT_REQ, module_guild::PBMsgGuildFightReq());
}

void GuildRequests::GuildBossSetReq(int bossId) {
    module_guild::PBMsgGuildBossSetReq req;
    req.set_boss_id(bossId);
    send(module_guild::ID_SET_GUILD_BOSS_REQ, req);
}

void GuildRequests::GuildBossAwardBoxListReq() {
    send(module_guild::ID_GUILD_BOSS_BOX_LIST_REQ, module_guild::PBMsgGuildBossBoxListReq());
}

void GuildRequests::GuildBossAwardBoxReq(int boxId) {
    module_guild::PBMsgGetBossBoxAwardReq req;
    req.set_box_id(boxId);
    send(module_guild::ID_GET_GUILD_BOSS_BOX_AWARD_REQ, req);
}

void GuildRequests::GuildDamageRankReq() {
    send(module_guild::ID_GUILD_DAMAGE_RANK_REQ, module_guild::PBMsgGuildDamageRankReq());
}

void GuildRequests::GuildBossDamageRank() { GuildDamageRankReq(); }

void GuildRequests::GuildBossAwardReq() {
    send(module_guild::ID_GUILD_BOSS_AWARD_REQ, module_guild::PBMsgGuildBossAwardReq());
}

}  // namespace features::guild
