// The event world: the lucky wheel (happy roll). Eight prize cells on a ring, a single roll and
// a ten roll paid in gold, a score that each roll raises, and four score boxes that open at
// their thresholds. The world picks every cell from its own sequence, charges the roll, and
// refuses an unknown roll type, a roll it cannot charge, and a box that is locked, claimed or
// unknown with the wheel's codes of the error schema.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

class EventWorld : public WorldModule {
public:
    static constexpr std::int32_t kRollOneCost = 20;
    static constexpr std::int32_t kRollTenCost = 180;
    static constexpr std::int32_t kScorePerRoll = 10;
    static constexpr std::int32_t kBoxScores[4] = {20, 40, 60, 100};

    explicit EventWorld(GameWorld& world);
    std::string name() const override { return "events"; }

    // The 1-based cells the next rolls hit, in order (then the world's own sequence goes on).
    void queueCells(std::vector<std::int32_t> cells);
    std::int32_t score(const std::string& account) const;
    std::int32_t rolls(const std::string& account) const;

private:
    struct Wheel {
        std::int32_t score = 0;
        std::int32_t rolls = 0;
        std::map<std::int32_t, bool> claimed;  // box index -> claimed
    };
    Reply onEnter(Session&, const ClientFrame&);
    Reply onRoll(Session&, const ClientFrame&);
    Reply onBox(Session&, const ClientFrame&);
    std::int32_t nextCell(Wheel& wheel);

    mutable std::mutex m_mutex;
    std::map<std::string, Wheel> m_wheels;
    std::vector<std::int32_t> m_queued;
};

}  // namespace testserver
