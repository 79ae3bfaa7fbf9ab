/*
 * Turns calls from the tournament screens into protobuf messages and hands them to the network
 * manager. A method fills one request from its arguments, pairs it with its message id and passes
 * both to send, directly or through sendRoles; onRoleInfo is the exception and goes through the
 * session's handler. No state is kept here and nothing is returned, so a caller learns the outcome
 * from the reply alone. The local tournament takes its ids and types from module_guild_match, the
 * cross-server one from pb_ggm, and the two sets must not be mixed.
 */
#include "features/guildmatch/match_requests.h"

#include "app/session_handlers.h"
#include "net/net_manager.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_guild_match.pb.h"
#include "protocol/module_rank.pb.h"
#include "protocol/pb_ggm.pb.h"

namespace features::guildmatch {

namespace {

namespace gm = module_guild_match;
namespace ggm = pb_ggm;

// The id and the message type are not checked against each other, so a wrong pair compiles. The
// message is taken by const reference, which lets callers pass a temporary: it lives until this
// call returns.
void send(int id, const google::protobuf::Message& message) {
    net::NetManager::Instance().SendPbNetMessage(id, message);
}

// Works for any request type with a repeated role_id field. The ids go out in the order of the
// vector, duplicates included, so {7, 3} is sent as 7 then 3. An empty vector still sends a
// message, one with no role ids.
template <typename Req>
void sendRoles(int id, const std::vector<int32_t>& roles) {
    Req req;
    for (int32_t role : roles) req.add_role_id(role);
    send(id, req);
}

}  // namespace

void GuildMatchRequests::GuildMatchGetStatus() {
    send(gm::ID_GET_GUILD_MATCH_STAT_REQ, gm::PBMsgGetGuildMatchStatReq());
}
void GuildMatchRequests::GuildMatchGetBidList() {
    send(gm::ID_GUILD_MATCH_BID_LIST_REQ, gm::PBMsgGuildMatchBidListReq());
}
void GuildMatchRequests::GuildMatchBidListRefresh() {
    send(gm::ID_GUILD_MATCH_REFRESH_BID_LIST_REQ, gm::PBMsgGuildMatchRefreshBidListReq());
}
void GuildMatchRequests::GuildMatchGetBidInfo() {
    send(gm::ID_GUILD_MATCH_BID_INFO_REQ, gm::PBMsgGuildMatchBidInfoReq());
}
void GuildMatchRequests::GuildMatchBid(int materialNum) {
    gm::PBMsgGuildMatchBidReq req;
    req.set_guild_materials(materialNum);
    send(gm::ID_GUILD_MATCH_BID_REQ, req);
}
void GuildMatchRequests::GuildMatchGetMatchList() {
    send(gm::ID_GUILD_MATCH_LIST_REQ, gm::PBMsgMatchListReq());
}
void GuildMatchRequests::GuildMatchGetFightInfo(int index) {
    gm::PBMsgEnterGuildMatchFightReq req;
    req.set_guild_match_index(index);
    send(gm::ID_ENTER_GUILD_MATCH_FIGHT_REQ, req);
}
void GuildMatchRequests::QuitGuildMatchRoom(int roomId) {
    gm::PBMsgQuitGuildMatchFightReq req;
    // The room id travels in the same guild_match_index field that GuildMatchGetFightInfo fills,
    // so both calls expect the same number.
    req.set_guild_match_index(roomId);
    send(gm::ID_QUIT_GUILD_MATCH_FIGHT_REQ, req);
}
void GuildMatchRequests::OnSelectGuildMembers() {
    send(gm::ID_SELECT_GUILD_MEMBER_INFO_REQ, gm::PBMsgSelectGuildMemberInfoReq());
}
void GuildMatchRequests::OnSubmitGuildMembers(const std::vector<int32_t>& roleList) {
    sendRoles<gm::PBMsgSelectGuildMemberReq>(gm::ID_SELECT_GUILD_MEMBER_REQ, roleList);
}
void GuildMatchRequests::OnSetSquraeInfo() {
    send(gm::ID_GUILD_MATCH_SET_SQUARE_INFO_REQ, gm::PBMsgGuildMatchSetSquareInfoReq());
}
void GuildMatchRequests::OnSubmitSquraeInfo(const std::vector<int32_t>& roleList) {
    sendRoles<gm::PBMsgGuildMatchSetSquareReq>(gm::ID_GUILD_MATCH_SET_SQUARE_REQ, roleList);
}
void GuildMatchRequests::GuildMatchReportReq(int id) {
    gm::PBGuildMatchReportListReq req;
    // Here id is the match index again, not the id of a single report.
    req.set_guild_match_index(id);
    send(gm::ID_GUILD_MATCH_REPORT_LIST_REQ, req);
}
void GuildMatchRequests::GuildMatchInspire(int inspireType, int index) {
    gm::PBMsgGuildMatchInspireReq req;
    req.set_inspire_type(inspireType);
    req.set_guild_match_index(index);
    send(gm::ID_GUILD_MATCH_INSPIRE_REQ, req);
}
void GuildMatchRequests::GuildMatchGetReportByIndex(int matchIndex, int roundIndex) {
    gm::PBMsgGuildMatchReportByFightNumReq req;
    req.set_guild_match_index(matchIndex);
    // The round goes out as cur_fight_num with no shift, so the caller must pass it in the
    // numbering the match manager uses for its RoundIndex.
    req.set_cur_fight_num(roundIndex);
    send(gm::ID_GUILD_MATCH_REPORT_BY_FIGHT_NUM_REQ, req);
}
void GuildMatchRequests::GetGuildMemberInfo(int matchIndex, int32_t guildId) {
    gm::PBMsgMemberInfoReq req;
    req.set_guild_id(guildId);
    req.set_guild_match_index(matchIndex);
    send(gm::ID_GUILD_MATCH_MEMBER_INFO_REQ, req);
}

void GuildGlobalMatchRequests::GuildGlobalMatchGetStatus() {
    send(ggm::ID_C2S_STAT_REQ, ggm::PBC2SMsgStatReq());
}
void GuildGlobalMatchRequests::GuildGlobalMatchGetBidList() {
    send(ggm::ID_C2S_BIDDING_LIST_REQ, ggm::PBC2SMsgBiddingListReq());
}
void GuildGlobalMatchRequests::GuildGlobalMatchGetBidInfo() {
    send(ggm::ID_C2S_BIDDING_INFO_REQ, ggm::PBC2SMsgBiddingInfoReq());
}
void GuildGlobalMatchRequests::GuildGlobalMatchBid(int materialNum) {
    ggm::PBC2SMsgBiddingReq req;
    req.set_guild_materials(materialNum);
    send(ggm::ID_C2S_BIDDING_REQ, req);
}
void GuildGlobalMatchRequests::GuildGlobalMatchGetMatchList() {
    send(ggm::ID_C2S_MATCH_GROUP_LIST_REQ, ggm::PBC2SMsgMatchGroupListReq());
}
// The type comes first and the index second, the reverse of GuildGlobalMatchReportReq. Both are
// ints, so swapped arguments would compile.
void GuildGlobalMatchRequests::GuildGlobalMatchGetFightInfo(int type, int index) {
    ggm::PBC2SMsgMatchGroupInfoReq req;
    req.set_group_index(index);
    req.set_match_type(type);
    send(ggm::ID_C2S_MATCH_GROUP_INFO_REQ, req);
}
void GuildGlobalMatchRequests::GuildGlobalMatchOnSelectGuildMembers() {
    send(ggm::ID_C2S_GET_GUILD_MEMBER_INFO_REQ, ggm::PBC2SMsgGetGuildMemberInfoReq());
}
void GuildGlobalMatchRequests::GuildGlobalMatchOnSubmitGuildMembers(
    const std::vector<int32_t>& roleList) {
    sendRoles<ggm::PBC2SMsgSetMemberReq>(ggm::ID_C2S_SET_MEMBER_REQ, roleList);
}
void GuildGlobalMatchRequests::GuildGlobalMatchOnSetSquraeInfo() {
    send(ggm::ID_C2S_SET_ORDER_INFO_REQ, ggm::PBC2SMsgSetOrderInfoReq());
}
void GuildGlobalMatchRequests::GuildGlobalMatchOnSubmitSquraeInfo(
    const std::vector<int32_t>& roleList) {
    sendRoles<ggm::PBC2SMsgSetOrderReq>(ggm::ID_C2S_SET_ORDER_REQ, roleList);
}
void GuildGlobalMatchRequests::GuildGlobalMatchReportReq(int id, int matchType) {
    ggm::PBC2SMsgReportListReq req;
    // The same group number is named group_idx here, group_index in the fight info and newest
    // report requests, and match_group_idx in the member request.
    req.set_group_idx(id);
    req.set_match_type(matchType);
    send(ggm::ID_C2S_REPORT_LIST_REQ, req);
}
void GuildGlobalMatchRequests::GuildGlobalMatchGetReportByIndex(int roomId) {
    // Only the group is sent, without a round or a match type, while the local counterpart names
    // the round it wants.
    ggm::PBC2SNewestFightReportReq req;
    req.set_group_index(roomId);
    send(ggm::ID_C2S_NEWEST_FIGHT_REPORT_REQ, req);
}
void GuildGlobalMatchRequests::GuildGlobalMatchGetMemberInfo(int matchIndex, int32_t guildId) {
    ggm::PBC2SMsgMemberInfoReq req;
    req.set_guild_id(guildId);
    req.set_match_group_idx(matchIndex);
    send(ggm::ID_C2S_MEMBER_INFO_REQ, req);
}

void MatchNeighbourRequests::onEnterRank(int rankType) {
    module_rank::PBMsgGetRankInfoReq req;
    req.set_rank_type(rankType);
    send(module_rank::ID_C2S_RANK_INFO_REQ, req);
}
void MatchNeighbourRequests::ChatRoleInfo(int32_t roleId) {
    module_chat::PBMsgChatRoleInfoReq req;
    req.set_role_id(roleId);
    send(module_chat::ID_CHAT_ROLE_INFO_REQ, req);
}
void MatchNeighbourRequests::onRoleInfo(int32_t roleId) {
    // Through the session's request, which marks the details as asked for, so the reply opens
    // the other player's team.
    app::onRoleInfo(0, roleId);
}
void MatchNeighbourRequests::LoadFightReport(int64_t reportId, int battleType) {
    module_fight::PBMsgC2SLoadFightReport req;
    req.set_report_id(reportId);
    req.set_battle_type(battleType);
    // The id comes from module_core although the message type is declared in module_fight; the two
    // belong together here.
    send(module_core::ID_C2S_LOAD_FIGHT_REPORT, req);
}

}  // namespace features::guildmatch
