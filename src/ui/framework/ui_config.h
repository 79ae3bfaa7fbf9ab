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

// Registers the framework's component classes under their template names.
void registerFrameworkComponents();

}  // namespace ui
