/*
 * Runs the role creation screen, where the player chooses a male or female lead, takes or types a
 * name and submits it. Opening goes straight to init or through a timed entry effect that update
 * moves from stage to stage. Choosing a lead also draws a name, first from the server's names in
 * m_NameDict and otherwise from local word lists; when the server's names run out, more are
 * requested and arrive through HandleMessage. The submit button follows from the name and
 * m_submitPending, which refresh combines after each change.
 */
#include "app/login/choose_default_hero_panel.h"

#include <random>

#include "app/login/role_creation.h"
#include "app/login/player_rename_popup.h"
#include "app/login/role_rename_popup.h"
#include "app/login/role_screen_parts.h"
#include "app/login/vie_role_panel.h"
#include "assets/audio_manager.h"
#include "assets/textures/resource_tex_specify.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "engine/log.h"
#include "engine/world.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_res_config.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/input_field.h"
#include "gui/texture_widget.h"
#include "gui/tweens.h"
#include "net/net_services.h"
#include "platform/event_statistic.h"
#include "platform/plat_form_interface.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/widgets/focus_sprite.h"
#include "ui/widgets/widget_tweens.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/widget_ops.h"

namespace app {

namespace {

using platform::EventStatistic;

constexpr const char* kPatternTexture = "textures/backgrounds/pattern_taohua.png";
constexpr const char* kGreyHeroine = "textures/heros/xiunvquill.png";
constexpr int kSwipeLeft = 4;
constexpr int kSwipeRight = 8;

void statistic(int step, const std::string& text) {
    platform::PlatFormInterface::Instance().actionStatistic(EventStatistic::EVENT_STARTCLIENT, 0,
                                                            step, text);
}

void fadeTo(gui::UITexture* widget, float alpha, double seconds) {
    if (widget) gui::TweenAlpha::Begin(*widget->gameObject(), seconds, alpha);
}

// The portrait texture of a lead hero, or empty when a table lacks it.
std::string portraitOf(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    auto pictures = config::ProtoManager::Instance().getProto<app::hero_data::HeroResConfig>();
    auto hero = heroes ? heroes->getHeroConfigData(heroId) : nullptr;
    if (!hero || !pictures) return {};
    // Joins two tables: the hero record gives a resId, and the picture record under that id gives
    // the image name.
    auto picture = pictures->getHeroResConfigData(hero->resId);
    return picture ? picture->imageName : std::string();
}

}  // namespace

void ChooseDefaultHeroPanel::describe(engine::Fields& f) { PanelBase::describe(f); }

void ChooseDefaultHeroPanel::bindWidgets() {
    AnchorTop = bindObject("AnchorTop");
    Center = bindObject("Center");
    AnchorBottom = bindObject("AnchorBottom");
    IconRoot = bindObject("Center/IconRoot");
    mFemale = bind<gui::UITexture>("Center/IconRoot/Female");
    mMale = bind<gui::UITexture>("Center/IconRoot/Male");
    topRightTex = bind<gui::UITexture>("AnchorTop/TopRight");
    buttonMale = bindObject("AnchorBottom/ButtonMale");
    buttonFemale = bindObject("AnchorBottom/ButtonFemale");
    buttonRandom = bindObject("AnchorBottom/ButtonRandom");
    buttonSubmit = bindObject("AnchorBottom/ButtonSubmit");
    mRoleName = bind<gui::UIInput>("AnchorBottom/RoleName");
    maskCollider = bindObject("MaskCollider");
    EffectNode = bindObject("EffectNode");
    defaultRole = bind<gui::UITexture>("EffectNode/DefaultRole");
    _background = bind<assets::ResourceTexSpecify>("Center/Background");
    m_centerFocus = bind<ui::FocusSprite>("Center/Focus");
    // The chosen lead's button shows its selection frame and its collider mark.
    for (const char* mark : {"select", "collider"}) {
        m_maleMarks.emplace_back(bindObject(std::string("AnchorBottom/ButtonMale/") + mark));
        m_femaleMarks.emplace_back(bindObject(std::string("AnchorBottom/ButtonFemale/") + mark));
    }
    animHeroTex(mMale.get());
    animHeroTex(mFemale.get());
}

void ChooseDefaultHeroPanel::bindEvents() {
    for (int32_t id : {core::MsgID::CREATE_ROLE_NAME_REFRESH, core::MsgID::ON_SERVER_ERROR}) {
        subscribe(id, [this](int32_t msgID, const core::BundlePtr& bundle) {
            HandleMessage(msgID, bundle);
        });
    }
    // The screen's own onClick chooses a lead; the base's binds the buttons.
    PanelBase::onClick(buttonSubmit.get(), [this] { onSubmit(); });
    PanelBase::onClick(buttonRandom.get(), [this] { onRandom(); });
    PanelBase::onClick(buttonMale.get(), [this] { onClick(buttonMale.get()); });
    PanelBase::onClick(buttonFemale.get(), [this] { onClick(buttonFemale.get()); });
    if (IconRoot) {
        m_subs += gui::UIEventListener::Get(*IconRoot)->subscribeDrag(
            [this](engine::GameObject&, engine::Vec2 delta) {
                // Only the horizontal part counts: a delta of (-3, 8) is a left swipe, and (0, 8)
                // is ignored. One drag can report many deltas; onIconRootSlide ignores those that
                // would choose the lead already shown.
                if (delta.x != 0) onIconRootSlide(delta.x < 0 ? kSwipeLeft : kSwipeRight);
            },
            this);
    }
    if (mRoleName) {
        mRoleName->setValidator([](const std::string&, int, char32_t ch) -> char32_t {
            // Gives 0 for a refused character and the character itself otherwise.
            return role_screens::isRefusedNameCharacter(ch) ? 0 : ch;
        });
        m_subs += mRoleName->onChange.subscribe([this] { onInputUpdate(); }, this);
    }
}

void ChooseDefaultHeroPanel::onEnable() { role_screens::hideStatusBars(); }

void ChooseDefaultHeroPanel::start() {
    if (assets::AudioManager* audio = assets::AudioManager::existing()) audio->PlayMusic(kMusicId);
    statistic(EventStatistic::STARTCLIENT_STEP_CREATEROLE_PANEL, "CREATEROLE_PANEL");
    // A pick set before start is kept, so the draws can be replaced from outside.
    if (!pick) {
        pick = [](std::size_t count) {
            static std::mt19937 random{std::random_device{}()};
            // The count must be at least 1: for 0, count - 1 wraps round to the largest size_t.
            // Callers check for an empty list first. The generator is static, so it is seeded once
            // and shared by later panels.
            return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        };
    }
    PanelBase::start();
    // After the base's start, which binds the widgets.
    if (_background) _background->loadImageById(role_screens::kBackgroundId);
    statistic(EventStatistic::STARTCLIENT_STEP_CREATEROLEPANEL_COMPLETE, "CREATEROLEPANEL_COMPLETE");
}

void ChooseDefaultHeroPanel::getNameDataBase() {
    auto list = [](const char* key) { return role_screens::splitAtCommas(core::LanguageUtil::Get(key)); };
    Name_Male = list("Name_First_1");
    Name_Female = list("Name_First_4");
    Connector = list("Connector");
    Name_Characteristic_Male = list("Name_Characteristic_1");
    Name_Characteristic_Female = list("Name_Characteristic_4");
}

void ChooseDefaultHeroPanel::initialize(const core::BundlePtr& bundle) {
    // Must come before init, which chooses a lead and so may draw a name from these word lists.
    getNameDataBase();
    if (bundle && bundle->contains("ani") && bundle->getValue<bool>("ani")) {
        // With the entry effect, init waits for the second stage. The flag then tells it to leave
        // the choice of lead to RoleEffect.
        isFadeInAniPlay = true;
        m_effectStage = 1;
        m_effectClock = 0;
    } else {
        init();
    }
}

void ChooseDefaultHeroPanel::refresh() {
    if (m_effectStage == 1) {
        // The entry effect's first stage: only the effect holder shows.
        SetVisibleAll(false);
        ui::setShown(EffectNode, true);
    }
    // Tests the text as typed, while onSubmit trims it first, so an enabled button does not
    // guarantee that a request is sent.
    setSubmitEnabled(!roleName().empty() && !m_submitPending);
}

void ChooseDefaultHeroPanel::update() {
    PanelBase::update();
    if (m_effectStage == 0) return;
    m_effectClock += world().time().deltaTime();
    // Hidden for fadeInTime1 + 0.5 s, revealed in grey for fadeInTime2 + roleEffectTime, then
    // the leads fade in and input is blocked for roleChangeTime more.
    const double reveal = fadeInTime1 + 0.5;
    const double crossFade = reveal + fadeInTime2 + roleEffectTime;
    const double ready = crossFade + roleChangeTime;
    // These are separate checks in stage order, not an else chain, so one long frame can pass
    // through several stages without leaving out a step. The epsilon lets a clock that falls short
    // by rounding still count as arrived.
    if (m_effectStage == 1 && m_effectClock + engine::Time::kEpsilon >= reveal) {
        ShowFadeInEffect2();
        m_effectStage = 2;
    }
    if (m_effectStage == 2 && m_effectClock + engine::Time::kEpsilon >= crossFade) {
        RoleEffect();
        m_effectStage = 3;
    }
    if (m_effectStage == 3 && m_effectClock + engine::Time::kEpsilon >= ready) {
        ui::setShown(maskCollider, false);
        m_effectStage = 0;
    }
}

void ChooseDefaultHeroPanel::init() {
    loadTexture(portraitOf(kMaleHeroId), mMale);
    loadTexture(portraitOf(kFemaleHeroId), mFemale);
    loadTexture(kPatternTexture, topRightTex);
    m_isMale = true;
    m_Gender = 1;
    // Without the effect the screen opens on the female lead, and this call replaces the male
    // values set just above. With the effect they stand until RoleEffect.
    if (!isFadeInAniPlay) onClick(buttonFemale.get());
}

// Any button other than the male one, null included, chooses the female lead. m_isMale and
// m_Gender must change together, since names are filed by gender but the local words are picked by
// m_isMale.
void ChooseDefaultHeroPanel::onClick(engine::GameObject* button) {
    m_isMale = button != nullptr && button == buttonMale.get();
    m_Gender = m_isMale ? 1 : 2;
    for (const auto& mark : m_maleMarks) ui::setShown(mark, m_isMale);
    for (const auto& mark : m_femaleMarks) ui::setShown(mark, !m_isMale);
    gui::UITexture* chosen = (m_isMale ? mMale : mFemale).get();
    gui::UITexture* other = (m_isMale ? mFemale : mMale).get();
    if (other) other->gameObject()->setActive(false);
    if (chosen) {
        chosen->gameObject()->setActive(true);
        // Starts from transparent, so the chosen portrait fades in each time, even when its button
        // is pressed again.
        chosen->setAlpha(0);
        gui::TweenAlpha::Begin(*chosen->gameObject(), kChosenFadeSeconds, 1);
    }
    // Each choice replaces the name in the field, including one the player typed.
    onRandom();
}

// Left leads from male to female and right leads back; a swipe towards the current lead does
// nothing and so leaves the name alone.
void ChooseDefaultHeroPanel::onIconRootSlide(int direction) {
    if (direction == kSwipeLeft && m_isMale) onClick(buttonFemale.get());
    else if (direction == kSwipeRight && !m_isMale) onClick(buttonMale.get());
}

bool ChooseDefaultHeroPanel::NameDictValid(int gender) const {
    auto it = m_NameDict.find(gender);
    return it != m_NameDict.end() && !it->second.empty();
}

// Draws a name and takes it out of the stock, so it is not offered again from the same server
// list. With names A, B, C and index 1 it returns B and leaves A, C. An empty result means there
// is no stock.
std::string ChooseDefaultHeroPanel::GetNameFromLib(int gender) {
    if (!NameDictValid(gender)) return {};
    std::vector<std::string>& names = m_NameDict[gender];
    const std::size_t index = pick(names.size());
    // Copied before the erase, which shifts the later names into this place.
    std::string name = names[index];
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(index));
    return name;
}

std::string ChooseDefaultHeroPanel::RandomName(int gender) {
    std::string name = GetNameFromLib(gender);
    if (!name.empty()) return name;
    auto draw = [this](const std::vector<std::string>& parts) {
        // An empty word list adds nothing to the name, and pick is not called with a count of 0.
        return parts.empty() ? std::string() : parts[pick(parts.size())];
    };
    return draw(m_isMale ? Name_Characteristic_Male : Name_Characteristic_Female) +
           draw(Connector) + draw(m_isMale ? Name_Male : Name_Female);
}

void ChooseDefaultHeroPanel::onRandom() {
    setRoleName(RandomName(m_Gender));
    // Checked after the draw, so taking the last server name already asks for more. The reply only
    // fills the stock; the name on screen stays until the next draw.
    if (!NameDictValid(m_Gender)) RoleCreationRequest::CreateRoleNameReq(m_Gender);
    onInputUpdate();
}

void ChooseDefaultHeroPanel::RefreshNameLib(
    const std::shared_ptr<module_core::PBMsgCreateRoleNameRes>& res) {
    if (!res) {
        engine::Log::error("Current PBMsgCreateRoleNameRes is null.");
        return;
    }
    // Filed under the lead chosen now, whatever gender was asked for.
    res->set_gender(m_Gender);
    // Replaces whatever was left. An empty reply counts as no stock, so the next draw uses the
    // local words and asks again.
    m_NameDict[m_Gender] = std::vector<std::string>(res->name().begin(), res->name().end());
}

void ChooseDefaultHeroPanel::HandleMessage(int32_t msgID, const core::BundlePtr& bundle) {
    if (msgID == core::MsgID::CREATE_ROLE_NAME_REFRESH) {
        if (bundle && bundle->contains("res")) {
            RefreshNameLib(
                bundle->getValue<std::shared_ptr<module_core::PBMsgCreateRoleNameRes>>("res"));
        } else {
            engine::Log::error("Bundle param error : " +
                               std::to_string(core::MsgID::CREATE_ROLE_NAME_REFRESH));
        }
    } else if (msgID == core::MsgID::ON_SERVER_ERROR && m_submitPending) {
        // The server refused the role (its alert says why): the player may edit and try again.
        m_submitPending = false;
        onInputUpdate();
    }
}

std::string ChooseDefaultHeroPanel::roleName() const {
    return mRoleName ? mRoleName->value() : std::string();
}

void ChooseDefaultHeroPanel::setRoleName(const std::string& name) {
    if (mRoleName) mRoleName->setValue(name);
}

bool ChooseDefaultHeroPanel::submitEnabled() const {
    gui::UIButton* button = buttonSubmit ? buttonSubmit->getComponent<gui::UIButton>() : nullptr;
    // Without a button component the answer comes from the same rule refresh applies, so the two
    // expressions must stay alike.
    return button ? button->isEnabled() : !roleName().empty() && !m_submitPending;
}

void ChooseDefaultHeroPanel::setSubmitEnabled(bool enabled) {
    if (!buttonSubmit) return;
    if (auto* button = buttonSubmit->getComponent<gui::UIButton>()) button->setIsEnabled(enabled);
}

void ChooseDefaultHeroPanel::onInputUpdate() { refresh(); }

void ChooseDefaultHeroPanel::onSubmit() {
    if (m_submitPending) return;
    // From here on the trimmed name is used, both for the length check and in the request.
    const std::string name = trimRoleName(roleName());
    if (name.empty()) return;
    // The limit is in UTF-16 units, where a character above U+FFFF counts as two. A name of
    // exactly kMaxNameUnits passes.
    if (utf16Units(name) > RoleCreationRequest::kMaxNameUnits) {
        ui::PanelManager::Instance().ShowToast(
            ui::ToastData(core::LanguageUtil::Get("RoleName_Limit"), 1.0f));
        return;
    }
    // When no request goes out, m_submitPending stays false and the player can press the button
    // again.
    if (!RoleCreationRequest::CreateRole(name, m_isMale)) return;
    // One request per confirmation: the button stays off until the role base or an error.
    m_submitPending = true;
    onInputUpdate();
    platform::PlatFormInterface::Instance().roleInited = false;
    statistic(EventStatistic::STARTCLIENT_STEP_CREATEROLE_BTNCLICK, "CREATEROLE_BTNCLICK");
}

void ChooseDefaultHeroPanel::SetVisibleAll(bool visible) {
    ui::setShown(AnchorTop, visible);
    ui::setShown(Center, visible);
    ui::setShown(AnchorBottom, visible);
    // The mask is the reverse of the rest: it is up while the screen's parts are hidden.
    ui::setShown(maskCollider, !visible);
}

void ChooseDefaultHeroPanel::ShowFadeInEffect2() {
    if (EffectNode) {
        // The grey heroine moves out of the effect holder, which goes.
        if (defaultRole && Center) defaultRole->gameObject()->setParent(Center.get());
        engine::destroy(EffectNode.get());
        EffectNode = nullptr;
    }
    SetVisibleAll(true);
    // SetVisibleAll(true) has just taken the mask down. It goes up again so that input stays
    // blocked until update ends the last stage.
    ui::setShown(maskCollider, true);
    init();
    // The leads stay transparent under the grey heroine until RoleEffect; init has only loaded
    // their pictures.
    if (mMale) mMale->setAlpha(0);
    if (mFemale) mFemale->setAlpha(0);
    if (m_centerFocus) {
        if (ui::TweenFocusRect* slit = ui::TweenFocusRect::Begin(*m_centerFocus, fadeInTime2)) {
            // The focus area opens from a thin slit: over fadeInTime2 its last two values grow
            // from 640 and 5 to 1000 and 2000.
            slit->from = {0, 0, 640, 5};
            slit->to = {0, 0, 1000, 2000};
        }
    }
    loadTexture(kGreyHeroine, defaultRole);
    if (defaultRole) {
        defaultRole->setSaturation(0);
        defaultRole->gameObject()->setActive(true);
        animHeroTex(defaultRole.get());
    }
}

void ChooseDefaultHeroPanel::RoleEffect() {
    fadeTo(defaultRole.get(), 0, roleChangeTime);
    fadeTo(mMale.get(), 1, roleChangeTime);
    fadeTo(mFemale.get(), 1, roleChangeTime);
    // Makes the choice init left out, which also shows the button marks and draws the first name.
    onClick(buttonFemale.get());
}

// Gives a portrait a slow breathing motion. The target is worked out from the scale at the time of
// the call, so calling it again in the middle of a breath would build on the enlarged size.
void ChooseDefaultHeroPanel::animHeroTex(gui::UITexture* widget) {
    if (!widget) return;
    // With the pivot at the bottom, the figure grows upwards and its lower edge stays in place.
    widget->setPivot(gui::Pivot::Bottom);
    const engine::Vec3 scale = widget->transform().localScale();
    gui::TweenScale* tween = gui::TweenScale::Begin(
        *widget->gameObject(), kBreathSeconds,
        {scale.x * kBreathScale, scale.y * kBreathScale, scale.z});
    if (!tween) return;
    tween->setMethod(gui::TweenMethod::Linear);
    // Runs back and forth between the two scales instead of stopping at the larger one.
    tween->setStyle(gui::TweenStyle::PingPong);
}

void ChooseDefaultHeroPanel::loadTexture(const std::string& path,
                                         engine::Ref<gui::UITexture> widget) {
    m_textures.load(path, std::move(widget));
}

void ChooseDefaultHeroPanel::onDestroy() {
    mDestroy = true;
    // The panel gives up its textures before the base class does its own clean-up.
    m_textures.releaseAll();
    PanelBase::onDestroy();
}

// Files each component type under a text name. The role screens' templates refer to components by
// name, so renaming a class here does not by itself call for a new string.
void registerRoleScreens() {
    engine::ComponentTypes::add<ChooseDefaultHeroPanel>("ChooseDefaultHeroPanel");
    engine::ComponentTypes::add<VieRolePanel>("VieRolePanel");
    engine::ComponentTypes::add<RoleRenamePopup>("RoleRenamePopup");
    engine::ComponentTypes::add<PlayerRenamePopup>("PlayerRenamePopup");
    // The role screens' templates carry a background loader and, on the hero choice, a mask.
    engine::ComponentTypes::add<assets::ResourceTexSpecify>("ResourceTexSpecify");
    ui::registerWidgetTweenComponents();
}

}  // namespace app
