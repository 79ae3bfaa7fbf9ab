/*
 * Stores the chat history and routes incoming lines. SetChatData drops shielded speakers,
 * announces the line and passes it to PushChannelData, which files it as unread under its channel
 * number and, where the rules ask for it, again under the public channel or a private conversation
 * key. GetChatChannelData hands out copies and can move unread lines to the read list. Private
 * lines also maintain a list of partners ordered by last use, which later helps to find the server
 * of a partner known only by role id.
 */
#include "features/chat/chat_data.h"

#include <algorithm>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "features/chat/chat_common.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "ui/framework/panel_manager.h"

namespace features::chat {

namespace {

void post(int32_t id, core::BundlePtr bundle = nullptr) {
    core::MsgManager::Instance().SendMsg(id, bundle);
}

// Lines are kept oldest first, so the front goes: 25 lines with keep 20 lose the first 5.
void trimOldest(ChatLines& lines, size_t keep) {
    if (lines.size() > keep) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
}

constexpr size_t kMax = static_cast<size_t>(ChatCommon::MaxChatNum);

}  // namespace

void ChatData::SetChatData(const module_chat::PBMsgChatSpeakRes& reply) {
    if (!reply.has_chat_content() || !reply.chat_content().has_content()) return;
    const module_chat::PBChatContent2& message = reply.chat_content();
    // Tested before anything else, so a shielded speaker's line causes neither a broadcast nor a
    // message and is not stored.
    if (isShielded(message)) return;
    LoudSpeaker(message);
    auto bundle = core::Bundle::create();
    bundle->setValue("ChatNotify", std::make_shared<const module_chat::PBMsgChatSpeakRes>(reply));
    // CHAT_NOTIFY goes out before the line is stored and carries its own copy of the reply. The
    // two messages below follow the storing, so their handlers can read the line from the history.
    post(core::MsgID::CHAT_NOTIFY, bundle);
    PushChannelData(std::to_string(message.content().channel_type()),
                    std::make_shared<const module_chat::PBChatContent2>(message));
    post(core::MsgID::CHAT_PUSH);
    post(core::MsgID::CHAT_UNREAD_REFRESH);
}

void ChatData::PushChannelData(const std::string& key, const ChatLine& message) {
    if (!message) return;
    ChatLines& unread = mChannelUnreadData[key];
    unread.push_back(message);
    // Twenty unread lines fill the history on their own, so the read ones are discarded as too
    // old. At exactly 20 the trim removes nothing; the 21st line pushes out the first.
    if (unread.size() >= kMax) {
        if (auto read = mChannelReadData.find(key); read != mChannelReadData.end()) read->second.clear();
        trimOldest(unread, kMax);
    }
    const std::string publicKey = std::to_string(ChatCommon::PublicChannel);
    // System and loudspeaker lines are shown in the public channel as well. Excluding the public
    // key itself ends the recursion.
    if ((message->speaker_type() == ChatCommon::System ||
         key == std::to_string(ChatCommon::LoudSpeakerChannel)) &&
        key != publicKey) {
        PushChannelData(publicKey, message);
    }
    if (key == std::to_string(ChatCommon::PrivateChannel) && message->has_role_display()) {
        std::string conversation;
        // On the player's own line role_display describes the player, so the partner has to come
        // from the addressee fields, which carry no server; ownLineServer works it out.
        if (ChatCommon::isSelf(*message)) {
            const int32_t partner = message->content().to_speaker_id();
            conversation = ChatCommon::conversationKey(
                partner, ownLineServer(partner, message->to_speaker_name()));
        } else {
            const auto& display = message->role_display();
            conversation = ChatCommon::conversationKey(display.role_id(), display.erating_id());
            auto partner = std::make_shared<module_chat::PBMsgChatRoleInfoRes>();
            *partner->mutable_role_display() = display;
            // Makes the sender the most recent partner. Own lines do not pass here and leave the
            // order as it is.
            SetPrivateChatRoleIds(partner);
        }
        // The conversation key starts with "p" and so cannot equal the private channel's key; this
        // block does not run again for the copy.
        PushChannelData(conversation, message);
    }
}

// Type -1 returns the unread lines, 1 the read ones and any other value both, cut to the newest
// 20. With 15 read and 8 unread, both make 23 and the oldest 3 are left out.
ChatLines ChatData::GetChatChannelData(const std::string& key, int type, bool clearUnreadData) {
    ChatLines& read = mChannelReadData[key];
    trimOldest(read, kMax);
    // Both copies are taken before the move below, so the result still tells read from unread as
    // they stood on entry.
    const ChatLines readCopy = read;
    ChatLines& unread = mChannelUnreadData[key];
    const ChatLines unreadCopy = unread;
    if (clearUnreadData) {
        // The read list may exceed the limit after this; the trim at the top of the next call
        // brings it back.
        read.insert(read.end(), unread.begin(), unread.end());
        unread.clear();
    }
    if (type == -1) return unreadCopy;
    if (type == 1) return readCopy;
    ChatLines both = readCopy;
    both.insert(both.end(), unreadCopy.begin(), unreadCopy.end());
    trimOldest(both, kMax);
    return both;
}

PartnerRecord ChatData::GetPrivateChatRoleIds(const std::string& roleKey) const {
    auto it = privateChatRoleIds.find(roleKey);
    return it == privateChatRoleIds.end() ? nullptr : it->second;
}

void ChatData::SetPrivateChatRoleIds(const PartnerRecord& record) {
    if (!record || !record->has_role_display()) return;
    const std::string key = ChatCommon::GetPrivateChatkey(*record);
    if (!m_privateChatRoleIdsList) m_privateChatRoleIdsList.emplace();
    std::vector<std::string>& list = *m_privateChatRoleIdsList;
    // Removing the key before appending keeps it unique and moves a returning partner to the end,
    // where the newest stands.
    std::erase(list, key);
    list.push_back(key);
    privateChatRoleIds[key] = record;
    // The list and the map must drop the same key together. The evicted partner's lines stay in
    // the channel maps.
    while (list.size() > kMaxPartners) {
        privateChatRoleIds.erase(list.front());
        list.erase(list.begin());
    }
}

void ChatData::setCurPrivateChatData(const PartnerRecord& record) {
    if (!record || !record->has_role_display()) return;
    // Set before the message is posted, so a handler that reads the current partner finds the new
    // one.
    curPrivateChatData = record;
    post(core::MsgID::UPDATE_PRIVATE_NAME);
    SetPrivateChatRoleIds(record);
}

int32_t ChatData::partnerServer(int32_t roleId) const {
    // The most recent partner of that role id first: the one the player has just written to.
    if (m_privateChatRoleIdsList) {
        const std::vector<std::string>& list = *m_privateChatRoleIdsList;
        for (auto key = list.rbegin(); key != list.rend(); ++key) {
            const PartnerRecord record = GetPrivateChatRoleIds(*key);
            if (record && record->role_display().role_id() == roleId)
                return record->role_display().erating_id();
        }
    }
    if (curPrivateChatData && curPrivateChatData->has_role_display() &&
        curPrivateChatData->role_display().role_id() == roleId)
        return curPrivateChatData->role_display().erating_id();
    // 0 stands for an unknown server; conversationKey then writes the key without a server part.
    return 0;
}

// Remembers where a private line was sent, because its relay names the addressee without a server.
// The 33rd waiting entry pushes out the oldest.
void ChatData::noteSentPrivateLine(int32_t roleId, int32_t serverId, const std::string& roleName) {
    // Lines the server never relays (refused, or lost with the connection) must not pile up.
    constexpr size_t kMaxUnrelayed = 32;
    m_sentPrivateLines.push_back({roleId, serverId, roleName});
    if (m_sentPrivateLines.size() > kMaxUnrelayed) m_sentPrivateLines.erase(m_sentPrivateLines.begin());
}

int32_t ChatData::ownLineServer(int32_t roleId, const std::string& roleName) {
    // Id and name together separate two roles that share an id on different servers. The search
    // starts at the oldest entry, matching relays that arrive in sending order.
    auto sent = std::find_if(m_sentPrivateLines.begin(), m_sentPrivateLines.end(), [&](const SentLine& line) {
        return line.roleId == roleId && line.roleName == roleName;
    });
    // The name may differ in the relay, so the id alone is tried next, and after that the list of
    // known partners.
    if (sent == m_sentPrivateLines.end())
        sent = std::find_if(m_sentPrivateLines.begin(), m_sentPrivateLines.end(),
                            [roleId](const SentLine& line) { return line.roleId == roleId; });
    if (sent == m_sentPrivateLines.end()) return partnerServer(roleId);
    const int32_t server = sent->serverId;
    // Each relay uses up one entry, so the next line to the same role meets the next one. The
    // server is copied first because erasing invalidates the iterator.
    m_sentPrivateLines.erase(sent);
    return server;
}

// Gives the most recently used partner, at the back of the list. With no partner it returns an
// empty record, not null, so callers test has_role_display.
PartnerRecord ChatData::GetLeastPrivateRoleInfo() const {
    if (m_privateChatRoleIdsList && !m_privateChatRoleIdsList->empty()) {
        if (PartnerRecord record = GetPrivateChatRoleIds(m_privateChatRoleIdsList->back())) return record;
    }
    return std::make_shared<const module_chat::PBMsgChatRoleInfoRes>();
}

void ChatData::ShieldRole(int32_t roleId, int32_t serverId) {
    // Uses the same key form as isShielded, so a role of the player's own server matches whether
    // its server is given as 0 or by number, once the own server is known.
    mShieldRoles.insert(ChatCommon::conversationKey(roleId, serverId));
}

bool ChatData::isShielded(const module_chat::PBChatContent2& message) const {
    if (mShieldRoles.empty()) return false;
    const int32_t server = message.has_role_display() ? message.role_display().erating_id() : 0;
    return mShieldRoles.count(ChatCommon::conversationKey(message.speaker_id(), server)) != 0;
}

void ChatData::setGuildFightChannelData(
    std::shared_ptr<const module_chat::PBMsgGuildFightChannelNotify> notice) {
    guildFightChannelData = notice;
    // The notice is kept even when it is null or carries no enter status, but the channel is
    // rebuilt only on entering.
    if (!notice || !notice->enter_status()) return;
    const std::string key = std::to_string(ChatCommon::GuildFightChannel);
    mChannelReadData.erase(key);
    mChannelUnreadData.erase(key);
    auto line = std::make_shared<module_chat::PBChatContent2>();
    line->set_speaker_type(ChatCommon::System);
    module_chat::PBChatContent* content = line->mutable_content();
    content->set_channel_type(ChatCommon::GuildFightChannel);
    content->set_content_type(ChatCommon::Word);
    content->set_content(core::LanguageUtil::Get(
        "ChatGuildFightNitice", {notice->guild_name_challenger(), notice->guild_name_defender()}));
    line->set_speaker_name(core::LanguageUtil::Get("ChatGuildFightNiticer"));
    // The clock gives milliseconds, while a line's time is in seconds.
    line->set_time(static_cast<int32_t>(core::TimeUtil::getUTCTimeNow() / 1000));
    // Placed directly in the read list, so the line does not count as unread and, unlike other
    // system lines, is not copied to the public channel.
    mChannelReadData[key] = ChatLines{line};
    post(core::MsgID::CHAT_TAB_REFRESH);
}

size_t ChatData::readCount(const std::string& key) const {
    // Uses find, because operator[] would add an empty entry for every key asked about.
    auto it = mChannelReadData.find(key);
    return it == mChannelReadData.end() ? 0 : it->second.size();
}

size_t ChatData::unreadCount(const std::string& key) const {
    auto it = mChannelUnreadData.find(key);
    return it == mChannelUnreadData.end() ? 0 : it->second.size();
}

// Posts no message, so listeners are not told that the history is gone.
void ChatData::Clear() {
    mChannelReadData.clear();
    mChannelUnreadData.clear();
    privateChatRoleIds.clear();
    m_privateChatRoleIdsList.reset();
    curPrivateChatData = nullptr;
    m_sentPrivateLines.clear();
    mShieldRoles.clear();
    guildFightChannelData = nullptr;
    GrabRedPacketData.clear();
    pendingRedPacketLine.reset();
}

void ChatData::LoudSpeaker(const module_chat::PBChatContent2& message) {
    // Decided by the content type, whereas the copy into the public channel depends on the channel
    // key.
    if (message.content().content_type() != ChatCommon::LoudSpeaker) return;
    ui::PanelManager::Instance().ShowLoudSpeakerBroadcast(message);
}

}  // namespace features::chat
