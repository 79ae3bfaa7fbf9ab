// The phone's local notifications that call the player back: the daily refresh, the palace
// harvest and the kitchen's three meal windows, for today and the next two days, computed from
// server time and the server's activity times and handed to the notification plug-in.
#pragma once

#include <cstdint>
#include <string>

#include "core/singleton.h"
#include "platform/layer_services.h"

namespace platform {

class LocalNotificationManager : public core::Singleton<LocalNotificationManager> {
public:
    static constexpr int ACTIVE_ALL_REFRESH_TIME = 57;
    static constexpr int ACTIVE_EMPEROR_KITCHEN = 11;
    static constexpr int kRefreshToday = 7;
    static constexpr int kPalace = 10;
    static constexpr int kKitchenFirst = 22;

    // One day in milliseconds; 0 until init.
    void init() { mFullDay = 86400000; }
    int64_t fullDay() const { return mFullDay; }

    // Cancels the id, then schedules it `delay` ms from now.
    void setNotification(int id, const std::string& title, const std::string& content,
                         int64_t delay);
    void DeleteNotification(int id);

    void setRefreshNotification();
    void setPalaceNotification();
    void setKitchenNotification();
    void ClearAllNotification() {}

    // The notification id of a kitchen meal (0 to 2) on a day (0 today to 2).
    static constexpr int kitchenId(int meal, int day) { return kKitchenFirst + meal + 10 * day; }

private:
    friend class core::Singleton<LocalNotificationManager>;
    LocalNotificationManager() = default;
    void scheduleDays(int todayId, int dayStep, const std::string& title,
                      const std::string& content, int64_t delay);

    int64_t mFullDay = 0;
};

}  // namespace platform
