// The seven-day event as the server last described it: the login day within the event, the time
// left and the event's bounds. The role base and the task notices set it; logout drops it.
#pragma once

#include "core/singleton.h"

namespace features {

class SevenDayInfo : public core::Singleton<SevenDayInfo> {
public:
    int CurDay = 0;
    int leftTime = 0;  // a leftTime of 0 closes the event on the client
    int beginTime = 0;
    int endTime = 0;

private:
    friend class core::Singleton<SevenDayInfo>;
    SevenDayInfo() = default;
};

// The role base sets the seven-day values, and logout drops them.
void installSevenDayInfo();

}  // namespace features
