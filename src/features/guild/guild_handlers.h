// The guild's reply handlers: each decodes its reply and posts it as a local message, or opens
// its popup with the reply under "res"; only the enter reply fills the guild cache.
#pragma once

#include <memory>

#include "protocol/message_id.h"

namespace module_guild {
class PBMsgEnterGuildRes;
class PBMsgSetGuildTitleRes;
class PBMsgImpeachGuildLeaderRes;
class PBMsgGuildDamageRankRes;
}  // namespace module_guild

namespace features::guild {

// Registers every guild reply of this module under its id.
void installGuildHandlers();

class GuildReceive {
public:
    // Fills the cache, then changes to the guild panel; a reply without a detail record keeps
    // the current screen (a panel without guild data would show nothing and hear nothing).
    static void OnEnterGuildRes(protocol::MessageId, std::shared_ptr<module_guild::PBMsgEnterGuildRes> res);
    // Posts 7185 with "roleid" and "guildtitle" as two integers.
    static void OnGuildSetTitleRes(protocol::MessageId,
                                   std::shared_ptr<module_guild::PBMsgSetGuildTitleRes> res);
    // Posts 7970 with the guild card itself under "res".
    static void OnImpeachGuildLeaderRes(protocol::MessageId,
                                        std::shared_ptr<module_guild::PBMsgImpeachGuildLeaderRes> res);
    // Opens the damage ranking with the reply under "list"; an empty ranking opens nothing.
    static void OnGuildDamageRankRes(protocol::MessageId,
                                     std::shared_ptr<module_guild::PBMsgGuildDamageRankRes> res);
};

}  // namespace features::guild
