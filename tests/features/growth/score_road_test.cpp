// The music score and salary road against the test server's score world, on the shipped tables
// and templates: the scores' entry asks for the information and its reply opens the panel; the
// locked poem is opened with its key (the world takes the key from the bag) and its reply plays
// the poem, which skip leaves; practising raises the paragraph with its material and silver, and
// raising it again at its last level is refused by the world and leaves the cache as it was; the
// salary is collected once and a second claim is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/session_handlers.h"
#include "config/module_unlock_config.h"
#include "config/properity_config.h"
#include "core/language_util.h"
#include "features/growth/government_class_config.h"
#include "features/growth/growth_net.h"
#include "features/growth/growth_screens.h"
#include "features/growth/qinpu_data.h"
#include "features/growth/qinpu_panel.h"
#include "features/growth/qinpu_popups.h"
#include "features/growth/qinqu_config.h"
#include "features/growth/qinqu_node_config.h"
#include "features/growth/qinqu_poem_config.h"
#include "features/items/gain_prop_popup.h"
#include "features/items/item_config.h"
#include "features/items/item_handlers.h"
#include "features/items/pack_data.h"
#include "features/tasks/task_list.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/player_state.h"
#include "testing/server/world/score_world.h"
#include "testing/server/world/world_modules.h"

#include "shipped_road_fixture.h"

namespace {

using namespace features::growth;
using namespace features::items;
using namespace features::tasks;

class ScoreRoad : public growthroad::ShippedRoad {
protected:
    void SetUp() override {
        registerGrowthScreens();
        installGrowthHandlers();
        installItemHandlers();
        installTaskList();
        app::installSessionHandlers();
        ASSERT_NO_FATAL_FAILURE(loadShippedTables());
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<QinquConfig>(), true);
        protos.setProto(std::make_shared<QinquNodeConfig>(), true);
        protos.setProto(std::make_shared<QinquPoemConfig>(), true);
        protos.setProto(std::make_shared<GovernmentClassConfig>(), true);
        protos.setProto(std::make_shared<config::ProperityConfig>(), true);
        protos.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
        protos.setProto(std::make_shared<ItemConfig>(), true);
        ASSERT_TRUE(core::LanguageUtil::Init("Common_Num1OfNum2 = {0}/{1}\nQinpu_Locked = {0} (locked)\n"));

        world = testserver::GameWorld::create(server);
        testserver::PlayerState account = testserver::sampleAccount("scores", "Player", 6161);
        account.level = 35;
        account.governmentRank = 1;
        world->addAccount(account);
        ASSERT_EQ(testserver::installWorlds(*world, "scores"), "");
        world->bindNextConnection("scores");
        testserver::PlayerState state = *world->account("scores");
        module_core::PBMsgRoleBaseInfoRes base = state.roleBase(0);
        app::PlayerData::Instance().level = state.level;
        PackData::Instance().InitPackData(&base.props_pack().player_pack_().grid_list());
        ASSERT_TRUE(base.has_government_salary()) << "the role base carries the rank";
        CachedTaskData::Instance().governmentClassSalary = base.government_salary();
        ASSERT_NO_FATAL_FAILURE(connectTo(server));
    }
    void TearDown() override { QinpuData::clearInstance(); }
    static QinpuPanel* panel() {
        engine::GameObject* go = engine::GameObject::find("QinpuPanel(Clone)");
        return go ? go->getComponent<QinpuPanel>() : nullptr;
    }
    testserver::PlayerState account() { return *world->account("scores"); }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
};

TEST_F(ScoreRoad, OpenAPoemWithItsKeyPlayItPractiseItRefuseTheLastLevelAndCollectTheSalaryOnce) {
    QinpuPanel::ShowQinpuPanel();
    ASSERT_TRUE(pumpUntil([] { return panel() && panel()->items().size() == 1; })) << "the information reply opens the panel";
    QinpuPanel* scores = panel();
    engine::GameObject& root = *scores->gameObject();
    ASSERT_FALSE(scores->item(1)->open());

    // The locked poem opens with its key; the reply plays it.
    const std::int32_t keys = account().itemCount(40002);
    ASSERT_GT(keys, 0) << "the sample account holds the key";
    ASSERT_TRUE(tapAt(root, "Bottom/BtnUpgrade"));
    ASSERT_TRUE(pumpUntil([&] { return manager().mCurPopupPath() == QinpuContentPopup::kPath; }));
    EXPECT_EQ(account().poems.count(1), 1u);
    EXPECT_EQ(account().itemCount(40002), keys - 1) << "the world took the key";
    EXPECT_TRUE(QinpuData::Instance().IsUnlocked(1));
    EXPECT_TRUE(pumpUntil([&] { return PackData::Instance().GetPropNumById(40002, true) == keys - 1; }));
    ASSERT_TRUE(tapAt(*manager().currentPopup(), "BtnSkip"));
    EXPECT_NE(manager().mCurPopupPath(), QinpuContentPopup::kPath);
    EXPECT_TRUE(scores->item(1)->open());
    EXPECT_EQ(scores->item(1)->GetPoemLevel(), 1);

    // Practising raises the paragraph with its material and silver.
    const std::int32_t material = account().itemCount(40001);
    const std::int64_t silverBefore = account().value(module_props::NUMERICAL_SILVER);
    scores->onUpgrade();
    ASSERT_TRUE(pumpUntil([&] { return scores->item(1)->GetPoemLevel() == 2 && !scores->pending(); }));
    EXPECT_EQ(QinpuData::Instance().poem(1)->paragraphs(0).paragraph_level(), 2);
    EXPECT_EQ(account().itemCount(40001), material - 1);
    EXPECT_EQ(account().value(module_props::NUMERICAL_SILVER), silverBefore - 100);
    EXPECT_TRUE(world->refusals().empty());

    // Now at its last level: the world refuses, the cache stays, and the guard opens again.
    scores->onUpgrade();
    ASSERT_TRUE(pumpUntil([&] { return !world->refusals().empty() && !scores->pending(); }));
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_GUQIN_LEVEL_MAX);
    EXPECT_EQ(QinpuData::Instance().poem(1)->paragraphs(0).paragraph_level(), 2);

    // The salary: paid once, shown as gains; the task notice marks it taken.
    const std::int64_t silver = account().value(module_props::NUMERICAL_SILVER);
    ASSERT_TRUE(task_request::GetGovernmentClassSalary());
    ASSERT_TRUE(pumpUntil([&] { return manager().mCurPopupPath() == GainPropPopup::kPath; }));
    EXPECT_EQ(account().value(module_props::NUMERICAL_SILVER), silver + testserver::salaryOf(1));
    EXPECT_TRUE(pumpUntil([] {
        const auto& salary = CachedTaskData::Instance().governmentClassSalary;
        return salary && salary->is_get() == 1;
    }));
    EXPECT_FALSE(CachedTaskData::Instance().governmentUp) << "the same rank is no rise";
    const std::size_t refused = world->refusals().size();
    ASSERT_TRUE(task_request::GetGovernmentClassSalary());
    ASSERT_TRUE(pumpUntil([&] { return world->refusals().size() > refused; }));
    EXPECT_EQ(world->refusals().back().code, err_code::ERR_TASK_GOVERNMENT_GET);
    EXPECT_EQ(account().value(module_props::NUMERICAL_SILVER), silver + testserver::salaryOf(1));
}

}  // namespace
