// The worn-items model the item dots and the bag read: built from the team list, updated by the
// wear replies, and made for the current player state by the role base.
#include <gtest/gtest.h>

#include <string>

#include "engine/services.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "engine/log.h"
#include "features/equipment/equip_team.h"
#include "features/items/items_services.h"

namespace {

void wear(module_hero::PBHeroPropsPosList* list, int index, int pos) {
    module_hero::PBHeroPropsPos* e = list->add_props_list();
    e->set_props_index(index);
    e->set_props_pos(pos);
}

// Every test starts and ends on the layers' defaults.
class EquipTeamTest : public ::testing::Test {
protected:
    EquipTeamTest() { engine::resetAllServices(); }
    ~EquipTeamTest() override { engine::resetAllServices(); }
};

TEST_F(EquipTeamTest, AnswersWhatASlotWearsAndWhoWearsAGrid) {
    module_hero::PBHeroTeamList list;
    module_hero::PBHeroTeam* first = list.add_hero_team();
    first->set_team_pos(0);
    wear(first->mutable_equip_list(), 1, 10);
    wear(first->mutable_equip_list(), 1, 11);  // a later entry of the same part replaces
    wear(first->mutable_keepsake_list(), 2, 20);
    wear(first->mutable_jewel_list(), 3, 4);
    module_hero::PBHeroTeam* bad = list.add_hero_team();
    bad->set_team_pos(6);
    wear(bad->mutable_equip_list(), 1, 99);
    engine::LogCapture log;
    features::EquipTeam team(list);
    EXPECT_NE(log.text().find("outside slots 0 to 5"), std::string::npos);
    EXPECT_EQ(team.getEquipPackPosAtTeamPos(0, 1), 11);
    EXPECT_EQ(team.getEquipPackPosAtTeamPos(0, 2), -1);
    EXPECT_EQ(team.getEquipTeamPosAtPackPos(11), 0);
    EXPECT_EQ(team.getEquipTeamPosAtPackPos(10), -1);
    EXPECT_EQ(team.getEquipTeamPosAtPackPos(99), -1);
    EXPECT_EQ(team.getTokenPackPosAtTeamPos(0, 2), 20);
    EXPECT_EQ(team.getTokenTeamPosAtPackPos(20), 0);
    EXPECT_EQ(team.getJewelPackPosAtTeamPos(0, 3), 4);
    EXPECT_EQ(team.getJewelPackPosAtTeamPos(7, 3), -1);
    EXPECT_EQ(team.getTokenPosAtTeamIndex(6), nullptr);
    ASSERT_NE(team.getEquipPosAtTeamIndex(0), nullptr);
    EXPECT_EQ(team.getEquipPosAtTeamIndex(0)->props_list_size(), 2);
    // A wear reply replaces what the part wore, and fills an empty one.
    module_hero::PBHeroPropsPos entry;
    entry.set_props_index(1);
    entry.set_props_pos(12);
    team.setWorn(0, features::EquipTeam::Kind::Equip, entry);
    entry.set_props_index(4);
    team.setWorn(0, features::EquipTeam::Kind::Equip, entry);
    team.setWorn(9, features::EquipTeam::Kind::Equip, entry);
    EXPECT_EQ(team.getEquipPackPosAtTeamPos(0, 1), 12);
    EXPECT_EQ(team.getEquipPackPosAtTeamPos(0, 4), 12);
    EXPECT_EQ(team.getEquipTeamPosAtPackPos(11), -1);
}

// The role base makes the equipment team (its slot is called before the bag's), the bag then
// counts worn grids as worn, and a dropped player state takes the team with it.
TEST_F(EquipTeamTest, TheRoleBaseMakesTheCurrentTeamForTheBag) {
    bool bagSawTeam = false;
    app::roleBaseServices().fillBag = [&bagSawTeam](const module_core::PBMsgRoleBaseInfoRes&) {
        bagSawTeam = features::currentEquipTeam() != nullptr;
    };
    features::installEquipTeam();
    module_core::PBMsgRoleBaseInfoRes res;
    module_hero::PBHeroTeam* team = res.mutable_all_hero_info()->mutable_hero_team_list()->add_hero_team();
    team->set_team_pos(2);
    wear(team->mutable_keepsake_list(), 1, 30);
    app::roleBaseServices().makeEquipTeam(res.all_hero_info().hero_team_list());
    app::roleBaseServices().fillBag(res);
    EXPECT_TRUE(bagSawTeam);
    EXPECT_EQ(features::itemsServices().tokenTeamPosAtPackPos(30), 2);
    EXPECT_EQ(features::itemsServices().equipTeamPosAtPackPos(30), -1);
    app::PlayerData::clearInstance();
    EXPECT_EQ(features::currentEquipTeam(), nullptr);
}

}  // namespace
