/*
 * Builds a complete UI on top of the battle test world and lets tests find objects by path and
 * play input scripts against it. The constructor registers the component types, points resources
 * at the content directory, creates the UI root and hooks the panel manager and message bus into
 * the world's update phase. Each world step made by a script therefore also advances panels and
 * messages.
 */
#include "engine/services.h"
#include "screen_fixture.h"

#include <filesystem>

#include "features/battle/result_screens.h"
#include "core/back_key_manager.h"
#include "engine/input_script.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/framework/ui_root_factory.h"

namespace viewtest {

ScreenTest::ScreenTest() {
    gui::registerComponents();
    script::registerScriptComponents();
    ui::registerFrameworkComponents();
    features::battle::registerResultComponents();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    gui::UICamera::setAllowMultiTouch(false);
    ui::makeUiRoot();
    // The managers receive the world's own delta time, so they move only when a test steps the
    // world. The subscription is kept in m_subs.
    m_subs += world.subscribeFrameHook(engine::FramePhase::Update, "screen test", [this] {
        ui::PanelManager::Instance().Update(world.time().deltaTime());
        core::MsgManager::Instance().Update(world.time().deltaTime());
    });
    // The screen that starts a battle, hidden while it runs; the hand-over shows it again.
    engine::Templates::registerTemplate(
        kStartScreen,
        nlohmann::json{{"name", "StartScreen"},
                       {"components", nlohmann::json::array({{{"type", "UIPanel"}}, {{"type", "PanelBase"}}})}});
}

// The services are process-wide, so state left in them would reach the next test.
ScreenTest::~ScreenTest() {
    engine::resetAllServices();
}

// The slash is part of the prefix, so "UIRoot/A" cannot match a root called "UIRootB". A root
// without the rest of the path does not end the search.
engine::GameObject* ScreenTest::findPath(const std::string& path) {
    for (engine::GameObject* root : world.roots()) {
        if (path == root->name()) return root;
        const std::string prefix = root->name() + "/";
        if (path.rfind(prefix, 0) == 0) {
            if (engine::Transform* t = root->transform().find(path.substr(prefix.size())))
                return t->gameObject();
        }
    }
    return nullptr;
}

bool ScreenTest::active(const std::string& path) {
    engine::GameObject* go = findPath(path);
    return go && go->activeInHierarchy();
}

// A parse error ends this helper only, not the calling test.
void ScreenTest::run(const std::string& text, int limit) {
    std::string error;
    auto script = engine::InputScript::parse(text, error);
    ASSERT_TRUE(script) << error;
    engine::InputScriptRunner runner(world, *script);
    for (int i = 0; i < limit && !runner.finished(); ++i) world.step(1.0 / 30);
    EXPECT_FALSE(runner.failed()) << runner.error();
}

}  // namespace viewtest
