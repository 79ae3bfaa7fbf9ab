/*
 * Turns chat requests into frames for the right listeners. The speak handler picks the route by
 * channel: public and private lines are sent in place, while guild, guild-fight and loudspeaker
 * lines gather their listeners and share one relay step. In each route the speaker gets the line
 * as the reply to the request, and the other listeners get the same frame as a notice. Accepted
 * lines go into a record behind its own mutex, and the GM notice has another, since other threads
 * may touch both. A red-packet grab is tried first against the packets players sent, then against
 * the fixture player's single packet.
 */
#include "testing/server/world/chat_world.h"

#include <algorithm>

#include "protocol/err_code.pb.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_hyperlink.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "testing/server/world/charge_world.h"
#include "testing/server/world/guild_world.h"
#include "testing/server/world/match_world.h"

namespace testserver {

namespace mchat = module_chat;

// Shared by chat lines and the role card. A face id or face version of 0 leaves its field unset
// rather than sending a zero.
void fillDisplay(const PlayerState& player, module_define::PBRoleDisplay* display) {
    display->set_role_id(player.roleId);
    display->set_role_name(player.roleName);
    display->set_role_lvl(player.level);
    display->set_vip_lvl(player.vipLevel);
    display->set_erating_id(7);  // the erating id the role base carries
    if (player.curFaceId != 0) display->set_face_id(player.curFaceId);
    if (player.faceVersion != 0) display->set_face_version(player.faceVersion);
}

// The content is copied as the client sent it, but the id, name, level and VIP level around it
// come from the speaker's state. An empty toName makes a line without a named listener, which all
// channels but the private one use.
std::string chatLineFrame(const GameWorld& world, const PlayerState& speaker,
                          const mchat::PBChatContent& content, const std::string& toName) {
    mchat::PBMsgChatSpeakRes line;
    mchat::PBChatContent2* said = line.mutable_chat_content();
    said->set_speaker_type(kChatSpeakerPlayer);
    *said->mutable_content() = content;
    said->set_speaker_id(speaker.roleId);
    said->set_speaker_name(speaker.roleName);
    fillDisplay(speaker, said->mutable_role_display());
    // The division comes before the narrowing cast because milliseconds do not fit 32 bits:
    // 1700000000123 becomes 1700000000, which does.
    said->set_time(static_cast<std::int32_t>(world.settings().serverTimeMs / 1000));
    said->set_speaker_level(speaker.level);
    said->set_speaker_vip(speaker.vipLevel);
    // The month-card mark goes with the speaker's card as the charge world keeps it.
    const auto* charge = dynamic_cast<const ChargeWorld*>(world.module("charge"));
    // The cast gives null when no charge world is installed, and the line then goes out without
    // the mark. When the card runs, the mark is set twice, on the line and on the role display.
    if (charge != nullptr && charge->monthCardRunning(speaker.account)) {
        said->set_month_card_active(true);
        said->mutable_role_display()->set_is_month_active(1);
    }
    if (!toName.empty()) said->set_to_speaker_name(toName);
    line.set_err_code(0);
    return TestServer::frame(mchat::ID_CHAT_SPEAK_RES, line);
}


void addLoudSpeakerSample(PlayerState& player) { player.addItem(kLoudSpeakerItemId, kSampleLoudSpeakers); }

namespace {

std::string gmNoticeFrame(const std::string& text) {
    module_core::PBMsgServerNotice notice;
    notice.set_notice(text);
    return TestServer::frame(module_core::ID_S2C_GM_NOTICE, notice);
}

// The online accounts whose guild is one of the given ones (0 stands for no guild and matches none).
std::vector<std::string> onlineOfGuilds(const GameWorld& world, std::int32_t a, std::int32_t b) {
    // A caller with a single guild passes its id twice. The states are read anew on every call, so
    // a player who has just joined or left is sorted by the guild held now.
    std::vector<std::string> out;
    for (const std::string& account : world.onlineAccounts()) {
        std::optional<PlayerState> state = world.account(account);
        if (state && state->guildId != 0 && (state->guildId == a || state->guildId == b)) out.push_back(account);
    }
    return out;
}

}  // namespace

// Walks every account, online or not, so a caller that needs the role online must check that
// itself. The hasRole test keeps an account without a role from matching by whatever id its state
// holds. The result is a copy: changing it does not change the account.
std::optional<PlayerState> accountOfRole(const GameWorld& world, std::int32_t roleId) {
    for (const std::string& name : world.accountNames()) {
        std::optional<PlayerState> state = world.account(name);
        if (state && state->hasRole && state->roleId == roleId) return state;
    }
    return std::nullopt;
}

// The notice is initialised from m_settings, not from the parameter, which has been moved from by
// then; this relies on m_settings being declared before m_gmNotice. The handlers capture this, so
// the object must live as long as the world may call them. The role card handler is static and
// needs no capture.
ChatWorld::ChatWorld(GameWorld& world, ChatWorldSettings settings)
    : m_settings(std::move(settings)), m_gmNotice(m_settings.gmNotice) {
    // The notice is read at each login, not at construction, so a text set later reaches later
    // logins. An empty text adds no frame.
    world.addLoginNotices([this](const PlayerState&) {
        const std::string text = gmNotice();
        return text.empty() ? std::vector<std::string>{} : std::vector<std::string>{gmNoticeFrame(text)};
    });
    world.handle(mchat::ID_CHAT_SPEAK_REQ,
                 [this](Session& session, const ClientFrame& frame) { return onSpeak(session, frame); });
    world.handle(mchat::ID_CHAT_ROLE_INFO_REQ, &ChatWorld::onRoleInfo);
    world.handle(module_red_packet::ID_RED_PACKET_GRAB_REQ,
                 [this](Session& session, const ClientFrame& frame) { return onGrab(session, frame); });
    installRedPackets(world);
}

// The new text is stored first and the lock released before anything is sent, so no notify call
// runs while the mutex is held. An empty text still replaces the old one, but nothing goes to the
// accounts online.
void ChatWorld::setGmNotice(GameWorld& world, std::string text) {
    {
        std::lock_guard lock(m_gmMutex);
        m_gmNotice = text;
    }
    if (text.empty()) return;
    const std::string frame = gmNoticeFrame(text);
    for (const std::string& account : world.onlineAccounts()) world.notify(account, frame);
}

std::vector<std::string> ChatWorld::spoken() const {
    std::lock_guard lock(m_spokenMutex);
    return m_spoken.all();
}

std::size_t ChatWorld::spokenCount() const {
    std::lock_guard lock(m_spokenMutex);
    return m_spoken.total();
}

void ChatWorld::keepSpoken(std::size_t count) {
    std::lock_guard lock(m_spokenMutex);
    m_spoken.keep(count);
}

void ChatWorld::noteSpoken(const std::string& line) {
    std::lock_guard lock(m_spokenMutex);
    m_spoken.push(line);
}

std::string ChatWorld::gmNotice() const {
    std::lock_guard lock(m_gmMutex);
    return m_gmNotice;
}

// Records and sends without any check, so callers must make their refusals first. The speaker may
// be in the listener list and is skipped there, since the reply already carries the line; a
// speaker missing from the list still gets it.
Reply ChatWorld::relay(Session& session, const mchat::PBChatContent& content,
                       const std::vector<std::string>& listeners) {
    const std::string line = chatLineFrame(session.world, session.player, content);
    noteSpoken(content.content());
    for (const std::string& account : listeners) {
        if (account != session.player.account) session.world.notify(account, line);
    }
    return Reply{{line}};
}

Reply ChatWorld::onGuildLine(Session& session, const mchat::PBChatContent& content) {
    const std::int32_t guildId = session.player.guildId;
    if (guildId == 0) return Reply::refuse(err_code::ERR_ROLE_NOT_IN_GUILD, "a guild line from outside a guild");
    return relay(session, content, onlineOfGuilds(session.world, guildId, guildId));
}

// One refusal covers three cases: no match world installed, a speaker without a guild, and a guild
// with no fight. The guild id is tested before the lookup, so 0 is never looked up.
Reply ChatWorld::onGuildFightLine(Session& session, const mchat::PBChatContent& content) {
    auto* matches = dynamic_cast<MatchWorld*>(session.world.module("match"));
    std::optional<MatchWorld::GuildFight> fight =
        matches != nullptr && session.player.guildId != 0 ? matches->guildFight(session.player.guildId)
                                                          : std::nullopt;
    if (!fight) {
        return Reply::refuse(err_code::ERR_GUILD_MATCH_CHAT_MATCH_NOT_EXIST,
                             "a guild-fight line outside a guild fight");
    }
    return relay(session, content, onlineOfGuilds(session.world, fight->challenger, fight->defender));
}

Reply ChatWorld::onLoudSpeaker(Session& session, const mchat::PBChatContent& content) {
    // Checked before the bag is touched, so a line refused for its content type costs no
    // loudspeaker.
    if (content.content_type() != kChatLoudSpeakerContent) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "a loudspeaker line of content type " + std::to_string(content.content_type()));
    }
    std::vector<BagItem> changed;
    std::vector<std::int32_t> removed;
    // The item is paid before the line is relayed, so a speaker with none left is refused and
    // nobody hears the line.
    if (!session.player.takeItems(kLoudSpeakerItemId, 1, changed, removed))
        return Reply::refuse(err_code::ERR_PROPS_NOT_ENOUGH, "no loudspeaker in the bag");
    Reply reply = relay(session, content, session.world.onlineAccounts());
    // The bag notice follows the line in the speaker's reply only; the other listeners get just
    // the line.
    reply.frames.push_back(GameWorld::bagNotice(changed, removed));
    return reply;
}

// The caller appends these frames to the speaker's own reply, so the other accounts do not see the
// answer. Without a replier in the settings, or when its account is missing or has no role, there
// is no answer and the public line goes out as usual.
std::vector<std::string> ChatWorld::replyTo(const GameWorld& world) {
    if (!m_settings.replier) return {};
    const ChatReplier& replier = *m_settings.replier;
    std::optional<PlayerState> fixture = world.account(replier.account);
    if (!fixture || !fixture->hasRole) return {};
    mchat::PBChatContent content;
    content.set_channel_type(kChatPublicChannel);
    content.set_content_type(4);  // a hyperlink
    content.set_content(replier.greeting);
    module_hyperlink::PBHyperLink* link = content.mutable_hyperlink();
    link->set_tpl_id(1022);
    module_hyperlink::PBHyperLinkParam* who = link->add_link_param();
    who->set_key(100);
    who->set_value(fixture->roleName);
    module_hyperlink::PBHyperLinkParam* guild = link->add_link_param();
    guild->set_key(100);
    guild->set_value("Jade Hall");
    link->add_jump_param(std::to_string(replier.guildId));
    std::vector<std::string> frames{chatLineFrame(world, *fixture, content, {})};
    // The flag belongs to the world, not to a speaker: the first answer holds two frames, the link
    // line and the offer, and each later one holds only the link line.
    if (!m_packetOffered) {
        m_packetOffered = true;
        module_red_packet::PBRedPacketToGrabNotify offer;
        offer.add_red_packet_list()->set_red_packet_id(replier.redPacketId);
        frames.push_back(TestServer::frame(module_red_packet::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY, offer));
    }
    return frames;
}

Reply ChatWorld::onGrab(Session& session, const ClientFrame& frame) {
    auto request = frame.as<module_red_packet::PBRedPacketGrabReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a grab body");
    // A packet sent by a player is settled here in full; an empty result means the id is none of
    // those, and the fixture's packet is tried next.
    if (std::optional<Reply> sent = grabSentPacket(session, request->red_packet_id())) return *sent;
    module_red_packet::PBRedPacketGrabRes reply;
    reply.set_red_packet_id(request->red_packet_id());
    const bool known = m_settings.replier && request->red_packet_id() == m_settings.replier->redPacketId;
    const bool taken = std::find(m_grabbers.begin(), m_grabbers.end(), session.player.account) != m_grabbers.end();
    // A wrong id and a second grab by the same account get the same answer: a normal grab reply
    // with code 1 and no items, not a refusal. Past this test a replier is sure to be set, which
    // makes the dereference below valid.
    if (!known || taken) {
        reply.set_return_code(1);  // none left for this player
    } else {
        m_grabbers.push_back(session.player.account);
        const ChatReplier& replier = *m_settings.replier;
        reply.set_return_code(0);
        module_props::PBPropsInfo* item = reply.mutable_drop_list()->add_props_list();
        item->set_props_info_id(replier.packetItemId);
        item->set_props_num(replier.packetItemCount);
        item->set_props_type(1);
        if (std::optional<PlayerState> fixture = session.world.account(replier.account))
            reply.set_role_name(fixture->roleName);
    }
    return Reply{{TestServer::frame(module_red_packet::ID_RED_PACKET_GRAB_RES, reply)}};
}

// Every branch returns, so a line takes exactly one route and a channel that matches none falls to
// the refusal at the end. Lines are recorded only after the checks of their route, so a refused
// line does not enter the record.
Reply ChatWorld::onSpeak(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mchat::PBMsgChatSpeakReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a speak body");
    const mchat::PBChatContent& content = request->chat_content();
    if (content.content().empty()) {
        return Reply::refuse(err_code::ERR_INVALID_PARAME, "an empty line");
    }
    const PlayerState& speaker = session.player;
    GameWorld& world = session.world;
    if (content.channel_type() == kChatPublicChannel) {
        const std::string line = chatLineFrame(world, speaker, content, {});
        noteSpoken(content.content());
        for (const std::string& account : world.onlineAccounts()) {
            if (account != speaker.account) world.notify(account, line);
        }
        Reply reply{{line}};
        // The fixture player answers lines of others, not its own.
        if (!m_settings.replier || m_settings.replier->account != speaker.account) {
            // The answers come after the speaker's own line in the reply, so the client receives
            // the line before the greeting to it.
            for (std::string& answer : replyTo(world)) reply.frames.push_back(std::move(answer));
        }
        return reply;
    }
    if (content.channel_type() == kChatPrivateChannel) {
        std::optional<PlayerState> listener = accountOfRole(world, content.to_speaker_id());
        if (!listener) {
            return Reply::refuse(err_code::ERR_NOT_FOUND,
                                 "no role " + std::to_string(content.to_speaker_id()));
        }
        const std::vector<std::string> online = world.onlineAccounts();
        // The role lookup also finds offline accounts, hence this second check. An id nobody has
        // and a role that is offline are refused with different codes.
        if (std::find(online.begin(), online.end(), listener->account) == online.end()) {
            return Reply::refuse(err_code::E_PLAYER_OFFLINE,
                                 "role " + std::to_string(listener->roleId) + " is offline");
        }
        const std::string line = chatLineFrame(world, speaker, content, listener->roleName);
        noteSpoken(content.content());
        // A line to oneself reaches its speaker once.
        if (listener->account != speaker.account) world.notify(listener->account, line);
        return Reply{{line}};
    }
    if (content.channel_type() == kChatGuildChannel) return onGuildLine(session, content);
    if (content.channel_type() == kChatGuildFightChannel) return onGuildFightLine(session, content);
    if (content.channel_type() == kChatLoudSpeakerChannel) return onLoudSpeaker(session, content);
    return Reply::refuse(err_code::ERR_INVALID_PARAME,
                         "channel " + std::to_string(content.channel_type()) +
                             " is not spoken in this world");
}

// Works for offline roles too, since the lookup does not ask who is online.
Reply ChatWorld::onRoleInfo(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mchat::PBMsgChatRoleInfoReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a role body");
    std::optional<PlayerState> role = accountOfRole(session.world, request->role_id());
    if (!role) {
        return Reply::refuse(err_code::ERR_NOT_FOUND, "no role " + std::to_string(request->role_id()));
    }
    const std::vector<std::string>& friends = session.player.friends;
    mchat::PBMsgChatRoleInfoRes reply;
    if (role->guildId != 0) reply.set_guild_id(static_cast<std::uint32_t>(role->guildId));
    fillDisplay(*role, reply.mutable_role_display());
    // Friends are listed by account name, so the role found is compared by account and not by role
    // id. Only the asker's list is read: if A lists B but B does not list A, A sees a friend and B
    // does not.
    reply.set_is_friend(std::find(friends.begin(), friends.end(), role->account) != friends.end());
    reply.set_erating_id(7);
    return Reply{{TestServer::frame(mchat::ID_CHAT_ROLE_INFO_RES, reply)}};
}

}  // namespace testserver
