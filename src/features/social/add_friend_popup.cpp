/*
 * Wires the confirm and close buttons and turns the typed text into a friend request: onOk reads
 * the field, lets FriendRequests parse it, sends the request and closes the popup. A refused id
 * leaves the popup open, so the text can be corrected. The button, the back key and a sent request
 * all end in close().
 */
#include "features/social/add_friend_popup.h"

#include "assets/audio_manager.h"
#include "core/language_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "features/social/friend_requests.h"
#include "gui/input_field.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"

namespace features::social {

void AddFriendPopup::bindEvents() {
    onClick(m_btnOk.get(), [this] { onOk(); });
    onClick(m_btnClose.get(), [this] { close(); });
}

bool AddFriendPopup::onOk() {
    // A missing input widget counts as empty text, so nothing is sent.
    const std::string text = m_input ? m_input->value() : std::string();
    if (text.empty()) return false;
    const std::optional<int32_t> roleId = FriendRequests::parseRoleId(text);
    if (!roleId) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("Friend_Id_Invalid"), 0.8f), 0);
        return false;
    }
    if (auto* audio = assets::AudioManager::Instance()) audio->PlayAudio(8086);
    FriendRequests::AddFriendReq(*roleId);
    close();
    return true;
}

void AddFriendPopup::close() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool AddFriendPopup::onBackKey() {
    close();
    return true;
}

void AddFriendPopup::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("m_input", &AddFriendPopup::m_input)
        .ref("m_btnOk", &AddFriendPopup::m_btnOk)
        .ref("m_btnClose", &AddFriendPopup::m_btnClose);
}

}  // namespace features::social
