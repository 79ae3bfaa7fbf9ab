// The user settings reach the modules above the assets through the hooks the executable
// installs: the effects switch becomes the screen-capture preference, the broadcast switch the
// system lane's line count, the chat window switch the mini chat's choice, and a notification
// switch reschedules its notifications.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "assets/switch_mnager.h"
#include "net/net_manager.h"
#include "protocol/module_core.pb.h"
#include "testing/server/test_server.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/chat/broadcast_lanes.h"
#include "features/chat/chat_assets_hooks.h"
#include "features/chat/chat_mini_manager.h"
#include "ui/framework/screen_shot.h"

namespace {

using Switch = assets::SwitchMnager::SwitchType;

class AssetsHooksTest : public ::testing::Test {
protected:
    AssetsHooksTest() {
        engine::resetAllServices();
        engine::Preferences::setFolder(std::nullopt);
        features::chat::installFeatureAssetsHooks();
    }
    ~AssetsHooksTest() override {
        features::chat::ChatMiniManager::Destroy();
        engine::resetAllServices();
    }
    static assets::SwitchMnager& settings() { return assets::SwitchMnager::Instance(); }

    engine::World world;
    engine::LogCapture log;
};

TEST_F(AssetsHooksTest, SwitchesReachTheScreensTheLanesAndTheMiniChat) {
    settings().setSwichData(Switch::IsShowEffect, true);
    EXPECT_TRUE(ui::ScreenShot::Shotable());
    settings().setSwichData(Switch::IsShowEffect, false);
    EXPECT_FALSE(ui::ScreenShot::Shotable());

    settings().setSwichData(Switch::IsShowGM, false);
    EXPECT_EQ(features::chat::BroadcastManager::Instance().MaxCount, 1);
    settings().setSwichData(Switch::IsShowGM, true);
    EXPECT_EQ(features::chat::BroadcastManager::Instance().MaxCount, 2);

    features::chat::ChatMiniManager& mini = features::chat::ChatMiniManager::Create();
    EXPECT_TRUE(mini.windowChosen()) << "shown on a fresh device";
    settings().setSwichData(Switch::IsShowChatWindow, false);
    EXPECT_FALSE(mini.windowChosen());
    features::chat::ChatMiniManager::Destroy();
    EXPECT_FALSE(features::chat::ChatMiniManager::Create().windowChosen()) << "the stored choice";
}

// Start-up applies the stored state: the effects switch and the broadcast line count.
TEST_F(AssetsHooksTest, StartUpAppliesTheStoredEffectsAndBroadcastSettings) {
    engine::Preferences::setInt("IsShowEffect", 1);
    engine::Preferences::setInt("GMNum", 1);
    features::chat::BroadcastManager::Instance().setMaxCount(2);
    settings().IniData();
    EXPECT_TRUE(ui::ScreenShot::Shotable());
    EXPECT_EQ(features::chat::BroadcastManager::Instance().MaxCount, 1);
}

// Each notification switch reschedules its family at once: the manager cancels its ids, which
// this build's absent notification plug-in reports line by line.
TEST_F(AssetsHooksTest, ANotificationSwitchReschedulesItsNotifications) {
    struct Case {
        Switch which;
        int cancels;
    };
    for (const Case& c : {Case{Switch::Refresh22, 3}, Case{Switch::PalaceServer, 1},
                          Case{Switch::Lunch, 9}}) {
        SCOPED_TRACE(static_cast<int>(c.which));
        log.clear();
        settings().setSwichData(c.which, false);
        EXPECT_EQ(log.count("m_Obj_Notify is null"), c.cancels) << log.text();
    }
}

// Hiding the VIP level or showing the title asks the server; the local flags wait for its reply.
TEST_F(AssetsHooksTest, TheVisibilitySettingsAskTheServer) {
    testserver::TestServer server;
    server.awaitConnection();
    app::installNetStateSlots();
    app::appState().g_isProtoInited = true;
    app::appState().g_isIconInited = true;
    net::NetManager& net = net::NetManager::Instance();
    net.chooseIP = "127.0.0.1";
    net.choosePort = server.port();
    net.Connect();
    ASSERT_TRUE(net.socket().waitForConnect(3000));
    settings().IsShowVIPReq(false);
    settings().IsShowTitleReq(true);
    for (int i = 0; i < 200 && server.frameCount() < 2; ++i) {
        net.socket().waitReadable(5);
        net.Update(1.0 / 30);
        world.step(1.0 / 30);
    }
    std::vector<std::pair<int, int>> asked;
    for (const testserver::ClientFrame& frame : server.frames()) {
        if (frame.id != module_core::ID_C2S_PLAYER_SETTINGS_REQ) continue;
        auto request = frame.as<module_core::PBMsgPlayerSettingsReq>();
        ASSERT_TRUE(request);
        asked.emplace_back(request->settings_type(), request->param());
    }
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
    EXPECT_FALSE(settings().IsShowVIP()) << "unchanged until the reply";
    EXPECT_FALSE(settings().IsShowTitle());
}

}  // namespace
