// The guild matches' entries other screens call: the local guild match and the cross-server
// one. Each remembers the screen to return to; until the guild-match screens exist an entry
// only says that the module is not available.
#pragma once

#include <string>

namespace features {

class GuildMatchManager {
public:
    static void GuildMatchGetInfo(const std::string& source);
    // The screen the guild match returns to, as the last entry gave it.
    static const std::string& returnPath();
};

class GuildGlobalMatchManager {
public:
    static void GuildGlobalMatchGetInfo(const std::string& source);
    static const std::string& returnPath();
};

}  // namespace features
