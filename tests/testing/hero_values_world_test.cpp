// The heroines' fight values the sample world sends: computed from the shipped hero table and
// what each heroine has grown (level, evolution, awakening, training), in the login's records,
// the level-up preview and the hero notice after a level, and summed into the role's power.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>

#include "protocol/module_core.pb.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/growth_world.h"
#include "testing/server/world/hero_stats.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "world_test_kit.h"

namespace {

namespace mc = module_core;
namespace mh = module_hero;
using testserver::OwnedHero;

// hp, attack, physical defence, magic defence, power.
using Values = std::array<std::int32_t, 5>;

Values valuesOf(const mh::PBHeroFightInfo& f) {
    return {f.hp(), f.atk(), f.wuli_def(), f.fashu_def(), f.power()};
}

OwnedHero hero(std::int32_t heroId, std::int32_t level) {
    OwnedHero h;
    h.packPos = 1;
    h.heroId = heroId;
    h.level = level;
    return h;
}

TEST(HeroValues, TheBuiltInTableIsTheShippedOne) {
    std::ifstream in(std::filesystem::path(VERMILION_CONTENT_DIR) / "tables" / "hero_config.json");
    const nlohmann::json rows = nlohmann::json::parse(in);
    ASSERT_FALSE(rows.empty());
    for (const nlohmann::json& r : rows) {
        const std::int32_t id = r.at("HeroId").get<std::int32_t>();
        SCOPED_TRACE(id);
        const auto row = testserver::heroTableRow(id);
        ASSERT_TRUE(row);
        const Values rowValues{r.at("HP"), r.at("Atk"), r.at("WuliDef"), r.at("FashuDef"),
                               r.at("Power")};
        EXPECT_EQ((Values{row->hp, row->atk, row->wuliDef, row->fashuDef, row->power}), rowValues);
        EXPECT_EQ(row->aptitude, r.at("Aptitude").get<std::int32_t>());
        EXPECT_EQ(row->evolution, r.at("Evolution").get<std::int32_t>());
        // A first form at level 1, grown by nothing, has the row's own values.
        if (row->evolution == 0) {
            EXPECT_EQ(valuesOf(testserver::heroFightInfo(hero(id, 1))), rowValues);
        }
    }
    EXPECT_FALSE(testserver::heroTableRow(4242));
}

TEST(HeroValues, GrowWithLevelEvolutionAwakeningAndTraining) {
    OwnedHero awakened = hero(1002, 1);
    awakened.awakening = OwnedHero::Awakening{true, 2, 2, {}};
    OwnedHero trained = hero(1001, 12);
    trained.training = OwnedHero::Training{{120, 24, 16, 16}, {}, {600, 120, 80, 80}, 3};
    struct Case {
        const char* what;
        OwnedHero hero;
        Values values;
    };
    const Case cases[] = {
        // Shen Wanyi (aptitude 12): +12 % of her level-1 values for each of her 11 levels.
        {"level 1", hero(1001, 1), {1200, 120, 60, 55, 300}},
        {"level 12", hero(1001, 12), {2784, 278, 139, 127, 696}},
        // Lady Hua (aptitude 13) and her evolved form 1012 (grade 1, +10 %).
        {"aptitude 13", hero(1002, 12), {3159, 315, 157, 145, 826}},
        {"evolved", hero(1012, 1), {1430, 143, 71, 66, 374}},
        // Star 2, level 2 of the awakening: +10 % and +5 %.
        {"awakened", awakened, {1495, 149, 74, 69, 391}},
        // Trained life 120, attack 24, defences 16: added, and 12 + 24 + 8 + 8 to the power.
        {"trained", trained, {2904, 302, 155, 143, 748}},
        // Past the form's highest level the values stop growing.
        {"highest level", hero(1001, 60), {9696, 969, 484, 444, 2424}},
        {"above the highest level", hero(1001, 99), {9696, 969, 484, 444, 2424}},
        {"unknown form", hero(4242, 12), {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(valuesOf(testserver::heroFightInfo(c.hero)), c.values);
    }
}

// Alice, the sample role at level 12 with Shen Wanyi and Lady Hua in the team, with the growth
// sample (Lady Hua a level below the role's and one big book short of it), logged in on a world
// with the growth world.
class HeroValuesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world = testserver::GameWorld::create(server);
        ASSERT_TRUE(testserver::installWorlds(*world, "growth").empty());
        testserver::PlayerState alice = testserver::sampleAccount("alice", "Su Yun", 20001);
        testserver::addGrowthSample(alice);
        world->addAccount(std::move(alice));
        client = worldtest::loggedIn(server.port(), "alice");
        for (const testserver::ServerFrame& f : client->received())
            if (f.id == mc::ID_ROLE_BASE_RES)
                role = f.as<mc::PBMsgRoleBaseInfoRes>().value_or(role);
    }
    const mh::PBHero* loginHero(std::int32_t packPos) const {
        for (const mh::PBHero& h : role.all_hero_info().hero_list().hero())
            if (h.pack_pos() == packPos) return &h;
        return nullptr;
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    std::unique_ptr<testserver::WorldClient> client;
    mc::PBMsgRoleBaseInfoRes role;
};

TEST_F(HeroValuesWorld, LadyHuaAtTwoLevels) {
    const mh::PBHero* wanyi = loginHero(1);
    const mh::PBHero* hua = loginHero(2);
    ASSERT_TRUE(wanyi && hua);
    EXPECT_EQ(wanyi->base_info().hero_level(), 12);
    EXPECT_EQ(valuesOf(wanyi->fight_info()), (Values{2784, 278, 139, 127, 696}));
    ASSERT_EQ(hua->base_info().hero_level(), 11);
    EXPECT_EQ(valuesOf(hua->fight_info()), (Values{2990, 299, 149, 138, 782}));
    EXPECT_EQ(testserver::teamPower(*world->account("alice")), 696 + 782);

    // The preview names what level 12 adds; the book takes her there.
    mh::PBMsgHeroUpgradeInfoReq preview;
    preview.set_hero_pos(2);
    client->send(mh::ID_HERO_UPGRADE_INFO_REQ, preview);
    auto gain =
        worldtest::await<mh::PBMsgHeroUpgradeInfoRes>(*client, mh::ID_HERO_UPGRADE_INFO_RES);
    ASSERT_TRUE(gain);
    EXPECT_EQ(valuesOf(gain->fight_info()), (Values{169, 16, 8, 7, 44}));

    mh::PBMsgHeroUseExpPillReq book;
    book.set_hero_pack_pos(2);
    book.set_exp_pill_id(21404);
    client->send(mh::ID_HERO_USE_EXP_PILL_REQ, book);
    auto notice = worldtest::await<mh::PBMsgHeroNotify>(*client, mh::ID_HERO_NOTIFY);
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->notify_size(), 1);
    EXPECT_EQ(notice->notify(0).hero().base_info().hero_level(), 12);
    EXPECT_EQ(valuesOf(notice->notify(0).hero().fight_info()), (Values{3159, 315, 157, 145, 826}));
    auto used = worldtest::await<mh::PBMsgHeroUseExpPillRes>(*client, mh::ID_HERO_USE_EXP_PILL_RES);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->change_value().power(), 44);
    EXPECT_EQ(used->change_value().hp(), 169);
    EXPECT_EQ(testserver::teamPower(*world->account("alice")), 696 + 826);
}

}  // namespace
