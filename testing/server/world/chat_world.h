// The chat world: the least a chat between accounts needs. A line spoken on the public channel
// goes to every account online; a private line goes to the role it names and back to its
// speaker, each as the speak reply with the speaker as the server knows it (never as the client
// says). Another role's card is answered from that role's state. An empty line, a channel this
// world does not carry, a role nobody has or one that is offline is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace module_define {
class PBRoleDisplay;
}  // namespace module_define

namespace testserver {

// The channel numbers of a chat line, as the client numbers its chat tabs.
inline constexpr std::int32_t kChatPublicChannel = 1;
inline constexpr std::int32_t kChatPrivateChannel = 3;
// The speaker kind of a line a player spoke.
inline constexpr std::int32_t kChatSpeakerPlayer = 1;

// A fixture player who answers every public line: with a link to a guild's card, then a red
// packet the speaker may grab once (the packet's content is one item).
struct ChatReplier {
    std::string account;  // the answering account (need not be online)
    std::string greeting = "Welcome! Come see my guild";
    std::uint32_t guildId = 301;
    std::int64_t redPacketId = 880001;
    std::int32_t packetItemId = 21706;
    std::int32_t packetItemCount = 2;
};

struct ChatWorldSettings {
    std::optional<ChatReplier> replier;
};

class ChatWorld : public WorldModule {
public:
    // Handles the speak request 11521, the role information request 11524 and the red-packet
    // grab 13572.
    explicit ChatWorld(GameWorld& world, ChatWorldSettings settings = {});
    std::string name() const override { return "chat"; }
    // The lines spoken, in order, as the server took them (tests).
    const std::vector<std::string>& spoken() const { return m_spoken; }
    // Who grabbed the fixture's packet, by account.
    const std::vector<std::string>& grabbers() const { return m_grabbers; }

private:
    Reply onSpeak(Session& session, const ClientFrame& frame);
    Reply onGrab(Session& session, const ClientFrame& frame);
    static Reply onRoleInfo(Session& session, const ClientFrame& frame);
    // The fixture player's answer to a public line: its link line and the packet notice.
    std::vector<std::string> replyTo(const GameWorld& world);

    ChatWorldSettings m_settings;
    std::vector<std::string> m_spoken;
    std::vector<std::string> m_grabbers;
    bool m_packetOffered = false;
};

// The account whose role has the id; nothing when no account with a role has it.
std::optional<PlayerState> accountOfRole(const GameWorld& world, std::int32_t roleId);

// The role display of the player as the server shows it to others.
void fillDisplay(const PlayerState& player, module_define::PBRoleDisplay* display);

}  // namespace testserver
