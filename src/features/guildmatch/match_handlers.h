// The tournaments' reply handlers, registered in a fixed order: the local group first, so the
// inspiration reply (16410), which both groups name, is always the local one's.
#pragma once

#include <memory>

#include "protocol/message_id.h"

namespace net {
class NetManager;
}
namespace module_rank {
class PBS2CRankList;
}

namespace features::guildmatch {

// The bid rank panel's record under "RankList": the ranking, the guild's current and bid
// materials and whether it may bid, the same for both tournaments.
struct GuildMatchRankList {
    std::shared_ptr<const module_rank::PBS2CRankList> rank;
    int curGuildMaterials = 0;
    int bidGuildMaterials = 0;
    // Whether the reply named the guild's material, and the material's item id.
    bool hasCurGuildMaterials = false;
    int materialPropId = 0;
    bool isCanBid = false;
};

class GuildMatchReceive {
public:
    static void RegisterGuildMatch(net::NetManager& manager);
    static void RegisterGuildGlobalMatch(net::NetManager& manager);
};

// The handlers, the end route of match replays, the managers' logout clearing and their
// close-all message.
void installGuildMatch();
// The tournaments' screen and view component types.
void registerGuildMatchComponents();

}  // namespace features::guildmatch
