// The feature worlds by name: `--world all` installs every one built, `--world NAME` (or a
// comma-separated list) the ones named. A feature adds its module to the table in
// world_modules.cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

struct WorldEntry {
    std::string name;
    std::function<std::unique_ptr<WorldModule>(GameWorld&)> make;
};

// Every feature world, in the order they install.
const std::vector<WorldEntry>& worldEntries();

// Installs the worlds the list names ("all", or names separated by commas) on the world.
// Returns an empty text, or what was wrong (an unknown name) with nothing installed.
std::string installWorlds(GameWorld& world, const std::string& names);

}  // namespace testserver
