// Shared set-up of the panel framework's tests: a world with a 640 x 960 screen, the UI root
// with its UI configuration and three layer roots handed to the panel manager, a camera that
// sees the UI so taps go through hit testing, and screens registered as in-memory templates.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "assets/textures/texture_loader.h"
#include "config/address_config.h"
#include "core/back_key_manager.h"
#include "core/msg_manager.h"
#include "engine/component_types.h"
#include "engine/frame.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/web_request.h"
#include "engine/world.h"
#include "gui/panel.h"
#include "gui/ui_camera.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "ui/framework/panel_base.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/widget_tweens.h"

namespace uitest {

// Image names resolve to "fake://<name>" (".png" written "_png"), each answered from memory by
// a registered fake web answer.
class FakeImagePaths : public config::PlatformPaths {
public:
    std::string GetFilePath(std::string_view name) override {
        return "fake://" + std::string(name);
    }
    std::string getServerListUrl() override { return {}; }
};

// A screen that writes its life into a journal shared by the test.
class JournalPanel : public ui::PanelBase {
public:
    static std::vector<std::string>* journal;
    void initialize(const core::BundlePtr& bundle) override {
        note("initialize(" + std::string(bundle ? bundle->getValue<std::string>("tag") : "none") +
             ")");
    }
    bool onBackKey() override {
        note("back");
        return answerBack;
    }
    void onMessage(std::string_view name, const engine::MessageArg&) override {
        note(std::string(name));
    }
    void onReadyToDestroy() override { note("OnReadyToDestroy"); }
    bool answerBack = true;

private:
    void note(const std::string& what) {
        if (journal) journal->push_back(gameObject()->name() + "." + what);
    }
};

class FrameworkTest : public ::testing::Test {
public:
    FrameworkTest() {
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        // The shipped dialogs draw their bodies with the widget module's rich label.
        ui::registerWidgetTweenComponents();
        engine::ComponentTypes::add<JournalPanel>("JournalPanel");
        JournalPanel::journal = &journal;
        gui::UICamera::setAllowMultiTouch(false);
        world.setScreenSize(640, 960);

        uiRootGo = engine::GameObject::create("UIRoot");
        uiRoot = uiRootGo->addComponent<gui::UIRoot>();
        uiRoot->updateScale();
        uiConfig = uiRootGo->addComponent<ui::UIConfig>();
        engine::GameObject* camGo = engine::GameObject::create("Camera", uiRootGo);
        camGo->transform().setLocalPosition({0, 0, -1000});
        camera = camGo->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        camGo->addComponent<gui::UICamera>();
        sceneRoot = engine::GameObject::create("ContentCanvas", uiRootGo);
        popupRoot = engine::GameObject::create("PopupCanvas", uiRootGo);
        alertRoot = engine::GameObject::create("AlertCanvas", uiRootGo);
        manager().InitSceneRoot(&sceneRoot->transform(), &popupRoot->transform(),
                                &alertRoot->transform());
        // The start-up part's per-frame call of the timed actions.
        actionPass = world.subscribeFrameHook(engine::FramePhase::Update, "panel actions", [this] {
            manager().Update(world.time().deltaTime());
        });
    }
    ~FrameworkTest() override {
        JournalPanel::journal = nullptr;
        engine::resetAllServices();
    }

    static ui::PanelManager& manager() { return ui::PanelManager::Instance(); }

    // A screen template: a root with a UI panel and a journal panel whose fields are given,
    // a child panel five above it and a button-sized collider child.
    static void screen(const std::string& path, nlohmann::json fields = nlohmann::json::object(),
                       int rootDepth = 0) {
        nlohmann::json panelBase = {{"type", "JournalPanel"}};
        for (auto& [k, v] : fields.items()) panelBase[k] = v;
        engine::Templates::registerTemplate(
            path, {{"name", path.substr(path.rfind('/') + 1)},
                   {"components", {{{"type", "UIPanel"}, {"depth", rootDepth}}, panelBase}},
                   {"children",
                    {{{"name", "Inner"},
                      {"components", {{{"type", "UIPanel"}, {"depth", rootDepth + 5}}}}},
                     {{"name", "Button"},
                      {"components",
                       {{{"type", "UIWidget"}, {"width", 100}, {"height", 100}},
                        {{"type", "BoxCollider"}, {"size", {100, 100, 0}}}}}}}}});
    }

    void frame(double dt = 0.1) { world.step(dt); }
    void frames(int n, double dt = 0.1) { world.runFrames(n, dt); }

    engine::LogCapture log;
    engine::World world;
    engine::Subscription actionPass;
    std::vector<std::string> journal;
    engine::GameObject* uiRootGo;
    gui::UIRoot* uiRoot;
    ui::UIConfig* uiConfig;
    engine::Camera* camera;
    engine::GameObject *sceneRoot, *popupRoot, *alertRoot;
};

inline std::vector<std::string>* JournalPanel::journal = nullptr;

}  // namespace uitest
