// Helpers the event screen tests share: a popup stand-in that keeps the bundle it was opened
// with, a recorder of the presses and drags that reach an object, and an activity opened in the
// registry for the hour around now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bundle.h"
#include "core/time_util.h"
#include "engine/component.h"
#include "features/activities/active_data.h"
#include "protocol/module_core.pb.h"
#include "ui/framework/panel_base.h"

namespace eventtest {

// Records the presses and drags that reach its object, as "press", "release", "drag <dy>".
struct TouchRecorder : engine::Behaviour {
    std::vector<std::string> seen;
    void onPress(bool pressed) override { seen.push_back(pressed ? "press" : "release"); }
    void onDrag(engine::Vec2 delta) override { seen.push_back("drag " + std::to_string(static_cast<int>(delta.y))); }
};

class BundlePopup : public ui::PanelBase {
public:
    // The bundle of the last one opened; tests clear it when they end.
    static core::BundlePtr& last() {
        static core::BundlePtr bundle;
        return bundle;
    }
    void initialize(const core::BundlePtr& bundle) override {
        ui::PanelBase::initialize(bundle);
        last() = bundle;
    }
};

// The activity open in the registry, from 100 s ago to an hour from now.
inline void openActivity(int32_t activeId) {
    module_core::PBMsgActiveListNotify notify;
    auto* r = notify.add_active_list();
    r->set_active_id(activeId);
    r->set_open(1);
    const int64_t now = core::TimeUtil::getUTCTimeNow() / 1000;
    r->set_start_time(static_cast<int32_t>(now - 100));
    r->set_end_time(static_cast<int32_t>(now + 3600));
    features::activities::ActiveData::Instance().RefreshData(notify);
}

}  // namespace eventtest
