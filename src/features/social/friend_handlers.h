// The friend replies and notices: each puts the reply under "res" and posts its local message;
// the friend count of the player state follows deletions and full lists. The friend battle's
// reply is the battle's own (it starts the battle).
#pragma once

#include <cstdint>
#include <string>

namespace features::social {

// The friends' list order: energy status ascending, online first, then level, power and role id
// descending (the role id makes it a strict order).
struct FriendOrder {
    int32_t status = 0, online = 0, level = 0;
    int64_t power = 0;
    int32_t roleId = 0;
    bool operator<(const FriendOrder& other) const;
};

// The last-seen text of a friend: "Guild_Online" for 0 or under a minute, then minutes, hours,
// days, weeks (7 to 20 days) and "Guild_TwoWeeksAgo" from 21 days.
std::string GetLogOutTime(int64_t logoutSeconds, int64_t nowMs);

void installFriendHandlers();

}  // namespace features::social
