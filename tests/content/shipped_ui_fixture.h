// A test over the shipped content with the client's UI as the executable builds it: every
// component class registered, resources from the content folder, a 640 x 960 screen and the UI
// root with the panel manager's layers; all of it gone with the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "main/install/client_install.h"
#include "ui/framework/ui_root_factory.h"

namespace contenttest {

class ShippedUiTest : public ::testing::Test {
protected:
    ShippedUiTest() {
        engine::Log::setConsoleOutput(false);
        client::registerClientComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        world.setScreenSize(640, 960);
        // Persistent, so that a screen that changes the 3D scene keeps its parent.
        m_root = ui::makeUiRoot();
    }
    ~ShippedUiTest() override {
        if (m_root) engine::destroyNow(m_root.get());
        engine::Templates::clearRegistered();
        engine::resetAllServices();
    }

    engine::LogCapture log;
    engine::World world;
    engine::Ref<engine::GameObject> m_root;
};

}  // namespace contenttest
