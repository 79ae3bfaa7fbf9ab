// The small role card inside the chat popup: the speaker's face, name, level and guild, with
// buttons to talk in private, to hide the speaker's lines, and to close.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/subscription.h"

namespace engine {
class Fields;
}
namespace module_chat {
class PBMsgChatRoleInfoRes;
}
namespace gui {
class UILabel;
}

namespace features::chat {

class ChatPopup;

class ChatRoleInfo : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mPrivateChat;
    engine::Ref<engine::GameObject> mChatShield;
    engine::Ref<engine::GameObject> mCloseBtn;
    engine::Ref<engine::GameObject> mMask;
    engine::Ref<engine::GameObject> mCardRoot;
    engine::Ref<gui::UILabel> mChatNameLabel;
    engine::Ref<gui::UILabel> mChatLevelLabel;
    engine::Ref<gui::UILabel> mGuildLabel;
    engine::Ref<ChatPopup> mChatPopup;
    std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes> data;

    void awake() override;
    // Shows the card for the record.
    void setData(std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes> record);
    // Hides the card and opens the private tab with the role.
    void OnPrivateChat();
    // Hides the card and hides the role's lines from now on.
    void OnChatShield();
    void OnCloseHandle();
    static void describe(engine::Fields& f);

private:
    void bindButtons();
    engine::Subscriptions m_subs;
    bool m_bound = false;
};

}  // namespace features::chat
