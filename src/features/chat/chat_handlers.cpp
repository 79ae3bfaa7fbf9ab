/*
 * Turns the server's chat and broadcast replies into changes of the chat store, the player's face
 * list, the role card, the contact list message and the broadcast lanes. Each reply handler first
 * returns on a reply that DataNullChecker rejects, then hands the data on to its owner and keeps
 * none itself. installChat() does the wiring: it gives the text enricher its look-ups, registers
 * the handlers under one reply owner, which red packets join, installs the voice tool and files
 * the store's clearing at logout. OnBroadcast() depends on those look-ups when it fills in a
 * template.
 */
#include "features/chat/chat_handlers.h"

#include "app/app_state.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/log.h"
#include "features/chat/broadcast_base.h"
#include "features/chat/broadcast_config.h"
#include "features/chat/chat_common.h"
#include "features/chat/chat_data.h"
#include "features/chat/chat_face_config.h"
#include "features/chat/chat_mini_manager.h"
#include "features/chat/loud_speaker.h"
#include "features/chat/voice_tool.h"
#include "features/chat/chat_cell.h"
#include "features/chat/chat_popup.h"
#include "features/chat/red_packet.h"
#include "features/chat/red_packet_popup.h"
#include "features/chat/link_man_item.h"
#include "features/chat/face_pages.h"
#include "features/chat/chat_role_info.h"
#include "features/palace/palace_model.h"
#include "features/items/item_config.h"
#include "features/social/role_card_entry.h"
#include "gui/markup_escape.h"
#include "app/hero_data/hero_config.h"
#include "net/net_game_receive.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_manager.h"
#include "ui/widgets/game_string_enricher.h"

namespace features::chat {

namespace mchat = module_chat;

// A reply with an error code is logged and goes no further, so a refused line neither clears the
// input nor reaches the store. The content checks come before the first read of the message, so an
// empty body is not stored as a blank line.
void ChatReceive::onRefreshChat(protocol::MessageId, std::shared_ptr<mchat::PBMsgChatSpeakRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    if (res->err_code() != 0) {
        engine::Log::error("chat error");
        return;
    }
    if (!res->has_chat_content() || !res->chat_content().has_content()) return;
    const mchat::PBChatContent2& message = res->chat_content();
    // The input label is cleared only when the player's own typed text comes back, not when it is
    // sent, so a refused text stays there to be edited. Faces, links and voice records leave a
    // half-written text alone.
    if (ChatCommon::isSelf(message) && message.content().content_type() == ChatCommon::Word &&
        !ChatCommon::CheckFace(message.content().content())) {
        core::MsgManager::Instance().SendMsg(core::MsgID::CHAT_INPUTLABEL_CLEAR, nullptr);
    }
    ChatData::Instance().SetChatData(*res);
}

void ChatReceive::onOpenChatRoleInfo(protocol::MessageId, std::shared_ptr<mchat::PBMsgChatRoleInfoRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    social::openRoleCard(*res);
}

// Adds the announced faces to the player's list and never takes one out. An id without a table row
// is logged and skipped while the rest still go in; with no table at all, that happens to each id.
void ChatReceive::onFacesNotify(protocol::MessageId, std::shared_ptr<mchat::PBMsgChatExpressionNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto table = config::ProtoManager::Instance().getProto<ChatFaceConfig>();
    std::vector<std::string>& faces = app::PlayerData::Instance().chatFaces;
    for (int32_t id : res->expression_list()) {
        auto row = table ? table->getRecord(id) : nullptr;
        if (!row) {
            engine::Log::error("can not find this chat_face_id : " + std::to_string(id));
            continue;
        }
        // The list holds prefab names, not ids, so the same notice twice, or two ids that share a
        // prefab, leave a single entry.
        if (std::find(faces.begin(), faces.end(), row->faceprefabname()) == faces.end())
            faces.push_back(row->faceprefabname());
    }
}

// The request has no fields to fill. The returned bool is that of the send, so it tells nothing
// about the answer, which arrives later in onLinkMan().
bool ChatRequests::GetLinkManData() {
    return net::NetManager::Instance().SendPbNetMessage(mchat::ID_CHAT_LINKMAN_REQ, mchat::PBMsgChatLinkmanReq{});
}

void ChatReceive::onLinkMan(protocol::MessageId, std::shared_ptr<mchat::PBMsgChatLinkmanRes> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    auto bundle = core::Bundle::create();
    // The reply is moved into the bundle as a pointer to const: res is empty from here on, and
    // receivers share one reply that they cannot change.
    bundle->setValue("LinkManData", std::shared_ptr<const mchat::PBMsgChatLinkmanRes>(std::move(res)));
    core::MsgManager::Instance().SendMsg(core::MsgID::OPEN_LINK_MAN, bundle);
}

void ChatReceive::onGuildFightNotify(protocol::MessageId,
                                     std::shared_ptr<mchat::PBMsgGuildFightChannelNotify> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ChatData::Instance().setGuildFightChannelData(std::move(res));
}

// The reply carries only a template key and its values; the wording comes from the broadcast
// table. An unknown key or an empty template shows nothing.
void ChatReceive::OnBroadcast(protocol::MessageId, std::shared_ptr<module_core::PBMsgBroadCast> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    // Type 0 is the system lane, 1 the GM lane; nothing else is shown.
    if (res->broadcast_type() != 0 && res->broadcast_type() != 1) return;
    auto table = config::ProtoManager::Instance().getProto<BroadcastConfig>();
    auto row = table ? table->getRecord(res->key()) : nullptr;
    if (!row || row->content().empty()) return;
    // The enricher escapes the free texts (names other players typed) itself.
    ui::GameStringEnricher::CommonData data{res->info1(), res->info2(), res->info3(), res->info4(),
                                            res->value1(), res->value2(), res->value3()};
    const std::string text = ui::GameStringEnricher::EnrichString(row->content(), data);
    // The palace is asked after the text is complete because it receives the finished wording
    // along with the key and value3. When it answers true, the handler ends here and neither lane
    // shows the line.
    if (features::palace::palaceModel().holdBroadcast(res->key(), res->value3(), text)) return;
    if (res->broadcast_type() == 0) {
        ui::PanelManager::Instance().ShowBroadcast(text);
    } else {
        ui::PanelManager::Instance().ShowSystemBroadcast(text);
    }
}

// The notice arrives as finished text, so there is no table row and no enricher; it uses the same
// lane as a broadcast of type 1.
void ChatReceive::OnGMNotice(protocol::MessageId, std::shared_ptr<module_core::PBMsgServerNotice> res) {
    if (!net::NetGameReceive::DataNullChecker(res)) return;
    ui::PanelManager::Instance().ShowSystemBroadcast(res->notice());
}

// Files each component class under a string equal to its class name. The string is separate from
// the class, so renaming the class does not change the name it is looked up by.
void registerChatComponents() {
    engine::ComponentTypes::add<ChatPopup>("ChatPopup");
    engine::ComponentTypes::add<ChatCell>("ChatCell");
    engine::ComponentTypes::add<BroadcastTransparent>("BroadcastTransparent");
    engine::ComponentTypes::add<GMBroadcastTransparent>("GMBroadcastTransparent");
    engine::ComponentTypes::add<LoudSpeakerBroadcastTransparent>("LoudSpeakerBroadcastTransparent");
    engine::ComponentTypes::add<ChatMini>("ChatMini");
    engine::ComponentTypes::add<ChatMiniView>("ChatMiniView");
    engine::ComponentTypes::add<ChatWindowItem>("ChatWindowItem");
    engine::ComponentTypes::add<LoudSpeakerPopup>("LoudSpeakerPopup");
    engine::ComponentTypes::add<VoiceTool>("VoiceTool");
    engine::ComponentTypes::add<RedPacketPopup>("RedPacketPopup");
    engine::ComponentTypes::add<RedPacketData>("RedPacketData");
    engine::ComponentTypes::add<LinkManItem>("LinkManItem");
    engine::ComponentTypes::add<FacePageManager>("FacePageManager");
    engine::ComponentTypes::add<ChatRoleInfo>("ChatRoleInfo");
    engine::ComponentTypes::add<FaceAniMationCtrl>("FaceAniMationCtrl");
}

void installChat() {
    // The broadcast templates' look-ups: the game's own tables, the player's name, and other
    // players' names escaped.
    ui::GameStringEnricher::Sources sources;
    // The table is asked for at each call and not captured, so nothing here holds on to a table. A
    // missing table or row gives null, which the enricher receives as "no such hero".
    sources.hero = [](int32_t heroId) -> std::shared_ptr<const db_configs::hero_config> {
        auto table = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
        return table ? table->getRecord(heroId) : nullptr;
    };
    // The item table returns its own wrapper around the row, so there are two null steps: no
    // table, then no data for the id. Only the wrapped record is passed on.
    sources.item = [](int32_t itemId) -> std::shared_ptr<const db_configs::item_config> {
        auto table = config::ProtoManager::Instance().getProto<items::ItemConfig>();
        auto data = table ? table->getItemConfigData(itemId) : nullptr;
        return data ? data->record : nullptr;
    };
    // The name is read when a text is built. Captured at install time, it would stay whatever it
    // was then, even after another role logs in.
    sources.roleName = [] { return app::PlayerData::Instance().roleName; };
    sources.escapeUntrusted = [](std::string_view text) { return gui::escapeMarkup(text); };
    ui::GameStringEnricher::setSources(std::move(sources));
    // The lambda captures nothing, so it can run after installChat() has returned. A new chat
    // reply needs its Register line here, with the message type that its handler takes.
    net::NetGameReceive::installHandlers(net::ReplyOwner::Chat, [](net::NetManager& manager) {
        manager.Register<mchat::PBMsgChatSpeakRes>(mchat::ID_CHAT_SPEAK_RES, &ChatReceive::onRefreshChat);
        manager.Register<mchat::PBMsgChatRoleInfoRes>(mchat::ID_CHAT_ROLE_INFO_RES,
                                                      &ChatReceive::onOpenChatRoleInfo);
        manager.Register<mchat::PBMsgChatExpressionNotify>(mchat::ID_CHAT_EXPRESSION_NOTIFY,
                                                           &ChatReceive::onFacesNotify);
        manager.Register<mchat::PBMsgChatLinkmanRes>(mchat::ID_CHAT_LINKMAN_RES, &ChatReceive::onLinkMan);
        manager.Register<mchat::PBMsgGuildFightChannelNotify>(mchat::ID_CHAT_GUILD_FIGHT_CHANNEL_NOTIFY,
                                                              &ChatReceive::onGuildFightNotify);
        manager.Register<module_core::PBMsgBroadCast>(module_core::ID_S2C_BROADCAST_GLOBAL,
                                                      &ChatReceive::OnBroadcast);
        manager.Register<module_core::PBMsgServerNotice>(module_core::ID_S2C_GM_NOTICE,
                                                         &ChatReceive::OnGMNotice);
        installRedPacketHandlers(manager);
    });
    installVoiceTool();
    // Every login starts with an empty store.
    app::addLogoutHook("ChatData", app::LogoutStage::Always, [] { ChatData::Instance().Clear(); });
}

}  // namespace features::chat
