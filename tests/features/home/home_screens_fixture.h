// The HUD and the home screen built from their shipped templates under a client-like UI root,
// with every singleton they touch reset before and after. Frames are stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/player_data.h"
#include "assets/audio_manager.h"
#include "assets/scenes/scene_manager.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "core/register_components.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/dialogs/toast.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/ui_root_factory.h"
#include "features/home/base_ui_panel.h"
#include "features/home/home_install.h"
#include "features/home/home_least_forms.h"
#include "features/home/jump_to_module.h"
#include "features/home/red_dot_manager.h"
#include "ui/widgets/widget_tweens.h"

namespace hometest {

// Derived fixtures set their hooks and player data after this constructor has run, so its reset
// cannot wipe them.
class HomeScreensTest : public ::testing::Test {
protected:
    // The reset comes first so that it cannot undo the setup below it. The resource root is set
    // before the UI root is made, and a language file that cannot be opened leaves an empty text
    // for Init.
    HomeScreensTest() {
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        core::registerComponents();
        assets::registerAssetsComponents();
        ui::registerFrameworkComponents();
        ui::registerWidgetTweenComponents();
        features::home::registerHomeComponents();
        previousResources = engine::Resources::root();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        std::ifstream in(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources" / "language.txt");
        std::ostringstream text;
        text << in.rdbuf();
        core::LanguageUtil::Init(text.str());
        uiRoot = ui::makeUiRoot();
    }
    // The UI tree goes first, while the services and the resource root its components may use are
    // still in place.
    ~HomeScreensTest() override {
        if (uiRoot) engine::destroyNow(uiRoot);
        engine::Resources::setRoot(previousResources);
        engine::resetAllServices();
    }

    // Built on the first call and stepped one frame before it is returned; later calls return the
    // same panel without stepping.
    features::home::BaseUIPanel& hud() {
        if (!m_hud) {
            engine::GameObject* go =
                engine::Templates::instantiate(features::home::BaseUIPanel::kPath, uiRoot);
            m_hud = go ? go->getComponent<features::home::BaseUIPanel>() : nullptr;
            EXPECT_NE(m_hud, nullptr) << log.text();
            frames(1);
        }
        return *m_hud;
    }
    // Tests check the effect right after this call, without a frame between. Without a bundle,
    // null is passed on.
    void send(int32_t id, core::BundlePtr bundle = nullptr) {
        core::MsgManager::Instance().SendMsg(id, bundle);
    }
    // All values share one type T; a message mixing int and bool needs its bundle filled by hand.
    template <typename T>
    static core::BundlePtr bundleOf(std::initializer_list<std::pair<const char*, T>> values) {
        core::BundlePtr b = core::Bundle::create();
        for (const auto& [k, v] : values) b->setValue(k, v);
        return b;
    }
    // At the default step 30 frames make one second, so frames(12) advances 0.4 s.
    void frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }

    // Declared before the world, so it is destroyed after it.
    engine::LogCapture log;
    engine::World world;
    engine::GameObject* uiRoot = nullptr;
    std::filesystem::path previousResources;

private:
    // Not owned: the panel hangs under uiRoot and goes with it.
    features::home::BaseUIPanel* m_hud = nullptr;
};

}  // namespace hometest
