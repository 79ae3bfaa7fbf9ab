// The friend requests: the lists, energy gifts, adding, deleting, answering applications,
// recommendations and the friend battle. Spending and fighting ones go through the caller's
// pending-action guard; a role id outside 1 to 2147483647 is refused before anything is sent.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace net {
class PendingRequest;
}

namespace features::social {

struct FriendRequests {
    static bool FriendsReq();                                           // 3073
    static bool GetEneryReq(int32_t roleId, net::PendingRequest& guard);   // 3091, spelled as the game names it
    static bool GiveEneryReq(int32_t roleId, net::PendingRequest& guard);  // 3089
    static bool AddFriendReq(int32_t roleId);                           // 3077
    static bool DelFriendReq(int32_t roleId);                           // 3079
    static bool AgreeFriendReq(int32_t roleId);                         // 3081
    static bool RefuseFriendReq(int32_t roleId);                        // 3083
    static bool RefreshListReq();                                       // 3096
    static bool FriendFightReq(int32_t roleId, net::PendingRequest& guard);  // 3100

    // A typed role id: decimal digits only, 1 to 2147483647; nothing otherwise.
    static std::optional<int32_t> parseRoleId(std::string_view text);
};

}  // namespace features::social
