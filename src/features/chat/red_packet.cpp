/*
 * Sends the red packet requests and turns their replies into popups, toasts and chat lines.
 * Requests and replies meet in ChatData: SendWithGreeting leaves a pending chat line there for the
 * send reply to take, and the list of packets on offer is refilled by the server's notify and
 * trimmed by a grab reply. Both changes to that list are announced with CHAT_REDPACKET_DOT.
 * installRedPacketHandlers registers the reply handlers and the entry through which the VIP page
 * asks for packets to send.
 */
#include "features/chat/red_packet.h"

#include <algorithm>

#include "app/player_data.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_data.h"
#include "features/chat/chat_popup.h"
#include "features/items/item_navigation.h"
#include "gui/markup_escape.h"
#include "net/net_game_receive.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "protocol/module_red_packet.pb.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::chat {

namespace mrp = module_red_packet;

namespace {

// The single slot holds a channel and a text. It is returned by reference, so callers reset, fill
// or swap the stored value itself. There is room for one line only: a second send made before the
// first reply replaces the first line.
std::optional<std::pair<int, std::string>>& pendingLine() { return ChatData::Instance().pendingRedPacketLine; }

void toast(const std::string& key, double seconds) {
    ui::PanelManager::Instance().ShowToast(ui::ToastData(core::LanguageUtil::Get(key), static_cast<float>(seconds)), 0);
}

void speak(int channel, const std::string& text) {
    module_chat::PBChatContent content;
    content.set_channel_type(channel);
    content.set_content_type(ChatCommon::RedPack);
    content.set_content(text);
    ChatPopup::SendMessage(content);
}

void showDrops(const module_drop::PBDropList& drops) {
    auto bundle = core::Bundle::create();
    // The popup gets its own copy of the list, so it does not depend on how long the reply message
    // lives.
    bundle->setValue("props", std::make_shared<const module_drop::PBDropList>(drops));
    ui::PanelManager::Instance().ShowPopup("panels/GainPropPopup", bundle);
}

}  // namespace

void RedPacketRequests::GetRedPacketData(int32_t from, int32_t propsInfoId, int32_t vipLvl) {
    mrp::PBRedPacketRemainReq request;
    request.set_from(from);
    request.set_props_info_id(propsInfoId);
    request.set_vip_lvl(vipLvl);
    net::NetManager::Instance().SendPbNetMessage(mrp::ID_RED_PACKET_REMAIN_TO_SEND_REQ, request);
}

void RedPacketRequests::SendRedPacket(int32_t from, int32_t position, int32_t propsInfoId, int32_t vipLvl,
                                      int32_t roleId) {
    mrp::PBRedPacketSendReq request;
    request.set_from(from);
    request.set_position(position);
    request.set_props_info_id(propsInfoId);
    request.set_vip_lvl(vipLvl);
    request.set_role_id(roleId);
    net::NetManager::Instance().SendPbNetMessage(mrp::ID_RED_PACKET_SEND_REQ, request);
}

void RedPacketRequests::GrabRedPacket(int64_t redPacketId) {
    mrp::PBRedPacketGrabReq request;
    request.set_red_packet_id(redPacketId);
    net::NetManager::Instance().SendPbNetMessage(mrp::ID_RED_PACKET_GRAB_REQ, request);
}

void RedPacketRequests::SendWithGreeting(const mrp::PBRedPacket& packet, const std::string& greeting) {
    SendRedPacket(packet.from(), packet.position(), packet.props_info_id(), packet.vip_lvl(), 0);
    const app::PlayerData& player = app::PlayerData::Instance();
    // A player without guild data and one whose guild id is 0 both count as being in no guild.
    const bool inGuild = player.guildBase && player.guildBase->guild_id() != 0;
    // Cleared even when no new line follows, so a line left by an earlier send cannot be spoken
    // for this packet. Position 1 outside a guild, for example, leaves the slot empty, and the
    // reply then brings only its toast and drops.
    pendingLine().reset();
    if (packet.position() == 0 || (packet.position() == 1 && inGuild)) {
        const std::string text = greeting.empty() ? core::LanguageUtil::Get("RedPacket_Notice") : greeting;
        // The length limit covers the placeholder as well as a typed greeting, because the text
        // already holds whichever of the two was chosen.
        pendingLine().emplace(packet.position() == 0 ? ChatCommon::PublicChannel : ChatCommon::GuildChannel,
                              cutCodePoints(text, ChatSendRules::kMaxInput));
    }
}

void RedPacketReceive::onGetRedPacketData(protocol::MessageId, std::shared_ptr<mrp::PBRedPacketRemainRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The VIP popup closes even when the reply lists no packet. When it lists several, only the
    // first is shown.
    ui::PanelManager::Instance().ClosePopup("panels/VipPopup");
    if (res->red_packet_list_size() == 0) return;
    auto bundle = core::Bundle::create();
    bundle->setValue("redpacket", std::make_shared<const mrp::PBRedPacket>(res->red_packet_list(0)));
    ui::PanelManager::Instance().ShowPopup("panels/RedPacketPopup", bundle);
}

void RedPacketReceive::onSendRedPacket(protocol::MessageId, std::shared_ptr<mrp::PBRedPacketSendRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    std::optional<std::pair<int, std::string>> line;
    // Swapping with an empty optional takes the line and empties the slot in one step. This comes
    // before the result code is read, so the greeting of a refused packet is dropped and cannot go
    // out with a later one.
    line.swap(pendingLine());
    if (res->result_code() != 0) return;
    // The channel hears of the packet only once the server took it (unless it speaks itself).
    if (line && res->send_chat() == 0) speak(line->first, line->second);
    toast("RedPacket_Send_Ok", 2);
    if (res->drop_list().props_list_size() > 0) showDrops(res->drop_list());
}

void RedPacketReceive::onGrabRedPacketData(protocol::MessageId,
                                           std::shared_ptr<mrp::PBRedPacketToGrabNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto& packets = ChatData::Instance().GrabRedPacketData;
    // The notify replaces the list instead of adding to it, so an empty notify leaves nothing on
    // offer.
    packets.clear();
    for (const auto& packet : res->red_packet_list())
        packets.push_back(std::make_shared<const mrp::PBRedPacketToGrab>(packet));
    core::MsgManager::Instance().SendMsg(core::MsgID::CHAT_REDPACKET_DOT, nullptr);
}

void RedPacketReceive::onGrabRedPacket(protocol::MessageId, std::shared_ptr<mrp::PBRedPacketGrabRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // The packet answered is no longer offered (the next list notice says the same).
    auto& packets = ChatData::Instance().GrabRedPacketData;
    // Runs before the return code is read, so a packet that was refused leaves the list too. Null
    // entries go with it, and an id that is not in the list removes nothing else.
    std::erase_if(packets, [&](const auto& p) { return !p || p->red_packet_id() == res->red_packet_id(); });
    // The grab icon's guard is built with this same message id, so it has to be sent for failed
    // grabs as well, ahead of the returns below.
    core::MsgManager::Instance().SendMsg(core::MsgID::CHAT_REDPACKET_DOT, nullptr);
    if (res->return_code() == 1) return toast("GrabPacket_Over", 4);
    if (res->return_code() == 2) return toast("GrabPacket_Astrict", 4);
    // Codes 1 and 2 have told the player the reason by now; other non-zero codes end silently.
    // Code 0 with an empty drop list also stops here, with neither popup nor announcement.
    if (res->return_code() != 0 || res->drop_list().props_list_size() == 0) return;
    showDrops(res->drop_list());
    // The role name is text from the server placed inside a chat line, so it is escaped to keep
    // any markup characters in it from being read as markup.
    speak(ChatCommon::PublicChannel,
          core::LanguageUtil::Get("GrabPacket_Ok", {gui::escapeMarkup(res->role_name())}));
}

void installRedPacketHandlers(net::NetManager& manager) {
    // The VIP page, below the chat, asks its level's packets to send through this entry.
    items::ItemEntries::set(items::entry::RedPacketSend, [](core::BundlePtr bundle) {
        // A missing bundle or a missing "vipLvl" entry asks for level 0.
        const int vip = bundle && bundle->contains("vipLvl") ? bundle->getValue<int>("vipLvl") : 0;
        RedPacketRequests::GetRedPacketData(0, 0, vip);
    });
    manager.Register<mrp::PBRedPacketRemainRes>(mrp::ID_RED_PACKET_REMAIN_TO_SEND_RES,
                                                &RedPacketReceive::onGetRedPacketData);
    manager.Register<mrp::PBRedPacketSendRes>(mrp::ID_RED_PACKET_SEND_RES, &RedPacketReceive::onSendRedPacket);
    manager.Register<mrp::PBRedPacketToGrabNotify>(mrp::ID_RED_PACKET_REMAIN_TO_GRAB_NOTIFY,
                                                   &RedPacketReceive::onGrabRedPacketData);
    manager.Register<mrp::PBRedPacketGrabRes>(mrp::ID_RED_PACKET_GRAB_RES, &RedPacketReceive::onGrabRedPacket);
}

}  // namespace features::chat
