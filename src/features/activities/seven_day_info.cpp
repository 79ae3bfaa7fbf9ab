#include "features/activities/seven_day_info.h"

#include "app/app_state.h"
#include "app/session_handlers.h"

namespace features {

void installSevenDayInfo() {
    app::roleBaseServices().setSevenDay = [](int loginDay, int remain, int begin, int end) {
        SevenDayInfo& info = SevenDayInfo::Instance();
        info.CurDay = loginDay;
        info.leftTime = remain;
        info.beginTime = begin;
        info.endTime = end;
    };
    app::addLogoutHook("SevenDayInfo", app::LogoutStage::Caches,
                       [] { SevenDayInfo::clearInstance(); });
}

}  // namespace features
