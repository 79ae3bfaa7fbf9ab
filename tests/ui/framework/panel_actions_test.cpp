// Timed panel actions through the frame loop: order by delay then queuing, never inside the
// caller's call, a frame of no time advances nothing, alert modes decided when the action runs,
// a failing action holds nothing up, and the mends: actions of a destroyed screen are dropped
// and a delayed alert close closes only its own alert.
#include "framework_fixture.h"

#include "gui/event_listener.h"
#include "ui/framework/dialogs/alert_data.h"

#include <filesystem>

using uitest::FrameworkTest;

namespace {

class PanelActionsTest : public FrameworkTest {
public:
    PanelActionsTest() {
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        for (const char* p : {"panels/A", "panels/B", "panels/C"}) screen(p);
    }
    std::vector<std::string> paths() const { return manager().GetAllPanelPaths(); }
};

}  // namespace

TEST_F(PanelActionsTest, ActionsRunAsTheirDelaysRunOutAndTiesInQueuingOrder) {
    manager().ShowPopup("panels/A", nullptr, 0.5);
    manager().ShowPopup("panels/B", nullptr, 0.2);
    manager().ShowPopup("panels/C", nullptr, 0.2);
    frames(4);
    EXPECT_EQ(paths(), (std::vector<std::string>{"panels/B", "panels/C"}));
    frames(3);
    EXPECT_EQ(paths(), (std::vector<std::string>{"panels/B", "panels/C", "panels/A"}));
    EXPECT_EQ(manager().queuedActionCount(), 0u);
}

TEST_F(PanelActionsTest, ADelayOfZeroNeverRunsInsideTheCaller) {
    manager().ShowPopup("panels/A");
    frame();
    engine::GameObject* button = manager().currentPopup()->transform().find("Button")->gameObject();
    bool shownInside = true;
    gui::UIEventListener::Get(*button)->setOnClick([&](engine::GameObject&) {
        manager().ShowPopup("panels/B", nullptr, 0.0);
        shownInside = manager().CheckPanelBase("panels/B") != nullptr;
    });
    ASSERT_TRUE(engine::tap(*button));
    frames(2);  // down, up: the click queues the action
    EXPECT_FALSE(shownInside);
    EXPECT_EQ(manager().CheckPanelBase("panels/B"), nullptr) << "the pass that saw it sits out";
    frame();
    EXPECT_NE(manager().CheckPanelBase("panels/B"), nullptr);
}

TEST_F(PanelActionsTest, AFrameOfNoTimeAdvancesNothing) {
    manager().ShowPopup("panels/A", nullptr, 0.0);
    frame(0);
    frame(0);
    frame(0);
    EXPECT_EQ(manager().CheckPanelBase("panels/A"), nullptr);
    frame();
    frame();
    EXPECT_NE(manager().CheckPanelBase("panels/A"), nullptr);
}

TEST_F(PanelActionsTest, ADelayedAlertTakesItsModeWhenItRuns) {
    auto later = std::make_shared<ui::AlertData>("later", "", false);
    later->alertMode = ui::AlertData::AlertMode::none;
    manager().ShowAlert(later, 0.3);
    engine::GameObject* open =
        manager().ShowAlert(std::make_shared<ui::AlertData>("open", "", false));
    frames(5);
    EXPECT_EQ(manager().currentAlert(), open);
    EXPECT_EQ(manager().alertQueueSize(), 0u) << "mode none while an alert is open: dropped";
}

TEST_F(PanelActionsTest, ADelayedCloseClosesOnlyTheAlertItWasMadeFor) {
    engine::GameObject* first =
        manager().ShowAlert(std::make_shared<ui::AlertData>("1", "", false));
    manager().CloseAlert(first, 0.5);
    manager().CloseAlert(first);  // the player closes it at once; the next alert comes up
    engine::GameObject* second =
        manager().ShowAlert(std::make_shared<ui::AlertData>("2", "", false));
    frames(8);
    EXPECT_EQ(manager().currentAlert(), second);
}

TEST_F(PanelActionsTest, ActionsOfADestroyedScreenAreDropped) {
    engine::GameObject* a = manager().ShowPopup("panels/A");
    manager().ShowPopup("panels/B", nullptr, 0.3, a->getComponent<ui::PanelBase>());
    manager().ShowPopup("panels/C", nullptr, 0.3);  // no owner: runs
    manager().ClosePopup(a);
    frames(6);
    EXPECT_EQ(paths(), (std::vector<std::string>{"panels/C"}));
}

TEST_F(PanelActionsTest, AFailingActionIsDroppedAndThePassGoesOn) {
    manager().ShowPopup("panels/Missing", nullptr, 0.1);
    manager().ShowPopup("panels/A", nullptr, 0.1);
    frames(3);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "cannot find popup : panels/Missing"));
    EXPECT_EQ(paths(), (std::vector<std::string>{"panels/A"}));
    EXPECT_EQ(manager().queuedActionCount(), 0u);
}

TEST_F(PanelActionsTest, TheClockKeepsMovingAfterALongRun) {
    manager().Update(1e9);  // about 30 years of frames
    const double before = manager().currentTime();
    manager().Update(1.0 / 60);
    EXPECT_GT(manager().currentTime(), before);
}
