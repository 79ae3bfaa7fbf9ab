// The chat world's red packets sent by players: the packets a VIP level gives to send, each sent
// once per account; a sent packet keeps one share for its sender and is offered to the accounts
// online that may grab it (the sender's guild for a guild packet), one share each until none is
// left.
#include <algorithm>

#include "engine/log.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_props.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "testing/server/world/chat_world.h"

namespace testserver {

namespace mrp = module_red_packet;

namespace {

// Packets a VIP level gives come from the VIP source and name no item of the bag.
constexpr std::int32_t kVipSource = mrp::E_RED_PACKET_VIP;
// A packet at this position belongs to the sender's guild; where() and the send path treat any
// other position as public.
constexpr std::int32_t kGuildPosition = 1;
// The jasmine tea of the item table.
constexpr std::int32_t kSampleRedPacketItem = 20001;

// Appends one entry per call and marks it DROP_TYPE_PROPS, so itemId has to be an item of that
// type.
void addItems(module_drop::PBDropList& drops, std::int32_t itemId, std::int32_t count) {
    module_props::PBPropsInfo* item = drops.add_props_list();
    item->set_props_type(module_props::DROP_TYPE_PROPS);
    item->set_props_info_id(itemId);
    item->set_props_num(count);
}

std::string where(std::int32_t position) {
    return position == kGuildPosition ? "guild channel" : "public channel";
}

}  // namespace

// One public packet (position 0) for each level from 1 to 15. Five shares means one for the sender
// and four to grab.
std::vector<VipRedPacket> sampleVipRedPackets() {
    std::vector<VipRedPacket> packets;
    for (std::int32_t level = 1; level <= 15; ++level)
        packets.push_back({level, 0, kSampleRedPacketItem, 5});
    return packets;
}

// The handlers capture this, so the ChatWorld has to live as long as the world may call them.
void ChatWorld::installRedPackets(GameWorld& world) {
    world.handle(mrp::ID_RED_PACKET_REMAIN_TO_SEND_REQ,
                 [this](Session& session, const ClientFrame& frame) {
                     return onRedPacketsLeft(session, frame);
                 });
    world.handle(mrp::ID_RED_PACKET_SEND_REQ, [this](Session& session, const ClientFrame& frame) {
        return onSendRedPacket(session, frame);
    });
}

// Lists the offers of one VIP level that the account has not sent yet. An empty list is a normal
// answer: it covers another source, a level without offers and a level already used up.
Reply ChatWorld::onRedPacketsLeft(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mrp::PBRedPacketRemainReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a red packet list body");
    const PlayerState& player = session.player;
    if (request->vip_lvl() < 0)
        return Reply::refuse(err_code::ERR_INVALID_PARAME,
                             "VIP level " + std::to_string(request->vip_lvl()));
    // Lower levels than the account's own are allowed: an account at VIP 3 may ask for level 1, 2
    // or 3, each with a request of its own.
    if (request->vip_lvl() > player.vipLevel) {
        return Reply::refuse(err_code::ERR_VIP_LVL_NOT_ENOUGH,
                             "VIP level " + std::to_string(request->vip_lvl()) +
                                 " is above the account's " + std::to_string(player.vipLevel));
    }
    mrp::PBRedPacketRemainRes reply;
    // Only the VIP source gives packets here: another source has none to send.
    if (request->from() == kVipSource && request->props_info_id() == 0) {
        // The set holds indexes into m_settings.vipRedPackets, not levels, so reordering that list
        // while the server runs would move the marks to other offers. An account seen for the
        // first time gets an empty set here.
        const std::set<std::size_t>& sent = m_vipPacketsSent[player.account];
        for (std::size_t i = 0; i < m_settings.vipRedPackets.size(); ++i) {
            const VipRedPacket& offer = m_settings.vipRedPackets[i];
            if (offer.vipLvl != request->vip_lvl() || sent.contains(i)) continue;
            mrp::PBRedPacket* packet = reply.add_red_packet_list();
            packet->set_from(kVipSource);
            packet->set_vip_lvl(offer.vipLvl);
            packet->set_props_info_id(0);
            packet->set_position(offer.position);
            // The full share count is shown, the sender's own included: a packet of 5 reads as 5
            // here, though only 4 will be left for others.
            addItems(*packet->mutable_drop_list(), offer.itemId, offer.shares);
        }
    }
    return Reply{{TestServer::frame(mrp::ID_RED_PACKET_REMAIN_TO_SEND_RES, reply)}};
}

// Checks run from VIP level to offer, earlier sending, guild and bag room, and the packet is
// marked as sent only after all of them pass, so a refused try can be repeated later.
Reply ChatWorld::onSendRedPacket(Session& session, const ClientFrame& frame) {
    auto request = frame.as<mrp::PBRedPacketSendReq>();
    if (!request) return Reply::refuse(err_code::ERR_INVALID_PARAME, "not a red packet body");
    PlayerState& player = session.player;
    GameWorld& world = session.world;
    // The send reply carries its refusals as its result code, which the client reads.
    auto refused = [&](std::int32_t code, const std::string& why) {
        engine::Log::info("red packet: '" + player.account + "' refused with " +
                          std::to_string(code) + ": " + why);
        mrp::PBRedPacketSendRes reply;
        reply.set_result_code(code);
        return Reply{{TestServer::frame(mrp::ID_RED_PACKET_SEND_RES, reply)}};
    };
    if (request->vip_lvl() > player.vipLevel)
        return refused(err_code::ERR_VIP_LVL_NOT_ENOUGH,
                       "VIP level " + std::to_string(request->vip_lvl()));
    // Source, level and position together pick the offer, and the search stops at the first match.
    // The index, not the offer, is kept because it is also the key of the sent mark.
    std::optional<std::size_t> index;
    for (std::size_t i = 0; i < m_settings.vipRedPackets.size() && !index; ++i) {
        const VipRedPacket& offer = m_settings.vipRedPackets[i];
        if (request->from() == kVipSource && request->props_info_id() == 0 &&
            offer.vipLvl == request->vip_lvl() && offer.position == request->position())
            index = i;
    }
    if (!index) {
        return refused(err_code::ERR_RED_PACKET_NONE,
                       "no packet of source " + std::to_string(request->from()) + " at VIP level " +
                           std::to_string(request->vip_lvl()) + " for the " +
                           where(request->position()));
    }
    std::set<std::size_t>& sent = m_vipPacketsSent[player.account];
    if (sent.contains(*index))
        return refused(err_code::ERR_RED_PACKET_HAVE_SENT,
                       "VIP level " + std::to_string(request->vip_lvl()));
    const VipRedPacket& offer = m_settings.vipRedPackets[*index];
    // Guild id 0 means no guild. Without this check the packet would be stored with guild id 0,
    // which marks a packet open to everyone.
    if (offer.position == kGuildPosition && player.guildId == 0)
        return refused(err_code::ERR_RED_PACKET_POSITION_LIMITED,
                       "a guild packet from outside any guild");
    if (!player.hasRoomFor(offer.itemId))
        return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "bag full");

    // The sender keeps the first share.
    sent.insert(*index);
    // The returned grid feeds the bag notice below; when there is none, the answer holds the send
    // reply alone.
    const std::optional<BagItem> grid = player.addItem(offer.itemId, 1);
    SentRedPacket packet;
    packet.id = m_nextRedPacketId++;
    packet.sender = player.account;
    // Zero opens the packet to every account; any other value limits both the grab lists and the
    // grabbing to that guild.
    packet.guildId = offer.position == kGuildPosition ? player.guildId : 0;
    packet.itemId = offer.itemId;
    // An offer of 5 shares leaves 4. An offer of a single share leaves 0, so its packet is never
    // listed and a grab of it gets return code 1.
    packet.sharesLeft = offer.shares - 1;
    // Counting the sender as a taker keeps the packet off their own grab list and stops them from
    // taking a second share.
    packet.takers = {player.account};
    m_sentPackets.push_back(packet);
    engine::Log::info("red packet: '" + player.account + "' sent " + std::to_string(packet.id) +
                      " of VIP level " + std::to_string(offer.vipLvl) + " on the " +
                      where(offer.position) + ": " + std::to_string(offer.shares) + " of " +
                      std::to_string(offer.itemId) + ", " + std::to_string(packet.sharesLeft) +
                      " left to grab");

    // This has to follow the push into m_sentPackets: the lists are rebuilt from that member, and
    // the argument only decides who is told.
    tellGrabLists(world, packet);
    mrp::PBRedPacketSendRes reply;
    reply.set_result_code(0);
    reply.set_red_packet_id(packet.id);
    addItems(*reply.mutable_drop_list(), offer.itemId, 1);
    Reply answer;
    if (grid) answer.frames.push_back(GameWorld::bagNotice({*grid}, {}));
    answer.frames.push_back(TestServer::frame(mrp::ID_RED_PACKET_SEND_RES, reply));
    return answer;
}

// Returns nullopt only when no sent packet has this id, which lets the caller try something else.
// A known packet always gives a reply, be it a share, a return code or a refusal.
std::optional<Reply> ChatWorld::grabSentPacket(Session& session, std::int64_t id) {
    auto found = std::find_if(m_sentPackets.begin(), m_sentPackets.end(),
                              [id](const SentRedPacket& p) { return p.id == id; });
    if (found == m_sentPackets.end()) return std::nullopt;
    SentRedPacket& packet = *found;
    PlayerState& player = session.player;
    GameWorld& world = session.world;
    mrp::PBRedPacketGrabRes reply;
    reply.set_red_packet_id(id);
    const bool taken = std::find(packet.takers.begin(), packet.takers.end(), player.account) !=
                       packet.takers.end();
    // A guild's packet is none of an outsider's business: to them it is as good as gone.
    const bool outsider = packet.guildId != 0 && player.guildId != packet.guildId;
    // The three cases share return code 1, so the client cannot tell them apart. Spent packets
    // stay in m_sentPackets here, which is why a late grab ends in this branch and not in nullopt.
    if (taken || outsider || packet.sharesLeft <= 0) {
        reply.set_return_code(1);
        return Reply{{TestServer::frame(mrp::ID_RED_PACKET_GRAB_RES, reply)}};
    }
    // Checked before the share is counted, so a player with a full bag loses nothing and can grab
    // again after making room.
    if (!player.hasRoomFor(packet.itemId))
        return Reply::refuse(err_code::ERR_PROPS_PUSH_INTO_PACK, "bag full");
    const std::optional<BagItem> grid = player.addItem(packet.itemId, 1);
    // Takers and sharesLeft change together: a packet of 5 starts with 1 taker and 4 left, and the
    // two keep adding up to 5.
    packet.takers.push_back(player.account);
    --packet.sharesLeft;
    engine::Log::info("red packet: '" + player.account + "' grabbed one of " +
                      std::to_string(packet.itemId) + " from " + std::to_string(id) + ", " +
                      std::to_string(packet.sharesLeft) + " left");
    reply.set_return_code(0);
    addItems(*reply.mutable_drop_list(), packet.itemId, 1);
    reply.set_erating_id(7);  // the erating id the role base carries
    // If the sender's account is not found, the grab still succeeds and the reply goes out without
    // a role name.
    if (std::optional<PlayerState> sender = world.account(packet.sender))
        reply.set_role_name(sender->roleName);
    // The last share gone, the others still offered it are told it is no longer there.
    if (packet.sharesLeft == 0) tellGrabLists(world, packet);
    Reply answer;
    if (grid) answer.frames.push_back(GameWorld::bagNotice({*grid}, {}));
    answer.frames.push_back(TestServer::frame(mrp::ID_RED_PACKET_GRAB_RES, reply));
    return answer;
}

// Sends every online account that may grab the packet, and has not, its whole list again and not
// just the change. The same call therefore serves to announce a packet and to withdraw it once its
// shares are gone.
void ChatWorld::tellGrabLists(GameWorld& world, const SentRedPacket& packet) const {
    for (const std::string& account : world.onlineAccounts()) {
        if (std::find(packet.takers.begin(), packet.takers.end(), account) != packet.takers.end())
            continue;
        // An account without a state is skipped, as is one outside the guild of a guild packet.
        std::optional<PlayerState> listener = world.account(account);
        if (!listener || (packet.guildId != 0 && listener->guildId != packet.guildId)) continue;
        world.notify(account, grabListFor(*listener));
    }
}

// Builds the complete list for one player. It may be empty, and an empty notice is what clears the
// last packet from a client's list.
std::string ChatWorld::grabListFor(const PlayerState& player) const {
    mrp::PBRedPacketToGrabNotify notice;
    // The fixture player's packet, once offered, stays on the list until the account took it.
    if (m_packetOffered && m_settings.replier &&
        std::find(m_grabbers.begin(), m_grabbers.end(), player.account) == m_grabbers.end())
        notice.add_red_packet_list()->set_red_packet_id(m_settings.replier->redPacketId);
    // These skips mirror the conditions under which grabSentPacket gives return code 1, and the
    // two have to stay in step. A player of guild 7 sees packets with guild id 0 or 7, as long as
    // shares are left and they took none.
    for (const SentRedPacket& packet : m_sentPackets) {
        if (packet.sharesLeft <= 0 || (packet.guildId != 0 && packet.guildId != player.guildId))
            continue;
        if (std::find(packet.takers.begin(), packet.takers.end(), player.account) !=
            packet.takers.end())
            continue;
        notice.add_red_packet_list()->set_red_packet_id(packet.id);
    }
    return TestServer::frame(mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY, notice);
}

}  // namespace testserver
