// What the shared match screens need to know of the tournament they serve: one traits object
// per tournament, found by the "GuildMatchType" of a screen's bundle or by the twin class.
#pragma once

#include <cstdint>

#include "features/guildmatch/match_manager.h"

namespace features::guildmatch {

struct MatchTwin {
    GuildMatchType type;
    MatchManagerBase& (*manager)();
    // The stages in which a guild card shows its line-up, fight and finish view.
    bool (*lineUpStage)(int stat);
    bool (*fightStage)(int stat);
    bool (*finishStage)(int stat);
    // The stage a room passes for a decided pairing.
    int decidedStage;
    // Between the server name and the guild name on a guild card.
    const char* nameSeparator;
    // The member list request of a room's guild (16419 / 18457).
    void (*requestMembers)(int roomId, int32_t guildId);
    // Whether a face made for a leader opens the guild's card (cross-server) rather than the
    // role's (local).
    bool leaderFaceIsGuild;
};

const MatchTwin& localMatchTwin();
const MatchTwin& globalMatchTwin();
// The twin of a bundle's "GuildMatchType", or none for any other value.
const MatchTwin* matchTwinOf(int type);

}  // namespace features::guildmatch
