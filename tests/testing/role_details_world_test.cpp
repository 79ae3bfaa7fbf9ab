// Another role's details (1072) through a bare client: the shown account's team seat by seat,
// each heroine with her bonds in the team, what she wears, her schemes and her awakening (or
// that she cannot awaken), the support heroines and the role display; an unknown role is refused
// and answers nothing. The role's own heroines carry their bond information from the login on,
// and the bond sample's cost item makes a bond with a soul the role holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/err_code.pb.h"
#include "protocol/module_card_luck.pb.h"
#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/test_server.h"
#include "testing/server/world/card_luck_world.h"
#include "testing/server/world/equipment_world.h"
#include "testing/server/world/game_world.h"
#include "testing/server/world/team_world.h"
#include "testing/server/world/world_client.h"
#include "testing/server/world/world_modules.h"
#include "tests/testing/world_test_kit.h"

namespace {

namespace mh = module_hero;
using testserver::PlayerState;
using testserver::WorldClient;
using worldtest::await;

constexpr std::int32_t kShownRole = 40002;

class RoleDetailsWorldTest : public ::testing::Test {
protected:
    RoleDetailsWorldTest() {
        world = testserver::GameWorld::create(server);
        EXPECT_TRUE(testserver::installWorlds(*world, "cardluck").empty());
        world->addAccount(testserver::sampleAccount("me", "Me", 40001));
        // The other player: the team sample, the equipment sample worn by the front seat, the
        // schemes and Lady Hua's awakening, and Noble Lady Xu in the support team.
        PlayerState shown = testserver::sampleAccount("lan", "Consort Lan", kShownRole);
        testserver::addTeamSample(shown);
        testserver::addEquipmentSample(shown);
        testserver::addShownTeamSample(shown);
        shown.support.push_back(testserver::TeamSeat{0, 4});
        world->addAccount(std::move(shown));
    }
    void SetUp() override { ASSERT_TRUE(me.login("me")); }

    void ask(std::int32_t roleId) {
        module_core::PBMsgHeroDetailInfoReq req;
        req.set_role_id(roleId);
        me.send(module_core::ID_C2S_HERO_DETIAL_INFO_REQ, req);
    }

    testserver::TestServer server;
    std::shared_ptr<testserver::GameWorld> world;
    WorldClient me{server.port()};
};

TEST_F(RoleDetailsWorldTest, TheShownTeamCarriesBondsEquipmentSchemesAndAwakening) {
    ask(kShownRole);
    auto reply = await<module_core::PBMsgHeroDetailInfoRes>(me, module_core::ID_S2C_HERO_DETAIL_INFO_RES);
    ASSERT_TRUE(reply);
    const mh::PBHeroDetailInfoList& list = reply->hero_detail();
    ASSERT_EQ(list.detail_info_size(), 2);
    const mh::PBHeroDetailInfo& front = list.detail_info(0);
    const mh::PBHeroDetailInfo& hua = list.detail_info(1);
    EXPECT_EQ(front.simple_info().hero_id(), 1001);
    EXPECT_EQ(hua.simple_info().hero_id(), 1002);

    // Both sit in "Sisters of the Eastern Court".
    for (const mh::PBHeroDetailInfo* d : {&front, &hua}) {
        ASSERT_EQ(d->join_list().join_list_size(), 1);
        EXPECT_EQ(d->join_list().join_list(0).join_series_id(), 1);
        EXPECT_GT(d->join_list().join_list(0).join_id_size(), 0);
        EXPECT_EQ(d->xinji_list().props_info_size(), 4) << "the starting schemes";
    }
    // The front seat wears one piece on each wear position, at the bag grid's level.
    std::vector<std::pair<int, int>> worn;
    for (const mh::PBHeroPropsInfo& e : front.equip_list().props_info()) {
        worn.emplace_back(e.type(), e.props_info().props_info_id());
        EXPECT_EQ(e.props_info().props_param1(), 9);
    }
    EXPECT_EQ(worn, (std::vector<std::pair<int, int>>{{1, 61001}, {2, 61002}, {3, 61003}, {4, 61004}}));
    EXPECT_EQ(hua.equip_list().props_info_size(), 0);

    // Lady Hua at her first awakening with its first piece worn; the role's heroine was never
    // offered one and cannot awaken.
    EXPECT_FALSE(front.waken_info().is_can_waken());
    ASSERT_TRUE(hua.waken_info().is_can_waken());
    EXPECT_EQ(hua.waken_info().waken_star(), 1);
    ASSERT_GT(hua.waken_info().waken_pos_list().waken_pos_size(), 0);
    EXPECT_GT(hua.waken_info().waken_pos_list().waken_pos(0).is_wear(), 0);

    ASSERT_EQ(list.support_info_size(), 1);
    EXPECT_EQ(list.support_info(0).hero_id(), 1004);
    EXPECT_EQ(reply->role_display().role_name(), "Consort Lan");
    EXPECT_EQ(reply->role_display().main_hero_id(), 1001);
    EXPECT_EQ(reply->role_display().power(), front.fight_info().power() + hua.fight_info().power());
}

TEST_F(RoleDetailsWorldTest, AnUnknownRoleIsRefusedAndTheSampleIsAddedOnce) {
    ask(99999);
    ASSERT_TRUE(server.waitUntil([&] { return world->refusals().size() == 1; }));
    EXPECT_EQ(worldtest::refusalCodes(*world), std::vector<std::int32_t>{err_code::ERR_NOT_FOUND});

    PlayerState again = *world->account("lan");
    testserver::addShownTeamSample(again);
    EXPECT_EQ(again.equipWorn[0].props_list_size(), 4);
    EXPECT_EQ(again.heroes[0].xinji.xinji_size(), 4);
}

// Every heroine of the login's role base carries her bond information, none made yet; with the
// bond sample's cost item (given once however often the sample runs) a bond of a held soul is
// made in the master's first slot, and the hero notice brings it.
TEST_F(RoleDetailsWorldTest, TheLoginsHeroinesCarryTheirBondsAndTheBondSampleMakesOne) {
    WorldClient mine{server.port()};
    world->editAccount("me", [](PlayerState& p) {
        testserver::addBondSample(p);
        testserver::addBondSample(p);
        p.addItem(3002, 3, module_props::DROP_TYPE_HERO_SOUL);
    });
    EXPECT_EQ(world->account("me")->itemCount(testserver::kCardLuckCostItem), 2);
    ASSERT_TRUE(mine.login("me"));
    auto base = await<module_core::PBMsgRoleBaseInfoRes>(mine, module_core::ID_ROLE_BASE_RES);
    ASSERT_TRUE(base);
    const auto& heroes = base->all_hero_info().hero_list().hero();
    ASSERT_FALSE(heroes.empty());
    for (const mh::PBHero& hero : heroes) {
        EXPECT_TRUE(hero.has_luck_info()) << hero.pack_pos();
        EXPECT_EQ(hero.luck_info().card_luck_size(), 0) << hero.pack_pos();
    }
    module_card_luck::PBMsgLuckCreateReq create;
    create.set_main_card_pos(heroes.Get(0).pack_pos());
    create.set_deputy_soul_info_id(3002);
    create.set_luck_name("Spring");
    mine.send(module_card_luck::ID_C2S_LUCK_CREATE_REQ, create);
    auto notice = await<mh::PBMsgHeroNotify>(mine, mh::ID_HERO_NOTIFY);
    ASSERT_TRUE(notice && notice->notify_size() == 1);
    ASSERT_EQ(notice->notify(0).hero().luck_info().card_luck_size(), 1);
    EXPECT_EQ(notice->notify(0).hero().luck_info().card_luck(0).index(), 1);
    EXPECT_EQ(notice->notify(0).hero().luck_info().card_luck(0).luck_name(), "Spring");
    EXPECT_TRUE(await<module_card_luck::PBMsgLuckCreateRes>(mine, module_card_luck::ID_S2C_LUCK_CREATE_RES));
    EXPECT_EQ(world->account("me")->itemCount(testserver::kCardLuckCostItem), 1);
}

}  // namespace
