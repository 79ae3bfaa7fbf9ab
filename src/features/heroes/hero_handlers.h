// The replies and notices of the hero module that keep the player's teams and hero package
// current: team and formation replies, the support team reply, the protect and soul-combine
// replies and the server's hero notices. Each updates the player state first, then posts its
// local messages, then asks for the dot refreshes.
#pragma once

#include <memory>

#include "protocol/message_id.h"
#include "protocol/module_hero.pb.h"

namespace features::heroes {

// Registers the handlers of 2050, 2054, 2059, 2052, 2061 and 2055 for the next network manager
// built, and points the hero tables at the store-review switch.
void installHeroHandlers();

class HeroReceive {
public:
    // 2050 and 2054: the main team and the support team, replaced whole.
    static void onSetHeroTeam(protocol::MessageId id,
                              std::shared_ptr<module_hero::PBMsgSetHeroTeamRes> res);
    // 2059.
    static void onSetHeroSupportTeam(protocol::MessageId id,
                                     std::shared_ptr<module_hero::PBMsgSetSupportTeamRes> res);
    // 2052: the flag itself arrives with the hero notice.
    static void onSetHeroProtect(protocol::MessageId id,
                                 std::shared_ptr<module_hero::PBMsgSetHeroProtectRes> res);
    // 2061: the combine reply goes to the screens under "res".
    static void onSoulCombine(protocol::MessageId id,
                              std::shared_ptr<module_hero::PBMsgHeroComposeRes> res);
    // 2055: heroes added, changed or removed by the server.
    static void onHeroNotify(protocol::MessageId id,
                             std::shared_ptr<module_hero::PBMsgHeroNotify> notify);
};

}  // namespace features::heroes
