/*
 * Remembers, separately for the local and the cross-server match, which screen the player came
 * from, and otherwise only logs that the module is not available.
 */
#include "features/guildmatch/guild_match_manager.h"

#include "engine/log.h"
#include "features/base/layer_services.h"

namespace features {

namespace {
std::string& localSource() {
    // The static is just a reference: services() owns the string under this key, so the two
    // matches need different keys to keep their paths apart.
    static std::string& path = services().own<std::string>("features::GuildMatchManager::source");
    return path;
}
std::string& globalSource() {
    static std::string& path =
        services().own<std::string>("features::GuildGlobalMatchManager::source");
    return path;
}
}  // namespace

void GuildMatchManager::GuildMatchGetInfo(const std::string& source) {
    localSource() = source;
    engine::Log::info("guild match: the module is not available");
}

const std::string& GuildMatchManager::returnPath() { return localSource(); }

void GuildGlobalMatchManager::GuildGlobalMatchGetInfo(const std::string& source) {
    globalSource() = source;
    engine::Log::info("cross-server guild match: the module is not available");
}

const std::string& GuildGlobalMatchManager::returnPath() { return globalSource(); }

}  // namespace features
