// The sandbox accounts' growth sample through a bare client: Lady Hua a big book short of the
// role's level, her souls sent as the hero soul pack and emptied from it by her evolution, her
// evolved form awakening as her first did (the awakening steps go by series), and the training
// spending the world records for the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mc = module_core;
namespace md = module_define;
namespace mh = module_hero;
namespace mp = module_props;
using testserver::PlayerState;
using testserver::WorldClient;

constexpr std::int32_t kLadyHuaPos = 2;
constexpr std::int32_t kSouls = 3002;

// Ann as the sandbox makes her: the sample role with every feature open (level 40), the
// training sample and the growth sample, on a world with the growth world alone.
class GrowthSampleTest : public ::testing::Test {
protected:
    GrowthSampleTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "growth").empty());
        PlayerState ann = testserver::sampleAccount("ann", "ann", 10002);
        testserver::openEveryFeature(ann);
        testserver::addTrainingSample(ann);
        testserver::addGrowthSample(ann);
        world->addAccount(std::move(ann));
    }
    void SetUp() override {
        client = std::make_unique<WorldClient>(server.port());
        ASSERT_TRUE(client->login("ann"));
        role = worldtest::await<mc::PBMsgRoleBaseInfoRes>(*client, mc::ID_ROLE_BASE_RES).value_or(role);
    }
    PlayerState ann() const { return *world->account("ann"); }
    const testserver::OwnedHero& ladyHua(const PlayerState& p) const {
        return *std::find_if(p.heroes.begin(), p.heroes.end(),
                             [](const testserver::OwnedHero& h) { return h.packPos == kLadyHuaPos; });
    }
    // The level and form of the next hero notice's heroine.
    std::pair<std::int32_t, std::int32_t> noticedHero() {
        auto notice = worldtest::await<mh::PBMsgHeroNotify>(*client, mh::ID_HERO_NOTIFY);
        if (!notice || notice->notify_size() != 1) {
            ADD_FAILURE() << "no hero notice of one hero";
            return {};
        }
        const mh::PBHeroBaseInfo& base = notice->notify(0).hero().base_info();
        return {base.hero_level(), base.hero_id()};
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<WorldClient> client;
    mc::PBMsgRoleBaseInfoRes role;
};

TEST_F(GrowthSampleTest, ABigBookRaisesLadyHuaToTheRolesLevel) {
    EXPECT_EQ(ann().level, 40);
    EXPECT_EQ(ladyHua(ann()).level, 39);
    mh::PBMsgHeroUseExpPillReq use;
    use.set_hero_pack_pos(kLadyHuaPos);
    use.set_exp_pill_id(21404);
    client->send(mh::ID_HERO_USE_EXP_PILL_REQ, use);
    EXPECT_EQ(noticedHero().first, 40);
    ASSERT_TRUE(client->waitFor(mh::ID_HERO_USE_EXP_PILL_RES));
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(GrowthSampleTest, TheSoulsComeAsTheSoulPackAndTheEvolutionEmptiesIt) {
    std::int32_t soulPos = 0;
    for (const mp::PBPropsGrid2& grid : role.all_hero_info().soul_list().soul())
        if (grid.props().props_info().props_info_id() == kSouls) {
            soulPos = grid.pos();
            EXPECT_EQ(grid.props().props_info().props_num(), 30);
        }
    ASSERT_NE(soulPos, 0) << "the souls in the soul pack";
    for (const mp::PBPropsGrid2& grid : role.props_pack().player_pack_().grid_list())
        EXPECT_NE(grid.props().props_info().props_info_id(), kSouls) << "and not in the bag";

    mh::PBMsgHeroEvoReq evolve;
    evolve.set_hero_pos(kLadyHuaPos);
    client->send(mh::ID_HERO_EVO_REQ, evolve);
    EXPECT_EQ(noticedHero().second, 1012);
    auto bag = worldtest::await<mp::PBMsgPropsNotify>(*client, mp::ID_PROPS_NOTIFY);
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->props_list_size(), 1);
    EXPECT_EQ(bag->props_list(0).type(), md::E_NOTIFY_DELETE);
    EXPECT_EQ(bag->props_list(0).pack_type(), md::E_HERO_SOUL_PACK);
    EXPECT_EQ(bag->props_list(0).props().pos(), soulPos);
    EXPECT_EQ(ann().itemCount(kSouls), 0);

    // Her evolved form goes on with the awakening of her series.
    mh::PBMsgHeroWakenWearEquipReq wear;
    wear.set_hero_pos(kLadyHuaPos);
    wear.set_index(1);
    wear.set_equip_info_id(60001);
    client->send(mh::ID_HERO_WAKEN_WEAR_EQUIP_REQ, wear);
    ASSERT_TRUE(client->waitFor(mh::ID_HERO_WAKEN_WEAR_EQUIP_RES));
    EXPECT_TRUE(ladyHua(ann()).awakening->worn[0]);
    EXPECT_TRUE(world->refusals().empty());
}

TEST_F(GrowthSampleTest, EachTrainingsSpendingIsRecordedButNotARefusedOne) {
    auto* growth = dynamic_cast<testserver::GrowthWorld*>(world->module("growth"));
    ASSERT_NE(growth, nullptr);
    mh::PBMsgHeroTrainingReq train;
    train.set_hero_pos(1);
    train.set_train_type(2);
    train.set_train_times(10);
    client->send(mh::ID_HERO_TRAINING_REQ, train);
    ASSERT_TRUE(client->waitFor(mh::ID_HERO_NOTIFY));
    client->send(mh::ID_HERO_TRAINING_REQ, train);
    ASSERT_TRUE(client->waitFor(mc::ID_ERR_CODE_NOTICE)) << "the golden pills ran out";
    const auto spent = growth->trainings();
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0].account, "ann");
    EXPECT_EQ(spent[0].heroPos, 1);
    EXPECT_EQ(spent[0].times, 10);
    EXPECT_EQ(spent[0].items, 30);
    EXPECT_EQ(spent[0].secondItems, 20);
    EXPECT_EQ(spent[0].itemsLeft, 30);
    EXPECT_EQ(spent[0].secondItemsLeft, 0);
}

// A long-running sandbox keeps only the last trainings, numbered among all, so that a reader that
// follows the record goes on from where it stopped.
TEST_F(GrowthSampleTest, ABoundedTrainingRecordKeepsTheLastAndNumbersThemAmongAll) {
    auto* growth = dynamic_cast<testserver::GrowthWorld*>(world->module("growth"));
    ASSERT_NE(growth, nullptr);
    growth->keepTrainings(3);
    const std::int32_t held = ann().itemCount(testserver::kGrowthTrainItem);
    ASSERT_GE(held, 5);
    mh::PBMsgHeroTrainingReq train;
    train.set_hero_pos(1);
    train.set_train_type(0);  // one training item a time
    train.set_train_times(1);
    for (int i = 0; i < 5; ++i) {
        client->send(mh::ID_HERO_TRAINING_REQ, train);
        ASSERT_TRUE(client->waitFor(mh::ID_HERO_NOTIFY)) << i;
    }
    // The items left after each training tell them apart.
    auto itemsLeft = [](const std::vector<testserver::GrowthWorld::TrainingSpent>& spent) {
        std::vector<std::int32_t> out;
        for (const auto& t : spent) out.push_back(t.itemsLeft);
        return out;
    };
    const std::vector<std::int32_t> lastThree{held - 3, held - 4, held - 5};
    EXPECT_EQ(itemsLeft(growth->trainings()), lastThree);
    std::size_t from = 99;
    EXPECT_EQ(itemsLeft(growth->trainingsFrom(0, &from)), lastThree);
    EXPECT_EQ(from, 2u);  // the first two are gone
    EXPECT_EQ(itemsLeft(growth->trainingsFrom(4, &from)), (std::vector<std::int32_t>{held - 5}));
    EXPECT_EQ(from, 4u);
    EXPECT_TRUE(growth->trainingsFrom(5, &from).empty());
    EXPECT_EQ(from, 5u);
    EXPECT_TRUE(world->refusals().empty());
}

}  // namespace
