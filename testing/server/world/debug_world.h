// The debug world: takes the testers' console lines (debug command 1033) from the accounts the
// server was told to trust (`PlayerState::debugCommands`, set by the server's own options) and
// refuses them from every other account, whatever the client says. It records what it took; the
// commands themselves change nothing here.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace testserver {

class DebugWorld : public WorldModule {
public:
    explicit DebugWorld(GameWorld& world);
    std::string name() const override { return "debug"; }
    // The lines the account sent and the world took, in order: every one unless keepCommands
    // bounds the record.
    std::vector<std::string> commands(const std::string& account) const;
    // Every line the account sent and the world took, kept or not.
    std::size_t commandCount(const std::string& account) const;
    // From now on each account's record keeps only its last `count` lines (0: every one).
    void keepCommands(std::size_t count);

private:
    Reply onCommand(Session&, const ClientFrame&);

    mutable std::mutex m_mutex;
    std::map<std::string, RecordWindow<std::string>> m_commands;
    std::size_t m_keptCommands = 0;  // 0: every line is kept
};

}  // namespace testserver
