// The demo screen template: instantiated by path through the engine, its button clicked and its
// list scrolled and tapped through real hit testing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input_script.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/templates.h"
#include "gui/button.h"
#include "gui/event_listener.h"
#include "gui/scroll_view.h"
#include "input_fixture.h"

using namespace engine;
using namespace gui;

namespace guitest {
namespace {

class DemoScreenTest : public InteractionTest {
public:
    DemoScreenTest() {
        registerComponents();
        Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        screen = Templates::instantiate("demo/DemoScreen", root);
    }
    ~DemoScreenTest() override { Resources::clearRegistered(); }
    GameObject* screen = nullptr;
};

TEST_F(DemoScreenTest, TheButtonAndTheListWorkThroughTouches) {
    ASSERT_NE(screen, nullptr) << log.text();
    frame();  // starts and the first layout

    GameObject* ok = screen->findPath("BtnOk");
    ASSERT_NE(ok, nullptr);
    int okClicks = 0;
    ok->getComponent<UIButton>()->onClicked.add([&] { ++okClicks; });
    ASSERT_TRUE(tap(*ok));
    frames(3);
    EXPECT_EQ(okClicks, 1);

    // A tap on the button's label lands on the button: the label has no collider.
    GameObject* list = screen->findPath("List");
    auto* view = list->getComponent<UIScrollView>();
    ASSERT_NE(view, nullptr);
    GameObject* row2 = list->findPath("Row1");
    std::vector<std::string> rowClicks;
    for (int i = 0; i < 6; ++i) {
        GameObject* row = list->findPath("Row" + std::to_string(i));
        UIEventListener::Get(*row)->setOnClick(
            [&](GameObject& go) { rowClicks.push_back(go.name()); });
    }
    ASSERT_TRUE(tap(*row2));
    frames(3);
    EXPECT_EQ(rowClicks, (std::vector<std::string>{"Row1"}));

    // Fling the list up by 120: no click; it coasts past its end and springs back to where its
    // last row's bottom (-238) meets the window's bottom (-120).
    ASSERT_TRUE(drag(*row2, {0, 120}, 3));
    frames(5);
    EXPECT_EQ(rowClicks.size(), 1u);
    frames(40);
    EXPECT_FLOAT_EQ(list->transform().localPosition().y, -100 + 118);
    // The last row (Row5) now lies inside the window; taps find it where it is.
    rowClicks.clear();
    ASSERT_TRUE(tap(*list->findPath("Row5")));
    frames(3);
    EXPECT_EQ(rowClicks, (std::vector<std::string>{"Row5"}));
    // Row0 went above the clip and takes no touch there.
    UICamera::Hit hit;
    Vec2 row0 = screenOf(list->findPath("Row0"));
    EXPECT_FALSE(UICamera::raycast(row0, hit) && hit.object == list->findPath("Row0"));
}

TEST_F(DemoScreenTest, TheLineScriptTapsAndDumpsTheScreen) {
    ASSERT_NE(screen, nullptr) << log.text();
    int okClicks = 0;
    screen->findPath("BtnOk")->getComponent<UIButton>()->onClicked.add([&] { ++okClicks; });
    std::string error;
    auto script = InputScript::parse(
        "waitfor UIRoot/DemoScreen(Clone)/BtnOk 1\n"
        "tap UIRoot/DemoScreen(Clone)/BtnOk\n"
        "dump UIRoot/DemoScreen(Clone)/BtnOk",
        error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> dumps;
    InputScriptRunner runner(world, std::move(*script),
                             [&](const std::string& text) { dumps.push_back(text); });
    frames(6);
    EXPECT_TRUE(runner.finished());
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(okClicks, 1);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(dumps[0].find("BtnOk [active, shown]"), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find("UIButton state=Normal enabled=true"), std::string::npos) << dumps[0];
}

// A tap line aims as a finger does: a row scrolled out of its list's window is not tapped where
// it lies (the script stops, naming what the finger would reach); a row inside it is; a button
// whose collider is off is tapped to show that it is deaf.
TEST_F(DemoScreenTest, TheLineScriptRefusesATapTheFingerWouldMiss) {
    ASSERT_NE(screen, nullptr) << log.text();
    frame();
    GameObject* list = screen->findPath("List");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(drag(*list->findPath("Row1"), {0, 120}, 3));
    frames(45);
    std::vector<std::string> rowClicks;
    for (int i = 0; i < 6; ++i)
        UIEventListener::Get(*list->findPath("Row" + std::to_string(i)))
            ->setOnClick([&](GameObject& go) { rowClicks.push_back(go.name()); });
    const std::string rows = list->path();
    struct Case {
        std::string line;
        bool fails;
        std::vector<std::string> clicks;
    };
    for (const Case& c : {Case{"tap " + rows + "/Row0", true, {}},
                          Case{"tap " + rows + "/Row5", false, {"Row5"}}}) {
        rowClicks.clear();
        std::string error;
        auto script = InputScript::parse(c.line, error);
        ASSERT_TRUE(script) << error;
        InputScriptRunner runner(world, std::move(*script));
        frames(6);
        EXPECT_EQ(runner.failed(), c.fails) << c.line << ": " << runner.error();
        if (c.fails) {
            EXPECT_NE(runner.error().find("a tap on '" + rows + "/Row0' would land on "), std::string::npos)
                << runner.error();
        }
        EXPECT_EQ(rowClicks, c.clicks) << c.line;
    }
    GameObject* ok = screen->findPath("BtnOk");
    ok->getComponent<BoxCollider>()->setEnabled(false);
    int okClicks = 0;
    ok->getComponent<UIButton>()->onClicked.add([&] { ++okClicks; });
    std::string error;
    auto script = InputScript::parse("tap " + ok->path(), error);
    ASSERT_TRUE(script) << error;
    InputScriptRunner runner(world, std::move(*script));
    frames(6);
    EXPECT_TRUE(runner.finished());
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(okClicks, 0);
}

}  // namespace
}  // namespace guitest
