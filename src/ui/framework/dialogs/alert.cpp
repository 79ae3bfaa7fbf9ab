/*
 * Fills alert screens from the AlertData request in their bundle and turns clicks and the back key
 * into the request's callbacks. AlertCommon builds on AlertBase and finds its main widgets by
 * name, while AlertDialog does similar work directly on PanelBase with widgets from its described
 * fields. Both make their panel transparent in awake() and start a routine in start() that reveals
 * it. initialize() copies the handlers that the click methods use later, and answers go through
 * answerAndClose, which runs the callbacks before closing the alert.
 */
#include "ui/framework/dialogs/alert.h"

#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"

#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/event_listener.h"
#include "ui/framework/dialogs/dialog_widgets.h"
#include "ui/framework/dialogs/transform_util.h"
#include "ui/framework/panel_manager.h"

#include <fmt/format.h>

namespace ui {

namespace {

// Shows the visible part only once the first frame has been laid out, so an unplaced frame is
// never seen.
engine::Routine showAfterLayout(engine::Ref<gui::UIPanel> panel) {
    co_await engine::endOfFrame();
    // The panel can be destroyed during the wait, so the Ref is tested again after it.
    if (panel) panel->setAlpha(1);
}

// The callbacks of one answer in order, missing ones skipped; alerts asked for meanwhile are
// queued. Then the alert closes.
void answerAndClose(engine::GameObject* alert,
                    std::initializer_list<core::CallBackDelegateBase*> callbacks) {
    // A callback may destroy the alert itself; the Ref notices that and the close is then skipped.
    engine::Ref<engine::GameObject> ref(alert);
    {
        // The inner block ends this scope before CloseAlert is called, so the queueing covers the
        // callbacks and not the close.
        PanelManager::AlertAnswerScope scope;
        for (core::CallBackDelegateBase* cb : callbacks) {
            if (cb) cb->notify();
        }
    }
    if (ref) PanelManager::Instance().CloseAlert(ref.get());
}

// Returns null both when no object has the name and when the object lacks the component. Either is
// logged but not fatal, so users of the result must test it.
template <typename T>
T* findIn(engine::GameObject* root, std::string_view name) {
    engine::GameObject* go = TransformUtil::GetGameObjectByNameInChildren(root, name, true);
    T* found = go ? go->getComponent<T>() : nullptr;
    if (!found) engine::Log::error(root->name() + ": no " + std::string(name) + " in the alert");
    return found;
}

// Binds one click handler to the object, replacing earlier ones.
template <typename Screen>
void bindClick(engine::GameObject* go, Screen* screen,
               void (Screen::*handler)(engine::GameObject*)) {
    if (!go) return;
    engine::Ref<Screen> self(screen);
    // The listener holds a Ref to the screen, so a click that arrives after the screen is gone
    // does nothing.
    gui::UIEventListener::Get(*go)->setOnClick([self, handler](engine::GameObject& clicked) {
        if (self) (self.get()->*handler)(&clicked);
    });
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "é" is the
// bytes C3 A9: C3 counts, A9 does not, so the result is 1 where size() gives 2.
size_t characterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

gui::UILabel* labelUnder(engine::Transform* button) {
    engine::Transform* t = button ? button->find("Label") : nullptr;
    return t ? t->gameObject()->getComponent<gui::UILabel>() : nullptr;
}

gui::UILabel* firstActiveLabelUnder(engine::GameObject* button) {
    if (!button) return nullptr;
    auto labels = button->getComponentsInChildren<gui::UILabel>();
    return labels.empty() ? nullptr : labels.front();
}

gui::UIWidget* firstSpriteUnder(engine::GameObject* button) {
    if (!button) return nullptr;
    for (gui::UIWidget* w : button->getComponentsInChildren<gui::UIWidget>(true))
        if (isSpriteWidget(*w)) return w;
    return nullptr;
}

// Changes the local x alone and keeps y and z.
void moveX(engine::Transform* t, float x) {
    if (!t) return;
    engine::Vec3 p = t->localPosition();
    t->setLocalPosition({x, p.y, p.z});
}

// A missing bundle and a missing entry both give null and one log line; the initialize() methods
// then return early.
std::shared_ptr<AlertData> requestOf(const core::BundlePtr& bundle, const std::string& screen) {
    auto data = bundle ? bundle->getValue<std::shared_ptr<AlertData>>("alert") : nullptr;
    if (!data) engine::Log::error(screen + ": no request under \"alert\"");
    return data;
}

}  // namespace

// ---- AlertBase ----

void AlertBase::awake() {
    if (engine::GameObject* offset =
            TransformUtil::GetGameObjectByNameInChildren(gameObject(), "offset", true)) {
        mOffset = offset->getComponent<gui::UIPanel>();
    }
    // Hidden here and shown again by the routine that start() launches; without that routine the
    // alert would stay invisible.
    if (mOffset) mOffset->setAlpha(0);
    engine::Ref<AlertBase> self(this);
    assets::TextureLoader::Load<int>(
        kDecoration,
        [self](std::shared_ptr<engine::Texture2D> texture, int) {
            // A null texture means there is nothing to show and nothing to give back.
            if (!texture) return;
            // A screen gone before its picture arrived gives the picture straight back.
            if (!self) {
                assets::TextureLoader::Unload(texture);
                return;
            }
            self->decorationLoaded(std::move(texture));
        },
        0);
}

// Takes over the loaded texture: each path either keeps it in m_decoration or unloads it, so every
// load is matched by one unload. A picture already held is given back before the new one replaces
// it.
void AlertBase::decorationLoaded(std::shared_ptr<engine::Texture2D> texture) {
    gui::UITexture* tex = _tex.get();
    if (tex == nullptr) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    if (m_decoration) assets::TextureLoader::Unload(m_decoration);
    m_decoration = texture;
    tex->setMainTexture(texture);
    // The widget takes the picture's own size, whatever size it had before.
    tex->setDimensions(texture->width(), texture->height());
}

void AlertBase::onDestroy() {
    PanelBase::onDestroy();
    // Gives back a picture that has arrived. One still loading is handled by the callback in
    // awake(), which finds its Ref empty.
    if (m_decoration) assets::TextureLoader::Unload(m_decoration);
    m_decoration = nullptr;
}

void AlertBase::bindWidgets() {
    mTextTitle = findIn<gui::UILabel>(gameObject(), "TextTitle");
    // Fetched as a plain widget and used through the widget helpers, so the content need not be a
    // UILabel as the title must.
    mTextContent = findIn<gui::UIWidget>(gameObject(), "TextContent");
}

void AlertBase::start() {
    PanelBase::start();
    startRoutine(showAfterLayout(mOffset), "show");
}

void AlertBase::initialize(const core::BundlePtr& bundle) {
    // Stays null when the bundle has no request; AlertCommon tests data() for that before it fills
    // its widgets.
    m_data = requestOf(bundle, gameObject()->name());
    if (!m_data) return;
    mOnOK = m_data->okHandler;
    mOnCancel = m_data->cancelHandler;
    mOnBeforeClose = m_data->closeHandler;
    mHandleBackKey = m_data->handleBackKey;
    setWidgetFontSize(mTextContent.get(), m_data->contentSize);
}

void AlertBase::setContent(const std::string& title, const std::string& content) {
    if (mTextTitle) mTextTitle->setText(title);
    setWidgetText(mTextContent.get(), content);
}

// Runs the close callback alone before closing, whereas closeAlertPanel() closes without running
// any callback.
void AlertBase::closeAlert() {
    answerAndClose(gameObject(), {mOnBeforeClose.get()});
}

void AlertBase::closeAlertPanel() {
    PanelManager::Instance().CloseAlert(gameObject());
}

void AlertBase::answer(std::initializer_list<core::CallBackDelegateBase*> callbacks) {
    answerAndClose(gameObject(), callbacks);
}

bool AlertBase::onBackKey() {
    // The back key runs the cancel callback and then the close callback, while the cancel button
    // runs only the first. The method returns true even when the request does not let the key
    // answer.
    if (mHandleBackKey) answer({mOnCancel.get(), mOnBeforeClose.get()});
    return true;
}

void AlertBase::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mOkButtonBkImg", &AlertBase::mOkButtonBkImg);
    f.value("mOkButtonFocusImgName", &AlertBase::mOkButtonFocusImgName);
    f.ref("_tex", &AlertBase::_tex);
}

// ---- AlertCommon ----

void AlertCommon::bindWidgets() {
    if (auto* ok = TransformUtil::GetTransformByNameInChildren(&transform(), "ButtonOK", true)) {
        mBtnOK = ok;
    }
    if (auto* cancel =
            TransformUtil::GetTransformByNameInChildren(&transform(), "ButtonCancel", true)) {
        mBtnCancel = cancel;
        // Hidden until initialize() knows whether the request wants a cancel button.
        cancel->gameObject()->setActive(false);
    }
    if (!mBtnOK || !mBtnCancel)
        engine::Log::error(gameObject()->name() + ": no ButtonOK or ButtonCancel");
    AlertBase::bindWidgets();
}

void AlertCommon::start() {
    engine::Log::info(fmt::format("in alert, time : {}", world().time().realtimeSinceStartup()));
    AlertBase::start();
    if (mBtnOK) bindClick(mBtnOK->gameObject(), this, &AlertCommon::onOK);
    if (mBtnCancel) bindClick(mBtnCancel->gameObject(), this, &AlertCommon::onCancel);
    // bindClick ignores a null object, so a layout without a close button or mask needs no test
    // here. A click on the mask counts as a click on the close button.
    bindClick(mBtnClose.get(), this, &AlertCommon::onClose);
    bindClick(_mask.get(), this, &AlertCommon::onClose);
}

void AlertCommon::initialize(const core::BundlePtr& bundle) {
    AlertBase::initialize(bundle);
    const std::shared_ptr<AlertData>& d = data();
    if (!d) return;
    setContent(d->title, d->content);
    if (mTextContent) mTextContent->setColor(d->contentColor);
    if (mBtnCancel) mBtnCancel->gameObject()->setActive(d->containsCancel);
    // With the cancel button hidden, OK moves to a fixed local x of 60.
    if (!d->containsCancel) moveX(mBtnOK.get(), 60);
    auto label = [](gui::UILabel* l, const std::optional<std::string>& text, const char* key) {
        if (!l) return;
        // A missing or empty text falls back to the language entry, and the label's spacing then
        // stays as laid out.
        if (!text || text->empty()) {
            l->setText(core::LanguageUtil::Get(key));
            return;
        }
        l->setText(*text);
        // Longer texts lose the extra letter spacing: "OK" has two characters and keeps it, "Yes"
        // has three and is set to 0.
        if (characterCount(*text) > 2) l->setSpacingX(0);
    };
    label(labelUnder(mBtnOK.get()), d->labelOK, "Common_OK");
    label(labelUnder(mBtnCancel.get()), d->labelCancel, "Common_Cancel");
    if (d->focusOK) setWidgetSpriteName(mOkButtonBkImg.get(), mOkButtonFocusImgName);
    refresh();
}

void AlertCommon::onOK(engine::GameObject*) {
    answer({mOnOK.get()});
}
void AlertCommon::onCancel(engine::GameObject*) {
    answer({mOnCancel.get()});
}
void AlertCommon::onClose(engine::GameObject*) {
    closeAlert();
}

void AlertCommon::describe(engine::Fields& f) {
    AlertBase::describe(f);
    f.ref("mBtnClose", &AlertCommon::mBtnClose);
    f.ref("_mask", &AlertCommon::_mask);
}

// ---- AlertDialog ----

void AlertDialog::awake() {
    // The panel sits on the dialog's own object here, not on an "offset" child as in AlertBase.
    _panel = gameObject()->getComponent<gui::UIPanel>();
    if (_panel) _panel->setAlpha(0);
}

void AlertDialog::start() {
    _spriteOk = firstSpriteUnder(_buttonOk.get());
    _spriteCancel = firstSpriteUnder(_buttonCancel.get());
    bindClick(_buttonClose.get(), this, &AlertDialog::onClose);
    bindClick(_buttonCancel.get(), this, &AlertDialog::onCancel);
    bindClick(_buttonOk.get(), this, &AlertDialog::onOK);
    PanelBase::start();
    startRoutine(showAfterLayout(_panel), "show");
}

void AlertDialog::initialize(const core::BundlePtr& bundle) {
    // Done before the request is checked, so the extra window stays hidden even when there is no
    // request.
    if (_externWnd) _externWnd->gameObject()->setActive(false);
    std::shared_ptr<AlertData> d = requestOf(bundle, gameObject()->name());
    if (!d) return;
    mOnOK = d->okHandler;
    mOnCancel = d->cancelHandler;
    // The close callback is honoured here as in the standard alert.
    mOnClose = d->closeHandler;
    mHandleBackKey = d->handleBackKey;
    setButtonText(*d);
    setText(d->title, d->content, d->tips);
    showButton(*d);
    // A request with an initHandle supplies its own content, so the plain text label is hidden.
    // The handler runs after texts and buttons are set and can therefore still change them. It
    // receives the extra window inactive, or null if the dialog has none.
    if (d->initHandle) {
        if (_labelContent) _labelContent->gameObject()->setActive(false);
        d->initHandle(_externWnd.get(), *d);
    }
    refresh();
}

void AlertDialog::setButtonText(const AlertData& d) {
    // Only an absent text keeps the label as laid out; an empty one is written as it is, unlike in
    // AlertCommon.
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

void AlertDialog::showButton(const AlertData& d) {
    // Either a cancel handler or a cancel label keeps the button. Only when both are absent is it
    // hidden and OK moved to local x 80; containsCancel is not consulted here.
    if (d.cancelHandler || d.labelCancel) return;
    if (_buttonCancel) _buttonCancel->setActive(false);
    if (_buttonOk) moveX(&_buttonOk->transform(), 80);
}

// Closes without running callbacks, unlike AlertBase::closeAlert(); the close button goes through
// onClose() instead.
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

bool AlertDialog::onBackKey() {
    // As in AlertBase, the key counts as cancel followed by close, whereas each button runs a
    // single callback.
    if (mHandleBackKey) answer({mOnCancel.get(), mOnClose.get()});
    return true;
}

// The dialog's buttons and labels come from these references, so one left unset is null and its
// use is skipped by the tests above.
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

// AlertBase is not registered, since it serves only as the base of AlertCommon here.
void registerAlertComponents() {
    engine::ComponentTypes::add<AlertCommon>("AlertCommon");
    engine::ComponentTypes::add<AlertDialog>("AlertDialog");
    engine::ComponentTypes::add<ExternBaseWnd>("ExternBaseWnd");
}

}  // namespace ui
