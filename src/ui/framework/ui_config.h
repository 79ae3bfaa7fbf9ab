// The UI configuration component on the UI root: the design canvas (640 x 960 units) and its
// fit to the real screen (one uniform scale and the canvas widened or heightened to the
// screen's aspect), the paddings layout code reads, and the three layer roots it hands to the
// panel manager when it is created. A second UI root whose roots the manager refuses destroys
// itself; a configuration whose template names no layer root only serves the fit.
#pragma once

#include "core/ui_layout_root.h"
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/object.h"

#include <cstdint>
#include <functional>

namespace engine {
class Transform;
}
namespace gui {
class UIAnchor;
class UICamera;
class UIRoot;
}  // namespace gui

namespace ui {

class UIConfig : public engine::Behaviour, public core::IUILayoutRoot {
public:
    int32_t CanvasWidth = 640;
    int32_t CanvasHeight = 960;
    engine::Ref<gui::UICamera> uiCamera;
    engine::Ref<engine::Transform> contentCanvas;
    engine::Ref<engine::Transform> popupCanvas;
    engine::Ref<engine::Transform> alertCanvas;

    int32_t canvasWidth() const override { return CanvasWidth; }
    int32_t canvasHeight() const override { return CanvasHeight; }
    // The fitted canvas and scale, computed at most once a frame (and again when the screen
    // size changed within the frame).
    float FixedScreenWidth() const;
    float FixedScreenHeight() const;
    float Scale() const;
    // (fixed size - canvas size) / 2: the extra room on each side of the canvas.
    float PaddingH() const;
    float PaddingV() const { return paddingV(); }
    float paddingV() const override;
    float fittedScreenHeight() const { return FixedScreenHeight(); }
    gui::UICamera* uiCam() const;

    // Installed by the tip layers (item tips, title tips): they take the alert canvas.
    static void setTipRootHook(std::function<void(engine::Transform* alertCanvas)> hook);
    // A further tip layer's hook under its own key (installed again, it replaces its own).
    static void setTipRootHook(const std::string& key, std::function<void(engine::Transform* alertCanvas)> hook);

    void awake() override;
    void update() override;
    // Gives every active anchor in the scene the fit scale.
    void UpdateScale();
    // Gives one anchor the fit scale.
    void scaleAnchor(gui::UIAnchor& anchor) const;

    static void describe(engine::Fields& f);

private:
    void fit() const;

    engine::Ref<gui::UIRoot> mRoot;
    int32_t m_ScreenWidth = 320;
    int32_t m_ScreenHeight = 480;
    mutable float mFixedScreenWidth = 0;
    mutable float mFixedScreenHeight = 0;
    mutable float mScale = 0;
    mutable int64_t mLastInitedFrame = -1;
    mutable int mFitW = 0, mFitH = 0;
};

// The timing parameters of panel animations, screen masks and toasts, in seconds. The scene
// holds one; the one created last is read. Without one, `values()` gives the defaults.
struct TestParamValues {
    float enter_scene = 0.5f;
    float fade_in_scene = 0.5f;
    float exit_scene = 0.5f;
    float fade_out_scene = 0.5f;
    float toast_stay_short = 1.5f;
    float toast_stay_m = 3.0f;
    float toast_stay_long = 4.5f;
    float mask_open_fade = 0.4f;
    float mask_close_fade = 0.1f;
    float loading_close_fade = 0.6f;
};

class TestParam : public engine::Behaviour, public TestParamValues {
public:
    // The registered instance, or null before one exists.
    static TestParam* Instance();
    // The registered instance's values, or the defaults.
    static const TestParamValues& values();

    void awake() override;
    static void describe(engine::Fields& f);
};

// Registers the framework's component classes under their template names.
void registerFrameworkComponents();

}  // namespace ui
