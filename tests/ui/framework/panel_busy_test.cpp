// The panel manager's busy probe for the line script's waitidle: a popup closed a moment later
// (the result popups' way) keeps a wait on another canvas from ending while it still stands.
#include "framework_fixture.h"

#include "engine/input_script.h"
#include "ui/framework/panel_busy.h"

#include <filesystem>

using uitest::FrameworkTest;

namespace {

class PanelBusyTest : public FrameworkTest {
public:
    PanelBusyTest() {
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        for (const char* p : {"panels/Result", "panels/Other"}) screen(p);
    }
    std::unique_ptr<engine::InputScriptRunner> run(const char* text) {
        std::string error;
        auto script = engine::InputScript::parse(text, error);
        EXPECT_TRUE(script) << error;
        return std::make_unique<engine::InputScriptRunner>(world, std::move(*script));
    }
};

}  // namespace

TEST_F(PanelBusyTest, ATimedActionKeepsTheManagerBusyUntilItHasRun) {
    EXPECT_EQ(ui::panelBusy(manager()), "");
    manager().ShowPopup("panels/Result");
    frame();
    manager().ClosePopup("panels/Result", 0.2);
    EXPECT_EQ(ui::panelBusy(manager()), "a timed panel action is queued");
    manager().ShowPopup("panels/Other", nullptr, 0.5);
    EXPECT_EQ(ui::panelBusy(manager()), "2 timed panel actions are queued");
    frames(8);
    EXPECT_EQ(manager().CheckPanelBase("panels/Result"), nullptr);
    EXPECT_EQ(ui::panelBusy(manager()), "");
}

// The fault the probe mends: a waitidle on the content canvas ended while a popup closed with a
// delay still stood over it, so the road's next tap hit the popup.
TEST_F(PanelBusyTest, WaitIdleOnAnotherCanvasWaitsForAPopupClosedLater) {
    engine::Subscription probe = ui::addPanelBusyProbe();
    manager().ShowPopup("panels/Result");
    frame();
    manager().ClosePopup("panels/Result", 0.5);
    auto runner = run("waitidle UIRoot/ContentCanvas 50");
    for (int i = 0; i < 50 && !runner->finished(); ++i) {
        frame();
        if (!runner->finished()) continue;
        EXPECT_EQ(manager().CheckPanelBase("panels/Result"), nullptr) << "the wait ended at frame " << i;
    }
    EXPECT_TRUE(runner->finished());
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(manager().CheckPanelBase("panels/Result"), nullptr);

    probe.reset();
    manager().ShowPopup("panels/Result");
    frame();
    manager().ClosePopup("panels/Result", 0.5);
    EXPECT_EQ(engine::InputScriptRunner::busyUnder(*sceneRoot), "") << "the entry goes with the subscription";
}
