// The where-to-go hunt world: a chain of nine nodes, each fought at the easy or the common
// difficulty, each won node bringing one more kind of jigsaw piece; with all nine kinds the boss
// may be fought, which uses one of each. A result is accepted only for the battle (and its
// difficulty) this world handed out, the boss's only after the boss fight was handed out;
// resets are counted per day. Everything else is refused with the hunt's error codes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "testing/server/world/game_world.h"

namespace module_find_emperor {
class PBEmperorBattleStatusList;
}

namespace testserver {

struct WhereGoWorldSettings {
    std::int32_t nodes = 9;
    std::int32_t maxDifficulty = 1;  // E_EMPEROR_COMMON
    std::int32_t firstPiece = 50001;  // node i brings piece firstPiece + i - 1
    std::int32_t resets = 1;
    std::int32_t resetCost = 50;
    std::int32_t bossBattleId = 2999;
};

class WhereGoWorld : public WorldModule {
public:
    explicit WhereGoWorld(GameWorld& world, WhereGoWorldSettings settings = {});
    std::string name() const override { return "wherego"; }
    // The battle id of node `index` (from 1) at a difficulty.
    static std::int32_t battleIdOf(std::int32_t index, std::int32_t difficulty) {
        return 2000 + index * 10 + difficulty;
    }

    struct Hunt {
        std::int32_t current = 1;            // the node to fight; nodes + 1 once all are passed
        std::int32_t handedBattle = 0;       // the node battle handed out, 0 none
        std::int32_t handedDifficulty = 0;
        bool handedBoss = false;
        std::map<std::int32_t, std::int32_t> pieces;  // piece id -> count
        std::int32_t resets = 0;
        std::int32_t bossWins = 0;
    };
    Hunt hunt(const std::string& account) const;
    // Adds resets to the account's hunt (a VIP purchase) and answers with the hunt's entry, which
    // carries the resets left.
    Reply addResets(Session& session, std::int32_t count);
    // The account's hunt with every node passed and one of each node's piece held, so that the
    // jigsaw is whole and the boss may be fought.
    void finishHunt(const std::string& account);

private:
    Reply onEnter(Session&, const ClientFrame&);
    Reply onFight(Session&, const ClientFrame&);
    Reply onResult(Session&, const ClientFrame&);
    Reply onBoss(Session&, const ClientFrame&);
    Reply onBossResult(Session&, const ClientFrame&);
    Reply onReset(Session&, const ClientFrame&);

    Hunt& huntOf(const PlayerState& player);
    void fillNodes(const Hunt& h, module_find_emperor::PBEmperorBattleStatusList& list) const;

    WhereGoWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, Hunt> m_hunts;
};

}  // namespace testserver
