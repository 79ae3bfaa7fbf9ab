#include "features/chat/chat_popup.h"

#include "engine/decimal.h"
#include "net/net_manager.h"
#include "protocol/module_chat.pb.h"

namespace features {

bool ChatPopup::SendMessage(const module_chat::PBChatContent& content) {
    module_chat::PBMsgChatSpeakReq request;
    *request.mutable_chat_content() = content;
    return net::NetManager::Instance().SendPbNetMessage(module_chat::ID_CHAT_SPEAK_REQ, request);
}

InviteLinkValue splitInviteLinkValue(std::string_view value) {
    InviteLinkValue out;
    const size_t at = value.rfind(';');
    if (at == std::string_view::npos) {
        out.name = std::string(value);
        return out;
    }
    out.name = std::string(value.substr(0, at));
    out.heroId = engine::parseDecimal<int32_t>(value.substr(at + 1)).value_or(0);
    return out;
}

}  // namespace features
