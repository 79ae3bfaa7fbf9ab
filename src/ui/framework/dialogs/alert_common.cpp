/*
 * Runs the standard alert from request to answer, and holds the helpers that the dialog alert
 * shares. The request read in initialize supplies the callbacks, and refresh later turns its texts
 * and flags into widgets. Clicks, and the back key when the request lets it act, end in
 * answerAndClose, which notifies the callbacks and then closes through the panel manager. The
 * visible part is made transparent in awake and opaque by a routine begun in start, while a
 * decoration texture loads independently and is held until onDestroy.
 */
#include "ui/framework/dialogs/alert_common.h"
#include "ui/framework/dialogs/alert_dialog.h"
#include "ui/framework/dialogs/alert_parts.h"

#include "assets/textures/texture_loader.h"
#include "engine/render/texture.h"

#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "ui/framework/dialogs/dialog_widgets.h"
#include "ui/framework/dialogs/transform_util.h"
#include "ui/framework/panel_manager.h"

#include <fmt/format.h>

namespace ui {

namespace alert_parts {

// The panel is tested after the wait, not before, because the alert may be destroyed while the
// routine is suspended.
engine::Routine showAfterLayout(engine::Ref<gui::UIPanel> panel) {
    co_await engine::endOfFrame();
    if (panel) panel->setAlpha(1);
}

void answerAndClose(engine::GameObject* alert,
                    std::initializer_list<core::CallBackDelegateBase*> callbacks) {
    // A callback may destroy the alert itself, so the object is tracked through a Ref and closed
    // only if it still exists.
    engine::Ref<engine::GameObject> ref(alert);
    {
        // The inner block ends this scope before CloseAlert runs, so only the callbacks execute
        // inside it.
        PanelManager::AlertAnswerScope scope;
        for (core::CallBackDelegateBase* cb : callbacks) {
            if (cb) cb->notify();
        }
    }
    if (ref) PanelManager::Instance().CloseAlert(ref.get());
}

// Sets an absolute local x and keeps y and z, so repeated calls with the same value do not add up.
void moveX(engine::Transform* t, float x) {
    if (!t) return;
    engine::Vec3 p = t->localPosition();
    t->setLocalPosition({x, p.y, p.z});
}

// A null bundle and a bundle without the entry end alike: an error is logged and null returned,
// which callers must test.
std::shared_ptr<AlertData> requestOf(const core::BundlePtr& bundle, const std::string& screen) {
    auto data = bundle ? bundle->getValue<std::shared_ptr<AlertData>>("alert") : nullptr;
    if (!data) engine::Log::error(screen + ": no request under \"alert\"");
    return data;
}

}  // namespace alert_parts

namespace {

// Counts UTF-8 code points by skipping continuation bytes (binary 10xxxxxx). For "é", bytes C3 A9,
// C3 masks to C0 and counts while A9 masks to 80 and does not, giving 1.
size_t characterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

using alert_parts::answerAndClose;
using alert_parts::moveX;
using alert_parts::requestOf;
using alert_parts::showAfterLayout;

// ---- AlertBase ----

void AlertBase::awake() {
    if (engine::GameObject* offset =
            TransformUtil::GetGameObjectByNameInChildren(gameObject(), "offset", true)) {
        mOffset = offset->getComponent<gui::UIPanel>();
    }
    if (mOffset) mOffset->setAlpha(0);
    // The load can finish after the screen is destroyed, so the callback holds a Ref it can test
    // instead of a bare `this`.
    engine::Ref<AlertBase> self(this);
    assets::TextureLoader::Load<int>(
        kDecoration,
        [self](std::shared_ptr<engine::Texture2D> texture, int) {
            // A failed load brings no texture, so there is nothing to show or give back.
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

// Takes over the loaded texture. Each path either stores it for onDestroy to unload or unloads it
// at once, as when the template has no texture widget.
void AlertBase::decorationLoaded(std::shared_ptr<engine::Texture2D> texture) {
    gui::UITexture* tex = _tex.get();
    if (tex == nullptr) {
        assets::TextureLoader::Unload(texture);
        return;
    }
    if (m_decoration) assets::TextureLoader::Unload(m_decoration);
    m_decoration = texture;
    tex->setMainTexture(texture);
    // The widget takes the picture's own size, whatever size the template gave it.
    tex->setDimensions(texture->width(), texture->height());
}

void AlertBase::onDestroy() {
    PanelBase::onDestroy();
    if (m_decoration) assets::TextureLoader::Unload(m_decoration);
    // Cleared so that the same texture cannot be unloaded a second time.
    m_decoration = nullptr;
}

void AlertBase::bindWidgets() {
    mTextTitle = bind<gui::UILabel>("offset/TextTitle");
    mTextContent = bind<gui::UIWidget>("offset/TextContent");
}

void AlertBase::start() {
    PanelBase::start();
    startRoutine(showAfterLayout(mOffset), "show");
}

// Without a request the callbacks stay null and the back key stays enabled, so the alert can still
// be closed and simply notifies nobody.
void AlertBase::initialize(const core::BundlePtr& bundle) {
    m_data = requestOf(bundle, gameObject()->name());
    if (!m_data) return;
    mOnOK = m_data->okHandler;
    mOnCancel = m_data->cancelHandler;
    mOnBeforeClose = m_data->closeHandler;
    mHandleBackKey = m_data->handleBackKey;
}

void AlertBase::setContent(const std::string& title, const std::string& content) {
    if (mTextTitle) mTextTitle->setText(title);
    setWidgetText(mTextContent.get(), content);
}

void AlertBase::closeAlert() {
    answerAndClose(gameObject(), {mOnBeforeClose.get()});
}

void AlertBase::closeAlertPanel() {
    PanelManager::Instance().CloseAlert(gameObject());
}

void AlertBase::answer(std::initializer_list<core::CallBackDelegateBase*> callbacks) {
    answerAndClose(gameObject(), callbacks);
}

// Back counts as a cancel followed by a close, so both callbacks run in that order. When the
// request turns it off, the key is still consumed and the alert stays open.
bool AlertBase::onBackKey() {
    if (mHandleBackKey) answer({mOnCancel.get(), mOnBeforeClose.get()});
    return true;
}

// The title, body and offset panel are absent here because bindWidgets and awake look them up by
// name.
void AlertBase::describe(engine::Fields& f) {
    PanelBase::describe(f);
    f.ref("mOkButtonBkImg", &AlertBase::mOkButtonBkImg);
    f.value("mOkButtonFocusImgName", &AlertBase::mOkButtonFocusImgName);
    f.ref("_tex", &AlertBase::_tex);
}

// ---- AlertCommon ----

void AlertCommon::bindWidgets() {
    if (engine::GameObject* ok = bindObject("offset/ButtonOK")) mBtnOK = &ok->transform();
    if (engine::GameObject* cancel = bindObject("offset/ButtonCancel")) {
        mBtnCancel = &cancel->transform();
        // Cancel starts hidden; refresh shows it if the request asks for it, so without a request
        // it stays hidden.
        cancel->setActive(false);
    }
    m_labelOK = bind<gui::UILabel>("offset/ButtonOK/Label");
    m_labelCancel = bind<gui::UILabel>("offset/ButtonCancel/Label");
    AlertBase::bindWidgets();
}

void AlertCommon::bindEvents() {
    auto bindAnswer = [this](engine::GameObject* go, void (AlertCommon::*handler)(engine::GameObject*)) {
        onClick(go, [this, go, handler] { (this->*handler)(go); });
    };
    // These two refs hold transforms, so they must be tested before gameObject() is called on
    // them.
    if (mBtnOK) bindAnswer(mBtnOK->gameObject(), &AlertCommon::onOK);
    if (mBtnCancel) bindAnswer(mBtnCancel->gameObject(), &AlertCommon::onCancel);
    bindAnswer(mBtnClose.get(), &AlertCommon::onClose);
    // A click on the background acts exactly like the close button.
    bindAnswer(_mask.get(), &AlertCommon::onClose);
}

void AlertCommon::start() {
    engine::Log::info(fmt::format("in alert, time : {}", world().time().realtimeSinceStartup()));
    AlertBase::start();
}

void AlertCommon::refresh() {
    const std::shared_ptr<AlertData>& d = data();
    if (!d) return;
    setWidgetFontSize(mTextContent.get(), d->contentSize);
    setContent(d->title, d->content);
    if (mTextContent) mTextContent->setColor(d->contentColor);
    if (mBtnCancel) mBtnCancel->gameObject()->setActive(d->containsCancel);
    // With Cancel hidden, OK moves to local x 60. Nothing here moves it back if a later refresh
    // shows Cancel again.
    if (!d->containsCancel) moveX(mBtnOK.get(), 60);
    // A missing or empty text falls back to the language entry and keeps the template's letter
    // spacing. A custom text of more than two characters loses the spacing: "OK" counts 2 and
    // keeps it, "Cancel" counts 6 and gets 0.
    auto label = [](gui::UILabel* l, const std::optional<std::string>& text, const char* key) {
        if (!l) return;
        if (!text || text->empty()) {
            l->setText(core::LanguageUtil::Get(key));
            return;
        }
        l->setText(*text);
        if (characterCount(*text) > 2) l->setSpacingX(0);
    };
    label(m_labelOK.get(), d->labelOK, "Common_OK");
    label(m_labelCancel.get(), d->labelCancel, "Common_Cancel");
    if (d->focusOK) setWidgetSpriteName(mOkButtonBkImg.get(), mOkButtonFocusImgName);
}

// OK and Cancel each notify just their own callback; the close callback is left to onClose and the
// back key.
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

void registerAlertComponents() {
    engine::ComponentTypes::add<AlertCommon>("AlertCommon");
    engine::ComponentTypes::add<AlertDialog>("AlertDialog");
    engine::ComponentTypes::add<ExternBaseWnd>("ExternBaseWnd");
}

}  // namespace ui
