// One entry of the private-chat contact list: the partner's avatar and name. It holds at most
// one avatar of the icon atlas at a time, given back before the next and when it goes.
#pragma once

#include <memory>

#include "engine/component.h"

namespace module_chat {
class PBMsgChatRoleInfoRes;
}

namespace features::chat {

class LinkManItem : public engine::Behaviour {
public:
    static constexpr const char* kPath = "panels/LinkManItem";

    LinkManItem();
    ~LinkManItem() override;

    void SetData(const module_chat::PBMsgChatRoleInfoRes& record);
    const module_chat::PBMsgChatRoleInfoRes& data() const { return *mPrivateChatData; }
    int resId() const { return mResId; }
    void onDestroy() override;

private:
    void release();
    std::unique_ptr<module_chat::PBMsgChatRoleInfoRes> mPrivateChatData;
    int mResId = -1;
};

}  // namespace features::chat
