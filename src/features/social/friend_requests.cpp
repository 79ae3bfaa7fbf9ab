/*
 * Builds the friend messages and hands them to the network layer. Each message that names a role
 * is refused before it is built when the id is below 1. The energy and fight requests go through a
 * PendingRequest that the caller owns, and the others are sent directly.
 */
#include "features/social/friend_requests.h"

#include <charconv>

#include "engine/log.h"
#include "net/pending_request.h"
#include "net/send_request.h"
#include "protocol/module_friend.pb.h"

namespace features::social {

namespace mf = module_friend;

namespace {

bool validId(int32_t roleId, const char* what) {
    if (roleId >= 1) return true;
    // The log names the refused action but not the id.
    engine::Log::warning(std::string("friends: ") + what + " refused for a role id out of range");
    return false;
}

template <typename Req>
bool sendRole(protocol::MessageId id, int32_t roleId, const char* what) {
    if (!validId(roleId, what)) return false;
    // Any message type works here as long as it has set_role_id.
    Req req;
    req.set_role_id(roleId);
    return net::sendRequest(id, req);
}

template <typename Req>
bool guardedRole(protocol::MessageId id, int32_t roleId, net::PendingRequest& guard, const char* what) {
    if (!validId(roleId, what)) return false;
    Req req;
    req.set_role_id(roleId);
    // The result is the guard's answer; what sendRequest returns inside the lambda is dropped.
    return guard.send([&] { net::sendRequest(id, req); });
}

}  // namespace

bool FriendRequests::FriendsReq() {
    return net::sendRequest(mf::ID_C2S_FRIENDS_QUERY_LIST_REQ, mf::PBMsgC2SQueryListReq());
}

bool FriendRequests::GetEneryReq(int32_t roleId, net::PendingRequest& guard) {
    return guardedRole<mf::PBMsgC2SAcceptPropsReq>(mf::ID_C2S_FRIENDS_ACCEPT_PROPS_REQ, roleId, guard,
                                                   "energy collect");
}

bool FriendRequests::GiveEneryReq(int32_t roleId, net::PendingRequest& guard) {
    return guardedRole<mf::PBMsgC2SSendPropsReq>(mf::ID_C2S_FRIENDS_SEND_PROPS_REQ, roleId, guard,
                                                 "energy gift");
}

bool FriendRequests::AddFriendReq(int32_t roleId) {
    return sendRole<mf::PBMsgC2SAddPeopleReq>(mf::ID_C2S_FRIENDS_ADD_REQ, roleId, "add");
}

bool FriendRequests::DelFriendReq(int32_t roleId) {
    return sendRole<mf::PBMsgC2SDelPeopleReq>(mf::ID_C2S_FRIENDS_DEL_REQ, roleId, "delete");
}

bool FriendRequests::AgreeFriendReq(int32_t roleId) {
    return sendRole<mf::PBMsgC2SAgreeFriendReq>(mf::ID_C2S_FRIENDS_AGREE_ADD_REQ, roleId, "agree");
}

bool FriendRequests::RefuseFriendReq(int32_t roleId) {
    return sendRole<mf::PBMsgC2SRefuseFriendReq>(mf::ID_C2S_FRIENDS_REFUSE_ADD_REQ, roleId, "refuse");
}

bool FriendRequests::RefreshListReq() {
    return net::sendRequest(mf::ID_C2S_FRIENDS_REFRESH_LIST_REQ, mf::PBMsgC2SRefreshListReq());
}

bool FriendRequests::FriendFightReq(int32_t roleId, net::PendingRequest& guard) {
    if (!validId(roleId, "fight")) return false;
    // This message carries the id as friend_id, so guardedRole, which calls set_role_id, cannot
    // build it.
    mf::PBMsgC2SFriendFightReq req;
    req.set_friend_id(roleId);
    return guard.send([&] { net::sendRequest(mf::ID_C2S_FRIENDS_FIGHT_REQ, req); });
}

std::optional<int32_t> FriendRequests::parseRoleId(std::string_view text) {
    // from_chars would accept a leading minus, so the first character has to be a digit.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits: "12a" stops before the end, "2147483648" is out
    // of range, and "0" fails the same lower limit as validId.
    if (ec != std::errc() || ptr != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

}  // namespace features::social
