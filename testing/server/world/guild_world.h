// The guild world: two sample guilds (one that takes members at once, one that reviews
// applications) and any the players found. It lists, searches, joins, withdraws, founds (for
// 1000 gold), enters, changes the notice (leader and elders), quits, writes the guild's log,
// shows other guilds' cards and broadcasts member changes to the guild's members online. It also
// answers both tournaments' status from a stage a test sets, with the lists of that stage, and
// serves their rounds' stored fight reports.
// Everything is checked against the world's own state; a request it cannot allow is refused with
// the error schema's code and changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

inline constexpr std::uint32_t kOpenGuildId = 101;     // joins at once
inline constexpr std::uint32_t kReviewGuildId = 102;   // applications wait
inline constexpr std::int32_t kGuildFoundingGold = 1000;

class GuildWorld : public WorldModule {
public:
    struct Member {
        std::int32_t roleId = 0;
        std::string name;
        std::string account;  // empty for the sample members nobody plays
        std::int32_t position = 3;
    };
    struct Guild {
        std::uint32_t id = 0;
        std::string name, notice;
        std::int32_t level = 1;
        std::uint32_t exp = 0, materials = 0;
        std::int32_t applyType = 0;  // 0 joins at once, 1 reviewed
        std::vector<Member> members;
        std::vector<std::int32_t> applicants;  // role ids
        std::vector<std::pair<std::int32_t, std::string>> log;  // kind, role name
    };
    // A tournament's stage as the status reply gives it.
    struct MatchStage {
        std::int32_t version = 0, round = 0, stat = 0, type = 0;
    };

    explicit GuildWorld(GameWorld& world);
    std::string name() const override { return "guild"; }

    // Removes a member and tells every member online, the removed one included (kind 3).
    bool kick(std::uint32_t guildId, const std::string& account);
    std::optional<Guild> guild(std::uint32_t id) const;
    void setMatchStage(bool global, MatchStage stage);

private:
    Reply onList(Session& s, const ClientFrame& f);
    Reply onJoin(Session& s, const ClientFrame& f);
    Reply onEnter(Session& s, const ClientFrame& f);
    Reply onCreate(Session& s, const ClientFrame& f);
    Reply onSearch(Session& s, const ClientFrame& f);
    Reply onModifyBrief(Session& s, const ClientFrame& f);
    Reply onManage(Session& s, const ClientFrame& f);
    Reply onLog(Session& s, const ClientFrame& f);
    Reply onCard(Session& s, const ClientFrame& f);
    Reply onMatchStatus(Session& s, const ClientFrame& f, bool global);
    Reply onMatchList(Session& s, const ClientFrame& f, bool global, bool bid);

    Guild* find(std::uint32_t id);
    void broadcast(const Guild& guild, const std::string& frame);

    GameWorld& m_world;
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, Guild> m_guilds;
    std::uint32_t m_nextId = 200;
    MatchStage m_local, m_global;
};

}  // namespace testserver
