// The social sample of a sandbox account: a friend to give stamina to, a player to suggest, a
// system mail with an item attached and two titles owned, so that the friends popup, the
// mailbox and the title screen have something to act on.
#pragma once

#include <cstdint>
#include <string>

namespace testserver {

class GameWorld;

inline constexpr const char* kSocialFriendAccount = "shu";
inline constexpr std::int32_t kSocialFriendRoleId = 90021;
inline constexpr const char* kSocialSuggestionAccount = "yan";
inline constexpr std::int32_t kSocialSuggestionRoleId = 90022;
// The mail's attachment: three cups of jasmine tea, which no sample bag holds.
inline constexpr std::int32_t kSocialMailItem = 20001;
inline constexpr std::int32_t kSocialMailItemCount = 3;
// The titles the account owns (of those the title table lists, which the world then knows).
inline constexpr std::int32_t kSocialOwnedTitles[] = {1, 21};

// Adds the sample to the account (which must exist): the friend and the suggested player as
// accounts of their own when the world has none yet, the friendship both ways, the mail when the
// mail world runs and the titles when the title world does. Running it again adds nothing twice.
void addSocialSample(GameWorld& world, const std::string& account);

}  // namespace testserver
