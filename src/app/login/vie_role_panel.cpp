/*
 * Shows the first role of a role-list notice with its portrait, its name and the server's opening
 * time, and leads the player back to the login screen. A notice enters through VieRoleName, which
 * packs it into a bundle and changes to this panel; initialize unpacks it, may raise the alert at
 * once, and starts the texture loads. The submit button raises the same alert, and its OK does the
 * actual return. Loaded textures belong to the panel until onDestroy unloads them.
 */
#include "app/login/vie_role_panel.h"

#include "app/login/login_panel.h"
#include "app/login/role_screen_parts.h"
#include "assets/textures/resource_tex_specify.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "platform/event_statistic.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/alert_data.h"
#include "ui/framework/panel_manager.h"

namespace app {

namespace {

constexpr const char* kPatternTexture = "textures/backgrounds/pattern_taohua.png";
// The resource the picture table falls back to for an id it lacks.
constexpr int kFallbackResId = 10001;

std::string portraitOfFace(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    if (!pictures) return {};
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    // A face without a hero entry looks up resource 0, and a missing picture then falls back to
    // kFallbackResId. The result is empty when the table or the fallback row is missing too, and
    // Init then loads no portrait.
    auto picture = pictures->getHeroResConfigData(hero ? hero->resId : 0);
    if (!picture) picture = pictures->getHeroResConfigData(kFallbackResId);
    return picture ? picture->imageName : std::string();
}

bool onLoginScreen() {
    return ui::PanelManager::Instance().GetCurrentScenePath() == LoginPanel::kPath;
}

}  // namespace

void VieRolePanel::VieRoleName(const RoleListNotice& notice) {
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("VieRoleRes", notice);
    // Worked out before the panel changes, since the test reads the current scene path. Coming
    // from anywhere but the login screen, the panel opens with its alert already showing.
    bundle->setValue("IsAlert", !onLoginScreen());
    if (auto& change = changeScene()) change(kPath, bundle);
    else ui::PanelManager::Instance().ChangePanel(kPath, bundle);
}

// A replaceable route for the panel change: while the function is empty, VieRoleName goes through
// the panel manager. Being returned by reference, it is set by assigning to the result.
std::function<void(const std::string&, core::BundlePtr)>& VieRolePanel::changeScene() {
    static std::function<void(const std::string&, core::BundlePtr)> change;
    return change;
}

std::string VieRolePanel::openTimeText(const module_core::PBMsgRoleListNotify& notice) {
    core::DateTime time;
    if (notice.begin() >= 1) {
        // The notice counts in seconds and getDateTime takes milliseconds. Widening comes before
        // the multiplication, as 1700000000 * 1000 does not fit in 32 bits. A begin below 1 is
        // shown as 1 January of year 1.
        time = core::TimeUtil::getDateTime(static_cast<std::int64_t>(notice.begin()) * 1000);
    } else {
        time.year = 1;
        time.month = 1;
        time.day = 1;
    }
    return core::LanguageUtil::FormatTime(time, core::LanguageUtil::Get("OpenServerTime"));
}

void VieRolePanel::describe(engine::Fields& f) { PanelBase::describe(f); }

void VieRolePanel::bindWidgets() {
    mRoleTex = bind<gui::UITexture>("Center/RoleTex");
    topRightTex = bind<gui::UITexture>("AnchorTop/TopRight");
    mRoleName = bind<gui::UILabel>("Center/RoleName");
    mTip = bind<gui::UILabel>("Center/Tip");
    buttonSubmit = bindObject("AnchorBottom/ButtonSubmit");
    _background = bind<assets::ResourceTexSpecify>("Center/Background");
}

void VieRolePanel::bindEvents() { onClick(buttonSubmit.get(), [this] { onSubmit(); }); }

void VieRolePanel::onEnable() { role_screens::hideStatusBars(); }

void VieRolePanel::start() {
    platform::PlatFormInterface::Instance().actionStatistic(
        platform::EventStatistic::EVENT_STARTCLIENT, 0,
        platform::EventStatistic::STARTCLIENT_STEP_VIEROLE_PANEL, "VIEROLE_PANEL");
    PanelBase::start();
    // After the base's start, which binds the widgets.
    if (_background) _background->loadImageById(role_screens::kBackgroundId);
}

void VieRolePanel::initialize(const core::BundlePtr& bundle) {
    if (bundle && bundle->contains("VieRoleRes")) {
        res = bundle->getValue<RoleListNotice>("VieRoleRes");
        // Copies the first role; with an empty list roleInfo is null, and the name and portrait
        // are left alone.
        roleInfo = res && res->rolelist_size() > 0
                       ? std::make_shared<module_core::PBRoleInfo>(res->rolelist(0))
                       : nullptr;
        if (bundle->getValue<bool>("IsAlert")) VieRoleSuccessTip(res);
    } else {
        LoginPanel::ChangeLoginPanel(LoginPanel::EMLoginFrom::Return);
    }
    Init();
}

void VieRolePanel::refresh() {
    if (res && mTip)
        mTip->setText(core::LanguageUtil::Get("VieRoleNameLabelNotice", {openTimeText(*res)}));
    if (roleInfo && mRoleName) mRoleName->setText(roleInfo->rolename());
}

void VieRolePanel::Init() {
    engine::Ref<VieRolePanel> self(this);
    // The member to fill is passed as a pointer to member and reached through self only when the
    // texture arrives, so a panel that has gone by then is not written to.
    auto load = [self](const std::string& path, std::shared_ptr<engine::Texture2D> VieRolePanel::*held,
                       engine::Ref<gui::UITexture> widget) {
        if (path.empty() || !widget) return;
        assets::TextureLoader::Load<int>(
            path,
            [self, held, widget](std::shared_ptr<engine::Texture2D> texture, int) {
                if (!texture) return;
                if (!self || self->mDestroy || !widget) {
                    assets::TextureLoader::Unload(texture);
                    return;
                }
                // A second Init replaces the texture held from the first, which must be unloaded
                // here because onDestroy sees only the latest one.
                if (self.get()->*held) assets::TextureLoader::Unload(self.get()->*held);
                self.get()->*held = texture;
                widget->setMainTexture(std::move(texture));
            },
            0);
    };
    load(kPatternTexture, &VieRolePanel::m_patternTexture, topRightTex);
    if (roleInfo) load(portraitOfFace(roleInfo->face()), &VieRolePanel::m_roleTexture, mRoleTex);
}

void VieRolePanel::onSubmit() { VieRoleSuccessTip(res); }

void VieRolePanel::VieRoleSuccessTip(const RoleListNotice& notice) {
    if (!notice) return;
    auto alert = std::make_shared<ui::AlertData>(
        "", core::LanguageUtil::Get("VieRoleNameNotice", {openTimeText(*notice)}), false);
    alert->labelOK = core::LanguageUtil::Get("CommonBack");
    alert->handleBackKey = false;
    alert->setOKHandler<int>(
        [](int) {
            // The screen is tested when OK is pressed, not when the alert opens: a player who is
            // already on the login screen by then stays there.
            if (!onLoginScreen()) LoginPanel::ChangeLoginPanel(LoginPanel::EMLoginFrom::Return);
        },
        0);
    ui::PanelManager::Instance().ShowAlert(alert);
}

void VieRolePanel::onDestroy() {
    // Set first, so that a load still running unloads its texture on arrival instead of storing it
    // in a panel that no longer releases anything.
    mDestroy = true;
    for (auto* held : {&m_roleTexture, &m_patternTexture}) {
        if (*held) assets::TextureLoader::Unload(*held);
        // Emptied after the unload so that the same texture cannot be released twice.
        held->reset();
    }
    PanelBase::onDestroy();
}

}  // namespace app
