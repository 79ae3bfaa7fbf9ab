// The welfare-gift world: at every login a later activity list with the sign-in gift (8), the
// new-player gift (9), the time-limited gift (66) and
// the online gift (40, with the moment its next gift unlocks); the sign-in days (today's
// sign-in, with the VIP multiple at once for a player of the day's VIP level, and the VIP
// extra of a day signed before, which a VIP rise through a charge opens with its notice; at the
// world's day change the next day turns today, announced with the whole list) and the
// online gifts (each unlocked once the account's online time on the world's clock reaches its
// seconds; the list, echoing the client's parameter, the claim of an unlocked gift, and the
// activity cell again when the client asks at the end of its countdown); the new-player login days (today's claim, with
// the chosen package where the day offers several) and the time-limited event (its days and the
// claim of a claimable one). Claims the state does not allow are refused
// with the activity error codes. It also runs the kitchen (welfare_world_kitchen.cpp): activity
// 11 listed at login, the day's meal windows on the world's clock, and one meal of energy per
// open window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

struct WelfareSignInDay {
    std::uint32_t flag = 1;  // 1 later, 2 today, 3 signed, 4 VIP extra open, 5 all taken
    std::uint32_t multiple = 1;
    std::uint32_t vipLimit = 0;
    std::int32_t item = 40001;
    std::int32_t count = 1;
};

struct WelfareOnlineGift {
    std::int32_t id = 0;
    std::int32_t seconds = 0;
    std::int32_t obtained = 0;  // 0 locked, 1 claimable, 2 claimed
    std::int32_t item = 40001;
    std::int32_t count = 1;
};

struct WelfareLoginDay {
    std::uint32_t flag = 1;  // 1 later, 2 today, 3 claimed
    std::int32_t packages = 0;  // packages to choose from (0: the day's items as they are)
};

struct WelfareLimitDay {
    std::int32_t id = 0;
    std::int32_t status = 0;  // 0 later, 1 claimable, 2 claimed
};

// A meal window: seconds after midnight (UTC, the world's day).
struct WelfareKitchenWindow {
    std::int32_t begin = 0;
    std::int32_t end = 0;
};

struct WelfareWorldSettings {
    std::vector<WelfareSignInDay> days = {
        {3, 1, 0, 40001, 2}, {4, 3, 2, 40001, 3}, {2, 2, 2, 40001, 5}, {1, 3, 4, 40001, 1}, {1, 1, 0, 40001, 1},
    };
    // The gifts and their online seconds; `obtained` 2 marks a gift claimed before the world
    // started, the others unlock by the account's online time.
    std::vector<WelfareOnlineGift> gifts = {{4, 3600, 0}, {3, 1800, 0}, {2, 90, 0}, {1, 60, 2}};
    // The seconds each account was online before the world started (the 90-second gift waits).
    std::int64_t onlineBefore = 90;
    std::vector<WelfareLoginDay> loginDays = {{3}, {2, 2}, {1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}};
    std::vector<WelfareLimitDay> limitDays = {{1, 2}, {2, 1}, {3, 0}};
    std::int32_t limitEnd = 1'700'006'400;  // the next midnight after the sample time
    // Breakfast, lunch and supper; the sample time (22:13) is in supper.
    std::vector<WelfareKitchenWindow> kitchenWindows = {{6 * 3600, 9 * 3600}, {11 * 3600, 14 * 3600}, {18 * 3600, 23 * 3600}};
    std::int32_t kitchenEnergy = 30;
    // Below this level the kitchen serves nothing: the kitchen's open level in the client's
    // module-unlock table (the sandbox accounts are above it).
    std::int32_t kitchenLevel = 10;
    // The kitchen's clock in Unix milliseconds (none: the world's clock).
    std::function<std::uint64_t()> clockMs;
};

class WelfareWorld : public WorldModule {
public:
    explicit WelfareWorld(GameWorld& world, WelfareWorldSettings settings = {});
    std::string name() const override { return "welfare"; }
    // The account's accepted claims in order: "signin <day>", "vip <day>", "online <id>",
    // "newhand <day> <package>", "limit <day>", "kitchen <day> <window>" (day: Unix day number).
    std::vector<std::string> claims(const std::string& account) const;
    // The account's VIP level rose to `vipLevel`: every signed day whose multiple that level now
    // earns turns claimable (4). Returns the notice of each day turned (11300), in day order.
    std::vector<std::string> openVipExtras(const std::string& account, std::int32_t vipLevel);

private:
    struct Progress {
        std::vector<WelfareSignInDay> days;
        std::vector<WelfareOnlineGift> gifts;
        std::vector<WelfareLoginDay> loginDays;
        std::vector<WelfareLimitDay> limitDays;
        std::vector<std::string> claims;
        std::vector<std::pair<std::int64_t, std::int32_t>> meals;  // (day, window) eaten
        // Online time: the seconds of the sessions before this one, the current session's login
        // (-1 before the first) and the last frame the world sent the account (Unix seconds).
        std::int64_t onlineBanked = 0;
        std::int64_t sessionStart = -1;
        std::int64_t lastSent = 0;
        std::int64_t signInDay = -1;  // the world's day the sign-in days stand at
    };
    Progress& progress(const std::string& account);
    std::vector<std::string> loginNotices(const PlayerState& player);
    // Moves the sign-in days on to the world's day: each day begun since makes the next later
    // day today once the day before it is signed (a day left unsigned stays today). Returns the
    // whole list's notice (11301) when a day moved, nothing otherwise.
    std::vector<std::string> signInDayChange(Progress& p);
    Reply onSignInList(Session&, const ClientFrame&);
    Reply onSignIn(Session&, const ClientFrame&);
    Reply onVipClaim(Session&, const ClientFrame&);
    Reply onOnlineInfo(Session&, const ClientFrame&);
    Reply onOnlineTake(Session&, const ClientFrame&);
    Reply onOnlineRefresh(Session&, const ClientFrame&, const GameWorld::Handler& earlier);
    // The account's online seconds now, and its gifts unlocked by them.
    std::int64_t onlineSeconds(const Progress& p) const;
    void unlockGifts(Progress& p) const;
    // The online gift's activity cell: its red point while a gift waits to be claimed; as its
    // parameter the moment the next locked gift unlocks, else (a gift waiting) the moment the
    // last one unlocked, else none (every gift claimed: the home shows no icon).
    void fillOnlineCell(module_core::PBActiveOpen& cell, Progress& p) const;
    Reply onLoginList(Session&, const ClientFrame&);
    Reply onLoginTake(Session&, const ClientFrame&);
    Reply onLimitEnter(Session&, const ClientFrame&);
    Reply onLimitTake(Session&, const ClientFrame&);

    // The kitchen (welfare_world_kitchen.cpp).
    struct KitchenNow {
        std::int64_t day = 0;
        std::int32_t second = 0;  // of the day
        std::int32_t window = -1;  // open now, -1 for none
    };
    void installKitchen(GameWorld& world);
    KitchenNow kitchenNow() const;
    bool kitchenEaten(const Progress& p, const KitchenNow& now) const;
    // The kitchen's activity cell: open all day, its red point while a meal waits, the next
    // window boundary and the day's meal times as parameters.
    void fillKitchenCell(module_core::PBActiveOpen& cell, const PlayerState& player, const Progress& p) const;
    Reply onKitchenInfo(Session&, const ClientFrame&);
    Reply onKitchenEat(Session&, const ClientFrame&);
    Reply onKitchenRefresh(Session&, const ClientFrame&, const GameWorld::Handler& earlier);

    GameWorld& m_world;
    WelfareWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::map<std::string, Progress> m_progress;
};

}  // namespace testserver
