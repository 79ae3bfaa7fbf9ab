// The local notifications through the slots the executable installs: the daily refresh is
// scheduled from the server's activity list and the player's stored switch. This build has no
// notification plug-in, so each cancel and each schedule reports itself with one line.
#include <gtest/gtest.h>

#include "app/platform_slots_install.h"
#include "core/time_util.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/activity_platform_install.h"
#include "platform/local_notification_manager.h"
#include "protocol/module_core.pb.h"

namespace {

constexpr int64_t kNowMs = 1'800'000'000'000;

class PlatformSlotsTest : public ::testing::Test {
protected:
    PlatformSlotsTest() {
        engine::resetAllServices();
        engine::Preferences::setFolder(std::nullopt);
        core::TimeUtil::setClockSource({[] { return kNowMs; }, [] { return int64_t{0}; }});
        core::TimeUtil::init(kNowMs);
        app::installPlatformSlots();
        features::activities::installActivityPlatformSlots();
        platform::LocalNotificationManager::Instance().init();
    }
    ~PlatformSlotsTest() override {
        core::TimeUtil::resetClockSource();
        engine::resetAllServices();
    }
    static void refreshActivity(std::vector<int32_t> times) {
        module_core::PBMsgActiveListNotify list;
        module_core::PBActiveOpen* open = list.add_active_list();
        open->set_active_id(platform::LocalNotificationManager::ACTIVE_ALL_REFRESH_TIME);
        open->set_open(1);
        for (int32_t t : times) open->add_param(t);
        features::activities::ActiveData::Instance().updateList(list);
    }

    engine::World world;
    engine::LogCapture log;
};

TEST_F(PlatformSlotsTest, TheDailyRefreshSchedulesFromTheActivityListAndTheStoredSwitch) {
    const int32_t inAnHour = static_cast<int32_t>(kNowMs / 1000 + 3600);
    struct Case {
        const char* name;
        bool activity;
        int storedSwitch;  // -1: never stored (on by default)
        int lines;         // three cancels, then a cancel and a schedule per copy
    };
    for (const Case& c : {Case{"listed, switch on by default", true, -1, 9},
                          Case{"listed, switch stored off", true, 0, 3},
                          Case{"not listed", false, 1, 3}}) {
        SCOPED_TRACE(c.name);
        features::activities::ActiveData::clearInstance();
        if (c.activity) refreshActivity({inAnHour, inAnHour + 60});
        if (c.storedSwitch >= 0) engine::Preferences::setInt("IsOpenRefresh22Push", c.storedSwitch);
        log.clear();
        platform::LocalNotificationManager::Instance().setRefreshNotification();
        EXPECT_EQ(log.count("m_Obj_Notify is null"), c.lines) << log.text();
    }
}

}  // namespace
