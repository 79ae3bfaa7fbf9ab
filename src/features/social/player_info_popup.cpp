#include "features/social/player_info_popup.h"
#include "features/social/share_item.h"
#include "features/social/player_setting_popup.h"
#include "features/social/title_popup.h"

#include "app/login/role_rename_popup.h"
#include "app/player_data.h"
#include "core/msg_id.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "gui/label.h"
#include "ui/framework/panel_manager.h"

namespace features {

void PlayerInfoPopup::describe(engine::Fields& f) { PanelBase::describe(f); }

void PlayerInfoPopup::bindWidgets() {
    m_labName = bind<gui::UILabel>("offset/RoleName");
    m_btnRename = bindObject("offset/BtnRename");
    m_btnClose = bindObject("offset/BtnClose");
    m_btnTitle = bindObject("offset/BtnTitle");
    m_btnSetting = bindObject("offset/BtnSetting");
}

void PlayerInfoPopup::bindEvents() {
    onClick(m_btnRename.get(), [this] { onRename(); });
    onClick(m_btnClose.get(), [this] { onClose(); });
    onClick(m_btnTitle.get(), [this] { onTitle(); });
    onClick(m_btnSetting.get(), [this] { onSetting(); });
    // A rename shows the new name here at once.
    subscribe(core::MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { refresh(); });
}

void PlayerInfoPopup::refresh() {
    if (m_labName) m_labName->setText(app::PlayerData::Instance().roleName);
}

void PlayerInfoPopup::onRename() {
    ui::PanelManager::Instance().ShowPopup(app::RoleRenamePopup::kPath, nullptr);
}

void PlayerInfoPopup::onTitle() { TitleRequests::TitleListReq(); }

void PlayerInfoPopup::onSetting() { ui::PanelManager::Instance().ShowPopup(PlayerSettingPopup::kPath); }

void PlayerInfoPopup::onClose() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool PlayerInfoPopup::onBackKey() {
    onClose();
    return true;
}

void registerProfileComponents() {
    engine::ComponentTypes::add<PlayerInfoPopup>("PlayerInfoPopup");
    engine::ComponentTypes::add<ShareItem>("ShareItem");
    engine::ComponentTypes::add<PlayerSettingPopup>("PlayerSettingPopup");
}

}  // namespace features
