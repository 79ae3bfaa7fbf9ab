// The seven-day popup on its shipped template, driven through taps: it opens on the login day
// held inside the table, a day whose second list is empty still shows its third list's tab and
// rows, days after the login day cannot be chosen, and a claim goes out once. A task's go button
// follows the event's own table and closes the task popup.
#include <gtest/gtest.h>

#include "gui/button.h"
#include "gui/label.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/db_configs.pb.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/activities/seven_day_info.h"
#include "features/activities/task_day_config.h"
#include "features/items/item_navigation.h"
#include "features/items/items_services.h"
#include "features/tasks/seven_day_popup.h"
#include "features/tasks/task_popup.h"
#include "features/tasks/task_icon.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"
#include "features/activities/matrix_list.h"
#include "features/items/register_items.h"
#include "features/items/item_tips.h"
#include "features/activities/promotion_popup.h"

namespace {

using features::activities::SevenDayInfo;
using features::activities::TaskDayConfig;
using features::tasks::SevenDayPopup;

// Gives the popup a small event table of its own in place of the shipped one, while templates and
// texts are the shipped ones.
class SevenDayPopupTest : public ::testing::Test {
protected:
    SevenDayPopupTest() : m_root(engine::Resources::root()) {
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::tasks::registerTaskComponents();
        features::activities::registerMatrixListComponents();
        features::items::registerItemsComponents();
        features::activities::registerPromotionComponents();
        ui::registerRichTextAndGeometryComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, subs, "seven day");
        // Seven days; each lists 10d+1 and 10d+2 first, nothing second and 10d+3 third.
        for (int d = 1; d <= 7; ++d) {
            // Day 3, for example, has tasks 31 and 32 in its first list and 33 in its third. The
            // second list and its title are left unset, which is the gap the tab test depends on.
            db_configs::task_day_config row;
            row.set_dayid(d);
            row.add_taskids1(10 * d + 1);
            row.add_taskids1(10 * d + 2);
            row.set_tasktitle1("Daily");
            row.add_taskids3(10 * d + 3);
            row.set_tasktitle3("Growth");
            days[d] = TaskDayConfig::convert(row);
        }
        SevenDayInfo& info = SevenDayInfo::Instance();
        // Hands out pointers into the days map, which stay valid because the map is not changed
        // after this constructor. A day outside 1 to 7 gives null.
        info.tables.day = [this](int d) -> const TaskDayConfig::TaskDayData* {
            auto it = days.find(d);
            return it == days.end() ? nullptr : &it->second;
        };
        // The popup limits the login day by this count, so with seven rows a login day of 9 opens
        // day 7.
        info.tables.dayCount = [this] { return static_cast<int>(days.size()); };
        // Makes a row for whatever id is asked, so no task is ever missing from the table; link
        // type and parameter stay at their defaults.
        info.tables.task = [](int id) {
            auto row = std::make_shared<db_configs::task_config>();
            row->set_taskid(id);
            row->set_desc("task " + std::to_string(id));
            return row;
        };
        info.leftTime = 3600;
        std::vector<module_task::PBTaskInfo> tasks;
        for (int d = 1; d <= 7; ++d)
            for (int k = 1; k <= 3; ++k) {
                module_task::PBTaskInfo t;
                t.set_task_id(10 * d + k);
                t.set_task_type(module_task::GUIDE_TASK);
                // Only the third task of each day can be claimed. This makes the second tab the
                // one picked when the popup opens.
                t.set_task_statu(k == 3 ? module_task::TASK_COMPLATE : module_task::TASK_ING);
                tasks.push_back(t);
            }
        info.InitDataList(tasks);
    }
    // The table functions capture this fixture, so the services are reset here, in the body, while
    // its members are still alive.
    ~SevenDayPopupTest() override {
        subs.reset();
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
    }
    // Opens the popup through the panel manager, as the game does, and returns null if it did not
    // appear. The login day and dates must be set before this call.
    SevenDayPopup* open() {
        ui::PanelManager::Instance().ShowPopup(SevenDayPopup::kPath);
        steps(3);
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/SevenDayPopup(Clone)");
        return go ? go->getComponent<SevenDayPopup>() : nullptr;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Taps an object by its path below the popup's Offset node, then steps two frames so that the
    // popup can react. A failed ASSERT here leaves only this helper; the calling test goes on to
    // its own checks.
    void tapPath(const std::string& path) {
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/SevenDayPopup(Clone)/Offset/" + path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(engine::tap(*go)) << path;
        steps(2);
    }
    // A row's useData holds its task id, so the result shows both which tasks are listed and in
    // what order.
    static std::vector<int> rowIds(const SevenDayPopup& p) {
        std::vector<int> out;
        for (const auto& r : p.rows()) out.push_back(r.useData);
        return out;
    }

    // Declared before the world and therefore destroyed after it, since the table functions give
    // out pointers into this map.
    std::map<int, TaskDayConfig::TaskDayData> days;
    std::filesystem::path m_root;
    engine::World world;
    engine::Subscriptions subs;
};

TEST_F(SevenDayPopupTest, TheThirdListAfterAnEmptySecondHasItsTabAndLaterDaysStayClosed) {
    SevenDayInfo::Instance().CurDay = 3;
    SevenDayPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->selectedDay(), 3);
    // The empty second list makes no tab, so tab number 1 belongs to the third list. Tab numbers
    // count the tabs shown, not the lists in the table.
    ASSERT_EQ(p->tabs().size(), 2u);
    EXPECT_EQ(p->tabs()[1].title, "Growth");
    EXPECT_EQ(p->selectedTab(), 1) << "the tab with a claimable task";
    EXPECT_EQ(rowIds(*p), (std::vector<int>{33}));
    tapPath("Tabs/Tab0");
    EXPECT_EQ(rowIds(*p), (std::vector<int>{31, 32}));
    // The login day is 3, so a tap on day 5 must leave the selection alone.
    tapPath("Days/Day5");
    EXPECT_EQ(p->selectedDay(), 3) << "a day after the login day";
    // Changing the day keeps the tab number. Day 1 has a claimable task under its second tab, yet
    // the popup stays on tab 0: the jump to a claimable task happened on opening, not on this day
    // change.
    tapPath("Days/Day1");
    EXPECT_EQ(p->selectedDay(), 1);
    EXPECT_EQ(p->selectedTab(), 0) << "the same tab number";
    EXPECT_EQ(rowIds(*p), (std::vector<int>{11, 12}));

    tapPath("Tabs/Tab1");
    ASSERT_EQ(rowIds(*p), (std::vector<int>{13}));
    // Taps the real take button of the only row, so the button's wiring is tested along with the
    // claim.
    engine::GameObject* take = p->rowObject(0)->transform().find("BtnTake")->gameObject();
    ASSERT_TRUE(take->activeSelf());
    ASSERT_TRUE(engine::tap(*take));
    steps(2);
    EXPECT_TRUE(p->claimPending());
}

// A tap on a row's award card, found by hit testing, opens the gift preview with the row's
// title and status: a claimable row's OK is live and claims through the popup's guard, a task
// still to do shows a dead OK, a claimed one the taken mark. The cards bind their item tips to
// the same click listener, which must not swallow the row's tap.
TEST_F(SevenDayPopupTest, ARowsAwardCardOpensTheGiftPreviewWithItsStatusAndItsOkClaims) {
    // Installed before the popup is opened, so that the cards are made with their item tips bound
    // and the conflict over the click can show up.
    features::items::installItemTips();
    std::vector<module_task::PBTaskInfo> tasks;
    // One task for each status, all on day 1. They use the ids of the fixture's table, so 11 and
    // 12 fall under the first tab and 13 under the second.
    const std::map<int, module_task::eTaskStatu> statuses = {
        {11, module_task::TASK_ING}, {12, module_task::TASK_END}, {13, module_task::TASK_COMPLATE}};
    for (const auto& [id, statu] : statuses) {
        module_task::PBTaskInfo t;
        t.set_task_id(id);
        t.set_task_type(module_task::GUIDE_TASK);
        t.set_task_statu(statu);
        // One reward per task gives each row a single card, so the lookup by name below is
        // unambiguous.
        module_props::PBPropsInfo* prop = t.mutable_reward()->add_props_list();
        prop->set_props_type(1);
        prop->set_props_info_id(10001);
        prop->set_props_num(5);
        tasks.push_back(t);
    }
    SevenDayInfo::Instance().InitDataList(tasks);
    SevenDayInfo::Instance().CurDay = 1;
    SevenDayPopup* p = open();
    ASSERT_NE(p, nullptr);

    struct Case {
        int tab, taskId;
        bool okShown, okEnabled, taken;
    };
    // The claimable case has to come last: its claim stays pending, while each round first checks
    // that no claim is open.
    const Case cases[] = {
        {0, 11, true, false, false},  // still to do
        {0, 12, false, false, true},  // claimed
        {1, 13, true, true, false},   // claimable: the OK claims
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.taskId));
        tapPath("Tabs/Tab" + std::to_string(c.tab));
        ASSERT_EQ(p->selectedTab(), c.tab);
        // Finds the row by its task id instead of assuming a position, so the test does not depend
        // on how rows are ordered by status.
        int index = -1;
        for (std::size_t i = 0; i < p->rows().size(); ++i)
            if (p->rows()[i].useData == c.taskId) index = static_cast<int>(i);
        ASSERT_GE(index, 0);
        engine::GameObject* row = p->rowObject(index);
        ASSERT_NE(row, nullptr);
        engine::Transform* card = row->transform().find("Items/Item(Clone)");
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(engine::tap(*card->gameObject()));
        steps(3);
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/CheckGiftPopup(Clone)");
        ASSERT_NE(go, nullptr) << "no gift preview";
        auto* preview = go->getComponent<features::activities::CheckGiftPopup>();
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->cards().size(), 1u);
        EXPECT_EQ(preview->_topLabel->text(), p->rows()[static_cast<std::size_t>(index)].titleName);
        EXPECT_EQ(preview->_OkBtn->gameObject()->activeSelf(), c.okShown);
        EXPECT_EQ(preview->_OkBtn->isEnabled(), c.okEnabled);
        EXPECT_EQ(preview->_spriteTaked->activeSelf(), c.taken);
        // Opening the preview is only a look at the reward and must not start a claim by itself.
        EXPECT_FALSE(p->claimPending());
        // A live OK closes the preview as well as claiming, so only the other two cases close it
        // by hand.
        if (c.okEnabled) {
            ASSERT_TRUE(engine::tap(*preview->_OkBtn->gameObject()));
            steps(2);
            EXPECT_TRUE(p->claimPending()) << "the OK claims the row";
        } else {
            ui::PanelManager::Instance().ClosePopup("panels/CheckGiftPopup");
            steps(2);
        }
        // Gone in every case, so the next round cannot find this round's preview by the same name.
        EXPECT_EQ(engine::GameObject::find("UIRoot/PopupCanvas/CheckGiftPopup(Clone)"), nullptr);
    }
}

// The talk box's time line gives the event's first and last day; without the event's dates it
// is empty, never the clock's zero ("1970-01-01 to 1969-12-31").
TEST_F(SevenDayPopupTest, TheTimeLineGivesTheEventsDatesAndNothingWithoutThem) {
    SevenDayInfo& info = SevenDayInfo::Instance();
    info.CurDay = 1;
    // A missing label returns a visible text instead of an empty one; otherwise the check for an
    // empty time line would pass without any label.
    auto timeLine = [] {
        engine::GameObject* go =
            engine::GameObject::find("UIRoot/PopupCanvas/SevenDayPopup(Clone)/Offset/Talk/Time");
        return go ? go->getComponent<gui::UILabel>()->text() : std::string("(no label)");
    };
    info.beginTime = 0;
    info.endTime = 0;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(timeLine(), "");
    // The popup is closed before the dates change, and the new text is read from a freshly opened
    // one.
    ui::PanelManager::Instance().ClosePopup(SevenDayPopup::kPath);
    steps(2);
    info.beginTime = 1767225600;          // 2026-01-01 00:00 UTC
    // Seven days of 86400 seconds, which puts the end at midnight UTC on 8 January 2026.
    info.endTime = 1767225600 + 7 * 86400;
    ASSERT_NE(open(), nullptr);
    const std::string line = timeLine();
    // Only the year is checked, so the date format is left open. In a time zone behind UTC the
    // first day may read 31 December 2025, but the last day still contains 2026.
    EXPECT_NE(line.find("2026"), std::string::npos) << line;
    EXPECT_EQ(line.find("1970"), std::string::npos) << line;
}

TEST_F(SevenDayPopupTest, ALoginDayBeyondTheTableOpensTheLastDayAndNoneOpensNothing) {
    // Beyond the seven days of the table, so the popup falls back to the last one, day 7.
    SevenDayInfo::Instance().CurDay = 9;
    SevenDayPopup* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->selectedDay(), 7);
    ui::PanelManager::Instance().ClosePopup(SevenDayPopup::kPath);
    steps(2);
    // Without a login day the popup still opens, but it selects no day and therefore has no tabs
    // or rows. It must not fall back to day 1.
    SevenDayInfo::Instance().CurDay = 0;
    p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->selectedDay(), 0);
    EXPECT_TRUE(p->tabs().empty());
    EXPECT_TRUE(p->rows().empty());
}

// Where a go button leads, as the navigation saw it: "popup PATH", "panel PATH" or "enter NAME",
// with the bundle's "stage_id", "teamPos" and "type" when present.
struct GoCase {
    // Also becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores, as the test library demands.
    const char* name;
    int linkType;
    int param;
    // The calls in order. An empty list means that the button leads nowhere, though the task popup
    // must still close.
    std::vector<std::string> expected;
};

class SevenDayGoTable : public SevenDayPopupTest, public ::testing::WithParamInterface<GoCase> {};

TEST_P(SevenDayGoTable, LeadsWhereTheEventSaysAndClosesTheTaskPopup) {
    const GoCase& c = GetParam();
    // Replaces the fixture's task lookup: any id now gives a row with this case's link type and
    // parameter.
    SevenDayInfo::Instance().tables.task = [&c](int id) {
        auto row = std::make_shared<db_configs::task_config>();
        row->set_taskid(id);
        row->set_linktype(c.linkType);
        row->set_param(c.param);
        return row;
    };
    // Only stage 101 counts as known. With link type 3, parameter 101 passes the stage on to the
    // panel, while 999 opens the same panel without a stage.
    features::items::itemsServices().stageKnown = [](int stage) { return stage == 101; };
    // Opened first and checked, so that its absence at the end proves that the go button closed
    // it.
    ui::PanelManager::Instance().ShowPopup(features::tasks::TaskPopup::kPath);
    steps(2);
    ASSERT_NE(engine::GameObject::find("UIRoot/PopupCanvas/TaskPopup(Clone)"), nullptr);
    std::vector<std::string> seen;
    // Writes the known keys in a fixed order and leaves out absent ones, so a team position of 0
    // differs from none: " teamPos=0 type=4" against " type=3". An empty bundle pointer adds
    // nothing.
    auto describe = [](const core::BundlePtr& bundle) {
        std::string out;
        for (const char* key : {"stage_id", "teamPos", "type"})
            if (bundle && bundle->contains(key)) out += std::string(" ") + key + "=" + std::to_string(bundle->getValue<int>(key));
        return out;
    };
    features::items::ItemNavigation& nav = features::items::itemNavigation();
    // The three handlers record the destination instead of opening it. They refer to this test's
    // local variables, so they are of use only while its body runs.
    nav.showPopup = [&](const std::string& path, core::BundlePtr b) { seen.push_back("popup " + path + describe(b)); };
    nav.changePanel = [&](const std::string& path, core::BundlePtr b) { seen.push_back("panel " + path + describe(b)); };
    nav.enter = [&](const std::string& name, core::BundlePtr b) { seen.push_back("enter " + name + describe(b)); };

    // The id is not one of the fixture's tasks, which does not matter because the lookup above
    // answers for any id.
    SevenDayPopup::handleTask(2201);
    steps(2);
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(engine::GameObject::find("UIRoot/PopupCanvas/TaskPopup(Clone)"), nullptr);
}

// Link type 3 leads to a stage, 2 to a page chosen by the parameter, and 4 to the map. The
// function at the end names each test after its case, so a failure shows which destination is
// wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, SevenDayGoTable,
    ::testing::Values(
        GoCase{"KnownStage", 3, 101, {"panel panels/HeDengPanel stage_id=101"}},
        GoCase{"StageNotReached", 3, 999, {"panel panels/HeDengPanel"}},
        GoCase{"ChargePage", 2, 13, {"enter charge"}},
        GoCase{"Tokens", 2, 14, {"popup panels/HeroTeamPopup teamPos=0 type=4"}},
        GoCase{"JewelsOnly", 2, 15, {"popup panels/HeroTeamPopup type=3"}},
        GoCase{"HeroInfosAsTheTaskPopup", 2, 5, {"popup panels/HeroTeamPopup teamPos=0 type=1"}},
        GoCase{"SmithyOnlyCloses", 2, 21, {}},
        GoCase{"FriendsOnlyClose", 2, 33, {}},
        GoCase{"TowerOnlyCloses", 2, 38, {}},
        GoCase{"TheMap", 4, 0, {"panel panels/HeDengPanel"}}),
    [](const ::testing::TestParamInfo<GoCase>& info) { return std::string(info.param.name); });

}  // namespace
