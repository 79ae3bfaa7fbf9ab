// The worn-items model the item dots and the bag read: built from the team list, updated by the
// wear replies (a piece moved between slots in either entry order), its resonance checks against
// the bag and the resonance table, its texts, and the current team the role base makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "engine/services.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/equipment/equip_team.h"
#include "features/items/items_services.h"
#include "features/items/pack_data.h"

#include "../../config/config_fixture.h"
#include "equip_entries.h"

namespace {

using features::equipment::EquipTeam;

void wear(module_hero::PBHeroPropsPosList* list, int index, int pos) {
    module_hero::PBHeroPropsPos* e = list->add_props_list();
    e->set_props_index(index);
    e->set_props_pos(pos);
}

using equiptest::entry;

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
    wear(first->mutable_equip_list(), 2, 0);  // a login entry for an empty part
    wear(first->mutable_keepsake_list(), 2, 20);
    wear(first->mutable_jewel_list(), 3, 4);
    module_hero::PBHeroTeam* bad = list.add_hero_team();
    bad->set_team_pos(6);
    wear(bad->mutable_equip_list(), 1, 99);
    engine::LogCapture log;
    EquipTeam team(list);
    EXPECT_NE(log.text().find("outside slots 0 to 5"), std::string::npos);
    EXPECT_EQ(team.getEquipPackPosAtTeamPos(0, 1), 10);
    EXPECT_EQ(team.getEquipPackPosAtTeamPos(0, 2), 0) << "below 1: nothing worn";
    EXPECT_EQ(team.getEquipPackPosAtTeamPos(0, 3), -1);
    EXPECT_EQ(team.getEquipPackPosAtTeamPos(6, 1), -1);
    EXPECT_EQ(team.getEquipTeamPosAtPackPos(10), 0);
    EXPECT_EQ(team.getEquipTeamPosAtPackPos(0), -1);
    EXPECT_EQ(team.getEquipTeamPosAtPackPos(99), -1);
    EXPECT_EQ(team.getTokenPackPosAtTeamPos(0, 2), 20);
    EXPECT_EQ(team.getTokenTeamPosAtPackPos(20), 0);
    EXPECT_EQ(team.getJewelPackPosAtTeamPos(0, 3), 4);
    EXPECT_EQ(team.getJewelTeamPosAtPackPos(4), 0);
    EXPECT_EQ(team.getJewelPackPosAtTeamPos(7, 3), -1);
    EXPECT_EQ(team.getTokenPosAtTeamIndex(6), nullptr);
    EXPECT_EQ(team.getTokenPosAtTeamIndex(-1), nullptr);
    EXPECT_EQ(team.getAlreadyEquipedNum(), 2) << "one piece of equipment and one keepsake";
}

// The set operation, step by step on one slot pair: each row applies one entry and then reads
// the slot lists and the reverse map.
TEST_F(EquipTeamTest, TheSetOperationKeepsOneEntryPerIndexAndOneSlotPerPosition) {
    struct Row {
        const char* what;
        int slot;
        int index;
        int pos;
        std::vector<int> slot0;  // positions of slot 0's list, in order
        std::vector<int> slot1;
        std::vector<std::pair<int, int>> owners;  // (position, slot wearing it)
    };
    const std::vector<Row> rows = {
        {"a new index is appended", 0, 1, 12, {12}, {}, {{12, 0}}},
        {"the same index is replaced", 0, 1, 15, {15}, {}, {{12, -1}, {15, 0}}},
        {"an absent index with 0 changes nothing", 0, 3, 0, {15}, {}, {{15, 0}}},
        {"another part is appended", 0, 2, 16, {15, 16}, {}, {{16, 0}}},
        {"0 removes the entry and its mapping", 0, 2, 0, {15}, {}, {{16, -1}}},
        // The piece at 15 moves to slot 1, the new slot's entry first, then the old slot's
        // clearing entry: the mapping that now points at slot 1 survives the clearing.
        {"a piece moved: the new slot's entry", 1, 1, 15, {}, {15}, {{15, 1}}},
        {"a piece moved: the old slot's clearing", 0, 1, 0, {}, {15}, {{15, 1}}},
        // And back the other way round: the clearing first, then the new slot.
        {"the clearing first", 1, 1, 0, {}, {}, {{15, -1}}},
        {"then the new slot", 0, 1, 15, {15}, {}, {{15, 0}}},
        {"a slot outside the team is ignored", 6, 1, 17, {15}, {}, {{17, -1}}},
    };
    EquipTeam team({});
    for (const Row& row : rows) {
        engine::LogCapture log;
        team.onSetEquip(row.slot, entry(row.index, row.pos));
        auto positions = [&](int slot) {
            std::vector<int> out;
            for (const auto& e : team.getEquipPosAtTeamIndex(slot)->props_list()) out.push_back(e.props_pos());
            return out;
        };
        EXPECT_EQ(positions(0), row.slot0) << row.what;
        EXPECT_EQ(positions(1), row.slot1) << row.what;
        for (const auto& [pos, owner] : row.owners)
            EXPECT_EQ(team.getEquipTeamPosAtPackPos(pos), owner) << row.what << ", position " << pos;
        if (row.slot == 6) {
            EXPECT_TRUE(log.contains("slot 6 (outside 0 to 5) ignored")) << row.what;
        }
    }
    // The keepsakes and jewels keep their own lists and maps.
    team.onSetToken(2, entry(1, 15));
    team.setWorn(3, EquipTeam::Kind::Jewel, entry(4, 15));
    EXPECT_EQ(team.getTokenTeamPosAtPackPos(15), 2);
    EXPECT_EQ(team.getJewelTeamPosAtPackPos(15), 3);
    EXPECT_EQ(team.getEquipTeamPosAtPackPos(15), 0);
}

TEST_F(EquipTeamTest, TextsOfPercentagesAndRefineLevels) {
    EXPECT_EQ(EquipTeam::getProperity(5.0f, 500), "5");
    EXPECT_EQ(EquipTeam::getProperity(5.5f, 550), "5.5");
    EXPECT_EQ(EquipTeam::getProperity(1250), "12.5");
    EXPECT_EQ(EquipTeam::getProperity(1200), "12");
    EXPECT_EQ(EquipTeam::getProperity(1234), "12.34");
    EXPECT_EQ(EquipTeam::getProperity(5), "0.05");
    using Icons = std::vector<std::string>;
    EXPECT_EQ(EquipTeam::getEquipJlLevel(0), Icons{});
    EXPECT_EQ(EquipTeam::getEquipJlLevel(-3), Icons{});
    EXPECT_EQ(EquipTeam::getEquipJlLevel(4), Icons(4, "icon_xin1"));
    EXPECT_EQ(EquipTeam::getEquipJlLevel(5), Icons{"icon_sun1"});
    EXPECT_EQ(EquipTeam::getEquipJlLevel(7), (Icons{"icon_sun1", "icon_xin1", "icon_xin1"}));
    EXPECT_EQ(EquipTeam::getEquipJlLevel(10), (Icons{"icon_sun1", "icon_sun1"}));
}

// The resonance checks against a bag, the resonance table and the property table.
class EquipResonanceTest : public configtest::ConfigTest {
protected:
    void SetUp() override {
        config::ConfigPackageBuilder b;
        for (auto [level, equipLevel] : {std::pair{1, 10}, {2, 20}, {3, 30}, {4, 40}}) {
            db_configs::equip_resonate_config row;
            row.set_resonatelevel(level);
            row.set_equiplevel(equipLevel);
            row.set_properity1(1);
            row.set_value1(level * 100);
            row.set_properity2(2);
            row.set_value2(level * 10);
            b.add(config::ConfigFile::equip_resonate_config, row);
        }
        db_configs::properity_config attack;
        attack.set_properityid(1);
        attack.set_properityname("Attack");
        b.add(config::ConfigFile::properity_config, attack);
        db_configs::properity_config crit;
        crit.set_properityid(2);
        crit.set_properityname("Crit");
        crit.set_percentage(1);
        b.add(config::ConfigFile::properity_config, crit);
        ASSERT_NO_FATAL_FAILURE(writePackage(b.build()));
        load();
        ASSERT_TRUE(store().isLoaded());
        config::ProtoManager::Instance().setProto(
            std::make_shared<features::equipment::EquipResonateConfig>(), true);
        config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true);
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init("JoinAndResonate_ResoTip = Resonance {0}: {1}\nEquipProps_PropsValue0 = {0}%\n");
        notices = core::MsgManager::Instance().subscribe(
            core::MsgID::EQUIP_RESONATE_NOTIFY,
            [this](int32_t, const core::BundlePtr& b) { shown.push_back(b->getValue<std::string>("content")); });
    }

    // Bag positions 1 to 4 hold equipment at the given levels (0: no record at that position).
    void fillBag(const std::vector<int>& levels) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (levels[i] == 0) continue;
            module_props::PBPropsGrid2* g = grids.Add();
            g->set_pos(static_cast<int>(i) + 1);
            g->mutable_props()->mutable_props_info()->set_props_info_id(60001);
            g->mutable_props()->mutable_props_info()->set_props_param1(levels[i]);
        }
        features::items::PackData::Instance().InitPackData(&grids);
    }

    engine::Subscription notices;
    std::vector<std::string> shown;
};

TEST_F(EquipResonanceTest, InputsCountWornEntriesAndRecordsFound) {
    struct Row {
        const char* what;
        std::vector<int> positions;  // slot 0's entries, indices 1.. in order
        std::vector<int> bag;        // levels at bag positions 1 to 4
        int input;
    };
    const std::vector<Row> rows = {
        {"three pieces", {1, 2, 3}, {30, 25, 40, 28}, 0},
        {"four pieces: the lowest", {1, 2, 3, 4}, {30, 25, 40, 28}, 25},
        {"an empty login entry does not count", {1, 2, 3, 0}, {30, 25, 40, 28}, 0},
        {"no record among four: nothing", {1, 2, 3, 4}, {0, 0, 0, 0}, 0},
        {"a missing record is skipped", {1, 2, 3, 4}, {30, 0, 40, 28}, 28},
    };
    for (const Row& row : rows) {
        fillBag(row.bag);
        module_hero::PBHeroTeamList list;
        module_hero::PBHeroTeam* t = list.add_hero_team();
        t->set_team_pos(0);
        for (std::size_t i = 0; i < row.positions.size(); ++i)
            wear(t->mutable_equip_list(), static_cast<int>(i) + 1, row.positions[i]);
        engine::LogCapture log;
        EquipTeam team(list);
        EXPECT_EQ(team.equipResonateInput(0), row.input) << row.what;
        if (row.bag[1] == 0 && row.positions.size() == 4 && row.positions[1] > 0) {
            EXPECT_TRUE(log.contains(" grid is Null, the Pos is Error : 2")) << row.what;
        }
    }
}

TEST_F(EquipResonanceTest, ALevelIsAnnouncedOnlyAboveTheHighestSinceLogin) {
    fillBag({30, 35, 40, 38});
    module_hero::PBHeroTeamList list;
    module_hero::PBHeroTeam* t = list.add_hero_team();
    t->set_team_pos(0);
    for (int i = 1; i <= 4; ++i) wear(t->mutable_equip_list(), i, i);
    EquipTeam team(list);
    team.onUpdateResonate();
    EXPECT_EQ(team.resonateLevels(), (std::vector<int>{3, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(shown.empty()) << "the first check only records";
    fillBag({45, 41, 40, 48});  // an upgrade lifts the lowest to 40
    team.onUpdateResonate();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Resonance 4: Attack+400, Crit+0.4%");
    fillBag({45, 21, 40, 48});  // a weaker piece: level 2, recorded level stays
    team.onUpdateResonate();
    fillBag({45, 41, 40, 48});  // and the stronger one again
    team.onUpdateResonate();
    EXPECT_EQ(shown.size(), 1u) << "a drop and the same rise again stay silent";
    EXPECT_EQ(team.resonateLevels()[0], 4);
}

// The role base makes the equipment team (its slot is called before the bag's), the bag then
// counts worn grids as worn, and a dropped player state takes the team with it.
TEST_F(EquipTeamTest, TheRoleBaseMakesTheCurrentTeamForTheBag) {
    bool bagSawTeam = false;
    app::roleBaseServices().fillBag = [&bagSawTeam](const module_core::PBMsgRoleBaseInfoRes&) {
        bagSawTeam = features::equipment::currentEquipTeam() != nullptr;
    };
    features::equipment::installEquipTeam();
    module_core::PBMsgRoleBaseInfoRes res;
    module_hero::PBHeroTeam* team = res.mutable_all_hero_info()->mutable_hero_team_list()->add_hero_team();
    team->set_team_pos(2);
    wear(team->mutable_keepsake_list(), 1, 30);
    app::roleBaseServices().makeEquipTeam(res.all_hero_info().hero_team_list());
    app::roleBaseServices().fillBag(res);
    EXPECT_TRUE(bagSawTeam);
    EXPECT_EQ(features::items::itemsServices().tokenTeamPosAtPackPos(30), 2);
    EXPECT_EQ(features::items::itemsServices().equipTeamPosAtPackPos(30), -1);
    app::PlayerData::clearInstance();
    EXPECT_EQ(features::equipment::currentEquipTeam(), nullptr);
}

}  // namespace
