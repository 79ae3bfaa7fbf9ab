// The chat feature as the client installs it: the chat and broadcast replies, the store's
// clearing at logout, the chat popup's component types and its entry "chat".
#pragma once

#include <memory>

#include "net/net_manager.h"

namespace module_chat {
class PBMsgChatSpeakRes;
class PBMsgChatRoleInfoRes;
class PBMsgChatExpressionNotify;
class PBMsgGuildFightChannelNotify;
class PBMsgChatLinkmanRes;
}  // namespace module_chat
namespace module_core {
class PBMsgBroadCast;
class PBMsgServerNotice;
}  // namespace module_core

namespace features::chat {

struct ChatRequests {
    // The recent private partners (11527); the reply posts OPEN_LINK_MAN with "LinkManData".
    static bool GetLinkManData();
};

struct ChatReceive {
    static void onLinkMan(protocol::MessageId, std::shared_ptr<module_chat::PBMsgChatLinkmanRes> res);
    static void onRefreshChat(protocol::MessageId, std::shared_ptr<module_chat::PBMsgChatSpeakRes> res);
    static void onOpenChatRoleInfo(protocol::MessageId, std::shared_ptr<module_chat::PBMsgChatRoleInfoRes> res);
    static void onFacesNotify(protocol::MessageId, std::shared_ptr<module_chat::PBMsgChatExpressionNotify> res);
    static void onGuildFightNotify(protocol::MessageId,
                                   std::shared_ptr<module_chat::PBMsgGuildFightChannelNotify> res);
    static void OnBroadcast(protocol::MessageId, std::shared_ptr<module_core::PBMsgBroadCast> res);
    static void OnGMNotice(protocol::MessageId, std::shared_ptr<module_core::PBMsgServerNotice> res);
};

void registerChatComponents();
void installChat();

}  // namespace features::chat
