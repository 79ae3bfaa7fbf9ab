// The login screen ("panels/LoginPanel"): the first screen of every run and the one every
// logout returns to. It drives the road to the game server: notices, the platform login and the
// server list side by side, the server choice, then the login request on enter game.
#pragma once

#include <cstdint>
#include <string>

#include "app/login/login_notice.h"
#include "app/login/screen_textures.h"
#include "app/login/server_list.h"
#include "core/bundle.h"
#include "engine/object.h"
#include "net/net_services.h"
#include "ui/framework/panel_base.h"

namespace engine {
class GameObject;
}
namespace gui {
class TweenAlpha;
class UILabel;
class UITexture;
}

namespace app {

class LoginPanel : public ui::PanelBase {
public:
    using EMLoginFrom = net::LoginFrom;
    static constexpr const char* kPath = "panels/LoginPanel";
    // Presses of enter game closer together than this (device clock) are ignored.
    static constexpr std::int64_t kClickGuardMs = 3000;

    // Opens the screen as the scene screen with {"FromWhere": fromWhere}.
    static void ChangeLoginPanel(EMLoginFrom fromWhere);

    void onEnable() override;
    void start() override;
    void initialize(const core::BundlePtr& bundle) override;
    void onDestroy() override;
    void update() override;

    // Redraws the buttons for the platform login state (the screen's refresh).
    void setBtnStatus();
    void TryLoginPlatform();
    void TryLoginGame();
    void TryShowServerListError();
    void TryShowNoticePanel();
    void onSelectServer();
    void onServerListLoaded(ServerListPtr serverlist);
    void onServerSelected(const ServerList::ServerListItem& server);
    void LogoutPlatform();
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle);

    // The consent gate (LawStatePopup::isShowLaw).
    static bool isShowLaw();
    // WeChat and QQ logins of the QQ/WeChat channel.
    void TryLoginTencentPlatform(const std::string& loginType);
    // The consent tick, the consent text and the popup's agreement.
    void Btn_Privacy_Select();
    void Btn_Privacy_Show();
    void LawStateAgree();

    // The text notice panel: its packaged text, opened by its button, closed by either of its
    // own. `LoadShilingTxt` reads the text again.
    static constexpr const char* kShiLingFile = "txtConfig/shiling.txt";
    // The text's address in the packaged folder.
    static std::string shiLingAddress();
    void btnShiLingOnClick();
    void shilingbtnExitOnClick();
    void shilingbtnOKOnClick();
    void LoadShilingTxt();
    // Shows the address in the native web view, with this screen as the receiver of its
    // answers; an empty address does nothing. No flow of the screen calls it.
    void showHtmlNotice(const std::string& url);

    static constexpr const char* kMusic = "audio/music/login";
    // The button effect (on the second platform-login button and on enter game), the logo and
    // the flower effects, made once at start under their anchors.
    static constexpr const char* kButtonEffect = "effects/UI/BtnFight/BtnFight";
    static constexpr const char* kLogoEffect = "effects/UI/logo/UI_logo";
    static constexpr const char* kFlowerEffect = "effects/UI/homepage/homepage";
    engine::Ref<engine::GameObject> mbtnEffect, mbtnEffect2, mLogoEffect, mFlowerEffect;
    float mEffectScale = 1;
    // The corner decoration's texture.
    static constexpr const char* kPatternTexture = "textures/backgrounds/pattern_taohua.png";
    // The alpha pulse of the platform-login button while its second variant shows.
    engine::Ref<gui::TweenAlpha> ta;

    ServerListPtr mServerList;
    int mServerId = 0;
    ServerTag mTag = ServerTag::None;
    std::int64_t timestamp = 0;
    EMLoginFrom mFromWhere = EMLoginFrom::Common;

    static void describe(engine::Fields& f);
    // The icon preload the platform login's completion starts: it runs in the first update
    // once the configuration is read.
    void startIconPreload();

protected:
    void bindWidgets() override;
    void bindEvents() override;
    // The version, the info labels and which login buttons show for the platform state.
    void refresh() override;

private:
    void loadServerList();
    // Takes every icon of the preload table from the atlas and gives it back.
    static void preloadIcons();
    // The labels, the text notice, the effects and the button pulses of the start.
    void startDecorations();
    void createEffects();
    void destroyEffects();
    void pulseLoginPlatform();
    void refreshInfoLabels(bool loggedIn);

    engine::Ref<engine::GameObject> btnLoginGame, btnLoginPlatform, btnSelectServer,
        btnLogoutPlatform;
    engine::Ref<engine::GameObject> btnLoginPlatformWechat, btnLoginPlatformQQ,
        user_Privacy_Agreement, btn_Privacy_Select, btn_Privacy_Select_Sprite, btn_Privacy_Show;
    engine::Ref<gui::UILabel> textCurServer, textVersion;
    engine::Ref<engine::GameObject> btnLoginPlatform2, btnShiLing, shiLingShow, shilingbtnExit,
        shilingbtnOK, m_AccountTypeGo, logoEffectRoot, flowerEffectRoot;
    engine::Ref<gui::UILabel> shilingLabel, textShowKeFu, m_AccountTypeLabel;
    engine::Ref<gui::UITexture> topRightTex;
    ScreenTextures m_textures;
    bool m_iconPreloadPending = false;
    // A platform login stopped because the SDK had not answered its init yet.
    bool m_loginAwaitsSdkInit = false;
};

// Registers the login screen's component type with the engine's templates.
void registerLoginComponents();

// Points the network client's way back to the login screen at this screen.
void installLoginPanelSlot();

}  // namespace app
