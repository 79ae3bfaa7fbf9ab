/*
 * Fills the role card from one record, shows it, and turns its buttons into actions on that
 * record. setData keeps the record in data before anything reads it; the private chat button later
 * hands the same record to the popup, and the shield button takes the role's ids from it. Each
 * button hides the card first, and hiding it leaves data in place.
 */
#include "features/chat/chat_role_info.h"

#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/chat/chat_data.h"
#include "features/chat/chat_popup.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "gui/markup_escape.h"
#include "protocol/module_chat.pb.h"
#include "protocol/module_define.pb.h"
#include "ui/widgets/card_base.h"
#include "ui/widgets/card_creater.h"
#include "ui/widgets/ui_widget_depth_fixer.h"

namespace features::chat {

namespace {
constexpr int kHeroCardType = 4;
constexpr int kCardDepth = 3;
}  // namespace

void ChatRoleInfo::awake() { bindButtons(); }

// Called from awake and from setData, since the card can be given a record while still inactive,
// before awake has run; m_bound keeps a second call from subscribing each click twice.
void ChatRoleInfo::bindButtons() {
    if (m_bound) return;
    m_bound = true;
    const engine::Ref<ChatRoleInfo> self(this);
    const auto bind = [&](engine::GameObject* go, void (ChatRoleInfo::*fn)()) {
        if (!go) return;
        m_subs += gui::UIEventListener::Get(*go)->subscribeClick([self, fn](engine::GameObject&) {
            if (self) (self.get()->*fn)();
        });
    };
    bind(mPrivateChat.get(), &ChatRoleInfo::OnPrivateChat);
    bind(mChatShield.get(), &ChatRoleInfo::OnChatShield);
    bind(mCloseBtn.get(), &ChatRoleInfo::OnCloseHandle);
    bind(mMask.get(), &ChatRoleInfo::OnCloseHandle);
}

void ChatRoleInfo::setData(std::shared_ptr<const module_chat::PBMsgChatRoleInfoRes> record) {
    if (!record) return;
    data = std::move(record);
    bindButtons();
    const module_define::PBRoleDisplay& role = data->role_display();
    if (engine::GameObject* root = mCardRoot.get()) {
        // The previous role's card goes first, or a second record would stack its card on the old
        // one. When CreateCard gives null the slot stays empty and the labels are still filled.
        for (engine::GameObject* old : root->children()) engine::destroyNow(old);
        if (ui::CardBase* card = ui::CardCreater::CreateCard(role.face_id(), role.face_id(), kHeroCardType, false)) {
            engine::GameObject* go = card->gameObject();
            go->transform().setParent(&root->transform(), false);
            go->transform().setLocalPosition({0, 0, 0});
            ui::UIWidgetDepthFixer::setBaseDepth(*go, kCardDepth);
        }
    }
    // Names are typed by players, so they are escaped to show as written instead of being read as
    // label markup.
    if (gui::UILabel* name = mChatNameLabel.get()) name->setText(gui::escapeMarkup(role.role_name()));
    if (gui::UILabel* level = mChatLevelLabel.get()) level->setText(std::to_string(role.role_lvl()));
    if (gui::UILabel* guild = mGuildLabel.get())
        guild->setText(data->guild_name().empty() ? core::LanguageUtil::Get("NoGuild") : gui::escapeMarkup(data->guild_name()));
    gameObject()->setActive(true);
}

void ChatRoleInfo::OnPrivateChat() {
    gameObject()->setActive(false);
    if (ChatPopup* popup = mChatPopup.get()) popup->OnChatNameClick(data);
}

void ChatRoleInfo::OnChatShield() {
    gameObject()->setActive(false);
    // Without role_display, protobuf would hand back a default message, and role id 0 would be
    // shielded.
    if (!data || !data->has_role_display()) return;
    // Blocked by role (and server), so a rename does not undo it.
    ChatData::Instance().ShieldRole(data->role_display().role_id(), data->role_display().erating_id());
}

void ChatRoleInfo::OnCloseHandle() { gameObject()->setActive(false); }

void ChatRoleInfo::describe(engine::Fields& f) {
    f.ref("mPrivateChat", &ChatRoleInfo::mPrivateChat)
        .ref("mChatShield", &ChatRoleInfo::mChatShield)
        .ref("mCloseBtn", &ChatRoleInfo::mCloseBtn)
        .ref("mMask", &ChatRoleInfo::mMask)
        .ref("mCardRoot", &ChatRoleInfo::mCardRoot)
        .ref("mChatNameLabel", &ChatRoleInfo::mChatNameLabel)
        .ref("mChatLevelLabel", &ChatRoleInfo::mChatLevelLabel)
        .ref("mGuildLabel", &ChatRoleInfo::mGuildLabel)
        .ref("mChatPopup", &ChatRoleInfo::mChatPopup);
}

}  // namespace features::chat
