// The equipment tables' look-ups and the attribute rules on them: growth values in single
// precision, merged attribute lists, the upgrade cost with its factor and its missing rows, the
// resonance level of a lowest equipment level, the keepsake attributes and the evolution state
// against the bag.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/text.h"
#include "features/equipment/equip_compose_config.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/equipment/equip_evo_config.h"
#include "features/equipment/equip_grow_config.h"
#include "features/equipment/equip_map_type_value.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/equipment/equip_upgrade_cost_config.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_refine_config.h"

#include "../../config/config_fixture.h"

namespace {

using config::ConfigFile;
using features::base::AttrPair;
using features::equipment::EquipConfigDataTool;

class EquipmentTablesTest : public configtest::ConfigTest {
protected:
    void equip(int id, int pos, std::vector<std::pair<int, int>> level,
               std::vector<std::pair<int, int>> refine, int costParm) {
        db_configs::equip_config row;
        row.set_equipid(id);
        row.set_pos(pos);
        row.set_costparm(costParm);
        auto set = [&](std::size_t i, int grow, int factor) {
            const auto* d = row.GetDescriptor();
            const auto* r = row.GetReflection();
            r->SetInt32(&row, d->FindFieldByName("GrowId" + std::to_string(i)), grow);
            r->SetInt32(&row, d->FindFieldByName("GrowFactor" + std::to_string(i)), factor);
        };
        for (std::size_t i = 0; i < level.size(); ++i) set(i + 1, level[i].first, level[i].second);
        for (std::size_t i = 0; i < refine.size(); ++i) set(i + 4, refine[i].first, refine[i].second);
        builder.add(ConfigFile::equip_config, row);
    }
    void grow(int id, int level, int type, int value) {
        db_configs::equip_grow_config row;
        row.set_growid(id);
        row.set_level(level);
        row.set_attrtype(type);
        row.set_attrvalue(value);
        builder.add(ConfigFile::equip_grow_config, row);
    }
    void load() {
        ASSERT_NO_FATAL_FAILURE(writePackage(builder.build()));
        ConfigTest::load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        config::ProtoManager& p = config::ProtoManager::Instance();
        p.setProto(std::make_shared<features::equipment::EquipConfig>(), true);
        p.setProto(std::make_shared<features::equipment::EquipGrowConfig>(), true);
        p.setProto(std::make_shared<features::equipment::EquipEvoConfig>(), true);
        p.setProto(std::make_shared<features::equipment::EquipUpgradeCostConfig>(), true);
        p.setProto(std::make_shared<features::equipment::EquipComposeConfig>(), true);
        p.setProto(std::make_shared<features::equipment::EquipResonateConfig>(), true);
        p.setProto(std::make_shared<features::jewels::TokenConfig>(), true);
        p.setProto(std::make_shared<features::jewels::TokenRefineConfig>(), true);
    }
    template <typename T>
    std::shared_ptr<T> loader() {
        return config::ProtoManager::Instance().getProto<T>();
    }
    config::ConfigPackageBuilder builder;
};

TEST_F(EquipmentTablesTest, AttributeListsPerGrowthAndMergedPerType) {
    // Level growths: attack (grow 1) and defence (grow 2); a factor-0 pair that never counts;
    // refine growth: attack again (grow 3).
    equip(60001, 1, {{1, 10000}, {2, 10000}, {9, 0}}, {{3, 10000}}, 10000);
    grow(1, 5, 1, 100);
    grow(2, 5, 2, 50);
    grow(9, 5, 4, 999);
    grow(3, 2, 1, 20);
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(EquipConfigDataTool::GetBasicAttrList(60001, 5), (std::vector<AttrPair>{{1, 100}, {2, 50}}));
    EXPECT_EQ(EquipConfigDataTool::GetRefineAttrList(60001, 2), (std::vector<AttrPair>{{1, 20}}));
    EXPECT_EQ(EquipConfigDataTool::GetAllAttrList(60001, 5, 2), (std::vector<AttrPair>{{1, 120}, {2, 50}}));
    EXPECT_EQ(
        loader<features::equipment::EquipConfig>()->getEquipConfigData(60001)->growDataList.size(),
        2u)
        << "the pair with factor 0 is not taken";
    // A level without a row adds nothing, with its line, and is asked again next time.
    EXPECT_EQ(EquipConfigDataTool::GetBasicAttrList(60001, 6), std::vector<AttrPair>{});
    EXPECT_TRUE(log.contains("Can not find the attrPair, GrowId : 1, level : 6"));
    EXPECT_FALSE(loader<features::equipment::EquipGrowConfig>()->GetAttrPair(1, 6).has_value());
    EXPECT_TRUE(loader<features::equipment::EquipGrowConfig>()->knowsGrowId(1));
    EXPECT_EQ(EquipConfigDataTool::GetAllAttrList(777, 1, 1), std::vector<AttrPair>{});
    EXPECT_TRUE(log.contains("Can not find the equipId : 777, @equip_config"));
    EXPECT_EQ(EquipConfigDataTool::CombineAttrPairs({{3, 1}, {1, 2}, {3, 4}, {2, 0}, {1, 1}}),
              (std::vector<AttrPair>{{3, 5}, {1, 3}, {2, 0}}));
}

TEST_F(EquipmentTablesTest, GrowthValuesAndCostsInSinglePrecision) {
    // Whole results stay whole where a single-precision product would fall just below them
    // (250 x 0.0001f x 12000 is 299.99998 in float).
    for (auto [base, factor, value] : {std::tuple{250, 12000, 300}, {1, 10000, 1}, {333, 3333, 110},
                                       {7, 14286, 10}, {999999, 9999, 999899}, {3, 5000, 1}, {-250, 12000, -300}})
        EXPECT_EQ(EquipConfigDataTool::growthValue(base, factor), value) << base << " x " << factor;

    equip(60002, 2, {}, {}, 15000);
    equip(60003, 3, {}, {}, 10000);
    db_configs::equip_upgrade_cost cost;
    cost.set_equiptype(2);
    cost.set_level(7);
    cost.set_costsilver(1234);
    builder.add(ConfigFile::equip_upgrade_cost, cost);
    cost.set_equiptype(3);
    cost.set_costsilver(1001);
    builder.add(ConfigFile::equip_upgrade_cost, cost);
    cost.set_equiptype(4);
    cost.set_costsilver(1000);  // with a factor of 9000: 900, where 0.9f would floor to 899
    equip(60004, 4, {}, {}, 9000);
    builder.add(ConfigFile::equip_upgrade_cost, cost);
    ASSERT_NO_FATAL_FAILURE(load());
    auto costs = loader<features::equipment::EquipUpgradeCostConfig>();
    EXPECT_EQ(costs->GetCostSilver(2, 7, 60002), 1851);
    EXPECT_EQ(costs->GetCostSilver(2, 7, 60002), 1851) << "cached";
    EXPECT_EQ(costs->GetCostSilver(3, 7, 60003), 1001);
    EXPECT_EQ(costs->GetCostSilver(3, 7, 555), 1001) << "no equipment row: the base";
    EXPECT_EQ(costs->GetCostSilver(4, 7, 60004), 900);
    EXPECT_TRUE(log.contains(" can not find equip_config  CostParm , equipId: 555"));
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(costs->GetCostSilver(2, 8, 60002),
                  features::equipment::EquipUpgradeCostConfig::kNoPrice)
            << "a missing row is no price, never scaled";
    }
    EXPECT_TRUE(log.contains("Can not find the cost by, EquipType : 2, level : 8"));
}

TEST_F(EquipmentTablesTest, ResonanceLevelOfTheLastRowReached) {
    for (auto [level, equipLevel] : {std::pair{1, 10}, {2, 20}, {3, 30}}) {
        db_configs::equip_resonate_config row;
        row.set_resonatelevel(level);
        row.set_equiplevel(equipLevel);
        row.set_properity1(1);
        row.set_value1(5);
        row.set_properity3(3);
        row.set_value3(7);
        builder.add(ConfigFile::equip_resonate_config, row);
    }
    ASSERT_NO_FATAL_FAILURE(load());
    auto table = loader<features::equipment::EquipResonateConfig>();
    for (auto [lowest, level] : {std::pair{9, 0}, {10, 1}, {19, 1}, {30, 3}, {45, 3}})
        EXPECT_EQ(table->getResonateLevel(lowest), level) << "lowest level " << lowest;
    auto two = table->GetEquipResonateData(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->attrPairs, (std::vector<AttrPair>{{1, 5}, {3, 7}})) << "pairs with an attribute";
    EXPECT_EQ(table->GetEquipResonateData(4), nullptr);
}

TEST_F(EquipmentTablesTest, AnEmptyResonanceTableGivesZeroAndComposeMissesAreLogged) {
    ASSERT_NO_FATAL_FAILURE(load());
    auto table = loader<features::equipment::EquipResonateConfig>();
    EXPECT_EQ(table->getResonateLevel(50), 0);
    EXPECT_EQ(table->getResonateLevel(50), 0);
    EXPECT_EQ(loader<features::equipment::EquipComposeConfig>()->getEquipCompose(50009), nullptr);
    EXPECT_TRUE(log.contains("@Cehua, can not find the equip_compose_config : 50009 in equip_compose_config.txt"));
}

TEST_F(EquipmentTablesTest, KeepsakeAttributesLevelThenRefineMerged) {
    db_configs::token_config token;
    token.set_tokenid(70001);
    token.set_level(3);
    token.set_type1(1);
    token.set_value1(30);
    token.set_type2(2);
    token.set_value2(0);  // no second attribute at this level
    builder.add(ConfigFile::token_config, token);
    db_configs::token_refine_config refine;
    refine.set_tokenid(70001);
    refine.set_refinedegree(2);
    refine.set_type(1);
    refine.set_value(12);
    builder.add(ConfigFile::token_refine_config, refine);
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(EquipConfigDataTool::GetTokenAllAttrList(70001, 3, 2), (std::vector<AttrPair>{{1, 42}}));
    EXPECT_EQ(EquipConfigDataTool::GetTokenAllAttrList(70001, 3, 9), (std::vector<AttrPair>{{1, 30}}));
    EXPECT_EQ(EquipConfigDataTool::GetTokenAllAttrList(70009, 1, 1), std::vector<AttrPair>{});
}

TEST_F(EquipmentTablesTest, EvolutionStateAgainstTheBag) {
    auto evo = [&](int id, int next, std::vector<std::pair<int, int>> stuff) {
        db_configs::equip_evo_config row;
        row.set_equipid(id);
        row.set_nextequipid(next);
        row.set_cost(500);
        const auto* d = row.GetDescriptor();
        const auto* r = row.GetReflection();
        for (std::size_t i = 0; i < stuff.size(); ++i) {
            r->SetInt32(&row, d->FindFieldByName("Material" + std::to_string(i)), stuff[i].first);
            r->SetInt32(&row, d->FindFieldByName("Num" + std::to_string(i)), stuff[i].second);
        }
        builder.add(ConfigFile::equip_evo_config, row);
    };
    evo(1, 2, {{40001, 2}, {40002, 3}});  // the blueprint held once though two are asked
    evo(2, 3, {{40001, 1}, {40003, 1}});  // the second material is absent
    evo(3, 0, {});                        // the last step
    evo(4, 9, {{40001, 1}});              // the next piece has no row
    evo(5, 3, {});                        // a step without materials
    evo(6, 3, {{40009, 1}});              // the first material is absent
    for (auto [id, type] : {std::pair{40001, 101}, {40002, 102}, {40003, 102}}) {
        db_configs::item_config item;
        item.set_itemid(id);
        item.set_itemtype(type);
        builder.add(ConfigFile::item_config, item);
    }
    ASSERT_NO_FATAL_FAILURE(load());
    config::ProtoManager::Instance().setProto(std::make_shared<features::items::ItemConfig>(),
                                              true);
    google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
    for (auto [pos, id, num] : {std::tuple{1, 40001, 1}, {2, 40002, 2}, {3, 40002, 1}}) {
        module_props::PBPropsGrid2* g = grids.Add();
        g->set_pos(pos);
        g->mutable_props()->mutable_props_info()->set_props_info_id(id);
        g->mutable_props()->mutable_props_info()->set_props_num(num);
    }
    features::items::PackData::Instance().InitPackData(&grids);
    for (auto [id, status] : {std::pair{1, 2}, {2, 1}, {3, -1}, {4, -1}, {5, 2}, {6, 0}, {99, -1}})
        EXPECT_EQ(EquipConfigDataTool::GetEquipEvoStatus(id), status) << "equipment " << id;
}

TEST(EquipMapTypeValueText, SignedAndPercentages) {
    EXPECT_EQ(features::equipment::EquipMapTypeValue::valueText({2, 1250}, true), "+12.5%");
    EXPECT_EQ(features::equipment::EquipMapTypeValue::valueText({1, 300}, false), "+300");
    EXPECT_EQ(features::equipment::EquipMapTypeValue::valueText({2, 1234}, true), "+12.34%");
}

TEST(HundredthsPercentText, DecimalsByTheStoredValue) {
    for (auto [value, text] : {std::pair{1200, "12"}, {1250, "12.5"}, {1234, "12.34"}, {150, "1.5"},
                               {5, "0.05"}, {0, "0"}, {-1230, "-12.3"}, {100001, "1000.01"}})
        EXPECT_EQ(core::text::hundredthsPercentText(value), text) << value;
}

}  // namespace
