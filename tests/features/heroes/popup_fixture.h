// The hero popups' world: the hero tables of the widget tests, a UI root with its camera so
// taps go through hit testing, and the panel manager with its three layers.
#pragma once

#include "core/back_key_manager.h"
#include "engine/input.h"
#include "engine/render/camera.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "features/items/register_items.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "gui/ui_camera.h"
#include "script/register.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "ui/widgets/ui_radio_button.h"

#include "hero_widgets_fixture.h"

namespace herowidgetstest {

class PopupTest : public HeroesTest {
protected:
    PopupTest() {
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        // The shipped alert draws its body with the rich label.
        ui::registerRichTextAndGeometryComponents();
        // The grid entries of the item module some hero popups draw their cards with.
        features::items::registerItemsComponents();
        gui::UICamera::setAllowMultiTouch(false);
        world.setScreenSize(640, 960);
        engine::GameObject* rootGo = engine::GameObject::create("UIRoot");
        rootGo->addComponent<gui::UIRoot>()->updateScale();
        rootGo->addComponent<ui::UIConfig>();
        // The client keeps its UI root across level loads; so does this world.
        engine::dontDestroyOnLoad(rootGo);
        engine::GameObject* camGo = engine::GameObject::create("Camera", rootGo);
        camGo->transform().setLocalPosition({0, 0, -1000});
        auto* camera = camGo->addComponent<engine::Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        camGo->addComponent<gui::UICamera>();
        auto* scene = engine::GameObject::create("ContentCanvas", rootGo);
        auto* popups = engine::GameObject::create("PopupCanvas", rootGo);
        auto* alerts = engine::GameObject::create("AlertCanvas", rootGo);
        manager().InitSceneRoot(&scene->transform(), &popups->transform(), &alerts->transform());
        actions = world.subscribeFrameHook(engine::FramePhase::Update, "panel actions",
                                           [this] { manager().Update(world.time().deltaTime()); });
    }
    ~PopupTest() override {
        actions.reset();
        engine::resetAllServices();
    }
    static ui::PanelManager& manager() { return ui::PanelManager::Instance(); }
    // Taps the object at the path under the root, then lets two frames pass.
    bool tapAt(engine::GameObject& root, const char* path) {
        engine::Transform* t = root.transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t || !engine::tap(*t->gameObject())) return false;
        frames(2);
        return true;
    }
    void frames(int n) { world.runFrames(n, 0.1); }
    // Connects the network client to the test server and lets it settle.
    static void connectTo(testserver::TestServer& server) {
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        ASSERT_TRUE(testserver::connectNetManager(server));
        net::NetManager::Instance().Update(0.25);
    }

    engine::Subscription actions;
};

}  // namespace herowidgetstest
