// The lucky cat's screen: the offer notice asked for with the open flag opens it, the texts
// follow the offer, a double tap buys once, and the held role updates arrive once the cat has
// paid out.
#include <gtest/gtest.h>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/events/event_handlers.h"
#include "features/events/lucky_cat_panel.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "net/net_services.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using core::MsgID;

class LuckyCatPanelTest : public ::testing::Test {
protected:
    LuckyCatPanelTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::registerLuckyCatPanel();
        features::installEventHandlers();
        testclient::buildUiRoot(world, subs, "lucky cat test");
        testclient::loadShippedTexts();
        subs += core::MsgManager::Instance().subscribe(
            MsgID::UPDATE_ROLE_BASE_INFO, [this](int32_t, const core::BundlePtr&) { ++roleUpdates; },
            nullptr, "test");
    }
    ~LuckyCatPanelTest() override {
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.1);
    }
    engine::World world;
    engine::Subscriptions subs;
    int roleUpdates = 0;
};

TEST_F(LuckyCatPanelTest, ADoubleTapBuysOnceAndTheUpdatesWaitForTheCat) {
    features::LuckyCatInfo& info = features::LuckyCatInfo::Instance();
    info.leftLuckyTimes = 25;
    info.maxLuckyTimes = 30;
    info.costGold = 20;
    net::netServices().setChangeCatPanel(1);
    ASSERT_TRUE(info.ChangeCatPanel);
    ui::PanelManager::Instance().ChangePanel(features::LuckyCatPanel::kPath);
    frames(10);
    engine::GameObject* go = engine::GameObject::find("UIRoot/SceneCanvas/LuckyCatPanel(Clone)");
    if (!go) go = ui::PanelManager::Instance().currentScene();
    ASSERT_NE(go, nullptr);
    auto* panel = go->getComponent<features::LuckyCatPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(info.ChangeCatPanel) << "the panel clears the open flag when it starts";

    panel->onLucky10();
    panel->onLucky10();
    EXPECT_EQ(panel->purchase().holds(), 1);
    core::MsgManager::Instance().SendMsg(MsgID::UPDATE_ROLE_BASE_INFO);
    EXPECT_EQ(roleUpdates, 0);
    core::MsgManager::Instance().SendMsg(MsgID::BUY_MONEY_GOODS, core::Bundle::create());
    frames(10);
    EXPECT_EQ(roleUpdates, 0) << "the cat is still paying out";
    frames(20);
    EXPECT_EQ(roleUpdates, 1);
    EXPECT_EQ(panel->purchase().holds(), 0);
}

}  // namespace
