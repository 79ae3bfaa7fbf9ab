// The arena world: a ladder of fixture ladies (non-player teams) around each account's own
// rank, fight tokens that refill, a cooldown after each fight that gold can end, and every
// fight computed here with its report kept for the fight log and for replays by id. A won
// fight against a better-ranked opponent swaps the two ranks. The arena activity (23) follows
// the state in a notice before each answer that changes it. What the state does not allow is
// refused with the arena's error codes. The ladder sample widens the ladder to ten teams and
// gives its accounts a log of ten past fights, each with a report kept for replays by id.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "protocol/module_fight.pb.h"
#include "testing/server/world/game_world.h"

namespace testserver {

struct ArenaWorldSettings {
    std::int32_t startRank = 50;      // each account's rank on its first entry
    std::int32_t tokens = 5;          // fights before the tokens run out
    std::int32_t cooldownSeconds = 0; // the cooldown after a fight
    std::int32_t clearPricePerMinute = 2;
    std::int32_t tokenPrice = 20;     // gold for a purchase
    std::int32_t tokensBought = 5;    // fights a purchase gives
    bool playerWins = true;
    std::int32_t honourPerWin = 30;   // the drop of a won fight, in silver
};

class ArenaWorld : public WorldModule {
public:
    explicit ArenaWorld(GameWorld& world, ArenaWorldSettings settings = {});
    std::string name() const override { return "arena"; }

    struct Fixture {
        std::int32_t npcId = 0;
        std::int32_t rank = 0;
    };
    struct Fight {
        std::int64_t reportId = 0;
        std::int32_t opponentRank = 0;
        std::int32_t opponentNpc = 0;
        bool won = false;
        std::int32_t rankBefore = 0, rankAfter = 0;
        std::int64_t time = 0;  // Unix seconds
        bool challenger = true;
    };
    static constexpr int kSampleTeams = 10;
    static constexpr int kSampleFights = 10;
    // Ten teams on the ladder just above the start rank (for every account), and for `account`
    // a log of ten past fights, oldest first, from minutes to days ago, attacks and defences,
    // won and lost, given on its first entry.
    void addLadderSample(const std::string& account);
    std::int32_t rankOf(const std::string& account) const;
    std::int32_t tokensOf(const std::string& account) const;
    // Adds fights to the account's tokens (a VIP purchase) and returns the arena's activity
    // notice that tells the client the tokens now.
    std::string addTokens(const PlayerState& player, std::int32_t count);
    std::vector<Fight> fights(const std::string& account) const;

private:
    struct Standing {
        std::int32_t rank = 0;
        std::int32_t best = 0;
        std::int32_t tokens = 0;
        std::int64_t cooldownEnd = 0;  // Unix seconds
        std::vector<Fight> fights;
    };
    Reply onEnter(Session&, const ClientFrame&);
    Reply onRefresh(Session&, const ClientFrame&);
    Reply onCdConsume(Session&, const ClientFrame&);
    Reply onCdClear(Session&, const ClientFrame&);
    Reply onFight(Session&, const ClientFrame&);
    Reply onTokenInfo(Session&, const ClientFrame&);
    Reply onBuyToken(Session&, const ClientFrame&);
    Reply onLog(Session&, const ClientFrame&);
    Reply onLoadReport(Session&, const ClientFrame&);

    Standing& standing(const PlayerState& player);
    std::int64_t nowSeconds() const;
    std::string activityNotice(const Standing& s) const;
    std::string entryFrame(const PlayerState& player, const Standing& s, bool refresh) const;
    std::int32_t cooldownLeft(const Standing& s) const;
    module_fight::PBFightEndReport makeReport(const PlayerState& player, const Fixture& opponent,
                                              bool won) const;
    void seedSampleFights(const PlayerState& player, Standing& s);

    GameWorld& m_world;
    ArenaWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::vector<Fixture> m_fixtures;
    std::map<std::string, Standing> m_standings;
    std::map<std::int64_t, module_fight::PBFightEndReport> m_reports;
    std::set<std::string> m_sampleLogs;
    std::int64_t m_nextReport = 880001;
};

}  // namespace testserver
