#include "features/events/holiday_data.h"
#include "features/base/layer_services.h"

#include "features/activities/active_data.h"

namespace features {

namespace {
struct HolidayData {
    SnowManActiveData snowman;
    DumplingActiveData dumpling;
    std::vector<ActiveConfig> layouts;
};
HolidayData& data() {
    static HolidayData holder;
    return holder;
}
}  // namespace

SnowManActiveData& snowManActiveData() { return data().snowman; }
DumplingActiveData& dumplingActiveData() { return data().dumpling; }
void resetHolidayData() { data() = {}; }

std::vector<ActiveConfig>& ActiveConfigs::ActiveConfigList() { return data().layouts; }

const ActiveConfig* ActiveConfigs::GetOpenActiveConfig() {
    // Which layout is open follows the activity registry, so every look-up asks it afresh.
    for (const ActiveConfig& layout : data().layouts) {
        if (layout.ActiveId != ACTIVE_SNOWMAN && layout.ActiveId != ACTIVE_MAKE_DUMPLING) continue;
        const ActiveData::ActiveCell* cell = ActiveData::Instance().getActive(layout.ActiveId);
        if (cell && cell->ActiveOpenData.open() > 0) return &layout;
    }
    return nullptr;
}

bool ActiveConfigs::IsSnowActive() {
    const ActiveConfig* open = GetOpenActiveConfig();
    return open && open->ActiveId == ACTIVE_SNOWMAN;
}

bool ActiveConfigs::isDumplingActive() {
    const ActiveConfig* open = GetOpenActiveConfig();
    return open && open->ActiveId == ACTIVE_MAKE_DUMPLING;
}

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHolidayData0 =
    features::services().onReset("features::HolidayData", [] { features::resetHolidayData(); });
}  // namespace
