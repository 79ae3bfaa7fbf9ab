// Places a screen's "Top", "Center" and "Bottom" groups for the device's screen height: the
// paddings given for a 960 and an 1136 high screen are blended by the UI configuration's
// vertical padding, and the layout is redone whenever the screen size changes.
#pragma once

#include "engine/component.h"
#include "engine/fields.h"

namespace core {

class QMPanelAdapter : public engine::Behaviour {
public:
    static constexpr int screen_min = 960;
    static constexpr int screen_max = 1136;

    float paddingTop960 = 0;
    float paddingTop1136 = 40;
    float paddingBottom960 = 0;
    float paddingBottom1136 = 40;
    int m_ScreenWidth = 320;
    int m_ScreenHeight = 480;

    static void describe(engine::Fields& f) {
        f.value("paddingTop960", &QMPanelAdapter::paddingTop960)
            .value("paddingTop1136", &QMPanelAdapter::paddingTop1136)
            .value("paddingBottom960", &QMPanelAdapter::paddingBottom960)
            .value("paddingBottom1136", &QMPanelAdapter::paddingBottom1136);
    }

    void start() override;
    void update() override;
    // Places the three groups now.
    void Adapt();
};

}  // namespace core
