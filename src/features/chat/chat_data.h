// The chat store of the logged-in player: every relayed chat message by channel key and read
// state (at most 20 a key), the last five private partners and the current one, the blocked
// speakers, the red packets waiting to be grabbed and the last guild-fight channel notice.
// Screens read it; only the chat's reply handlers write it. It is emptied at every logout.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"

namespace module_chat {
class PBChatContent2;
class PBMsgChatRoleInfoRes;
class PBMsgChatSpeakRes;
class PBMsgGuildFightChannelNotify;
}  // namespace module_chat
namespace module_red_packet {
class PBRedPacketToGrab;
}

namespace features::chat {

using ChatLine = std::shared_ptr<const module_chat::PBChatContent2>;
using ChatLines = std::vector<ChatLine>;
using PartnerRecord = std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes>;

class ChatData : public core::Singleton<ChatData> {
public:
    static constexpr size_t kMaxPartners = 5;

    // Takes one relayed message: drops a blocked speaker's, sends a loudspeaker line to its
    // lane, tells the mini chat, stores it and tells the chat screens.
    void SetChatData(const module_chat::PBMsgChatSpeakRes& reply);
    // Stores one message under a key (and, for system, loudspeaker and private messages, under
    // the public channel or the conversation too).
    void PushChannelData(const std::string& key, const ChatLine& message);
    // `type` -1: the unread messages; 1: the read ones; otherwise both (at most 20). With
    // `clearUnreadData` the unread ones become read.
    ChatLines GetChatChannelData(const std::string& key, int type, bool clearUnreadData);

    PartnerRecord GetPrivateChatRoleIds(const std::string& roleKey) const;
    void SetPrivateChatRoleIds(const PartnerRecord& record);
    const PartnerRecord& CurPrivateChatData() const { return curPrivateChatData; }
    // Ignores a record without a display; else makes it current, tells the screens and records
    // it as the most recent partner.
    void setCurPrivateChatData(const PartnerRecord& record);
    // The most recent partner, or an empty record.
    PartnerRecord GetLeastPrivateRoleInfo() const;
    const std::optional<std::vector<std::string>>& privateChatRoleIdsList() const {
        return m_privateChatRoleIdsList;
    }

    // The block list, by conversation key (role id, and server for another server's role).
    void ShieldRole(int32_t roleId, int32_t serverId = 0);
    bool isShielded(const module_chat::PBChatContent2& message) const;
    const std::set<std::string>& shieldedRoles() const { return mShieldRoles; }

    const std::shared_ptr<const module_chat::PBMsgGuildFightChannelNotify>& GuildFightChannelData() const {
        return guildFightChannelData;
    }
    // Stores the notice; when it says the fight channel opened, the channel holds one notice line.
    void setGuildFightChannelData(std::shared_ptr<const module_chat::PBMsgGuildFightChannelNotify> notice);

    std::vector<std::shared_ptr<const module_red_packet::PBRedPacketToGrab>> GrabRedPacketData;
    // The chat line (channel, text) of the red packet on its way, said once the server takes it.
    std::optional<std::pair<int, std::string>> pendingRedPacketLine;

    // A private line the player has just sent to the partner of `roleId` on `serverId` (0: this
    // server) named `roleName`. The server relays the player's own line naming the partner's
    // role id and name alone, so the partner it was written to is remembered until the relay
    // comes back: two partners of other servers may share a role id. A line the server refused
    // is never relayed: the relay is matched by role id and name first, so a refused line's
    // record never takes the next line to another partner of the same role id.
    void noteSentPrivateLine(int32_t roleId, int32_t serverId, const std::string& roleName = {});

    // For tests and the screens' counts.
    size_t readCount(const std::string& key) const;
    size_t unreadCount(const std::string& key) const;
    // Logout: everything goes.
    void Clear();

private:
    static void LoudSpeaker(const module_chat::PBChatContent2& message);
    // The server of the partner the player's own private line went to (0: this server): the
    // relayed line names the role only, so the partner's record, else the current partner,
    // keeps both directions of a conversation with another server's role under one key.
    int32_t partnerServer(int32_t roleId) const;
    // The server of the partner the player's own relayed line to `roleId` named `roleName` was
    // written to: the oldest line sent to that role id and name and not yet relayed, else the
    // oldest to that role id, else the partner's record as above.
    int32_t ownLineServer(int32_t roleId, const std::string& roleName);

    std::map<std::string, ChatLines> mChannelReadData;
    std::map<std::string, ChatLines> mChannelUnreadData;
    std::map<std::string, PartnerRecord> privateChatRoleIds;
    std::optional<std::vector<std::string>> m_privateChatRoleIdsList;
    PartnerRecord curPrivateChatData;
    // The private lines sent and not yet relayed back, oldest first.
    struct SentLine {
        int32_t roleId = 0;
        int32_t serverId = 0;
        std::string roleName;
    };
    std::vector<SentLine> m_sentPrivateLines;
    std::set<std::string> mShieldRoles;
    std::shared_ptr<const module_chat::PBMsgGuildFightChannelNotify> guildFightChannelData;
};

}  // namespace features::chat
