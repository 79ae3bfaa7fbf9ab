// The level awards' page on its shipped template: the seven lowest open awards, the row states,
// one claim at a time until the task refresh, a claimed row leaving and the next open award
// appended; the reward card's count texts and the screen fit between the 960 and 1136 designs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/subscription.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "features/activities/active_data.h"
#include "features/items/register_items.h"
#include "features/tasks/level_award_page.h"
#include "features/tasks/task_icon.h"
#include "features/tasks/task_list.h"
#include "gui/button.h"
#include "gui/label.h"
#include "gui/ui_root.h"
#include "gui/widget.h"
#include "protocol/module_props.pb.h"
#include "script/register.h"
#include "testing/client/client_fixture.h"
#include "ui/framework/ui_config.h"
#include "ui/widgets/register_controls.h"

namespace {

using features::tasks::AwardTemplateFixPanelClippingSize;
using features::tasks::AwardTemplateLevel;
using module_task::TASK_COMPLATE;
using module_task::TASK_END;
using module_task::TASK_ING;

// Builds a level task whose need value is the level to reach. Reward i has a count of i + 1, so
// five rewards give stacks of 1 to 5.
module_task::PBTaskInfo task(int id, int level, module_task::eTaskStatu status, int rewards = 1) {
    module_task::PBTaskInfo t;
    t.set_task_id(id);
    t.set_task_type(module_task::ACTIEVEMENT_2_TASK);
    t.set_need_value(level);
    t.set_task_statu(status);
    for (int i = 0; i < rewards; ++i) {
        module_props::PBPropsInfo* p = t.mutable_reward()->add_props_list();
        p->set_props_type(module_props::DROP_TYPE_PROPS);
        p->set_props_info_id(40001);
        p->set_props_num(i + 1);
    }
    return t;
}

// Reduces tasks to their ids, so that one comparison checks both the choice and the order.
std::vector<int> ids(const std::vector<module_task::PBTaskInfo>& list) {
    std::vector<int> out;
    for (const auto& t : list) out.push_back(t.task_id());
    return out;
}

TEST(LevelAwardRules, TheSevenLowestOpenAwardsAndTheFitFactor) {
    std::vector<module_task::PBTaskInfo> tasks;
    // Added from the highest level to the lowest, so the ascending result can come only from
    // sorting in the code under test.
    for (int i = 10; i >= 1; --i) tasks.push_back(task(i, i * 5, TASK_ING));
    // This task has the lowest level of all but is already claimed. Without the filter it would
    // come first and push task 7 out.
    tasks.push_back(task(99, 1, TASK_END));
    EXPECT_EQ(ids(features::tasks::levelAwardRows(tasks)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    struct Case {
        float height;
        float factor;
        float clipped;
    };
    // The factor is (height - 960) / 176, so 1048 gives 88 / 176 = 0.5 and a clipped size of 150.
    // At 1300 the factor is about 1.93 and is not capped itself; lerp holds the result at the
    // upper end, 200.
    for (const Case& c : {Case{960, 0, 100}, Case{1048, 0.5f, 150}, Case{1136, 1, 200}, Case{1300, (1300 - 960) / 176.f, 200}}) {
        EXPECT_FLOAT_EQ(AwardTemplateFixPanelClippingSize::fitFactor(c.height), c.factor) << c.height;
        EXPECT_FLOAT_EQ(AwardTemplateFixPanelClippingSize::lerp({100, 200}, c.factor), c.clipped) << c.height;
    }
    // For a fashion reward the number counts days, and 0 stands for one that never runs out.
    EXPECT_EQ(
        features::tasks::AwardTemplateListItemCard::countText(module_props::DROP_TYPE_FASHION, 0),
        core::LanguageUtil::Get("Fashion_Forever"));
    EXPECT_EQ(
        features::tasks::AwardTemplateListItemCard::countText(module_props::DROP_TYPE_FASHION, 7),
        core::LanguageUtil::Get("Fashion_Days", {"7"}));
}

// Shares the set-up steps of the other page tests but replaces no request service; the task cache
// supplies the data.
class LevelAwardPage : public ::testing::Test {
protected:
    LevelAwardPage() : m_root(engine::Resources::root()) {
        engine::resetAllServices();
        gui::registerComponents();
        script::registerScriptComponents();
        ui::registerFrameworkComponents();
        ui::registerControlComponents();
        features::items::registerItemsComponents();
        features::tasks::registerTaskComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        testclient::loadShippedTexts();
        testclient::buildUiRoot(world, subs, "level award");
    }
    // Subscriptions and services are dropped while the world still exists, then the process-wide
    // resource root is restored.
    ~LevelAwardPage() override {
        subs.reset();
        engine::resetAllServices();
        engine::Resources::setRoot(m_root);
    }
    // The task cache rebuilt with these records; it hands the level tasks to the registry.
    static void levels(const std::vector<module_task::PBTaskInfo>& list) {
        // Each call passes the complete list with the cover flag set, even when only one task has
        // changed.
        module_task::PBRoleTaskList all;
        all.set_is_cover(1);
        for (const auto& t : list) *all.add_task_info() = t;
        features::tasks::CachedTaskData::Instance().RefreshRoleTaskList(&all);
    }
    // The page takes its rows from the task data, so levels() has to be called before this.
    // Returns null if the template or its component is missing.
    AwardTemplateLevel* open() {
        engine::GameObject* canvas = engine::GameObject::find("UIRoot/PopupCanvas");
        engine::GameObject* go = engine::Templates::instantiate("panels/award/AwardTemplateLevel", canvas);
        auto* page = go ? go->getComponent<AwardTemplateLevel>() : nullptr;
        if (!page) return nullptr;
        features::activities::AwardPopup::AwardClass info;
        info.awardId = features::activities::ACTIVE_LEVEL_AWARD;
        info.awardRequirement = "Reach level {0}";
        page->setData(info);
        for (int i = 0; i < 2; ++i) world.step(1.0 / 30);
        return page;
    }
    std::vector<int> rowIds(const AwardTemplateLevel& page) {
        std::vector<int> out;
        for (const auto& r : page.rows()) out.push_back(r->awardItemId);
        return out;
    }

    std::filesystem::path m_root;
    engine::World world;
    engine::Subscriptions subs;
};

TEST_F(LevelAwardPage, AClaimWaitsForTheRefreshWhichDropsItsRowAndAppendsTheNextAward) {
    std::vector<module_task::PBTaskInfo> list;
    // Nine tasks for seven rows leave two waiting, so there is one to move up after a claim. Only
    // the first is claimable, and it has more rewards than a row has slots.
    for (int i = 1; i <= 9; ++i) list.push_back(task(i, i * 5, i == 1 ? TASK_COMPLATE : TASK_ING, i == 1 ? 5 : 1));
    levels(list);
    AwardTemplateLevel* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rowIds(*page), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    features::tasks::AwardTemplateListItem& first = *page->rows()[0];
    EXPECT_EQ(first._requirement->text(), "Reach level 5");
    EXPECT_TRUE(first._btnOk->isEnabled());
    // Full saturation is the normal coloured button; zero draws it grey, matching the disabled
    // state.
    EXPECT_FLOAT_EQ(first._btnBackground->saturation(), 1.f);
    EXPECT_FALSE(page->rows()[1]->_btnOk->isEnabled()) << "in progress: grey and disabled";
    EXPECT_FLOAT_EQ(page->rows()[1]->_btnBackground->saturation(), 0.f);
    int cards = 0;
    for (auto* slot : {first._itemRoot0.get(), first._itemRoot1.get(), first._itemRoot2.get()})
        cards += slot->transform().childCount();
    EXPECT_EQ(cards, 3) << "five rewards, three cards";
    // The fourth row, index 3, sits at -600, which makes the step between rows 200.
    EXPECT_EQ(page->rows()[3]->transform().localPosition().y, -600);

    first.getAward();
    EXPECT_TRUE(page->claimPending());
    first.getAward();  // ignored: one claim at a time
    // The cache gets the claimed status before the message is sent, because the page reads the
    // tasks again when the message arrives. In the opposite order it would still find task 1
    // claimable.
    list[0].set_task_statu(TASK_END);
    levels(list);
    core::MsgManager::Instance().SendMsg(core::MsgID::TASK_LIST_REFRESH);
    // No frame is stepped after the message: the handler has already ended the wait and rebuilt
    // the rows when SendMsg returns.
    EXPECT_FALSE(page->claimPending());
    EXPECT_EQ(rowIds(*page), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    // Task 2 was the second row and now takes the top position, so the remaining rows close the
    // gap.
    EXPECT_EQ(page->rows()[0]->transform().localPosition().y, 0);
}

}  // namespace
