// The shared decorated frames of popups: a background, a border, a title, a close button, a
// touch-blocking collider and a background mask. A popup creates one under a parent of its own
// at start, binds the close button, sets the title and resizes it. `RectFrame` resizes both
// ways, `ScrollFrame` (the frame of list popups) only in height.
#pragma once

#include "core/mono_base.h"
#include "engine/fields.h"
#include "engine/physics.h"
#include "gui/label.h"
#include "gui/sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class FrameTPL : public core::MonoBase {
public:
    using ClickFn = std::function<void(engine::GameObject&)>;

    engine::Ref<gui::UILabel> m_textTitle;
    engine::Ref<engine::GameObject> m_btnClose;
    engine::Ref<engine::GameObject> m_mask;
    engine::Ref<engine::BoxCollider> FrameBoxCollider;
    ClickFn m_callback;
    bool isUseMaskClosePopup = false;

    virtual void ResizeHeight(int /*height*/) {}
    virtual void ResizeWidth(int /*width*/) {}

    // True: a click on the mask runs the close callback; false: the click is swallowed.
    void IsUseMaskClosePopup(bool use);
    // Binds the close button (and resets the mask flag); the close button, or null.
    engine::GameObject* OnButtonCloseClick(ClickFn callback);
    // Registers the close button under the key in the guide's button registry, so the tutorial
    // can point at it; the close button, or null.
    engine::GameObject* SetButtonCloseKey(const std::string& key);
    void SetTitleKey(const std::string& key);
    void SetTitleText(const std::string& text);
    void SetTitleFont(std::shared_ptr<gui::UIFont> font);
    void SetTitleFontSize(int size);
    void AdjustButtonCloseZAxis(float z);
    void isUseFrameBoxCollider(bool use);

    static void describe(engine::Fields& f);
};

class RectFrame : public FrameTPL {
public:
    engine::Ref<gui::UISprite> _backGroundSpt;
    engine::Ref<gui::UISprite> _frameSpt;
    engine::Ref<engine::Transform> _top;

    // A new frame from "panels/frame_tpl/RectFrame" under the parent, or null.
    static RectFrame* Create(engine::Transform* parent);
    void ResizeHeight(int height) override;
    void ResizeWidth(int width) override;
    void SetTitleActive(bool active);

    static void describe(engine::Fields& f);
};

class ScrollFrame : public FrameTPL {
public:
    engine::Ref<gui::UISprite> _backGroundSpt;
    engine::Ref<engine::Transform> _top;
    engine::Ref<engine::Transform> _bottom;
    std::string Path;

    // A new frame from "panels/frame_tpl/ScrollFrame" under the parent, or null.
    static ScrollFrame* Create(engine::Transform* parent);
    void ResizeHeight(int height) override;

    static void describe(engine::Fields& f);
};

void registerFrameComponents();

}  // namespace ui
