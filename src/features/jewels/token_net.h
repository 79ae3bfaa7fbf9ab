// The keepsakes' wear request and reply: which keepsake a team position wears in its two
// keepsake slots is the equipment team's, reached through the jewel module's team hooks.
#pragma once

#include <memory>
#include <vector>

#include "protocol/message_id.h"

namespace net {
class PendingRequest;
}
namespace module_hero {
class PBMsgWearKeepsakeRes;
class PBMsgKeepsakeUpgradeRes;
class PBMsgKeepsakeRefineRes;
}  // namespace module_hero

namespace features::jewels {

class TokenRequests {
public:
    // 2120: wears the keepsake at bag position `tokenPos` in slot `index` (1 or 2) of a team
    // position; with a guard, nothing is sent while it is closed (false).
    static bool TokenWear(int teamPos, int index, int tokenPos, net::PendingRequest* guard = nullptr);
    // 2128: feeds the keepsakes at the bag positions to the keepsake in slot `tokenIndex`.
    static bool TokenUpgrade(int teamPos, int tokenIndex, const std::vector<int>& tokenPos,
                             net::PendingRequest* guard = nullptr);
    // 2148: raises the refine degree of the keepsake in slot `tokenIndex`.
    static bool TokenRefine(int teamPos, int tokenIndex, net::PendingRequest* guard = nullptr);
};

class TokenReceive {
public:
    // 2121: the keepsake entries (props_type 2) to the equipment team in order, then
    // TEAM_TOKEN_REFRESH, then the equipment dots and the keepsake suggestions.
    static void onTokenWear(protocol::MessageId, std::shared_ptr<module_hero::PBMsgWearKeepsakeRes> res);
    // 2129 and 2149: the new level, experience and degree came with the bag notice before the
    // reply; TOKEN_POPUP_UPGRADE and TOKEN_POPUP_REFINE tell the keepsake screen to reread it.
    static void onTokenUpgrade(protocol::MessageId, std::shared_ptr<module_hero::PBMsgKeepsakeUpgradeRes> res);
    static void onTokenRefine(protocol::MessageId, std::shared_ptr<module_hero::PBMsgKeepsakeRefineRes> res);
};

}  // namespace features::jewels
