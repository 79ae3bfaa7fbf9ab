// The debug world: takes the testers' console lines (debug command 1033) from the accounts the
// server was told to trust (`PlayerState::debugCommands`, set by the server's own options) and
// refuses them from every other account, whatever the client says. It records what it took; the
// commands themselves change nothing here.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

class DebugWorld : public WorldModule {
public:
    explicit DebugWorld(GameWorld& world);
    std::string name() const override { return "debug"; }
    // The lines the account sent and the world took, in order.
    std::vector<std::string> commands(const std::string& account) const;

private:
    Reply onCommand(Session&, const ClientFrame&);

    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_commands;
};

}  // namespace testserver
