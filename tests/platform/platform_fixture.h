// The platform tests' world: the desktop stand-in installed as the Android side, every
// singleton and service the bridge touches reset before and after, and frames driven by hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/address_config.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/qm_time.h"
#include "core/time_util.h"
#include "engine/component.h"
#include "engine/filesystem.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/services.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "net/http_client.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "platform/desktop_android_side.h"
#include "platform/local_notification_manager.h"
#include "platform/pic_cloud_manager.h"
#include "platform/plat_form_interface.h"
#include "platform/platform_services.h"
#include "platform/plugin_tool.h"
#include "platform/qm_input_manager.h"

namespace platformtest {

// Records every named message its object receives.
class MessageRecorder : public engine::Behaviour {
public:
    struct Received {
        std::string name;
        std::string text;
    };
    void onMessage(std::string_view name, const engine::MessageArg& arg) override {
        const std::string* text = std::get_if<std::string>(&arg);
        received.push_back({std::string(name), text ? *text : std::string()});
    }
    std::vector<Received> received;
};

inline void resetAll() {
    engine::resetAllServices();
}

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        resetAll();
        side = std::make_shared<platform::DesktopAndroidSide>();
        platform::platformServices().android = side;
        platform::installPlatformBridge();
    }
    ~PlatformTest() override { resetAll(); }

    void frames(int count = 1) { world.runFrames(count, 0.1); }

    platform::PlatFormInterface& facade() { return platform::PlatFormInterface::Instance(); }

    // The facade with its SDK started and initialised, settings not read.
    platform::PlatFormInterface& readyFacade() {
        facade().initPlatform(nullptr);
        frames(2);
        EXPECT_TRUE(facade().isPlatformInitComplete());
        return facade();
    }

    // The facade ready and logged in on the platform.
    platform::PlatFormInterface& loggedIn() {
        readyFacade().logIn(nullptr);
        frames(2);
        EXPECT_TRUE(facade().getUser().islogin());
        return facade();
    }

    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<platform::DesktopAndroidSide> side;
};

}  // namespace platformtest
