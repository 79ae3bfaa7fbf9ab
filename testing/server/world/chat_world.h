// The chat world: the least a chat between accounts needs. A line spoken on the public channel
// goes to every account online; a private line goes to the role it names and back to its
// speaker, each as the speak reply with the speaker as the server knows it (never as the client
// says). Another role's card is answered from that role's state. An empty line, a channel this
// world does not carry, a role nobody has or one that is offline is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

// The channel numbers of a chat line, as the client numbers its chat tabs.
inline constexpr std::int32_t kChatPublicChannel = 1;
inline constexpr std::int32_t kChatPrivateChannel = 3;
// The speaker kind of a line a player spoke.
inline constexpr std::int32_t kChatSpeakerPlayer = 1;

class ChatWorld : public WorldModule {
public:
    // Handles the speak request 11521 and the role information request 11524.
    explicit ChatWorld(GameWorld& world);
    std::string name() const override { return "chat"; }

private:
    static Reply onSpeak(Session& session, const ClientFrame& frame);
    static Reply onRoleInfo(Session& session, const ClientFrame& frame);
};

// The account whose role has the id; nothing when no account with a role has it.
std::optional<PlayerState> accountOfRole(const GameWorld& world, std::int32_t roleId);

}  // namespace testserver
