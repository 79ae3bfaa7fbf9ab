// The player's holiday events: the snowman and the dumpling event, their times as the activity
// list gave them and whether the player has finished them. Their page definitions are
// active::proto::ActiveConfigs (features/activities/active_proto.h).
#pragma once

#include <cstdint>

namespace features {

struct HolidayActiveData {
    int StartTime = 0;
    int EndTime = 0;
    bool IsFinish = false;
};
using SnowManActiveData = HolidayActiveData;
using DumplingActiveData = HolidayActiveData;

// The current player's event data; a new login starts them over.
SnowManActiveData& snowManActiveData();
DumplingActiveData& dumplingActiveData();
void resetHolidayData();

}  // namespace features
