/*
 * Runs a paid rename from the price to the server's result. Opening the popup sends the price
 * request, and the answers come back as messages that one handler sorts by id. The rename button
 * leads through the name check and a confirmation alert to the rename request; the player's stored
 * name changes only when a result reports success. Two flags steer this: the button does nothing
 * until the price has arrived, and a sent rename blocks another until a result or a server error
 * clears the flag.
 */
#include "app/login/role_rename_popup.h"

#include "app/player_data.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_drop.pb.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"

namespace app {

bool RoleRenameRequest::RoleRenameConsumeReq() {
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_ROLE_RENAME_CONSUME_REQ,
                                                        module_core::PBMsgRoleRenameConsumeReq{});
}

bool RoleRenameRequest::RoleRenameReq(const std::string& name) {
    module_core::PBMsgRoleRenameReq request;
    request.set_name(name);
    return net::NetManager::Instance().SendPbNetMessage(module_core::ID_C2S_ROLE_RENAME_REQ,
                                                        request);
}

void RoleRenamePopup::describe(engine::Fields& f) { PanelBase::describe(f); }

void RoleRenamePopup::bindWidgets() {
    _currentNameLb = bind<gui::UILabel>("offset/CurrentName");
    _consumeLb = bind<gui::UILabel>("offset/Consume");
    _renameBtn = bindObject("offset/ButtonRename");
    _CloseButton = bindObject("offset/ButtonClose");
    _maskClick = bindObject("Mask");
    _newName = bind<gui::UIInput>("offset/NewName");
    if (_newName) _newName->setActiveTextColor(engine::Color{0, 0, 0, 1});
}

void RoleRenamePopup::bindEvents() {
    onClick(_renameBtn.get(), [this] { onRename(); });
    onClick(_CloseButton.get(), [this] { ClosePopup(); });
    onClick(_maskClick.get(), [this] { ClosePopup(); });
    for (int32_t id : {core::MsgID::ROLE_RENAME_RESULT, core::MsgID::ROLE_RENAME_CONSUME,
                       core::MsgID::ON_SERVER_ERROR}) {
        subscribe(id, [this](int32_t msgID, const core::BundlePtr& bundle) {
            HandleMessage(msgID, bundle);
        });
    }
}

void RoleRenamePopup::start() {
    // The base's start binds the widgets, so it comes before the request whose answer fills the
    // price label.
    PanelBase::start();
    // The price comes with the answer; until then the rename button does nothing.
    RoleRenameRequest::RoleRenameConsumeReq();
}

void RoleRenamePopup::refresh() {
    if (_currentNameLb) _currentNameLb->setText(PlayerData::Instance().roleName);
    // Before the price is in, the label keeps the text it has; setConsume calls refresh again once
    // there is a number to show.
    if (m_priceKnown && _consumeLb)
        _consumeLb->setText(core::LanguageUtil::Get("Common_Num", {std::to_string(consum)}));
}

std::string RoleRenamePopup::newName() const { return _newName ? _newName->value() : std::string(); }

void RoleRenamePopup::setNewNameText(const std::string& text) {
    if (_newName) _newName->setValue(text);
}

bool RoleRenamePopup::checkName() {
    // The typed text is stored before it is checked, and RenameReq later sends this copy. What
    // goes out is therefore the name that passed here, whatever the field holds by the time the
    // alert is answered.
    _rename = newName();
    auto toast = [](const char* key) {
        net::netServices().showToast(core::LanguageUtil::Get(key), net::ToastLength::Short);
    };
    if (_rename.empty()) {
        toast("Role_Rename_Toast_Null");
        return false;
    }
    if (_rename == PlayerData::Instance().roleName) {
        toast("Role_Rename_Toast_Same");
        return false;
    }
    return true;
}

void RoleRenamePopup::onRename() {
    // The player confirms a paid action: only with the price in, and once per answer.
    if (!m_priceKnown || m_renamePending) return;
    if (checkName()) ShowAlert();
}

void RoleRenamePopup::ShowAlert() {
    auto alert = std::make_shared<ui::AlertData>(
        "", core::LanguageUtil::Get("Role_Rename_Consume_content", {std::to_string(consum)}), true);
    alert->labelOK = core::LanguageUtil::Get("Role_Rename_btn");
    // The alert may be answered after the popup is gone, so the handler holds a reference it can
    // test instead of a bare this.
    engine::Ref<RoleRenamePopup> self(this);
    alert->setOKHandler<int>(
        [self](int) {
            if (self) self->RenameReq();
        },
        0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void RoleRenamePopup::RenameReq() {
    // Tested again here because the flag is set on sending, not on opening the alert: if two
    // alerts were opened before either was confirmed, the first OK sends and the second does
    // nothing.
    if (m_renamePending) return;
    // A request that could not be sent leaves the flag clear, as no answer would come to clear it.
    if (RoleRenameRequest::RoleRenameReq(_rename)) m_renamePending = true;
}

void RoleRenamePopup::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    if (msgID == core::MsgID::ROLE_RENAME_CONSUME) {
        auto res = bundle && bundle->contains("res")
                       ? bundle->getValue<std::shared_ptr<module_core::PBMsgRoleRenameConsumeRes>>("res")
                       : nullptr;
        // An answer without a price entry is dropped, so m_priceKnown keeps its value. The price
        // is the first entry's number: a first props_num of 50 makes consum 50.
        if (!res || !res->has_consume() || res->consume().props_list_size() < 1) return;
        setConsume(res->consume().props_list(0).props_num());
    } else if (msgID == core::MsgID::ROLE_RENAME_RESULT) {
        // Cleared before the answer is examined, so a refused or empty result also frees the
        // button.
        m_renamePending = false;
        auto res = bundle && bundle->contains("res")
                       ? bundle->getValue<std::shared_ptr<module_core::PBMsgRoleRenameRes>>("res")
                       : nullptr;
        // On a refusal the popup stays open with the typed name for another try.
        if (!res || !res->success()) return;
        if (!res->new_role_name().empty()) SetNewName(res->new_role_name());
        ClosePopup();
    } else if (msgID == core::MsgID::ON_SERVER_ERROR) {
        // A refusal by error notice: the name is unchanged and the player may try again.
        m_renamePending = false;
    }
}

void RoleRenamePopup::SetNewName(const std::string& newName) {
    // The name is written before the message goes out: the message carries no bundle, so listeners
    // have to read the new name from PlayerData.
    PlayerData::Instance().roleName = newName;
    core::MsgManager::Instance().SendMsg(core::MsgID::UPDATE_ROLE_BASE_INFO, nullptr);
}

void RoleRenamePopup::setConsume(int price) {
    consum = price;
    // Set before refresh, which writes the price only when this flag is true.
    m_priceKnown = true;
    refresh();
}

void RoleRenamePopup::ClosePopup() { ui::PanelManager::Instance().ClosePopup(gameObject()); }

bool RoleRenamePopup::onBackKey() {
    ClosePopup();
    return true;
}

}  // namespace app
