/*
 * Builds the invite and question services on the test server and keeps its base HTTP address, to
 * which the URL getters append each service's path.
 */
#include "testing/server/world/service_worlds.h"

#include <cstdlib>

#include "testing/http/loopback_server.h"

namespace testserver {

InviteWorld::InviteWorld(GameWorld& world) {
    InviteServiceConfig config;
    if (const char* key = std::getenv("VERMILION_FRIEND_INVITE_KEY")) config.signingKey = key;
    // Read before the config is moved into the service.
    m_hasKey = !config.signingKey.empty();
    config.gameId = kGameId;
    m_service = std::make_unique<InviteService>(world.server(), std::move(config));
    m_base = world.server().http().url("");
}

QuestionWorld::QuestionWorld(GameWorld& world) {
    m_service = std::make_unique<QuestionService>(world.server());
    m_base = world.server().http().url("");
}

}  // namespace testserver
