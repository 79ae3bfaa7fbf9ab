// The friend world: each account's friends (the state's friend accounts, both ways) and the
// applications waiting for its answer. The list answers both; an agreement makes the two
// accounts friends and tells the applicant, and so does a refusal; an add files an application
// with the other account and tells it; a delete ends the friendship on both sides. Energy: a
// friend who gave can be collected from once (2 stamina), a friend not yet given to can be given
// to once, at most kFriendEnergyPerDay collections and kFriendGiftsPerDay gifts a day; each
// answer counts what is left, and a gift tells the friend. Suggestions are the other accounts
// that are not friends and have no application pending either way. A duel with a friend answers
// a won battle report. A visit to the palace of a friend given to (installed after the palace
// world) pays the day's respects and tells the visitor the friend's new status. What the state does not allow is refused with the friend codes of the
// error schema.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

inline constexpr std::int32_t kFriendEnergyPerDay = 3;
inline constexpr std::int32_t kFriendEnergyGift = 2;
inline constexpr std::int32_t kFriendGiftsPerDay = 10;
inline constexpr std::int32_t kMaxFriends = 50;
inline constexpr int kMaxRecommendations = 10;

class FriendWorld : public WorldModule {
public:
    explicit FriendWorld(GameWorld& world);
    std::string name() const override { return "friends"; }

    // Files an application from one account to another, as an add request would (no notice).
    void apply(const std::string& from, const std::string& to);
    // Marks that `from` gave energy to `to`, so that `to` can collect it.
    void giveEnergy(const std::string& from, const std::string& to);
    std::vector<std::string> applications(const std::string& account) const;

private:
    Reply onList(Session&, const ClientFrame&);
    Reply onAdd(Session&, const ClientFrame&);
    Reply onDelete(Session&, const ClientFrame&);
    Reply onAgree(Session&, const ClientFrame&);
    Reply onRefuse(Session&, const ClientFrame&);
    Reply onCollect(Session&, const ClientFrame&);
    Reply onGive(Session&, const ClientFrame&);
    // The suggested players: other accounts, not friends, without a pending application.
    Reply onRecommend(Session&, const ClientFrame&);
    // A duel with a friend: the player wins the sample battle.
    Reply onFight(Session&, const ClientFrame&);
    // The palace world's answer to a visit of a friend's palace; a visit that pays the day's
    // respects (the friend's status was "go to the palace") moves the friend on to "nothing
    // left" and adds the friend's status notice after the answer.
    Reply onPalaceVisit(Session&, const ClientFrame&, const GameWorld::Handler& palace);
    // The applicant of the role id, its application taken off the account's list; nothing when
    // the account holds no application of that role. The caller holds the lock.
    std::optional<PlayerState> takeApplication(const std::string& account, std::int32_t roleId);
    // The energy status of `other` as `account` sees it.
    std::int32_t statusOf(const std::string& account, const std::string& other) const;

    GameWorld& m_world;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_applications;  // to -> from, in order
    std::map<std::pair<std::string, std::string>, bool> m_gave;      // (from, to) -> given
    std::map<std::pair<std::string, std::string>, bool> m_collected; // (account, from)
    std::map<std::pair<std::string, std::string>, bool> m_visited;   // (visitor, friend)
    std::map<std::string, std::int32_t> m_collections;
    std::map<std::string, std::int32_t> m_gifts;  // account -> gifts given today
};

}  // namespace testserver
