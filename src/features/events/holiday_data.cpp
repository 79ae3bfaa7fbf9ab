#include "features/events/holiday_data.h"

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
