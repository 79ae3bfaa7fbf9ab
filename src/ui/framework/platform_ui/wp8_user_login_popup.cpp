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
#include "ui/framework/platform_ui/wp8_account_screens.h"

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

bool shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

}  // namespace

// ---- the saved-name list ----

void WP8UserNameItem::setUserName(const std::string& name, bool isCurrent, bool first) {
    if (_UserName) _UserName->setText(name);
    show(_IsCurrent, isCurrent);
    show(_SeperaterTop, !first);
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
    show(_UserNameItem, false);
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

void WP8UserLoginPopup::onClick(engine::GameObject* go, void (WP8UserLoginPopup::*handler)()) {
    if (!go) return;
    m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
        [this, handler](engine::GameObject&) { (this->*handler)(); }, this);
}

void WP8UserLoginPopup::bindWidgets() {
    auto object = [this](const char* path) -> engine::GameObject* {
        engine::Transform* t = transform().find(path);
        if (!t) engine::Log::error(gameObject()->name() + " can not find the 'Transform' at : " + path);
        return t ? t->gameObject() : nullptr;
    };
    _texturePattern = FindChildComp<gui::UITexture>("offset/Pattern");
    _LoginModule = object("offset/LoginModule");
    _registerModule = object("offset/RegisterModule");
    _userName = FindChildComp<gui::UIInput>("offset/LoginModule/UserName");
    _btnUserNameMore = object("offset/LoginModule/ButtonUserNameMore");
    _userNameSelector = FindChildComp<WP8UserNameSelector>("offset/UserNameSelector");
    _userNameSelectorMask = object("offset/UserNameSelectorMask");
    _password = FindChildComp<gui::UIInput>("offset/LoginModule/Password");
    _btnRememberPwd = object("offset/LoginModule/ButtonRememberPwd");
    _rememberPwdCheck = object("offset/LoginModule/ButtonRememberPwd/Check");
    _btnForgetPwd = object("offset/LoginModule/ButtonForgetPwd");
    _btnGoToRegister = object("offset/LoginModule/ButtonGoToRegister");
    _btnLogin = object("offset/LoginModule/ButtonLogin");
    _newUserName = FindChildComp<gui::UIInput>("offset/RegisterModule/NewUserName");
    _newPassword = FindChildComp<gui::UIInput>("offset/RegisterModule/NewPassword");
    _newPasswordConfirm = FindChildComp<gui::UIInput>("offset/RegisterModule/NewPasswordConfirm");
    _btnFastRegister = object("offset/RegisterModule/ButtonFastRegister");
    _btnRegister = object("offset/RegisterModule/ButtonRegister");
    _btnClose = object("offset/ButtonClose");

    for (auto* field : {&_password, &_newPassword, &_newPasswordConfirm})
        if (*field) (*field)->setPassword(true);
    if (_userNameSelector) {
        _userNameSelector->gameObject()->setActive(false);
        _userNameSelector->onSelected = [this](const std::string& name) { onUserNameSelected(name); };
    }
    show(_userNameSelectorMask, false);
    onClick(_userNameSelectorMask.get(), &WP8UserLoginPopup::closeNameList);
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
    onClick(_btnUserNameMore.get(), &WP8UserLoginPopup::onUserNameMore);
    onClick(_btnRememberPwd.get(), &WP8UserLoginPopup::onRememberPwd);
    onClick(_btnForgetPwd.get(), &WP8UserLoginPopup::onForgetPwd);
    onClick(_btnGoToRegister.get(), &WP8UserLoginPopup::onGoToRegister);
    onClick(_btnLogin.get(), &WP8UserLoginPopup::onLogin);
    onClick(_btnClose.get(), &WP8UserLoginPopup::onExit);
    onClick(_btnFastRegister.get(), &WP8UserLoginPopup::onFastRegister);
    onClick(_btnRegister.get(), &WP8UserLoginPopup::onRegister);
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
    if (WP8UserControl* users = WP8UserControl::Instance())
        onUserNameSelected(users->getDefaultUser());
    showModule(true);
    PanelBase::initialize(bundle);
}

void WP8UserLoginPopup::showModule(bool login) {
    show(_LoginModule, login);
    show(_registerModule, !login);
}

void WP8UserLoginPopup::closeNameList() {
    if (_userNameSelector) _userNameSelector->gameObject()->setActive(false);
    show(_userNameSelectorMask, false);
}

void WP8UserLoginPopup::onUserNameSelected(const std::string& name) {
    if (name.empty()) return;
    closeNameList();
    setValue(_userName, name);
    WP8UserControl* users = WP8UserControl::Instance();
    if (!users) return;
    if (std::optional<platform::WP8UserData> user = users->getUser(name)) {
        setValue(_password, user->savePassword ? user->password : std::string());
        show(_rememberPwdCheck, user->savePassword);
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
    show(_userNameSelectorMask, true);
    std::vector<std::string> names;
    if (WP8UserControl* users = WP8UserControl::Instance())
        for (const auto& [name, user] : users->getSavedUsers()) names.push_back(name);
    _userNameSelector->SetUserNames(names, valueOf(_userName));
    // The list flips open downward.
    list->transform().setLocalEulerAngles({90, 0, 0});
    gui::TweenRotation::Begin(*list, 0.18, {0, 0, 0});
}

void WP8UserLoginPopup::onRememberPwd() {
    show(_rememberPwdCheck, !shown(_rememberPwdCheck));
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
