#include "ui/framework/platform_ui/qm_ui_input.h"

#include "core/delay_call.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/ui_camera.h"
#include "platform/platform_services.h"
#include "script/tweeners.h"
#include "ui/framework/ui_config.h"

namespace ui {

engine::GameObject* QMUIInput::moved() {
    return _moveRoot ? _moveRoot.get() : gameObject();
}

void QMUIInput::Initialization() {
    UIConfig* config = nullptr;
    for (engine::Transform* t = transform().parent(); t && !config; t = t->parent())
        config = t->gameObject()->getComponent<UIConfig>();
    if (!config || !config->uiCam()) return;
    const float fixedHeight = config->FixedScreenHeight();
    engine::Vec3 p = transform().inverseTransformPoint(config->uiCam()->transform().position());
    m_lift.Initialization(fixedHeight, fixedHeight * 0.5f - p.y, world().screenHeight(),
                          moved()->transform().localPosition().y);
    m_hasGeometry = true;
}

void QMUIInput::start() {
    Initialization();
}

void QMUIInput::onSelect(bool isSelected) {
    gui::UIInput::onSelect(isSelected);
    if (isSelected) {
        mDelayCall = core::DelayCall::Begin(gameObject(), kLiftDelay);
        mDelayCall->callback = [this] { ShowKeyboard(); };
        return;
    }
    if (mDelayCall) mDelayCall->callback = nullptr;
    move(m_lift.mBasePos);
}

void QMUIInput::ShowKeyboard() {
    reset(platform::platformServices().keyboardHeight());
    move(m_lift.mMovePos);
}

void QMUIInput::HideKeyboard() {
    move(m_lift.mBasePos);
}

void QMUIInput::reset(int keyboardHeight) {
    // Without geometry the lift would be measured from nothing and throw the field off screen.
    if (!m_hasGeometry) return;
    gui::UIWidget* background = _background.get();
    m_lift.reset(keyboardHeight, background ? static_cast<float>(background->height()) : 0,
                 background ? background->pivotOffset().y : 0);
}

void QMUIInput::move(float pos) {
    if (!m_lift.needsMove()) return;
    script::TweenerPositionY::To(*moved(), kMoveDuration, pos);
}

void QMUIInput::onDestroy() {
    if (mDelayCall) mDelayCall->callback = nullptr;
}

void QMUIInput::describe(engine::Fields& f) {
    gui::UIInput::describe(f);
    f.ref("_background", &QMUIInput::_background);
    f.ref("_moveRoot", &QMUIInput::_moveRoot);
}

}  // namespace ui
