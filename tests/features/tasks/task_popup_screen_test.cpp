// The task popup on its shipped template and tables: a claimable first main task starts the
// guide's waiting trigger once for each build of the main tab, every claimable task's button is
// where the guide can point for it, and the daily tab's active-point strip shows its texts.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/world.h"
#include "features/activities/task_config.h"
#include "features/items/register_items.h"
#include "features/tasks/task_icon.h"
#include "features/tasks/task_list.h"
#include "features/tasks/task_popup.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/panel_manager.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/register_controls.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

namespace {

using features::tasks::TaskLists;
using features::tasks::TaskPopup;

// Runs the real popup in a stepped world with the shipped configuration, texts and templates, and
// records each GUIDE_TRIGGER message that carries a bundle. Tests fill the task cache first, then
// open the popup and step the world before they look at objects.
class TaskPopupScreenTest : public ::testing::Test {
protected:
    // The resource root is process-wide, so the current one is saved in the initializer list,
    // before the body points it at the shipped content; the destructor puts it back.
    TaskPopupScreenTest() : m_root(engine::Resources::root()) {
        static std::atomic<int> counter{0};
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        ui::registerRichTextAndGeometryComponents();
        features::tasks::registerTaskComponents();
        features::items::registerItemsComponents();
        // Process id and counter together keep the folder apart from those of other test processes
        // and of earlier tests in this one: process 4321 would use a name ending in 4321-0, then
        // 4321-1.
        m_folder = std::filesystem::temp_directory_path() /
                   ("vermilion-tasks-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        EXPECT_TRUE(testclient::loadShippedConfig(world, m_folder));
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::activities::TaskConfig>(), true);
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, subs, "tasks");
        subs += core::MsgManager::Instance().subscribe(
            core::MsgID::GUIDE_TRIGGER, [this](int32_t, const core::BundlePtr& bundle) {
                if (bundle) triggers.push_back(bundle);
            });
    }
    ~TaskPopupScreenTest() override {
        // The trigger callback captures `this`, and `triggers` is destroyed before `subs`, so the
        // subscription ends here while both still exist.
        subs.reset();
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
        // The overload with an error code doesn't throw when the folder can't be removed. An
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // The cache holds these main tasks (shipped rows 1001 and 7) with these statuses.
    static void mainTasks(module_task::eTaskStatu first, module_task::eTaskStatu second) {
        module_task::PBRoleTaskList all;
        // A rebuild, so a second call replaces the statuses of the first.
        all.set_is_cover(1);
        for (auto [id, status] : {std::pair{1001, first}, std::pair{7, second}}) {
            module_task::PBTaskInfo* info = all.add_task_info();
            info->set_task_id(id);
            info->set_task_type(module_task::COMMON_TASK);
            info->set_task_statu(status);
            info->set_need_value(1);
        }
        features::tasks::CachedTaskData::Instance().RefreshRoleTaskList(&all);
    }
    // Opens the popup on the main tab and gives it three frames, 0.1 seconds, before looking it up
    // by path. The result is null when the object or its component isn't there, so callers assert
    // on it.
    TaskPopup* open() {
        core::BundlePtr bundle = core::Bundle::create();
        bundle->setValue("tabIndex", static_cast<int>(TaskLists::MainTask));
        ui::PanelManager::Instance().ShowPopup(TaskPopup::kPath, bundle);
        steps(3);
        engine::GameObject* go = engine::GameObject::find("UIRoot/PopupCanvas/TaskPopup(Clone)");
        return go ? go->getComponent<TaskPopup>() : nullptr;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 30);
    }
    // Counts the recorded messages with trigger 105 whose list is exactly {1001}. Other triggers,
    // and 105 with a different list, are ignored; the key is checked before it is read.
    int firstTaskTriggers() const {
        int n = 0;
        for (const auto& t : triggers)
            if (t->getValue<int>("trigger") == 105 && t->contains("list") &&
                t->getValue<std::vector<int>>("list") == std::vector<int>{1001})
                ++n;
        return n;
    }

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
    engine::World world;
    engine::Subscriptions subs;
    std::vector<core::BundlePtr> triggers;
};

// Touches on the popup's own background, beside its frame and between its rows, stay on the
// popup; its close button still takes its own.
TEST_F(TaskPopupScreenTest, TouchesOnItsBackgroundNeverReachTheScreenBelow) {
    mainTasks(module_task::TASK_COMPLATE, module_task::TASK_ING);
    // The counter is shared with whatever catches clicks under the popup. It must stay at 0
    // through the background touches and also through the tap that closes the popup.
    const std::shared_ptr<int> below = testclient::countClicksBelowScreens();
    TaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // Thirty frames of 1/30 make one second, so the touches come well after the popup was opened.
    steps(30);
    engine::Input& input = engine::Input::of(world);
    for (engine::Vec2 p : {engine::Vec2{10, 480}, engine::Vec2{630, 20}, engine::Vec2{320, 30}, engine::Vec2{40, 700}}) {
        input.touchDown(0, p);
        input.frameBreak();
        input.touchUp(0, p);
        steps(2);
    }
    EXPECT_EQ(*below, 0);
    // The background touches must not close the popup either, and the close button looked up next
    // needs it to be there.
    ASSERT_NE(engine::GameObject::find("UIRoot/PopupCanvas/TaskPopup(Clone)"), nullptr);
    engine::GameObject* close = engine::GameObject::find("UIRoot/PopupCanvas/TaskPopup(Clone)/offset/BtnClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(engine::tap(*close));
    steps(30);
    EXPECT_EQ(engine::GameObject::find("UIRoot/PopupCanvas/TaskPopup(Clone)"), nullptr)
        << "the close button over the background still answers";
    EXPECT_EQ(*below, 0);
}

TEST_F(TaskPopupScreenTest, AClaimableFirstTaskStartsTheGuidesTriggerOnceABuildAndItsButtonIsKeyed) {
    mainTasks(module_task::TASK_COMPLATE, module_task::TASK_ING);
    TaskPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(firstTaskTriggers(), 1);

    // The key is a fixed prefix followed by the task id. Here 1001 is complete and has a keyed
    // button, while 7 is still running and must have none.
    engine::GameObject* keyed = ui::ButtonBase::GetBtn("task_item_btn_complete_1001");
    ASSERT_NE(keyed, nullptr) << "the claimable task's button is keyed for the guide";
    EXPECT_EQ(keyed->name(), "BtnComplete");
    EXPECT_EQ(ui::ButtonBase::GetBtn("task_item_btn_complete_7"), nullptr) << "a task still running";

    // Each new build of the main tab fires it again, the daily tab's none.
    popup->SetTabIndex(TaskLists::DailyTask);
    steps(2);
    EXPECT_EQ(firstTaskTriggers(), 1);
    popup->SetTabIndex(TaskLists::MainTask);
    // Three tab builds give two triggers: main when opened, daily without one, then main again.
    // The count is over the whole test, hence 2 and not 1.
    steps(2);
    EXPECT_EQ(firstTaskTriggers(), 2);
}

// The statuses are swapped: 7 can be claimed and 1001 can't. The button of 7 is still keyed, so
// the key depends on each task's own status, while the trigger depends on 1001.
TEST_F(TaskPopupScreenTest, ARunningFirstTaskStartsNoTrigger) {
    mainTasks(module_task::TASK_ING, module_task::TASK_COMPLATE);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(firstTaskTriggers(), 0);
    EXPECT_NE(ui::ButtonBase::GetBtn("task_item_btn_complete_7"), nullptr);
    EXPECT_EQ(ui::ButtonBase::GetBtn("task_item_btn_complete_1001"), nullptr);
}

}  // namespace

// The daily tab's strip: the total and the reset line in their texts, each box's threshold under
// it, and a box not yet reached previews its award with the points it needs.
TEST_F(TaskPopupScreenTest, TheActivePointStripNamesItsTotalResetAndThresholdsAndALockedBoxSaysWhatItNeeds) {
    // The unlock table and the player level are both set before ShowPopup, since the popup is
    // opened straight on the daily tab.
    config::ProtoManager::Instance().setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
    app::PlayerData::Instance().level = 40;  // the daily tab is open
    auto boxes = std::make_shared<module_task::PBMsgTaskActiveAwardInfoRes>();
    // With 30 points the box at 25 is reached and those at 50, 75 and 100 are not.
    boxes->set_task_active_num(30);
    for (uint32_t at : {25u, 50u, 75u, 100u}) {
        module_task::PBTaskActiveAward* box = boxes->add_awards();
        box->set_active_num(at);
        module_props::PBPropsInfo* item = box->mutable_drop_list()->add_props_list();
        item->set_props_type(module_props::DROP_TYPE_PROPS);
        item->set_props_info_id(40001);
        item->set_props_num(1);
    }
    // The box list goes straight into the cache in place of a server reply, and has to be there
    // before the popup opens and builds its strip.
    features::tasks::CachedTaskData::Instance().taskActiveAwardInfo = boxes;
    core::BundlePtr bundle = core::Bundle::create();
    bundle->setValue("tabIndex", static_cast<int>(TaskLists::DailyTask));
    ui::PanelManager::Instance().ShowPopup(TaskPopup::kPath, bundle);
    steps(3);
    const std::string strip = "UIRoot/PopupCanvas/TaskPopup(Clone)/offset/DailyPage/Active/";
    // A missing object or label gives a text with its path, so a failed comparison names the label
    // that wasn't found and no null pointer is followed.
    auto text = [](const std::string& path) {
        engine::GameObject* go = engine::GameObject::find(path);
        gui::UILabel* label = go ? go->getComponent<gui::UILabel>() : nullptr;
        return label ? label->text() : std::string("<no label at " + path + ">");
    };
    EXPECT_EQ(text(strip + "Total"), "Active points: 30");
    EXPECT_EQ(text(strip + "Reset"), "Active points start again every day at 05:00");
    EXPECT_EQ(text(strip + "Box0/Num"), "25");
    EXPECT_EQ(text(strip + "Box3/Num"), "100");

    // Boxes are numbered from 0, so Box2 is the third one, with its threshold at 75. At 30 points
    // it is locked, and a tap opens the award preview.
    engine::GameObject* locked = engine::GameObject::find(strip + "Box2");
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(engine::tap(*locked));
    steps(3);
    // The text names the box's full threshold, 75, not the 45 points still missing.
    EXPECT_EQ(text("UIRoot/PopupCanvas/TaskActiveAwardPopup(Clone)/offset/Talk"),
              "Reach 75 active points to open this box");
}
