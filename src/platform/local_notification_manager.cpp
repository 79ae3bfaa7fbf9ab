/*
 * Turns activity times and timers into delays from now and hands them to the plug-in, which does
 * the actual scheduling. Each of the three set methods first cancels its own ids, so a repeated
 * call replaces the earlier notifications, and a feature that is switched off or has no time ends
 * up with none. Refresh and kitchen share scheduleDays, which books up to three consecutive days;
 * the palace has a single notification. init must have run before, since the day length is 0 until
 * then.
 */
#include "platform/local_notification_manager.h"

#include "config/db_configs.pb.h"

#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "platform/kitchen_notification_config.h"
#include "platform/platform_services.h"
#include "platform/plugin_tool.h"

namespace platform {

void LocalNotificationManager::setNotification(int id, const std::string& title,
                                               const std::string& content, int64_t delay) {
    DeleteNotification(id);
    PluginTool::getInstance().sendGameNofity(id, title, content, delay);
}

void LocalNotificationManager::DeleteNotification(int id) {
    PluginTool::getInstance().unregisterNotification(id);
}

// The copies get the ids todayId, todayId + dayStep and todayId + 2 * dayStep. With a delay of
// -600000 today's copy is skipped and the others go out with 85800000 and 172200000 ms.
void LocalNotificationManager::scheduleDays(int todayId, int dayStep, const std::string& title,
                                            const std::string& content, int64_t delay) {
    // Today's copy only while it lies ahead; the two later days in any case.
    if (delay > 0) setNotification(todayId, title, content, delay);
    setNotification(todayId + dayStep, title, content, delay + mFullDay);
    setNotification(todayId + 2 * dayStep, title, content, delay + 2 * mFullDay);
}

void LocalNotificationManager::setRefreshNotification() {
    for (int id = kRefreshToday; id < kRefreshToday + 3; ++id) DeleteNotification(id);
    PlatformServices& services = platformServices();
    if (!services.isSwitchOn("IsOpenRefresh22Push")) return;
    auto times = services.activityTimes(ACTIVE_ALL_REFRESH_TIME);
    if (!times || times->size() < 2) return;
    // Activity times are in seconds, the clock in milliseconds.
    int64_t delay = (*times)[0] * 1000 - core::TimeUtil::getUTCTimeNow();
    scheduleDays(kRefreshToday, 1, core::LanguageUtil::Get("Notification_RefreshTitle"),
                 core::LanguageUtil::Get("Notification_RefreshContent"), delay);
}

void LocalNotificationManager::setPalaceNotification() {
    DeleteNotification(kPalace);
    if (!platformServices().isSwitchOn("IsOpenServerPush")) return;
    const core::TimeMeter* timer = core::QMTime::GetTimeMeter("Palace");
    if (!timer) return;
    // A timer already due gives a delay of zero or below; the plug-in fires such a notification
    // at once, as the device would for a time in the past.
    setNotification(kPalace, core::LanguageUtil::Get("Notification_PalaceTitle"),
                    core::LanguageUtil::Get("Notification_PalaceContent"),
                    timer->targetTime - core::TimeUtil::getUTCTimeNow());
}

void LocalNotificationManager::setKitchenNotification() {
    PlatformServices& services = platformServices();
    auto times = services.activityTimes(ACTIVE_EMPEROR_KITCHEN);
    std::shared_ptr<KitchenNotificationConfig> kitchen =
        config::ProtoManager::Instance().getProto<KitchenNotificationConfig>();
    const int64_t now = core::TimeUtil::getUTCTimeNow();
    for (int meal = 0; meal < 3; ++meal) {
        for (int day = 0; day < 3; ++day) DeleteNotification(kitchenId(meal, day));
        if (!times || !services.isSwitchOn("IsOpenLunchPush")) continue;
        // Meal m sits at index m + 1, so a list of three entries serves meals 0 and 1 and leaves
        // meal 2 cancelled.
        if (times->size() <= static_cast<size_t>(meal + 1)) continue;
        auto row = kitchen ? kitchen->getKitchenConfigByType(meal) : nullptr;
        if (!row) continue;
        // The list's first entry is not a meal time.
        int64_t delay = (*times)[meal + 1] * 1000 - now;
        // The step of 10 matches kitchenId: meal 1 gets 23, 33 and 43, the same ids the loop above
        // cancelled.
        scheduleDays(kitchenId(meal, 0), 10, row->kitchennotificationtitle(),
                     row->kitchennotificationcontent(), delay);
    }
}

}  // namespace platform
