// The two-camp holiday events: the snowman event (activity 60) and its twin, the dumpling event
// (activity 71). Each event keeps two camps building one shared object in a loop, with their
// progress, their buffs (the props used on them) and the loop's end; each account chooses a camp
// once, and its props (bag items) add to the own camp or take from the other, after which the
// account waits out a cooldown. Contribution and destruction ranks per camp rank the accounts
// with a few fixture players. Every login lists one of the two events as open: the snowman event,
// or the dumpling event for the account kDumplingAccount. A prop use sends the refresh notice to
// every account online in that event. Requests the state does not allow are refused with the
// event's own codes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

// A prop of an event: its bag item, whom it acts on (1: the own camp, 2: the other camp; any
// other kind is refused) and how much progress it moves.
struct HolidayProp {
    std::int32_t itemId = 0;
    std::int32_t type = 0;
    std::int32_t amount = 0;
};

struct HolidayWorldSettings {
    // Server seconds now; by default the world's clock.
    std::function<std::int64_t()> now;
    std::int32_t maxProgress = 1000;
    std::int32_t cooldownSeconds = 10;
    // The loop ends this long after the module was made.
    std::int64_t loopSeconds = 2 * 3600;
    // The camps the events keep (1 and 2).
    std::vector<std::int32_t> camps{1, 2};
    // The props of each event, by activity id.
    std::map<std::int32_t, std::vector<HolidayProp>> props{
        {60, {{96001, 1, 10}, {96002, 2, 10}}},
        {71, {{97101, 1, 10}, {97102, 2, 10}}},
    };
};

inline constexpr std::int32_t kSnowmanActivity = 60;
inline constexpr std::int32_t kDumplingActivity = 71;
// The sandbox account that finds the dumpling event open instead of the snowman event.
inline constexpr const char* kDumplingAccount = "jiaozi";
// The props the sample accounts hold: five of each event's own-camp prop, three of the other.
void addHolidaySample(PlayerState& player);

class HolidayWorld : public WorldModule {
public:
    struct Camp {
        std::int32_t id = 0;
        std::int32_t progress = 0;
        std::int32_t maxProgress = 0;
        std::vector<std::pair<std::int32_t, std::int32_t>> buffs;  // buff item id, count
    };
    // What an account did in an event.
    struct Member {
        std::int32_t camp = 0;
        std::int32_t contribution = 0;
        std::int32_t decontribution = 0;
        std::int64_t coolUntil = 0;  // server seconds
        std::int32_t uses = 0;
        std::int32_t quits = 0;
    };

    explicit HolidayWorld(GameWorld& world, HolidayWorldSettings settings = {});
    std::string name() const override { return "holiday"; }

    // The event an account finds open (60 or 71).
    static std::int32_t eventOf(const std::string& account);
    Member member(std::int32_t event, const std::string& account) const;
    Camp camp(std::int32_t event, std::int32_t campId) const;

private:
    struct Event {
        std::int32_t id = 0;
        std::int32_t loop = 1;
        std::int64_t loopEnd = 0;
        std::vector<Camp> camps;
        std::map<std::string, Member> members;
    };
    struct Ranked {
        std::string name;
        std::int32_t value = 0;
    };

    void install(GameWorld& world, std::int32_t event);
    Reply onInfo(std::int32_t event, Session& s);
    Reply onSelect(std::int32_t event, Session& s, const ClientFrame& f);
    Reply onUseProps(std::int32_t event, Session& s, const ClientFrame& f);
    Reply onRank(std::int32_t event, Session& s, const ClientFrame& f);
    Reply onQuit(std::int32_t event, Session& s);

    std::int64_t now() const { return m_settings.now(); }
    Camp* campOf(Event& e, std::int32_t id);
    bool finished(const Event& e) const;
    std::int32_t suggested(const Event& e) const;
    // The camp's rank of the type (1 contribution, 2 destruction): fixture players and accounts
    // with a total above 0, highest first, ties by name.
    std::vector<Ranked> rank(const Event& e, std::int32_t campId, std::int32_t type) const;
    std::int32_t placeOf(const Event& e, const std::string& account, std::int32_t type) const;

    GameWorld& m_world;
    HolidayWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::int32_t, Event> m_events;
};

}  // namespace testserver
