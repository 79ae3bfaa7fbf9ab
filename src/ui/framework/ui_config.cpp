/*
 * Fits the UI to the screen and starts the panel manager on the scene's canvases. Awake hands the
 * canvases over, runs the tip-root hooks and scales the anchors; update rescales them when the
 * screen size changes. The sizes and the scale are worked out on demand by fit, which the getters
 * call first. The scene's timing parameters live here too, with built-in defaults when a scene has
 * none, as does the registration of the framework's components.
 */
#include "ui/framework/ui_config.h"

#include <map>
#include <string>

#include "core/call_if_set.h"
#include "core/singleton.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/anchor.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "ui/framework/dialogs/alert_common.h"
#include "ui/framework/dialogs/attr_change.h"
#include "ui/framework/dialogs/content_canvas.h"
#include "ui/framework/dialogs/panel_clip_ui_effect.h"
#include "ui/framework/dialogs/frame_tpl.h"
#include "ui/framework/dialogs/common_select_popup.h"
#include "ui/framework/dialogs/static_label.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/game_masks.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/platform_ui/wp8_user_login_popup.h"
#include "ui/framework/platform_ui/wp8_user_protocol_popup.h"
#include "ui/framework/screen_shot.h"

namespace ui {

namespace {
// The tip layers' hook, kept with the other framework services so a cleared run starts inert.
struct UIConfigServices : core::Singleton<UIConfigServices> {
    std::function<void(engine::Transform*)> tipRootHook;
    std::map<std::string, std::function<void(engine::Transform*)>> keyedTipRootHooks;
};
}  // namespace

// Has to be set before the UI root awakes, since awake is where the hooks are run. Setting it
// again replaces the earlier hook.
void UIConfig::setTipRootHook(std::function<void(engine::Transform*)> hook) {
    UIConfigServices::Instance().tipRootHook = std::move(hook);
}

// Hooks under different keys exist side by side and next to the unkeyed one; the same key replaces
// its hook.
void UIConfig::setTipRootHook(const std::string& key, std::function<void(engine::Transform*)> hook) {
    UIConfigServices::Instance().keyedTipRootHooks[key] = std::move(hook);
}

void UIConfig::awake() {
    mRoot = gameObject()->getComponent<gui::UIRoot>();
    // One canvas is enough to start the panel manager; a root with none of them only does the
    // scaling.
    if (contentCanvas || popupCanvas || alertCanvas) {
        try {
            PanelManager::Instance().InitSceneRoot(contentCanvas.get(), popupCanvas.get(),
                                                   alertCanvas.get());
            core::callIfSet(UIConfigServices::Instance().tipRootHook, alertCanvas.get());
            // Runs in key order, after the unkeyed hook, whatever the order of registration.
            for (auto& [key, hook] : UIConfigServices::Instance().keyedTipRootHooks)
                core::callIfSet(hook, alertCanvas.get());
        } catch (const std::exception& e) {
            // A second UI root: the first stays in charge.
            engine::Log::warning(std::string("UIConfig on ") + gameObject()->name() + ": " +
                                 e.what() + "; this UI root is removed");
            engine::destroy(gameObject());
            // Leaves before the anchor hook and the scaling, so a removed root does not touch the
            // anchors.
            return;
        }
    }
    // Anchors enabled later (a panel or the HUD made after the fit) take the scale as they start.
    gui::UIAnchor::setEnableHook([](gui::UIAnchor& anchor) {
        // The anchor's own root comes first; an anchor outside any root takes whichever UIConfig
        // the world finds.
        UIConfig* config = anchor.gameObject()->getComponentInParent<UIConfig>();
        if (!config) config = anchor.world().findObjectOfType<UIConfig>();
        if (config) config->scaleAnchor(anchor);
    });
    // Anchors that already exist are scaled here; the hook covers those enabled later.
    UpdateScale();
}

void UIConfig::update() {
    engine::World& w = world();
    if (w.screenWidth() != m_ScreenWidth || w.screenHeight() != m_ScreenHeight) {
        UpdateScale();
        m_ScreenWidth = w.screenWidth();
        m_ScreenHeight = w.screenHeight();
    }
}

void UIConfig::UpdateScale() {
    for (gui::UIAnchor* anchor : world().findObjectsOfType<gui::UIAnchor>()) scaleAnchor(*anchor);
}

void UIConfig::scaleAnchor(gui::UIAnchor& anchor) const {
    const float scale = Scale();
    engine::Transform& t = anchor.transform();
    const engine::Vec3 s = t.localScale();
    // Written only when it differs, so an unchanged anchor's transform is left alone; z keeps its
    // own value.
    if (s.x != scale || s.y != scale) t.setLocalScale({scale, scale, s.z});
}

// Finds the scale at which the whole canvas fits the screen, and the screen's size in canvas
// units. For a 640 x 960 canvas without a UI root, 1024 x 768 gives fitW 2 and fitH 1: scale 1,
// fixed size 1280 x 960. 1080 x 1920 gives fitW 0.84375 and fitH 1: scale 0.84375, fixed size 640
// x about 1138.
void UIConfig::fit() const {
    engine::World& w = world();
    const int64_t frame = w.time().frameCount();
    // Computed at most once per frame for a given screen size, however many anchors ask. A new
    // active height or canvas size therefore shows from the next frame on.
    if (frame == mLastInitedFrame && w.screenWidth() == mFitW && w.screenHeight() == mFitH) return;
    mLastInitedFrame = frame;
    mFitW = w.screenWidth();
    mFitH = w.screenHeight();
    const double cw = CanvasWidth, ch = CanvasHeight, sw = mFitW, sh = mFitH;
    // Without a UI root the canvas height is the active height.
    const double h = mRoot ? mRoot->activeHeight() : ch;
    // A size of zero or less would divide by zero below or give a useless scale, so the canvas's
    // own size and scale 1 stand in.
    if (sw <= 0 || sh <= 0 || cw <= 0 || ch <= 0) {
        mFixedScreenWidth = static_cast<float>(cw);
        mFixedScreenHeight = static_cast<float>(ch);
        mScale = 1;
        return;
    }
    const double fitW = h / sh * sw / cw;
    const double fitH = h / ch;
    if (fitW > fitH) {  // relatively wider than the canvas: the height fits
        mScale = static_cast<float>(fitH);
        mFixedScreenHeight = static_cast<float>(ch);
        mFixedScreenWidth = static_cast<float>(ch * sw / sh);
    } else {  // ties take the width fit
        mScale = static_cast<float>(fitW);
        mFixedScreenWidth = static_cast<float>(cw);
        mFixedScreenHeight = static_cast<float>(cw * sh / sw);
    }
}

float UIConfig::FixedScreenWidth() const {
    fit();
    return mFixedScreenWidth;
}

float UIConfig::FixedScreenHeight() const {
    fit();
    return mFixedScreenHeight;
}

float UIConfig::Scale() const {
    fit();
    return mScale;
}

// The extra width on each side of the canvas: a fixed width of 1280 over a canvas of 640 gives
// 320. It is 0 when the width was fitted.
float UIConfig::PaddingH() const {
    return (FixedScreenWidth() - static_cast<float>(CanvasWidth)) * 0.5f;
}

// The same above and below: about 1138 over 960 gives about 89, and 0 when the height was fitted.
float UIConfig::paddingV() const {
    return (FixedScreenHeight() - static_cast<float>(CanvasHeight)) * 0.5f;
}

gui::UICamera* UIConfig::uiCam() const {
    return uiCamera.get();
}

void UIConfig::describe(engine::Fields& f) {
    f.value("CanvasWidth", &UIConfig::CanvasWidth);
    f.value("CanvasHeight", &UIConfig::CanvasHeight);
    f.ref("uiCamera", &UIConfig::uiCamera);
    f.ref("contentCanvas", &UIConfig::contentCanvas);
    f.ref("popupCanvas", &UIConfig::popupCanvas);
    f.ref("alertCanvas", &UIConfig::alertCanvas);
}

namespace {
// Where the scene's timing parameters are found; cleared with the other singletons.
struct TestParamSlot : core::Singleton<TestParamSlot> {
    engine::Ref<TestParam> instance;
};
}  // namespace

TestParam* TestParam::Instance() {
    return TestParamSlot::Instance().instance.get();
}

// Gives the scene's parameters while a TestParam stands, else the defaults. The reference may
// point into that component, so read it afresh instead of keeping it.
const TestParamValues& TestParam::values() {
    static const TestParamValues defaults;
    if (TestParam* p = Instance()) return *p;
    return defaults;
}

void TestParam::awake() {
    // The last one to awake wins.
    TestParamSlot::Instance().instance = this;
}

void TestParam::describe(engine::Fields& f) {
    // The class is spelled out because the fields come from the base TestParamValues; a pointer to
    // such a member has the base's type, and deduction would pick that class.
    f.value<TestParam, float>("enter_scene", &TestParam::enter_scene);
    f.value<TestParam, float>("fade_in_scene", &TestParam::fade_in_scene);
    f.value<TestParam, float>("exit_scene", &TestParam::exit_scene);
    f.value<TestParam, float>("fade_out_scene", &TestParam::fade_out_scene);
    f.value<TestParam, float>("toast_stay_short", &TestParam::toast_stay_short);
    f.value<TestParam, float>("toast_stay_m", &TestParam::toast_stay_m);
    f.value<TestParam, float>("toast_stay_long", &TestParam::toast_stay_long);
    f.value<TestParam, float>("mask_open_fade", &TestParam::mask_open_fade);
    f.value<TestParam, float>("mask_close_fade", &TestParam::mask_close_fade);
    f.value<TestParam, float>("loading_close_fade", &TestParam::loading_close_fade);
}

// The names given here are the ones the component classes are registered under, so renaming a C++
// class must not change its string.
void registerFrameworkComponents() {
    engine::ComponentTypes::add<UIConfig>("UIConfig");
    engine::ComponentTypes::add<TestParam>("TestParam");
    engine::ComponentTypes::add<PanelBase>("PanelBase");
    engine::ComponentTypes::add<ScreenShot>("ScreenShot");
    registerAlertComponents();
    registerToastComponents();
    registerFrameComponents();
    registerStaticLabelComponents();
    registerSelectComponents();
    registerAttrChangeComponents();
    registerContentCanvasComponents();
    registerPanelClipComponents();
    engine::ComponentTypes::add<GameMasks>("GameMasks");
    registerPlatformScreenComponents();
}

}  // namespace ui
