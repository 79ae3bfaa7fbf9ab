// The chat world: the least a chat between accounts needs. A line spoken on the public channel
// goes to every account online; a private line goes to the role it names and back to its
// speaker; a guild line to the speaker's guild, a guild-fight line to both guilds of the
// speaker's fight, and a loudspeaker line, for one loudspeaker from the bag, to everyone. Each
// goes as the speak reply with the speaker as the server knows it (never as the client says),
// the month-card mark included while the speaker's month card runs.
// The GM notice set on the server reaches every account online and every login. Another role's
// card is answered from that role's state. An empty line, a channel this world does not carry,
// a role nobody has or one that is offline is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"
#include "testing/server/world/record_window.h"

namespace module_chat {
class PBChatContent;
}  // namespace module_chat
namespace module_define {
class PBRoleDisplay;
}  // namespace module_define

namespace testserver {

// The channel numbers of a chat line, as the client numbers its chat tabs.
inline constexpr std::int32_t kChatPublicChannel = 1;
inline constexpr std::int32_t kChatPrivateChannel = 3;
// The speaker kind of a line a player spoke.
inline constexpr std::int32_t kChatSpeakerPlayer = 1;
// ---- the guild, loudspeaker and guild-fight channels ----
inline constexpr std::int32_t kChatGuildChannel = 2;
inline constexpr std::int32_t kChatLoudSpeakerChannel = 5;
inline constexpr std::int32_t kChatGuildFightChannel = 6;
inline constexpr std::int32_t kChatLoudSpeakerContent = 5;  // the content type of a loudspeaker line
// The bag item a loudspeaker line costs, one a line.
inline constexpr std::int32_t kLoudSpeakerItemId = 21801;
// The loudspeakers a sample account holds.
inline constexpr std::int32_t kSampleLoudSpeakers = 3;
void addLoudSpeakerSample(PlayerState& player);
// The speak reply of a line as every listener hears it, the speaker from the server's state; a
// private line names its listener.
std::string chatLineFrame(const GameWorld& world, const PlayerState& speaker,
                          const module_chat::PBChatContent& content, const std::string& toName = {});
// ---- end of the channels' block ----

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

// A red packet a VIP level gives its players to send once: `shares` pieces of the item, one
// kept by the sender and one for each grabber, scattered on the public channel (position 0) or
// the sender's guild channel (1).
struct VipRedPacket {
    std::int32_t vipLvl = 0;
    std::int32_t position = 0;
    std::int32_t itemId = 0;
    std::int32_t shares = 0;
};
// The sample: every VIP level from 1 to 15 gives one public packet of five jasmine teas.
std::vector<VipRedPacket> sampleVipRedPackets();

struct ChatWorldSettings {
    std::optional<ChatReplier> replier;
    std::vector<VipRedPacket> vipRedPackets = sampleVipRedPackets();
    // The GM notice at the start (empty: none).
    std::string gmNotice;
};

class ChatWorld : public WorldModule {
public:
    // Handles the speak request 11521, the role information request 11524, the red packets a VIP
    // level gives to send (13574), their sending (13569) and the red-packet grab 13572, and adds
    // the GM notice to every login.
    explicit ChatWorld(GameWorld& world, ChatWorldSettings settings = {});
    // Sets the GM notice and sends it to every account online at once (empty: no notice from now).
    void setGmNotice(GameWorld& world, std::string text);
    std::string gmNotice() const;
    std::string name() const override { return "chat"; }
    // The lines spoken, in order, as the server took them (tests): every one unless keepSpoken
    // bounds the record. A copy, since the server's thread adds to it meanwhile.
    std::vector<std::string> spoken() const;
    // Every line spoken, kept or not.
    std::size_t spokenCount() const;
    // From now on the record keeps only the last `count` lines (0: every one).
    void keepSpoken(std::size_t count);
    // Who grabbed the fixture's packet, by account.
    const std::vector<std::string>& grabbers() const { return m_grabbers; }

private:
    void noteSpoken(const std::string& line);
    Reply onSpeak(Session& session, const ClientFrame& frame);
    Reply onGrab(Session& session, const ClientFrame& frame);
    static Reply onRoleInfo(Session& session, const ClientFrame& frame);
    // The fixture player's answer to a public line: its link line and the packet notice.
    std::vector<std::string> replyTo(const GameWorld& world);
    // The line to its speaker, and to the other listeners named as a notice.
    Reply relay(Session& session, const module_chat::PBChatContent& content,
                const std::vector<std::string>& listeners);
    Reply onGuildLine(Session& session, const module_chat::PBChatContent& content);
    Reply onGuildFightLine(Session& session, const module_chat::PBChatContent& content);
    Reply onLoudSpeaker(Session& session, const module_chat::PBChatContent& content);

    ChatWorldSettings m_settings;
    mutable std::mutex m_spokenMutex;  // the record is read from the tests' thread
    RecordWindow<std::string> m_spoken;
    std::vector<std::string> m_grabbers;
    bool m_packetOffered = false;

    // ---- the red packets players send (chat_world_red_packets.cpp) ----
    struct SentRedPacket {
        std::int64_t id = 0;
        std::string sender;        // account
        std::int32_t guildId = 0;  // 0: open to every account
        std::int32_t itemId = 0;
        std::int32_t sharesLeft = 0;
        std::vector<std::string> takers;  // accounts holding a share, the sender first
    };
    void installRedPackets(GameWorld& world);
    Reply onRedPacketsLeft(Session& session, const ClientFrame& frame);
    Reply onSendRedPacket(Session& session, const ClientFrame& frame);
    // A grab of a packet a player sent; nothing when the id is none of theirs.
    std::optional<Reply> grabSentPacket(Session& session, std::int64_t id);
    // The grab-list notice of the packets the account may grab now.
    std::string grabListFor(const PlayerState& player) const;
    // Sends their grab list to the accounts online that may see the packet and hold no share.
    void tellGrabLists(GameWorld& world, const SentRedPacket& packet) const;
    // The VIP packets each account has sent, by their index in the settings.
    std::map<std::string, std::set<std::size_t>> m_vipPacketsSent;
    std::vector<SentRedPacket> m_sentPackets;
    std::int64_t m_nextRedPacketId = 990001;

    mutable std::mutex m_gmMutex;  // the notice may be set from another thread than the server's
    std::string m_gmNotice;
};

// The account whose role has the id; nothing when no account with a role has it.
std::optional<PlayerState> accountOfRole(const GameWorld& world, std::int32_t roleId);

// The role display of the player as the server shows it to others.
void fillDisplay(const PlayerState& player, module_define::PBRoleDisplay* display);

}  // namespace testserver
