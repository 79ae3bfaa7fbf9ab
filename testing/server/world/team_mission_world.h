// The team-mission world: rooms of up to three members with a captain, readiness and a fight
// order, the room list, each account's own mission progress, and the room's fight wave by wave.
// Rooms carry fixture members (roles no client plays, always ready), so one client can walk
// the whole road: a created room gets them at once, and a standing fixture room waits to be
// joined. A start fights the room's next wave (one report per wave, the third wave the boss)
// and answers with the next mission and wave; passing the last mission answers mission 0.
// What the state does not allow is refused with the event's error codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace testserver {

struct TeamMissionWorldSettings {
    std::int32_t missions = 3;       // the missions of the packaged definitions
    bool playerWins = true;          // every wave is won
    std::int32_t fixtureMembers = 2; // the fixture roles a created room gets
    std::int32_t dropItem = 40001;   // what each member gets for a boss wave
};

// The fixture roles' ids, and the standing room they sit in.
inline constexpr std::int32_t kFixtureCaptain = 900001;
inline constexpr std::int32_t kFixtureMember = 900002;
inline constexpr std::int32_t kFixtureRoomId = 5001;

class TeamMissionWorld : public WorldModule {
public:
    explicit TeamMissionWorld(GameWorld& world, TeamMissionWorldSettings settings = {});
    std::string name() const override { return "teammission"; }

    struct Member {
        std::int32_t roleId = 0;
        std::string name;
        std::int32_t level = 1;
        std::int32_t guildId = 0;
        std::int32_t upper = 1;  // the member's own next mission
        bool ready = false;
        std::string account;  // empty for a fixture role
    };
    struct Room {
        std::int32_t id = 0;
        std::int32_t captain = 0;
        std::int32_t version = 1;
        std::int32_t status = 1;  // E_ROOM_STATUS_CAN_JOIN
        std::int32_t upper = 1, lower = 1;  // the room's next mission and wave
        std::vector<Member> members;
        std::vector<std::int32_t> order;
    };
    // A copy of the room the role is in; id 0 when none.
    Room roomOf(std::int32_t roleId) const;
    // The fights answered, in order: (mission, wave) of each; every one unless keepFights bounds
    // the record.
    std::vector<std::pair<std::int32_t, std::int32_t>> fights() const;
    // The fights numbered `first` and on among every one answered, as far as the record keeps
    // them; `*from` gets the number of the first one returned.
    std::vector<std::pair<std::int32_t, std::int32_t>> fightsFrom(std::size_t first, std::size_t* from = nullptr) const;
    // Every fight answered, kept or not.
    std::size_t fightCount() const;
    // From now on the record keeps only the last `count` fights (0: every one).
    void keepFights(std::size_t count);

private:
    Reply onCreate(Session&, const ClientFrame&);
    Reply onJoin(Session&, const ClientFrame&);
    Reply onLeave(Session&, const ClientFrame&);
    Reply onKick(Session&, const ClientFrame&);
    Reply onInfo(Session&, const ClientFrame&);
    Reply onList(Session&, const ClientFrame&);
    Reply onProgress(Session&, const ClientFrame&);
    Reply onSequence(Session&, const ClientFrame&);
    Reply onPrepare(Session&, const ClientFrame&);
    Reply onEnterBattle(Session&, const ClientFrame&);
    Reply onDisplayEnd(Session&, const ClientFrame&);

    Room* roomWith(std::int32_t roleId);
    Member memberOf(const PlayerState& player);
    std::string roomNotice(const Room& room) const;
    // The notice to every other account in the room.
    void tellOthers(const Room& room, const std::string& self, const std::string& frame);
    std::int32_t progressOf(const PlayerState& player) const;

    GameWorld& m_world;
    TeamMissionWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::int32_t, Room> m_rooms;
    std::map<std::string, std::int32_t> m_progress;  // account -> next mission
    RecordWindow<std::pair<std::int32_t, std::int32_t>> m_fights;
    std::int32_t m_nextRoomId = 7001;
};

}  // namespace testserver
