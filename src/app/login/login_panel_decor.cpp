// The login screen's decorations: the customer-service and account-type labels, the text
// notice panel, the effects, the button pulses, the music and the web-view notice.
#include "app/login/login_panel.h"
#include "app/main_component.h"
#include "app/login/packaged_text.h"
#include "assets/audio_manager.h"
#include "assets/effects/effect_scalers.h"
#include "core/language_util.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/label.h"
#include "gui/tweens.h"
#include "platform/plat_form_interface.h"
#include "platform/plugin_tool.h"

namespace app {

namespace {

constexpr float kPulseScale = 1.05f;
constexpr float kPulseAlpha = 0.7f;
constexpr double kPulseSeconds = 1.5;

// Takes a null button without complaint, so callers pass whatever the binding gave them. The
// ping-pong style makes the button swing back and forth instead of stopping at the enlarged size.
void pulseScale(engine::GameObject* go) {
    if (!go) return;
    gui::TweenScale* tween =
        gui::TweenScale::Begin(*go, kPulseSeconds, {kPulseScale, kPulseScale, kPulseScale});
    if (!tween) return;
    tween->setMethod(gui::TweenMethod::EaseInOut);  // the sine in-out curve
    tween->setStyle(gui::TweenStyle::PingPong);
}

}  // namespace

void LoginPanel::startDecorations() {
    // The notice starts hidden and opens by its button; its text is read meanwhile, so the label
    // can be filled while the panel is closed.
    if (shiLingShow) shiLingShow->setActive(false);
    LoadShilingTxt();
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    if (textShowKeFu) textShowKeFu->setText(pf.GetshowKeFu());
    if (m_AccountTypeLabel) m_AccountTypeLabel->setText("");
    if (m_AccountTypeGo) m_AccountTypeGo->setActive(false);
    // createEffects reads the parent's scale without a check of its own, so this return has to
    // stay ahead of it. A screen without a parent still gets its labels and notice text, but no
    // effects, corner texture or pulses.
    if (!gameObject()->transform().parent()) return;
    createEffects();
    m_textures.load(kPatternTexture, topRightTex, true);
    pulseScale(btnLoginGame.get());
    pulseScale(btnLoginPlatform2.get());
}

void LoginPanel::createEffects() {
    // The parent's x scale stands for the whole scale: with a parent at 0.8, each effect that
    // carries a LogoEffectScaler gets Resize(0.8).
    mEffectScale = gameObject()->transform().parent()->localScale().x;
    auto make = [this](engine::Ref<engine::GameObject>& effect, const char* path,
                       engine::GameObject* anchor) {
        // An effect that already exists is kept, so a second call adds no copy on the same anchor.
        if (effect || !anchor) return;
        // A missing template costs only its own effect: the warning is logged and the remaining
        // ones are still made.
        if (!engine::Templates::exists(path)) {
            engine::Log::warning(std::string("login effect missing: ") + path);
            return;
        }
        effect = engine::Templates::instantiate(path, anchor);
        if (!effect) return;
        engine::Transform& t = effect->transform();
        // Clears whatever placement the template brings, so that the effect sits exactly on its
        // anchor.
        t.setLocalPosition({0, 0, 0});
        t.setLocalScale({1, 1, 1});
        t.setLocalEulerAngles({0, 0, 0});
        if (auto* scaler = effect->getComponent<assets::LogoEffectScaler>())
            scaler->Resize(mEffectScale);
    };
    make(mbtnEffect, kButtonEffect, btnLoginPlatform2.get());
    make(mbtnEffect2, kButtonEffect, btnLoginGame.get());
    make(mLogoEffect, kLogoEffect, logoEffectRoot.get());
    make(mFlowerEffect, kFlowerEffect, flowerEffectRoot.get());
}

void LoginPanel::destroyEffects() {
    for (engine::Ref<engine::GameObject>* effect :
         {&mbtnEffect, &mbtnEffect2, &mLogoEffect, &mFlowerEffect}) {
        // Clearing the reference as well matters because createEffects skips any reference that is
        // still set.
        if (*effect) engine::destroy(effect->get());
        *effect = nullptr;
    }
}

void LoginPanel::pulseLoginPlatform() {
    // Asks for activeInHierarchy, not just a bound widget: the pulse belongs to the time when the
    // second button is really showing, hidden ancestors included.
    if (!btnLoginPlatform || !btnLoginPlatform2 || !btnLoginPlatform2->activeInHierarchy()) return;
    gui::TweenAlpha* tween = gui::TweenAlpha::Begin(*btnLoginPlatform, kPulseSeconds, kPulseAlpha);
    if (!tween) return;
    tween->setStyle(gui::TweenStyle::PingPong);
    ta = tween;
}

void LoginPanel::refreshInfoLabels(bool loggedIn) {
    platform::PlatFormInterface& pf = platform::PlatFormInterface::Instance();
    if (textShowKeFu) {
        textShowKeFu->gameObject()->setActive(true);
        textShowKeFu->setText(pf.GetshowKeFu());
    }
    // All three conditions must hold. A logged-in player with isTaiwanSpecial() true and platform
    // code "zidiz" gets no account-type row, and neither does anyone logged out.
    const bool accountType = loggedIn && pf.isTaiwanSpecial() && pf.gamePlatformCode() != "zidiz";
    if (m_AccountTypeGo) m_AccountTypeGo->setActive(accountType);
    if (accountType && m_AccountTypeLabel) {
        m_AccountTypeLabel->setText(core::LanguageUtil::Get(
            "Game_Login_Account_Type", {pf.getUserName(), pf.getUserType()}));
    }
}

void LoginPanel::btnShiLingOnClick() {
    if (shiLingShow) shiLingShow->setActive(true);
}

void LoginPanel::shilingbtnExitOnClick() {
    if (shiLingShow) shiLingShow->setActive(false);
}

void LoginPanel::shilingbtnOKOnClick() {
    if (shiLingShow) shiLingShow->setActive(false);
}

std::string LoginPanel::shiLingAddress() {
    return engine::FileSystem::toFileUrl(Main::packagedFolder() + "/" + kShiLingFile);
}

// The read runs as a routine, so the label may still hold its old text when this returns.
void LoginPanel::LoadShilingTxt() {
    startRoutine(readPackagedText(shiLingAddress(), shilingLabel), "LoadShilingTxt");
}

void LoginPanel::showHtmlNotice(const std::string& url) {
    if (url.empty()) return;
    platform::PluginTool& plugins = platform::PluginTool::getInstance();
    // The receiver is passed by object name, and before the view opens, so that answers from the
    // page already have their target.
    plugins.setWebViewReceiver(gameObject()->name());
    plugins.showWebView(url);
}

}  // namespace app
