// The player's holiday events: the snowman and the dumpling event, their times as the activity
// list gave them and whether the player has finished them; and the event layouts of the
// packaged layout file, of which the one whose activity is open now is the open event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// One holiday event's layout, as far as the home reads it (the layout file carries more: its
// pages, camps and props).
struct ActiveConfig {
    int32_t ActiveId = 0;
    std::string ActiveName;
};

class ActiveConfigs {
public:
    // The activity ids of the two holiday events, as the activity list numbers them.
    static constexpr int32_t ACTIVE_SNOWMAN = 60;
    static constexpr int32_t ACTIVE_MAKE_DUMPLING = 71;

    // The layouts in the layout file's order. The file's reader is not built yet, so the list
    // stays empty in this build and no event is open.
    static std::vector<ActiveConfig>& ActiveConfigList();
    // The first layout, in file order, of the snowman or the dumpling event while that activity
    // is open (its open flag above 0); none when there is none.
    static const ActiveConfig* GetOpenActiveConfig();
    static bool HasOpenActiveConfig() { return GetOpenActiveConfig() != nullptr; }
    // Whether the bag holds a prop of the open layout; false without one (the layouts carry no
    // props in this build).
    static bool CalActiveRedDot() { return false; }
    static bool IsSnowActive();
    static bool isDumplingActive();
};

}  // namespace features
