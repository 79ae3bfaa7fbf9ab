// The role world: the role's name after its creation. It prices a rename (a fixed sum of
// diamonds) and renames the role for it under the rules of role creation (a trimmed name of one to
// six UTF-16 units that no other role holds), refusing what those rules or the purse do not allow
// with the error schema's codes and changing nothing then. It also keeps the roles reserved on a
// server that has not opened yet: every login of such an account before the opening time is
// answered by the role-list notice with the reserved role and that time alone, and the role is not
// let into the game (no session, no role base) until its server opens.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

// What a rename costs, in diamonds.
inline constexpr std::int32_t kRenamePrice = 200;

class RoleWorld : public WorldModule {
public:
    explicit RoleWorld(GameWorld& world);
    std::string name() const override { return "roles"; }

    // The account's role is reserved on a server that opens at `openAt` (Unix seconds): each of
    // its logins before then is told so instead of being let in.
    void reserve(const std::string& account, std::int64_t openAt);

private:
    Reply onPrice(Session&, const ClientFrame&);
    Reply onRename(Session&, const ClientFrame&);
    std::vector<std::string> reservedNotice(const PlayerState& player);

    GameWorld& m_world;
    std::mutex m_mutex;
    std::map<std::string, std::int64_t> m_openings;  // account -> the server's opening time
};

}  // namespace testserver
