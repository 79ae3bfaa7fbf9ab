#include "assets/textures/texture_loader.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/drag_forwarder.h"
#include "gui/tweens.h"
#include "platform/plat_form_interface.h"
#include "platform/wp8_account_screens.h"
#include "platform/wp8_platform_state.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/platform_ui/wp8_user_login_popup.h"
#include "ui/framework/platform_ui/wp8_user_protocol_popup.h"
#include "ui/framework/widget_ops.h"

namespace ui {

using platform::WP8UserControl;

namespace {

void toast(const std::string& text) {
    PanelManager::Instance().ShowToast(ToastData::ToastShort(text));
}

void toastKey(const char* key) {
    toast(core::LanguageUtil::Get(key));
}

std::string valueOf(const engine::Ref<gui::UIInput>& input) {
    return input ? input->value() : std::string();
}

void setValue(const engine::Ref<gui::UIInput>& input, const std::string& text) {
    if (input) input->setValue(text);
}

}  // namespace

// ---- the saved-name list ----

void WP8UserNameItem::setUserName(const std::string& name, bool isCurrent, bool first) {
    if (_UserName) _UserName->setText(name);
    setShown(_IsCurrent, isCurrent);
    setShown(_SeperaterTop, !first);
}

void WP8UserNameItem::start() {
    m_click = gui::UIEventListener::Get(*gameObject())->subscribeClick(
        [this](engine::GameObject&) {
            if (onSelected) onSelected(_UserName ? _UserName->text() : std::string());
        },
        this);
}

void WP8UserNameItem::describe(engine::Fields& f) {
    f.ref("_SeperaterTop", &WP8UserNameItem::_SeperaterTop);
    f.ref("_UserName", &WP8UserNameItem::_UserName);
    f.ref("_IsCurrent", &WP8UserNameItem::_IsCurrent);
    f.value("_Height", &WP8UserNameItem::_Height);
}

void WP8UserNameSelector::start() {
    setShown(_UserNameItem, false);
    if (_ScrollPanel) m_changeId = _ScrollPanel->addOnChange([this] { onPanelChange(); });
}

void WP8UserNameSelector::onDestroy() {
    if (_ScrollPanel && m_changeId) _ScrollPanel->removeOnChange(m_changeId);
}

void WP8UserNameSelector::onPanelChange() {
    for (engine::BoxCollider* collider : gameObject()->getComponentsInChildren<engine::BoxCollider>(true)) {
        engine::GameObject* go = collider->gameObject();
        if (go->getComponent<gui::UIDragScrollView>()) continue;
        go->addComponent<gui::UIDragScrollView>()->setScrollView(_ScrollView.get());
    }
}

void WP8UserNameSelector::SetUserNames(const std::vector<std::string>& names,
                                       const std::string& current) {
    Clear();
    if (!_UserNameItem) return;
    engine::Transform* parent = _UserNameItem->transform().parent();
    std::vector<float> heights;
    for (size_t i = 0; i < names.size(); ++i) {
        engine::GameObject* go =
            engine::instantiate(*_UserNameItem, parent ? parent->gameObject() : nullptr);
        go->transform().setLocalScale(_UserNameItem->transform().localScale());
        go->setActive(true);
        auto* item = go->getComponent<WP8UserNameItem>();
        if (!item) continue;
        item->setUserName(names[i], names[i] == current, i == 0);
        item->onSelected = [this](const std::string& name) {
            if (onSelected) onSelected(name);
        };
        heights.push_back(item->_Height);
        mCurItems.emplace_back(item);
    }
    platform::NameListLayout layout = platform::layoutNameList(heights, _MaxHeight);
    for (size_t i = 0; i < mCurItems.size(); ++i)
        mCurItems[i]->transform().setLocalPosition({0, layout.itemY[i], 0});
    if (_ScrollPanel) {
        engine::Vec4 clip = _ScrollPanel->baseClipRegion();
        _ScrollPanel->setBaseClipRegion({clip.x, layout.clipCenterY, clip.z, layout.clipHeight});
    }
    if (_ScrollCollider) {
        engine::Vec3 c = _ScrollCollider->center();
        engine::Vec3 s = _ScrollCollider->size();
        _ScrollCollider->setCenter({c.x, layout.colliderCenterY, c.z});
        _ScrollCollider->setSize({s.x, layout.colliderHeight, s.z});
    }
    if (_Background) _Background->setHeight(static_cast<int>(layout.backgroundHeight));
}

void WP8UserNameSelector::Clear() {
    for (auto& item : mCurItems)
        if (item) engine::destroyNow(item->gameObject());
    mCurItems.clear();
}

void WP8UserNameSelector::describe(engine::Fields& f) {
    f.ref("_UserNameItem", &WP8UserNameSelector::_UserNameItem);
    f.ref("_Background", &WP8UserNameSelector::_Background);
    f.ref("_ScrollPanel", &WP8UserNameSelector::_ScrollPanel);
    f.ref("_ScrollView", &WP8UserNameSelector::_ScrollView);
    f.ref("_ScrollCollider", &WP8UserNameSelector::_ScrollCollider);
    f.value("_MaxHeight", &WP8UserNameSelector::_MaxHeight);
}

// ---- the login popup ----

void WP8UserLoginPopup::bindWidgets() {
    _texturePattern = bind<gui::UITexture>("offset/Pattern");
    _LoginModule = bindObject("offset/LoginModule");
    _registerModule = bindObject("offset/RegisterModule");
    _userName = bind<gui::UIInput>("offset/LoginModule/UserName");
    _btnUserNameMore = bindObject("offset/LoginModule/ButtonUserNameMore");
    _userNameSelector = bind<WP8UserNameSelector>("offset/UserNameSelector");
    _userNameSelectorMask = bindObject("offset/UserNameSelectorMask");
    _password = bind<gui::UIInput>("offset/LoginModule/Password");
    _btnRememberPwd = bindObject("offset/LoginModule/ButtonRememberPwd");
    _rememberPwdCheck = bindObject("offset/LoginModule/ButtonRememberPwd/Check");
    _btnForgetPwd = bindObject("offset/LoginModule/ButtonForgetPwd");
    _btnGoToRegister = bindObject("offset/LoginModule/ButtonGoToRegister");
    _btnLogin = bindObject("offset/LoginModule/ButtonLogin");
    _newUserName = bind<gui::UIInput>("offset/RegisterModule/NewUserName");
    _newPassword = bind<gui::UIInput>("offset/RegisterModule/NewPassword");
    _newPasswordConfirm = bind<gui::UIInput>("offset/RegisterModule/NewPasswordConfirm");
    _btnFastRegister = bindObject("offset/RegisterModule/ButtonFastRegister");
    _btnRegister = bindObject("offset/RegisterModule/ButtonRegister");
    _btnClose = bindObject("offset/ButtonClose");

    for (auto* field : {&_password, &_newPassword, &_newPasswordConfirm})
        if (*field) (*field)->setPassword(true);
    if (_userNameSelector) _userNameSelector->gameObject()->setActive(false);
    setShown(_userNameSelectorMask, false);
    if (_texturePattern) {
        engine::Ref<WP8UserLoginPopup> self(this);
        assets::TextureLoader::Load<int>(
            kPatternTexture,
            [self](std::shared_ptr<engine::Texture2D> texture, int) {
                if (!texture) return;
                if (!self || !self->_texturePattern) {
                    assets::TextureLoader::Unload(texture);
                    return;
                }
                if (self->m_pattern) assets::TextureLoader::Unload(self->m_pattern);
                self->m_pattern = texture;
                self->_texturePattern->setMainTexture(texture);
            },
            0);
    }
}

void WP8UserLoginPopup::bindEvents() {
    if (_userNameSelector)
        _userNameSelector->onSelected = [this](const std::string& name) { onUserNameSelected(name); };
    onClick(_userNameSelectorMask.get(), [this] { closeNameList(); });
    onClick(_btnUserNameMore.get(), [this] { onUserNameMore(); });
    onClick(_btnRememberPwd.get(), [this] { onRememberPwd(); });
    onClick(_btnForgetPwd.get(), [this] { onForgetPwd(); });
    onClick(_btnGoToRegister.get(), [this] { onGoToRegister(); });
    onClick(_btnLogin.get(), [this] { onLogin(); });
    onClick(_btnClose.get(), [this] { onExit(); });
    onClick(_btnFastRegister.get(), [this] { onFastRegister(); });
    onClick(_btnRegister.get(), [this] { onRegister(); });
}

void WP8UserLoginPopup::initialize(const core::BundlePtr& bundle) {
    if (bundle) mOnLoginFinish = bundle->getValue<LoginFinish>(platform::WP8PlatformState::kOnFinish);
    try {
        WP8UserControl::Init();
        m_ownsAccounts = true;
    } catch (const std::logic_error& e) {
        // A second login popup: the first one keeps the accounts.
        engine::Log::error(std::string("WP8UserLoginPopup: ") + e.what());
    }
    // The fields start with the account last used.
    if (WP8UserControl* users = WP8UserControl::Instance())
        onUserNameSelected(users->getDefaultUser());
}

void WP8UserLoginPopup::refresh() {
    setShown(_LoginModule, m_loginShown);
    setShown(_registerModule, !m_loginShown);
}

void WP8UserLoginPopup::showModule(bool login) {
    m_loginShown = login;
    refresh();
}

void WP8UserLoginPopup::closeNameList() {
    if (_userNameSelector) _userNameSelector->gameObject()->setActive(false);
    setShown(_userNameSelectorMask, false);
}

void WP8UserLoginPopup::onUserNameSelected(const std::string& name) {
    if (name.empty()) return;
    closeNameList();
    setValue(_userName, name);
    WP8UserControl* users = WP8UserControl::Instance();
    if (!users) return;
    if (std::optional<platform::WP8UserData> user = users->getUser(name)) {
        setValue(_password, user->savePassword ? user->password : std::string());
        setShown(_rememberPwdCheck, user->savePassword);
    }
}

void WP8UserLoginPopup::onUserNameMore() {
    if (!_userNameSelector) return;
    engine::GameObject* list = _userNameSelector->gameObject();
    if (list->activeSelf()) {
        closeNameList();
        return;
    }
    list->setActive(true);
    setShown(_userNameSelectorMask, true);
    std::vector<std::string> names;
    if (WP8UserControl* users = WP8UserControl::Instance())
        for (const auto& [name, user] : users->getSavedUsers()) names.push_back(name);
    _userNameSelector->SetUserNames(names, valueOf(_userName));
    // The list flips open downward.
    list->transform().setLocalEulerAngles({90, 0, 0});
    gui::TweenRotation::Begin(*list, 0.18, {0, 0, 0});
}

void WP8UserLoginPopup::onRememberPwd() {
    setShown(_rememberPwdCheck, !shown(_rememberPwdCheck));
}

void WP8UserLoginPopup::onGoToRegister() {
    auto bundle = core::Bundle::create();
    engine::Ref<WP8UserLoginPopup> self(this);
    bundle->setValue<WP8UserProtocolPopup::Finish>("on_finish", [self](bool accepted) {
        if (self && accepted) self->showModule(false);
    });
    PanelManager::Instance().ShowPopup(WP8UserProtocolPopup::kPath, bundle);
}

void WP8UserLoginPopup::onLogin() {
    const std::string name = valueOf(_userName);
    const std::string password = valueOf(_password);
    if (name.empty()) return toastKey("WP8Login_NoUserName");
    if (password.empty()) return toastKey("WP8Login_NoPassword");
    WP8UserControl* users = WP8UserControl::Instance();
    if (!users) return;
    engine::Ref<WP8UserLoginPopup> self(this);
    users->UserLogin(name, password, [self, name, password](std::optional<std::string> error,
                                                           std::optional<std::string> token) {
        if (!self) return;
        if (!token) {
            if (error && !error->empty()) toast(*error);
            return;
        }
        const bool remember = shown(self->_rememberPwdCheck);
        if (WP8UserControl* users = WP8UserControl::Instance()) {
            users->addUser(name, remember ? password : std::string(), remember);
            users->setDefaultUser(name);
        }
        self->mFailedLogin = false;
        LoginFinish finish = self->mOnLoginFinish;
        PanelManager::Instance().ClosePopup(self->gameObject());
        if (finish) finish(name, *token);
    });
}

void WP8UserLoginPopup::onRegister() {
    const std::string name = valueOf(_newUserName);
    const std::string password = valueOf(_newPassword);
    if (name.empty()) return toastKey("WP8Login_NoUserName");
    if (password.empty()) return toastKey("WP8Login_NoPassword");
    if (valueOf(_newPasswordConfirm) != password) return toastKey("WP8Login_TwoPasswordsDonotMatch");
    SendRegisterData(name, password);
}

void WP8UserLoginPopup::SendRegisterData(const std::string& name, const std::string& password) {
    WP8UserControl* users = WP8UserControl::Instance();
    if (!users) return;
    engine::Ref<WP8UserLoginPopup> self(this);
    users->Register(name, password, [self, name, password](std::optional<std::string> error) {
        if (!self) return;
        if (error) {
            toast(*error);
            return;
        }
        setValue(self->_userName, name);
        setValue(self->_password, password);
        self->showModule(true);
    });
}

void WP8UserLoginPopup::onFastRegister() {
    WP8UserControl* users = WP8UserControl::Instance();
    if (!users) return;
    engine::Ref<WP8UserLoginPopup> self(this);
    users->FastRegister([self](std::optional<std::string> name, std::optional<std::string> password) {
        if (!self || !name || !password || name->empty() || password->empty()) return;
        self->SendRegisterData(*name, *password);
        // The player learns the generated name; the password is remembered on this device and
        // shown only as stars, like every password field.
        std::string hidden(password->size(), '*');
        PanelManager::Instance().ShowAlert(std::make_shared<AlertData>(
            core::LanguageUtil::Get("WP8FastRegister_Title"),
            core::LanguageUtil::Get("WP8FastRegister_Content", {*name, hidden}), false));
    });
}

void WP8UserLoginPopup::onExit() {
    PanelManager::Instance().ClosePopup(gameObject());
}

void WP8UserLoginPopup::onDestroy() {
    if (m_pattern) {
        assets::TextureLoader::Unload(m_pattern);
        m_pattern.reset();
    }
    if (m_ownsAccounts) WP8UserControl::DeInit();
    if (mFailedLogin) {
        if (platform::PlatFormInterface* facade = platform::PlatFormInterface::existing())
            facade->getUser()._pfstatus = platform::PlatformUser::pf_unconnect;
    }
}

}  // namespace ui
