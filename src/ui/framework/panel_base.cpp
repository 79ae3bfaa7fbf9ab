#include "ui/framework/panel_base.h"

#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "gui/panel.h"
#include "gui/texture_widget.h"

#include <stdexcept>

namespace ui {

void PanelBase::setBundle(core::BundlePtr bundle) {
    if (_bundleInited) throw std::logic_error("bundle has already been initialized");
    _bundle = std::move(bundle);
    _bundleInited = true;
    decreaseInitCount();
}

void PanelBase::start() {
    if (m_startedCallback) return;
    m_startedCallback = true;
    decreaseInitCount();
    if (handleBackKey) core::BackKeyManager::Instance().AddBackKeyHandler(this);
}

void PanelBase::increaseInitCount() {
    if (_initCount > 0) ++_initCount;
}

bool PanelBase::decreaseInitCount() {
    if (_initCount <= 0) return false;
    if (--_initCount > 0) return false;
    bindWidgets();
    initialize(_bundle);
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

void PanelBase::initialize(const core::BundlePtr&) {
    refresh();
}

void PanelBase::refreshPanel(const core::BundlePtr&) {
    refresh();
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
    const int d0 = root->depth();
    for (gui::UIPanel* panel : gameObject()->getComponentsInChildren<gui::UIPanel>(true)) {
        panel->setDepth(depth + (panel->depth() - d0));
    }
}

void PanelBase::PreDestroy() {
    core::BackKeyManager::Instance().RemoveBackKeyHandler(this);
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

bool PanelBase::blurBackground() const {
    gui::UITexture* image = _blurImage.get();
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
