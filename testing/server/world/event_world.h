// The event world: the lucky wheel (happy roll). Eight prize cells on a ring, a single roll and
// a ten roll paid in gold, a score that each roll raises, and four score boxes that open at
// their thresholds. The world picks every cell from its own sequence, charges the roll, and
// refuses an unknown roll type, a roll it cannot charge, and a box that is locked, claimed or
// unknown with the wheel's codes of the error schema. It also serves the cornucopia, the
// lanterns and the consume event 1001, and lists the award hub's event pages at every login.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

// The events' pages are listed open from an hour before each login to a week after it.
inline constexpr std::int64_t kEventsOpenedAgo = 3600;
inline constexpr std::int64_t kEventsOpenFor = 7 * 86400;

class EventWorld : public WorldModule {
public:
    static constexpr std::int32_t kRollOneCost = 20;
    static constexpr std::int32_t kRollTenCost = 180;
    static constexpr std::int32_t kScorePerRoll = 10;
    static constexpr std::int32_t kBoxScores[4] = {20, 40, 60, 100};
    // The item each cell of the wheel drops (cell i at index i - 1; the last is the precious
    // cell's): tea, tickets, scrolls and pills of the shipped item table.
    static constexpr std::int32_t kCellItems[8] = {20001, 20002, 21401, 21402, 21501, 20802, 21403, 20803};

    explicit EventWorld(GameWorld& world);
    std::string name() const override { return "events"; }

    // The 1-based cells the next rolls hit, in order (then the world's own sequence goes on).
    void queueCells(std::vector<std::int32_t> cells);
    std::int32_t score(const std::string& account) const;
    std::int32_t rolls(const std::string& account) const;
    // The account's cornucopia offer (0 none) and the state of each day.
    std::int32_t investOffer(const std::string& account) const;
    std::vector<std::int32_t> investDays(const std::string& account) const;
    // The activity ids listed as open at every login.
    static constexpr std::int32_t kListedEvents[] = {65, 12, 69, 18, 1001};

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

    // The cornucopia (event_world_invest.cpp): three offers, one investment per account, seven
    // days of returns (the first missed, the second claimable); claims and replenishes only of a
    // day in that state. The login also lists the award hub's event pages as open.
    struct Invest {
        std::int32_t offer = 0;  // 0: not yet invested
        std::vector<std::int32_t> stats;
    };
    void installInvest(GameWorld& world);
    Reply onInvestInfo(Session&, const ClientFrame&);
    Reply onInvest(Session&, const ClientFrame&);
    Reply onInvestDay(Session&, const ClientFrame&, bool replenish);
    Reply onInvestPreview(Session&, const ClientFrame&);
    std::map<std::string, Invest> m_invests;

    // The lanterns and the consume event (event_world_lanterns.cpp): eight lanterns at 20 gold
    // each (even ones hold a word, odd ones an item), two word tasks whose exchange spends the
    // words; the consume event 1001 with three goals, claimable once when reached.
    struct Lanterns {
        std::vector<bool> opened = std::vector<bool>(8, false);
        std::vector<bool> used = std::vector<bool>(8, false);
        std::vector<std::int32_t> exchanged;
    };
    struct Consume {
        std::map<std::int32_t, std::int32_t> status;  // goal id -> status
    };
    void installLanterns(GameWorld& world);
    Reply onLanternInfo(Session&, const ClientFrame&);
    Reply onLanternCost(Session&, const ClientFrame&);
    Reply onLanternOpen(Session&, const ClientFrame&);
    Reply onLanternExchange(Session&, const ClientFrame&);
    Reply onConsumeInfo(Session&, const ClientFrame&);
    Reply onConsumeClaim(Session&, const ClientFrame&);
    std::map<std::string, Lanterns> m_lanterns;
    std::map<std::string, Consume> m_consumes;
};

}  // namespace testserver
