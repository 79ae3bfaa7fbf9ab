#include "features/events/holiday_data.h"
#include "features/base/layer_services.h"

namespace features {

namespace {
struct HolidayData {
    SnowManActiveData snowman;
    DumplingActiveData dumpling;
};
HolidayData& data() {
    static HolidayData holder;
    return holder;
}
}  // namespace

SnowManActiveData& snowManActiveData() { return data().snowman; }
DumplingActiveData& dumplingActiveData() { return data().dumpling; }
void resetHolidayData() { data() = {}; }

}  // namespace features

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledHolidayData0 =
    features::services().onReset("features::HolidayData", [] { features::resetHolidayData(); });
}  // namespace
