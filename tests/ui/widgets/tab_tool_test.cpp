#include "ui/widgets/tab_tool.h"

#include "engine/component_types.h"
#include "engine/resources.h"
#include "engine/templates.h"

#include <filesystem>
#include "gui/label.h"
#include "gui/ui_root.h"
#include "ui/widgets/register_controls.h"

#include "controls_touch_fixture.h"

namespace {

using ui::TabItem;
using ui::TabTool;

// A bar whose tab template is 100 x 40, with an "on" and an "off" look each holding a name.
constexpr const char* kTabTool = R"({
  "name": "TabTool", "layer": 5,
  "components": [{"type": "TabTool", "_item": "@Item", "_itemRoot": "@Root"}],
  "children": [
    {"name": "Root", "layer": 5},
    {"name": "Item", "layer": 5,
     "components": [
       {"type": "BoxCollider", "size": [100, 40, 0]},
       {"type": "TabItem", "_nameOn": "@Item/On/Name", "_nameOff": "@Item/Off/Name",
        "_rootOn": "@Item/On", "_rootOff": "@Item/Off"}],
     "children": [
       {"name": "On", "layer": 5, "active": false,
        "children": [{"name": "Name", "layer": 5, "components": [{"type": "UILabel"}]}]},
       {"name": "Off", "layer": 5,
        "children": [{"name": "Name", "layer": 5, "components": [{"type": "UILabel"}]}]}]}
  ]
})";

class TabToolTest : public controlstest::TouchTest {
protected:
    TabToolTest() {
        engine::Log::setConsoleOutput(false);
        engine::registerEngineComponents();
        gui::registerComponents();
        ui::registerControlComponents();
        engine::Templates::registerTemplate(TabTool::kTemplatePath,
                                            nlohmann::json::parse(kTabTool));
    }
    ~TabToolTest() override { engine::Templates::clearRegistered(); }

    // Three tabs flagged 10, 20, 30; the callback refuses 20.
    TabTool* makeBar() {
        return TabTool::CreateTab<int>(panelGo, {"Gems", "Silver", "Cards"}, {10, 20, 30},
                                       [this](const int& flag) {
                                           asked.push_back(flag);
                                           return flag != 20;
                                       });
    }
    static std::vector<bool> selection(const TabTool& bar) {
        std::vector<bool> out;
        for (TabItem* t : bar.items()) out.push_back(t->_rootOn->activeSelf());
        return out;
    }

    std::vector<int> asked;
};

TEST_F(TabToolTest, TabsSitInACentredRowAndAClickSelectsWhenTheCallbackAgrees) {
    TabTool* bar = makeBar();
    ASSERT_NE(bar, nullptr);
    std::vector<TabItem*> tabs = bar->items();
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_FALSE(bar->_item->activeSelf());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(tabs[i]->transform().localPosition().x, -100.0f + 100.0f * float(i));
        EXPECT_EQ(tabs[i]->transform().parent(), &*bar->_itemRoot);
        EXPECT_EQ(tabs[i]->Data()->Index, static_cast<int32_t>(i));
    }
    EXPECT_EQ(tabs[1]->_nameOn->text(), "Silver");
    EXPECT_EQ(tabs[1]->_nameOff->text(), "Silver");
    EXPECT_EQ(selection(*bar), (std::vector<bool>{false, false, false}));  // none until a click

    tap(tabs[2]->gameObject());
    EXPECT_EQ(asked, (std::vector<int>{30}));
    EXPECT_EQ(selection(*bar), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(tabs[2]->_rootOff->activeSelf());

    // Refused: the selection does not move.
    tap(tabs[1]->gameObject());
    EXPECT_EQ(asked, (std::vector<int>{30, 20}));
    EXPECT_EQ(selection(*bar), (std::vector<bool>{false, false, true}));

    // Select by flag picks the tab whose flag equals; a flag of another type picks none.
    bar->Select(10);
    EXPECT_EQ(selection(*bar), (std::vector<bool>{true, false, false}));
    bar->Select(std::string("10"));
    EXPECT_EQ(selection(*bar), (std::vector<bool>{false, false, false}));
}

TEST_F(TabToolTest, MismatchedListsOrAMissingTemplateMakeNoBar) {
    EXPECT_EQ(TabTool::CreateTab<int>(panelGo, {"a", "b"}, {1}, nullptr), nullptr);
    // No template anywhere: none registered, none cached and a resource folder without the
    // shipped one.
    engine::Templates::clearRegistered();
    engine::Templates::clearCache();
    const std::filesystem::path oldRoot = engine::Resources::root();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "no-such-folder");
    const int before = panelGo->transform().childCount();
    EXPECT_EQ(TabTool::CreateTab<int>(panelGo, {"a"}, {1}, nullptr), nullptr);
    EXPECT_EQ(panelGo->transform().childCount(), before);
    engine::Resources::setRoot(oldRoot);
    // A tab without a callback never gets selected.
    engine::Templates::registerTemplate(TabTool::kTemplatePath, nlohmann::json::parse(kTabTool));
    TabTool* bar = TabTool::CreateTab<int>(panelGo, {"a"}, {1}, nullptr);
    ASSERT_NE(bar, nullptr);
    tap(bar->items()[0]->gameObject());
    EXPECT_FALSE(bar->items()[0]->selected());
}

// The bar the game ships: its tab template, both looks and both labels are found, and a tap
// selects through hit testing like on the test's own bar.
TEST_F(TabToolTest, TheShippedTemplateMakesAWorkingBar) {
    engine::Templates::clearRegistered();
    const std::filesystem::path oldRoot = engine::Resources::root();
    engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
    TabTool* bar = makeBar();
    engine::Resources::setRoot(oldRoot);
    engine::Templates::clearCache();  // no other test meets the shipped bar
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->items().size(), 3u);
    EXPECT_FALSE(bar->_item->activeSelf());
    for (TabItem* t : bar->items()) {
        ASSERT_TRUE(t->_nameOn && t->_nameOff && t->_rootOn && t->_rootOff);
        EXPECT_EQ(t->transform().parent(), &*bar->_itemRoot);
    }
    EXPECT_EQ(bar->items()[0]->_nameOn->text(), "Gems");
    EXPECT_EQ(bar->items()[2]->_nameOff->text(), "Cards");
    tap(bar->items()[0]->gameObject());
    EXPECT_EQ(asked, (std::vector<int>{10}));
    EXPECT_EQ(selection(*bar), (std::vector<bool>{true, false, false}));
}

}  // namespace
