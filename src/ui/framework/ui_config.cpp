#include "ui/framework/ui_config.h"

#include "core/singleton.h"
#include "engine/component_types.h"
#include "ui/framework/panel_base.h"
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

namespace {
// Where the scene's timing parameters are found; cleared with the other singletons.
struct TestParamSlot : core::Singleton<TestParamSlot> {
    engine::Ref<TestParam> instance;
};
}  // namespace

TestParam* TestParam::Instance() { return TestParamSlot::Instance().instance.get(); }

const TestParamValues& TestParam::values() {
    static const TestParamValues defaults;
    if (TestParam* p = Instance()) return *p;
    return defaults;
}

void TestParam::awake() { TestParamSlot::Instance().instance = this; }

void TestParam::describe(engine::Fields& f) {
    f.value<TestParam, float>("enter_scene", &TestParam::enter_scene);
    f.value<TestParam, float>("fade_in_scene", &TestParam::fade_in_scene);
    f.value<TestParam, float>("exit_scene", &TestParam::exit_scene);
    f.value<TestParam, float>("fade_out_scene", &TestParam::fade_out_scene);
    f.value<TestParam, float>("toast_stay_short", &TestParam::toast_stay_short);
    f.value<TestParam, float>("toast_stay_m", &TestParam::toast_stay_m);
    f.value<TestParam, float>("toast_stay_long", &TestParam::toast_stay_long);
    f.value<TestParam, float>("mask_open_fade", &TestParam::mask_open_fade);
    f.value<TestParam, float>("mask_close_fade", &TestParam::mask_close_fade);
    f.value<TestParam, float>("loading_close_fade", &TestParam::loading_close_fade);
}

void registerFrameworkComponents() {
    engine::ComponentTypes::add<UIConfig>("UIConfig");
    engine::ComponentTypes::add<TestParam>("TestParam");
    engine::ComponentTypes::add<PanelBase>("PanelBase");
}

}  // namespace ui
