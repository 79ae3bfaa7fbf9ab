// The player's holiday events: the snowman and the dumpling event, their times as the activity
// list gave them and whether the player has finished them; and the event layouts the activity
// text parser keeps (none in this build: no layout is ever open).
#pragma once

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

class ActiveConfigs {
public:
    // Whether an event layout (snowman or dumpling) is open; the layouts are not parsed in this
    // build, so none is.
    static bool HasOpenActiveConfig() { return false; }
    // Whether the bag holds a prop of the open layout; false without one.
    static bool CalActiveRedDot() { return false; }
    static bool IsSnowActive() { return false; }
    static bool isDumplingActive() { return false; }
};

}  // namespace features
