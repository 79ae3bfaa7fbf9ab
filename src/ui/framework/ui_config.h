// The UI configuration component at the root of the screen hierarchy, beside the UI root: the
// design canvas (640 x 960 units) and the vertical padding a taller screen adds around it,
// which screen adapters read.
#pragma once

#include "core/ui_layout_root.h"
#include "engine/component.h"
#include "engine/fields.h"

#include <cstdint>

namespace ui {

class UIConfig : public engine::Behaviour, public core::IUILayoutRoot {
public:
    int32_t CanvasWidth = 640;
    int32_t CanvasHeight = 960;

    int32_t canvasWidth() const override { return CanvasWidth; }
    int32_t canvasHeight() const override { return CanvasHeight; }
    // (fitted screen height - CanvasHeight) * 0.5, where the fitted height is CanvasHeight on a
    // screen relatively wider than the canvas, else CanvasWidth * screen height / screen width.
    // Recomputed at most once a frame.
    float paddingV() const override;
    float PaddingV() const { return paddingV(); }
    // The screen height in canvas units, from the same fit.
    float fittedScreenHeight() const;

    static void describe(engine::Fields& f);

private:
    void refresh() const;

    mutable int64_t m_frame = -1;
    mutable int m_screenW = 0;
    mutable int m_screenH = 0;
    mutable float m_fitted = 0;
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
