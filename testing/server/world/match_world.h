// The guild tournaments' world: the local guild match and its cross-server twin, each at a stage
// a test (or the demo) sets. It answers the status and the stage's lists (the bid list, the
// integral pairings, the knockout pairings and the cross-server bracket of eight places with its
// results), takes bids of the guild's materials, opens a match's room, serves the player's guild
// line-up and takes a new fighting order, and serves the rounds' stored fight reports. Every
// request is checked against the world's own state and refused with the tournament's own error
// codes (the local and the cross-server sets) when it does not fit, changing nothing.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

class MatchWorld : public WorldModule {
public:
    // A tournament's stage as the status reply gives it.
    struct MatchStage {
        std::int32_t version = 0, round = 0, stat = 0, type = 0;
    };
    // The item one new fighting order costs.
    static constexpr std::int32_t kOrderCostItem = 10002;
    // The sample members every guild fields beside the player, in their opening order.
    static constexpr std::int32_t kSampleFighters[] = {880001, 880002, 880003};

    explicit MatchWorld(GameWorld& world);
    std::string name() const override { return "match"; }

    // Sets the stage and tells every player online through the activity registry's notice.
    void setMatchStage(bool global, MatchStage stage);
    // The fighting order of the guild as the server keeps it (the opening one until changed).
    std::vector<std::int32_t> order(bool global, std::int32_t guildId, std::int32_t playerRole) const;
    // What the guild bid so far.
    std::int32_t bid(bool global, std::int32_t guildId) const;

private:
    struct Tournament {
        MatchStage stage;
        std::map<std::int32_t, std::vector<std::int32_t>> orders;  // guild id -> role ids
        std::map<std::int32_t, std::int32_t> bids;                 // guild id -> materials
    };

    // The activity notice that opens (or closes) the tournament at its stage.
    std::string activityNotice(bool global, const MatchStage& stage) const;
    Reply onStatus(Session& s, bool global);
    Reply onList(Session& s, bool global, bool bid);
    Reply onBid(Session& s, const ClientFrame& f, bool global);
    Reply onRoom(Session& s, const ClientFrame& f, bool global);
    Reply onOrderInfo(Session& s, bool global);
    Reply onOrder(Session& s, const ClientFrame& f, bool global);
    // The stage's refusal, or 0 when the player's guild may use the line-up now.
    std::int32_t lineUpRefusal(const Session& s, bool global) const;
    std::vector<std::int32_t> orderOf(const Tournament& t, std::int32_t guildId, std::int32_t playerRole) const;

    GameWorld& m_world;
    mutable std::mutex m_mutex;
    Tournament m_local, m_global;
};

}  // namespace testserver
