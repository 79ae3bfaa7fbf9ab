// The login popup of a build without the publisher's SDK ("panels/WP8UserLoginPopup"): its
// login and register forms and the list of the names saved on this device that drops down under
// the name field. The accounts and the account service are platform::WP8UserControl; these are
// their widgets. Password fields show stars only; a remembered password comes from the secure
// store and is never logged.
#pragma once

#include "engine/fields.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "gui/input_field.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/scroll_view.h"
#include "gui/texture_widget.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/panel_base.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace ui {

class WP8UserNameItem : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> _SeperaterTop;
    engine::Ref<gui::UILabel> _UserName;
    engine::Ref<engine::GameObject> _IsCurrent;
    float _Height = 40;
    std::function<void(const std::string&)> onSelected;

    void setUserName(const std::string& name, bool isCurrent, bool first);
    void start() override;
    static void describe(engine::Fields& f);

private:
    engine::Subscription m_click;
};

class WP8UserNameSelector : public core::MonoBase {
public:
    engine::Ref<engine::GameObject> _UserNameItem;
    engine::Ref<gui::UIWidget> _Background;
    engine::Ref<gui::UIPanel> _ScrollPanel;
    engine::Ref<gui::UIScrollView> _ScrollView;
    engine::Ref<engine::BoxCollider> _ScrollCollider;
    float _MaxHeight = 150;
    std::function<void(const std::string&)> onSelected;
    std::vector<engine::Ref<WP8UserNameItem>> mCurItems;

    void SetUserNames(const std::vector<std::string>& names, const std::string& current);
    void Clear();
    // Gives every collider under the list a drag-to-scroll behaviour (once each).
    void onPanelChange();

    void start() override;
    void onDestroy() override;
    static void describe(engine::Fields& f);

private:
    int m_changeId = 0;
};

class WP8UserLoginPopup : public PanelBase {
public:
    static constexpr const char* kPath = "panels/WP8UserLoginPopup";
    static constexpr const char* kPatternTexture = "textures/backgrounds/pattern_taohua.png";
    using LoginFinish = std::function<void(const std::string& userName, const std::string& token)>;

    engine::Ref<gui::UITexture> _texturePattern;
    engine::Ref<engine::GameObject> _LoginModule, _registerModule;
    engine::Ref<gui::UIInput> _userName;
    engine::Ref<engine::GameObject> _btnUserNameMore;
    engine::Ref<WP8UserNameSelector> _userNameSelector;
    engine::Ref<engine::GameObject> _userNameSelectorMask;
    engine::Ref<gui::UIInput> _password;
    engine::Ref<engine::GameObject> _btnRememberPwd, _rememberPwdCheck, _btnForgetPwd,
        _btnGoToRegister, _btnLogin;
    engine::Ref<gui::UIInput> _newUserName, _newPassword, _newPasswordConfirm;
    engine::Ref<engine::GameObject> _btnFastRegister, _btnRegister, _btnClose;
    LoginFinish mOnLoginFinish;
    bool mFailedLogin = true;

    void initialize(const core::BundlePtr& bundle) override;
    void onUserNameSelected(const std::string& name);
    void onUserNameMore();
    void closeNameList();
    void onRememberPwd();
    void onForgetPwd() {}
    void onGoToRegister();
    void onLogin();
    void onRegister();
    void SendRegisterData(const std::string& name, const std::string& password);
    void onFastRegister();
    void onExit();

    void onDestroy() override;

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The login or the register module.
    void refresh() override;

private:
    void showModule(bool login);

    std::shared_ptr<engine::Texture2D> m_pattern;
    bool m_ownsAccounts = false;
    bool m_loginShown = true;
};

// Registers the login popup's and the user agreement's component classes.
void registerPlatformScreenComponents();

}  // namespace ui
