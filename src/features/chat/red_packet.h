// Red packets in the chat: the requests to see the packets left to send, to send one with its
// greeting and to grab one, and their replies. A sent packet's chat line waits for the server's
// acceptance; a grab success announces itself on the public channel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/net_manager.h"

namespace module_red_packet {
class PBRedPacket;
class PBRedPacketSendRes;
class PBRedPacketToGrabNotify;
class PBRedPacketGrabRes;
class PBRedPacketRemainRes;
}  // namespace module_red_packet

namespace features::chat {

struct RedPacketRequests {
    static void GetRedPacketData(int32_t from, int32_t propsInfoId, int32_t vipLvl);  // 13574
    static void SendRedPacket(int32_t from, int32_t position, int32_t propsInfoId, int32_t vipLvl,
                              int32_t roleId);                                      // 13569
    static void GrabRedPacket(int64_t redPacketId);                                 // 13572
    // Sends the packet and keeps its chat line (the greeting, or the placeholder when empty)
    // until the send reply accepts it. Position 0 speaks on the public channel, 1 on the guild
    // channel (only in a guild); other positions have no line.
    static void SendWithGreeting(const module_red_packet::PBRedPacket& packet, const std::string& greeting);
};

struct RedPacketReceive {
    static void onGetRedPacketData(protocol::MessageId, std::shared_ptr<module_red_packet::PBRedPacketRemainRes> res);
    static void onSendRedPacket(protocol::MessageId, std::shared_ptr<module_red_packet::PBRedPacketSendRes> res);
    static void onGrabRedPacketData(protocol::MessageId,
                                    std::shared_ptr<module_red_packet::PBRedPacketToGrabNotify> res);
    static void onGrabRedPacket(protocol::MessageId, std::shared_ptr<module_red_packet::PBRedPacketGrabRes> res);
};

void installRedPacketHandlers(net::NetManager& manager);

}  // namespace features::chat
