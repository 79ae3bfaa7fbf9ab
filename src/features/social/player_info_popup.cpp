#include "features/social/player_info_popup.h"

#include "app/login/role_rename_popup.h"
#include "app/player_data.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "gui/event_listener.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace features {

void PlayerInfoPopup::describe(engine::Fields& f) { PanelBase::describe(f); }

void PlayerInfoPopup::bindWidgets() {
    engine::GameObject* name = gameObject()->findPath("offset/RoleName");
    m_labName = name ? name->getComponent<gui::UILabel>() : nullptr;
    m_btnRename = gameObject()->findPath("offset/BtnRename");
    m_btnClose = gameObject()->findPath("offset/BtnClose");
}

void PlayerInfoPopup::start() {
    bindWidgets();
    if (m_labName) m_labName->setText(app::PlayerData::Instance().roleName);
    if (m_btnRename)
        m_subs += gui::UIEventListener::Get(*m_btnRename)
                      ->subscribeClick([this](engine::GameObject&) { onRename(); }, this);
    if (m_btnClose)
        m_subs += gui::UIEventListener::Get(*m_btnClose)
                      ->subscribeClick([this](engine::GameObject&) { onClose(); }, this);
    // A rename shows the new name here at once.
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::UPDATE_ROLE_BASE_INFO,
        [this](int32_t, const core::BundlePtr&) {
            if (m_labName) m_labName->setText(app::PlayerData::Instance().roleName);
        },
        this, "PlayerInfoPopup");
    PanelBase::start();
}

void PlayerInfoPopup::onRename() {
    ui::PanelManager::Instance().ShowPopup(app::RoleRenamePopup::kPath, nullptr);
}

void PlayerInfoPopup::onClose() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool PlayerInfoPopup::onBackKey() {
    onClose();
    return true;
}

void registerProfileComponents() {
    engine::ComponentTypes::add<PlayerInfoPopup>("PlayerInfoPopup");
}

}  // namespace features
