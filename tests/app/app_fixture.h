// The start-up tests' world: the desktop stand-in as the Android side, the platform bridge
// installed, the network client's slots pointed at the start-up state, and every singleton and
// service these touch reset before and after. Frames and network updates are driven by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/game_status.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/address_config.h"
#include "config/proto_manager.h"
#include "core/back_key_manager.h"
#include "core/bundle.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/filesystem.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/services.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "net/http_client.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/android_platform_state.h"
#include "platform/desktop_android_side.h"
#include "platform/local_notification_manager.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "platform/plugin_tool.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"

namespace apptest {

inline void resetAll() {
    engine::resetAllServices();
}

// Records the local messages of the given ids in the order they were sent; a guide trigger is
// recorded as 2200 followed by its trigger value as a negative number, so that order is kept.
class BusRecorder : public core::IMsgHandler {
public:
    explicit BusRecorder(std::vector<int32_t> ids) {
        for (int32_t id : ids) core::MsgManager::Instance().AddMsgHandler(id, this);
    }
    ~BusRecorder() override {
        if (core::MsgManager::isInstance()) core::MsgManager::Instance().RemoveMsgHandler(this);
    }
    void HandleMessage(int32_t msgID, const core::BundlePtr& bundle) override {
        received.push_back(msgID);
        if (bundle && bundle->contains("trigger"))
            triggers.push_back(bundle->getValue<int>("trigger"));
    }
    std::vector<int32_t> received;
    std::vector<int> triggers;
};

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        resetAll();
        side = std::make_shared<platform::DesktopAndroidSide>();
        platform::platformServices().android = side;
        platform::installPlatformBridge();
        app::installNetStateSlots();
        app::appState().g_isProtoInited = true;
        app::appState().g_isIconInited = true;
        net::netServices().showAlert = [this](net::AlertRequest request) {
            alerts.push_back(request.content);
        };
        net::netServices().showLoadingNet = [this](bool shown) { spinner.push_back(shown); };
        core::LanguageUtil::Init("Pve_Pass_All_FightEnd = Pve_Pass_All_FightEnd\n");
    }
    ~AppTest() override { resetAll(); }

    net::NetManager& net() { return net::NetManager::Instance(); }

    // The channel's server-list address; packaged files are looked for where none exist.
    static void useServerListUrl(const std::string& url) {
        struct Paths : config::PlatformPaths {
            explicit Paths(std::string u) : url(std::move(u)) {}
            std::string GetFilePath(std::string_view name) override {
                return "file:///nonexistent-packaged/" + std::string(name);
            }
            std::string getServerListUrl() override { return url; }
            std::string url;
        };
        config::AddressConfig::installPlatformPaths(std::make_shared<Paths>(url));
    }

    void connect() {
        ASSERT_TRUE(testserver::connectNetManager(server));
        net().Update(0.25);
    }

    // Network updates until pred holds, waiting for the socket between them.
    bool updateUntil(const std::function<bool()>& pred, int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            net().socket().waitReadable(50);
            net().Update(0.25);
        }
        return pred();
    }

    std::vector<std::string> alerts;
    std::vector<bool> spinner;
    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<platform::DesktopAndroidSide> side;
    testserver::TestServer server;
};

}  // namespace apptest
