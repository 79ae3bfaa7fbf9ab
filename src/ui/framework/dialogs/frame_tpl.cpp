/*
 * Instantiates popup frames from templates, then sizes and wires them. Both Create methods share
 * createFrame, which returns the component or null. The base class keeps one close callback for
 * the button and, on request, the mask, so OnButtonCloseClick has to run before the mask is
 * switched on. Resizing starts with the background, whose size the collider copies, and goes on to
 * the border and end pieces. Missing references are skipped, so a template may lack some parts.
 */
#include "ui/framework/dialogs/frame_tpl.h"

#include "ui/framework/dialogs/dialog_widgets.h"

#include "core/language_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/event_listener.h"

namespace ui {

namespace {

template <typename Frame>
Frame* createFrame(const char* path, engine::Transform* parent) {
    if (!engine::Templates::exists(path)) {
        engine::Log::error(std::string("frame template missing : ") + path);
        return nullptr;
    }
    engine::GameObject* go =
        engine::Templates::instantiate(path, parent ? parent->gameObject() : nullptr);
    Frame* frame = go ? go->getComponent<Frame>() : nullptr;
    if (!frame) {
        // The template exists but its object lacks the wanted component. The fresh instance is
        // destroyed here, since the caller gets null and could not remove it.
        if (go) engine::destroyNow(go);
        return nullptr;
    }
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    return frame;
}

// The background's height and the collider that covers it.
void resizeBackgroundHeight(gui::UISprite* background, engine::BoxCollider* collider, int height) {
    // The collider's width is read from the sprite, so without a background the collider keeps its
    // old size too.
    if (!background) return;
    background->setHeight(height);
    if (collider)
        collider->setSize(
            {static_cast<float>(background->width()), static_cast<float>(height), -0.5f});
}

}  // namespace

void FrameTPL::IsUseMaskClosePopup(bool use) {
    isUseMaskClosePopup = use;
    if (!m_mask) return;
    ClickFn swallow = [](engine::GameObject&) {};
    // The mask gets whatever m_callback holds at this moment. Passing true before a callback is
    // bound leaves it swallowing clicks until the next call.
    gui::UIEventListener::Get(*m_mask)->setOnClick(use && m_callback ? m_callback : swallow);
}

engine::GameObject* FrameTPL::OnButtonCloseClick(ClickFn callback) {
    // Puts the mask back to swallowing; a popup that wants it to close must call
    // IsUseMaskClosePopup(true) after this method.
    IsUseMaskClosePopup(false);
    if (!m_btnClose) {
        engine::Log::warning("ScrollFrame : m_btnClose is null.");
        return nullptr;
    }
    m_callback = std::move(callback);
    gui::UIEventListener::Get(*m_btnClose)->setOnClick(m_callback);
    return m_btnClose.get();
}

engine::GameObject* FrameTPL::SetButtonCloseKey(const std::string& key) {
    if (!m_btnClose) {
        engine::Log::warning("ScrollFrame : m_btnClose is null.");
        return nullptr;
    }
    keyDialogButton(*m_btnClose, key);
    return m_btnClose.get();
}

void FrameTPL::SetTitleKey(const std::string& key) {
    SetTitleText(core::LanguageUtil::Get(key));
}

void FrameTPL::SetTitleText(const std::string& text) {
    if (m_textTitle) m_textTitle->setText(text);
}

void FrameTPL::SetTitleFont(std::shared_ptr<gui::UIFont> font) {
    if (m_textTitle) m_textTitle->setFont(std::move(font));
}

void FrameTPL::SetTitleFontSize(int size) {
    if (m_textTitle) m_textTitle->setFontSize(size);
}

void FrameTPL::AdjustButtonCloseZAxis(float z) {
    auto* collider = m_btnClose ? m_btnClose->getComponent<engine::BoxCollider>() : nullptr;
    if (!collider) return;
    engine::Vec3 c = collider->center();
    collider->setCenter({c.x, c.y, z});
}

void FrameTPL::isUseFrameBoxCollider(bool use) {
    if (FrameBoxCollider) FrameBoxCollider->setEnabled(use);
}

void FrameTPL::describe(engine::Fields& f) {
    f.ref("m_textTitle", &FrameTPL::m_textTitle);
    f.ref("m_btnClose", &FrameTPL::m_btnClose);
    f.ref("m_mask", &FrameTPL::m_mask);
    f.ref("FrameBoxCollider", &FrameTPL::FrameBoxCollider);
}

RectFrame* RectFrame::Create(engine::Transform* parent) {
    return createFrame<RectFrame>("panels/frame_tpl/RectFrame", parent);
}

void RectFrame::ResizeHeight(int height) {
    resizeBackgroundHeight(_backGroundSpt.get(), FrameBoxCollider.get(), height);
    // For height 600 the top piece goes to y 268 (300 - 32) and the border becomes 614 high, 14
    // more than the background.
    if (_top) _top->setLocalPosition({0, static_cast<float>(height) / 2 - 32, 0});
    if (_frameSpt) _frameSpt->setHeight(height + 14);
}

void RectFrame::ResizeWidth(int width) {
    if (_backGroundSpt) {
        _backGroundSpt->setWidth(width);
        if (FrameBoxCollider) {
            FrameBoxCollider->setSize(
                {static_cast<float>(width), static_cast<float>(_backGroundSpt->height()), -0.5f});
        }
    }
    if (!_frameSpt) return;
    if (m_btnClose) {
        engine::Transform& t = m_btnClose->transform();
        engine::Vec3 p = t.localPosition();
        // Half the change in border width, which is how far the side of a centred border moves. It
        // has to be computed before setWidth replaces the old value: going from a 614 border to
        // width 700, the border becomes 714 and the button shifts by 50.
        const float shift = static_cast<float>(width + 14 - _frameSpt->width()) / 2;
        t.setLocalPosition({p.x + shift, p.y, p.z});
    }
    _frameSpt->setWidth(width + 14);
}

void RectFrame::SetTitleActive(bool active) {
    if (!m_textTitle) return;
    // Switches the title's parent object, so anything else under that parent is shown or hidden
    // with the label.
    if (engine::Transform* parent = m_textTitle->transform().parent()) {
        parent->gameObject()->setActive(active);
    }
}

void RectFrame::describe(engine::Fields& f) {
    // This static describe hides the base one, so the shared references are added only through
    // this call.
    FrameTPL::describe(f);
    f.ref("_backGroundSpt", &RectFrame::_backGroundSpt);
    f.ref("_frameSpt", &RectFrame::_frameSpt);
    f.ref("_top", &RectFrame::_top);
}

ScrollFrame* ScrollFrame::Create(engine::Transform* parent) {
    return createFrame<ScrollFrame>("panels/frame_tpl/ScrollFrame", parent);
}

void ScrollFrame::ResizeHeight(int height) {
    resizeBackgroundHeight(_backGroundSpt.get(), FrameBoxCollider.get(), height);
    // Height 400 puts the end pieces at y 200 and -200. ResizeWidth has no override in this class,
    // so calling it here changes nothing.
    if (_top) _top->setLocalPosition({0, static_cast<float>(height) / 2, 0});
    if (_bottom) _bottom->setLocalPosition({0, -static_cast<float>(height) / 2, 0});
}

void ScrollFrame::describe(engine::Fields& f) {
    FrameTPL::describe(f);
    f.ref("_backGroundSpt", &ScrollFrame::_backGroundSpt);
    f.ref("_top", &ScrollFrame::_top);
    f.ref("_bottom", &ScrollFrame::_bottom);
    f.value("Path", &ScrollFrame::Path);
}

void registerFrameComponents() {
    engine::ComponentTypes::add<RectFrame>("RectFrame");
    engine::ComponentTypes::add<ScrollFrame>("ScrollFrame");
}

}  // namespace ui
