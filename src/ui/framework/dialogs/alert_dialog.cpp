/*
 * Runs the alert dialog, whose buttons and labels come from described fields instead of path
 * lookups. The request is read in initialize, and refresh applies its texts, decides whether
 * Cancel is shown and lets an init handler fill the extra window once. Answers go through the
 * helper shared with the standard alert, which notifies before closing. The whole panel stays
 * transparent from awake until the routine begun in start reveals it.
 */
#include "ui/framework/dialogs/alert_dialog.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/sprite.h"
#include "ui/framework/dialogs/alert_parts.h"
#include "ui/framework/dialogs/dialog_widgets.h"
#include "ui/framework/panel_manager.h"

namespace ui {

namespace {

using alert_parts::answerAndClose;
using alert_parts::moveX;
using alert_parts::requestOf;
using alert_parts::showAfterLayout;

// Unlike firstSpriteUnder, this search does not pass `true`, so labels on inactive objects are
// left out. Null means no button or no such label.
gui::UILabel* firstActiveLabelUnder(engine::GameObject* button) {
    if (!button) return nullptr;
    auto labels = button->getComponentsInChildren<gui::UILabel>();
    return labels.empty() ? nullptr : labels.front();
}

gui::UIWidget* firstSpriteUnder(engine::GameObject* button) {
    if (!button) return nullptr;
    // Sprites are recognised by isSpriteWidget rather than by component type, so the search walks
    // the general widgets, inactive ones included.
    for (gui::UIWidget* w : button->getComponentsInChildren<gui::UIWidget>(true))
        if (isSpriteWidget(*w)) return w;
    return nullptr;
}

}  // namespace

void AlertDialog::awake() {
    _panel = gameObject()->getComponent<gui::UIPanel>();
    if (_panel) _panel->setAlpha(0);
}

void AlertDialog::bindWidgets() {
    _spriteOk = firstSpriteUnder(_buttonOk.get());
    _spriteCancel = firstSpriteUnder(_buttonCancel.get());
}

void AlertDialog::bindEvents() {
    auto bindAnswer = [this](engine::GameObject* go, void (AlertDialog::*handler)(engine::GameObject*)) {
        onClick(go, [this, go, handler] { (this->*handler)(go); });
    };
    bindAnswer(_buttonClose.get(), &AlertDialog::onClose);
    bindAnswer(_buttonCancel.get(), &AlertDialog::onCancel);
    bindAnswer(_buttonOk.get(), &AlertDialog::onOK);
}

void AlertDialog::start() {
    PanelBase::start();
    startRoutine(showAfterLayout(_panel), "show");
}

// If the request is missing, the callbacks stay null and refresh changes no text or button, yet an
// answer still closes the dialog.
void AlertDialog::initialize(const core::BundlePtr& bundle) {
    m_data = requestOf(bundle, gameObject()->name());
    if (!m_data) return;
    mOnOK = m_data->okHandler;
    mOnCancel = m_data->cancelHandler;
    // The close callback is honoured here as in the standard alert.
    mOnClose = m_data->closeHandler;
    mHandleBackKey = m_data->handleBackKey;
}

void AlertDialog::refresh() {
    // The extra window shows only once the request's init handler has filled it.
    if (_externWnd && !m_externFilled) _externWnd->gameObject()->setActive(false);
    if (!m_data) return;
    AlertData& d = *m_data;
    setButtonText(d);
    setText(d.title, d.content, d.tips);
    showButton(d);
    if (!d.initHandle) return;
    // A request with an init handler replaces the body text with the extra window, so the label is
    // hidden on each refresh.
    if (_labelContent) _labelContent->gameObject()->setActive(false);
    if (m_externFilled) return;
    // Set before the call so that a refresh triggered from inside the handler cannot run it again.
    m_externFilled = true;
    d.initHandle(_externWnd.get(), d);
}

// A label left unset keeps the template's text, while an empty string is applied as given; the
// standard alert uses the language entry in both cases.
void AlertDialog::setButtonText(const AlertData& d) {
    if (d.labelOK) {
        if (auto* l = firstActiveLabelUnder(_buttonOk.get())) l->setText(*d.labelOK);
    }
    if (d.labelCancel) {
        if (auto* l = firstActiveLabelUnder(_buttonCancel.get())) l->setText(*d.labelCancel);
    }
}

void AlertDialog::setText(const std::string& title, const std::string& content,
                          const std::string& tips) {
    if (_labelTitle) _labelTitle->setText(title);
    if (_labelContent) _labelContent->setText(content);
    if (_labelTips) _labelTips->setText(tips);
}

// Cancel stays if the request has a cancel handler or a cancel label; containsCancel is not
// consulted. With neither, Cancel is hidden and OK moves to local x 80.
void AlertDialog::showButton(const AlertData& d) {
    if (d.cancelHandler || d.labelCancel) return;
    if (_buttonCancel) _buttonCancel->setActive(false);
    if (_buttonOk) moveX(&_buttonOk->transform(), 80);
}

// Closes without notifying anyone, unlike AlertBase::closeAlert, which runs the close callback
// first.
void AlertDialog::closeAlert() {
    PanelManager::Instance().CloseAlert(gameObject());
}

void AlertDialog::answer(std::initializer_list<core::CallBackDelegateBase*> callbacks) {
    answerAndClose(gameObject(), callbacks);
}

void AlertDialog::onOK(engine::GameObject*) {
    answer({mOnOK.get()});
}
void AlertDialog::onCancel(engine::GameObject*) {
    answer({mOnCancel.get()});
}
void AlertDialog::onClose(engine::GameObject*) {
    answer({mOnClose.get()});
}

// Runs cancel, then close, whereas each button runs a single callback. A disabled back key is
// still consumed.
bool AlertDialog::onBackKey() {
    if (mHandleBackKey) answer({mOnCancel.get(), mOnClose.get()});
    return true;
}

// The panel and the two button sprites are not described, since awake and bindWidgets derive them
// from the object and its buttons.
void AlertDialog::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("_labelTitle", &AlertDialog::_labelTitle);
    f.ref("_labelContent", &AlertDialog::_labelContent);
    f.ref("_labelTips", &AlertDialog::_labelTips);
    f.ref("_buttonOk", &AlertDialog::_buttonOk);
    f.ref("_buttonCancel", &AlertDialog::_buttonCancel);
    f.ref("_buttonClose", &AlertDialog::_buttonClose);
    f.ref("_externWnd", &AlertDialog::_externWnd);
    f.value("mOkButtonFocusImgName", &AlertDialog::mOkButtonFocusImgName);
}

}  // namespace ui
