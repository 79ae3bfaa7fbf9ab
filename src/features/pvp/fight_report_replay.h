// Stored fight reports fetched for a replay: the request, and its reply kept in the player
// state's report cache and announced as ARENA_REPLAYER with the reply under "fightReport", for
// whichever screen asked (the arena, the tournaments) to start its own replay.
#pragma once

#include <cstdint>

namespace features {

class PvpRequests {
public:
    // 1053: the report of that id, for a battle of that type.
    static void ArenaReplayer(int64_t reportId, int battleType);
};

// Registers the reply 1054.
void installFightReportReplies();

}  // namespace features
