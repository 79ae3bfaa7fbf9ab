#include "ui/framework/ui_config.h"

#include "engine/component_types.h"
#include "engine/world.h"

namespace ui {

void UIConfig::refresh() const {
    engine::World& w = world();
    int64_t frame = w.time().frameCount();
    if (frame == m_frame && w.screenWidth() == m_screenW && w.screenHeight() == m_screenH) return;
    m_frame = frame;
    m_screenW = w.screenWidth();
    m_screenH = w.screenHeight();
    if (m_screenW <= 0 || m_screenH <= 0 || CanvasWidth <= 0 || CanvasHeight <= 0) {
        m_fitted = static_cast<float>(CanvasHeight);
        return;
    }
    // Compare aspects without dividing: screenW / screenH > canvasW / canvasH.
    bool wider = static_cast<int64_t>(m_screenW) * CanvasHeight >
                 static_cast<int64_t>(CanvasWidth) * m_screenH;
    m_fitted = wider ? static_cast<float>(CanvasHeight)
                     : static_cast<float>(static_cast<double>(CanvasWidth) * m_screenH / m_screenW);
}

float UIConfig::fittedScreenHeight() const {
    refresh();
    return m_fitted;
}

float UIConfig::paddingV() const {
    refresh();
    return (m_fitted - static_cast<float>(CanvasHeight)) * 0.5f;
}

void UIConfig::describe(engine::Fields& f) {
    f.value("CanvasWidth", &UIConfig::CanvasWidth);
    f.value("CanvasHeight", &UIConfig::CanvasHeight);
}

void registerFrameworkComponents() { engine::ComponentTypes::add<UIConfig>("UIConfig"); }

}  // namespace ui
