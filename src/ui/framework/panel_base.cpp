/*
 * Holds back a screen's setup until its bundle and its start callback have both arrived, then
 * binds, initializes and draws it in one run. Both gates are counters that move only while above
 * zero, so setup and the started report happen at most once per screen. Subscriptions made while
 * binding collect in one holder, which PreDestroy empties after it has left the back-key and
 * message registries. The remaining helpers act on the live template objects: depth, scale, blur
 * image, a page's first showing and a stack entry's references.
 */
#include "ui/framework/panel_base.h"

#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/panel.h"
#include "gui/panel_depth.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "gui/texture_widget.h"
#include "script/ui_tweens.h"
#include "ui/framework/ui_config.h"

#include <cmath>
#include <memory>
#include <stdexcept>

namespace ui {

void PanelBase::setBundle(core::BundlePtr bundle) {
    // The flag is tested and not the pointer: after a null bundle a pointer test would let a
    // second call through and count the gate down twice.
    if (_bundleInited) throw std::logic_error("bundle has already been initialized");
    _bundle = std::move(bundle);
    _bundleInited = true;
    decreaseInitCount();
}

void PanelBase::start() {
    // A second start would use up the count meant for the bundle, so the gate could open with no
    // bundle set, and the back-key handler would be added again.
    if (m_startedCallback) return;
    m_startedCallback = true;
    decreaseInitCount();
    if (handleBackKey) core::BackKeyManager::Instance().AddBackKeyHandler(this);
}

void PanelBase::increaseInitCount() {
    // A hold works only before the gate opens. Taken at 2 it makes 3, so the bundle and the start
    // callback leave 1 and setup waits for one more decrease.
    if (_initCount > 0) ++_initCount;
}

bool PanelBase::decreaseInitCount() {
    if (_initCount <= 0) return false;
    if (--_initCount > 0) return false;
    bindWidgets();
    bindEvents();
    initialize(_bundle);
    refresh();
    // The start gate begins at 1, so it opens right here unless someone took a hold first. A
    // screen that loads something more must call increaseOnStartCount no later than its refresh.
    decreaseOnStartCount();
    return true;
}

void PanelBase::increaseOnStartCount() {
    if (_startCount > 0) ++_startCount;
}

bool PanelBase::decreaseOnStartCount() {
    if (_startCount <= 0) return false;
    if (--_startCount > 0) return false;
    if (onStarted) onStarted(*this);
    return true;
}

void PanelBase::initialize(const core::BundlePtr&) {}

void PanelBase::refreshPanel(const core::BundlePtr&) {
    refresh();
}

std::string PanelBase::templateName() {
    std::string name = cachedGameObject()->name();
    constexpr std::string_view kClone = "(Clone)";
    if (name.ends_with(kClone)) name.resize(name.size() - kClone.size());
    return name;
}

engine::GameObject* PanelBase::bindObject(std::string_view path, std::string_view what) {
    engine::Transform* child = path.empty() ? cachedTransform() : cachedTransform()->find(path);
    if (!child) {
        bindMiss(what, path);
        return nullptr;
    }
    return child->gameObject();
}

void PanelBase::bindMiss(std::string_view what, std::string_view path) {
    std::string miss = std::string(what) + " at " + std::string(path);
    // The whole text is compared, so one path asked for as two different types is logged twice,
    // once for each.
    for (const std::string& known : m_bindMisses)
        if (known == miss) return;
    engine::Log::error(templateName() + ": no " + miss);
    m_bindMisses.push_back(std::move(miss));
}

void PanelBase::onClick(gui::UIButton* button, std::function<void()> fn) {
    if (button) m_subs += button->onClicked.subscribe(std::move(fn), this);
}

void PanelBase::onClick(engine::GameObject* go, std::function<void()> fn) {
    if (go) m_subs += gui::UIEventListener::Get(*go)->subscribeClick(
            [fn = std::move(fn)](engine::GameObject&) { fn(); }, this);
}

void PanelBase::onPress(engine::GameObject* go, std::function<void(bool)> fn) {
    if (go) m_subs += gui::UIEventListener::Get(*go)->subscribePress(
            [fn = std::move(fn)](engine::GameObject&, bool pressed) { fn(pressed); }, this);
}

void PanelBase::subscribe(int32_t msgId, std::function<void(int32_t, const core::BundlePtr&)> fn) {
    m_subs += core::MsgManager::Instance().subscribe(msgId, std::move(fn), this,
                                                    templateName() + " " + std::to_string(msgId));
}

bool PanelBase::onBackKey() {
    return false;
}

int PanelBase::rootDepth() const {
    const auto* panel = gameObject()->getComponent<gui::UIPanel>();
    return panel ? panel->depth() : 0;
}

void PanelBase::SetDepth(int depth) {
    auto* root = gameObject()->getComponent<gui::UIPanel>();
    if (!root) {
        engine::Log::error("SetDepth: no UIPanel on the root of " + gameObject()->name());
        return;
    }
    // Passes the difference, not the target: a root at 5 asked to go to 30 shifts the block by 25.
    gui::shiftPanelDepths(*gameObject(), depth - root->depth());
}

void PanelBase::PreDestroy() {
    core::BackKeyManager::Instance().RemoveBackKeyHandler(this);
    // PanelBase is no message handler itself; the cast finds the derived screens that also
    // implement the interface.
    if (auto* handler = dynamic_cast<core::IMsgHandler*>(this)) {
        core::MsgManager::Instance().RemoveMsgHandler(handler);
    }
    m_subs.reset();
}

void PanelBase::SetPanelVisiableByScale(bool value) {
    const float s = value ? 1.0f : 0.0f;
    cachedTransform()->setLocalScale({s, s, s});
}

engine::GameObject* PanelBase::enterAndExitTarget() {
    if (engine::GameObject* target = _enterAndExitTarget.get()) return target;
    return gameObject();
}

void PanelBase::setBlurImage(std::shared_ptr<engine::Texture2D> texture, engine::Rect uv) {
    gui::UITexture* image = _blurImage.get();
    if (!image) return;
    static constexpr const char* kBlurShader = "Unlit/Transparent Colored Blur Saturation";
    std::shared_ptr<engine::Shader> shader = engine::Shader::find(kBlurShader);
    if (!shader) shader = engine::Shader::registerShader(kBlurShader, 1, 3000);
    auto material = std::make_shared<engine::Material>(shader);
    // Three pixels as a share of the texture's size: a width of 600 gives 0.005. This has to come
    // before the texture is moved into the material.
    if (texture) {
        material->setFloat("_OffsetX", 3.0f / static_cast<float>(texture->width()));
        material->setFloat("_OffsetY", 3.0f / static_cast<float>(texture->height()));
    }
    material->setMainTexture(std::move(texture));
    image->setMainTexture(nullptr);
    image->setMaterial(material);
    image->setUvRect(uv);
    if (auto* config = gameObject()->getComponentInParent<UIConfig>()) {
        // Rounded up so that a fractional height leaves no uncovered strip: 1136.4 becomes 1137.
        image->setDimensions(config->CanvasWidth,
                             static_cast<int>(std::ceil(config->FixedScreenHeight())));
    }
    if (auto* tween = script::TweenSaturation::Begin(*image->gameObject(), 1.0f, 0.0f)) {
        tween->from = 1;
        tween->setValue(1);
    }
}

bool PanelBase::blurBackground() const {
    gui::UITexture* image = _blurImage.get();
    // Asks for the object's own flag, so the answer stays true while the popup above it is
    // switched off to wait for its capture.
    return image && image->gameObject()->activeSelf();
}

void PanelBase::describe(engine::Fields& f) {
    f.value("handleBackKey", &PanelBase::handleBackKey);
    f.value("useMultiTouch", &PanelBase::useMultiTouch);
    f.ref("_enterAndExitTarget", &PanelBase::_enterAndExitTarget);
    f.value("_enterType", &PanelBase::_enterType);
    f.value("_exitType", &PanelBase::_exitType);
    f.ref("_blurImage", &PanelBase::_blurImage);
    f.value("mStyle", &PanelBase::mStyle);
}

engine::Transform* PageBase::Trans() {
    if (!mTrans) mTrans = &transform();
    return mTrans.get();
}

void PageBase::SetVisiable(bool flag) {
    const float s = flag ? 1.0f : 0.0f;
    Trans()->setLocalScale({s, s, s});
    // Activation comes before InitPage, so the page builds itself on an active object. Later calls
    // change the scale alone.
    if (flag && !mInited) {
        gameObject()->setActive(true);
        InitPage();
        mInited = true;
    }
}

void PanelData::SetData(const std::string& key, PanelBase* p) {
    mPath = key;
    mPanelBase = p;
    if (!p) return;
    engine::GameObject* go = p->gameObject();
    if (!go) {
        engine::Log::error("Can not find the gameobject at panelBase. " + key);
        return;
    }
    mGo = go;
}

}  // namespace ui
