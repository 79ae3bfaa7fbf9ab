// The holiday camp screen: without an open event definition it still leads home; with the
// snowman event open it shows the camp choice until the player has a camp, then the activity
// page, and its finished cover follows the loop's state both ways.
#include <gtest/gtest.h>

#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "core/time_util.h"
#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/activities/active_proto_parse.h"
#include "features/events/christmas_panel.h"
#include "features/events/event_handlers.h"
#include "features/events/holiday_data.h"
#include "gui/ui_root.h"
#include "protocol/module_core.pb.h"
#include "testing/client/client_fixture.h"
#include "event_test_helpers.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using features::ChristmasPanel;

class ChristmasPanelTest : public ::testing::Test {
protected:
    ChristmasPanelTest() {
        engine::Log::setConsoleOutput(false);
        engine::resetAllServices();
        gui::registerComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::registerChristmasPanel();
        features::installEventHandlers();
        testclient::buildUiRoot(world, subs, "holiday test");
        testclient::loadShippedTexts();
        // A home screen that is only a panel.
        engine::Templates::registerTemplate(
            ChristmasPanel::kHomePath,
            {{"name", "MainMenuPanel"}, {"layer", 5}, {"components", {{{"type", "UIPanel"}}}}});
    }
    ~ChristmasPanelTest() override {
        subs.reset();
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(0.1);
    }
    ChristmasPanel* open() {
        ui::PanelManager::Instance().ChangePanel(ChristmasPanel::kPath);
        frames(10);
        engine::GameObject* go = ui::PanelManager::Instance().currentScene();
        return go ? go->getComponent<ChristmasPanel>() : nullptr;
    }
    void openSnowman() {
        active::proto::ActiveConfig snow;
        snow.ActiveId = 60;
        features::ActiveProtoParse::Instance().mActiveConfigs.ActiveConfigList.push_back(snow);
        eventtest::openActivity(60);
    }
    engine::World world;
    engine::Subscriptions subs;
};

TEST_F(ChristmasPanelTest, WithoutADefinitionCloseStillLeadsHome) {
    ChristmasPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->event(), nullptr);
    panel->OnClose();
    frames(10);
    EXPECT_EQ(ui::PanelManager::Instance().GetCurrentScenePath(), ChristmasPanel::kHomePath);
}

TEST_F(ChristmasPanelTest, TheCampChoiceThenTheActivityAndATwoWayFinishedCover) {
    openSnowman();
    ChristmasPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->event(), nullptr);
    EXPECT_EQ(panel->state(), ChristmasPanel::AcitivityState::Select);
    features::HolidayActiveData& data = features::snowManActiveData();
    EXPECT_GT(data.EndTime, 0) << "the window comes from the registry when the screen opens";

    data.InitSelfInfo(features::HolidaySelfInfo{2, 0, 0, 0, 0});
    features::HolidayActiveInfo info;
    info.camps = {{1, 100, 100, {}}, {2, 10, 100, {}}};
    info.end_time = 600;
    data.InitActiveInfo(info);
    core::MsgManager::Instance().SendMsg(core::MsgID::SNOWMAN_SELECT_RES);
    frames(2);
    EXPECT_EQ(panel->state(), ChristmasPanel::AcitivityState::Activity);
    EXPECT_TRUE(panel->Finished());
    // A new loop: the cover goes again.
    info.camps[0].progress = 0;
    data.InitActiveInfo(info);
    frames(2);
    EXPECT_FALSE(panel->Finished());
    EXPECT_GT(panel->countDown(), 0);
}

}  // namespace
