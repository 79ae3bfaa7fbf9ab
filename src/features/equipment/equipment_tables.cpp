// The equipment tables' look-ups and the attribute rules built on them.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/log.h"
#include "features/equipment/equip_compose_config.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/equipment/equip_evo_config.h"
#include "features/equipment/equip_grow_config.h"
#include "features/equipment/equip_resonate_config.h"
#include "features/equipment/equip_upgrade_cost_config.h"
#include "features/items/pack_data.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_refine_config.h"

namespace features::equipment {

// ---- EquipConfig -----------------------------------------------------------------------------

EquipConfig::EquipConfigData::EquipConfigData(const db_configs::equip_config& row)
    : ItemDataBase(row.equipid()),
      equipId(row.equipid()),
      pos(row.pos()),
      equipQuality(row.equipquality()),
      maxProps(row.maxlevel()),
      maxStars(row.maxstars()),
      costParm(row.costparm()),
      qualityLevel(row.qualitylevel()) {
    // Columns 1 to 3 grow with the equipment level and columns 4 to 6 with the refining level.
    // They are kept in two lists so that growthAttrs can take either one with a single loop.
    const std::pair<int, int> level[] = {{row.growid1(), row.growfactor1()},
                                         {row.growid2(), row.growfactor2()},
                                         {row.growid3(), row.growfactor3()}};
    const std::pair<int, int> refine[] = {{row.growid4(), row.growfactor4()},
                                          {row.growid5(), row.growfactor5()},
                                          {row.growid6(), row.growfactor6()}};
    // A pair counts only when both id and factor are positive. Unused columns leave no gap: with
    // growid2 at 0, the third column becomes the second entry, so a list index is not a column
    // number.
    for (const auto& [id, factor] : level)
        if (id > 0 && factor > 0) growDataList.push_back({id, factor});
    for (const auto& [id, factor] : refine)
        if (id > 0 && factor > 0) refineGrowList.push_back({id, factor});
}

// Converts a row on first request and shares the same const object afterwards. A missing id
// returns null and is not remembered, so the next call asks the table again.
std::shared_ptr<const EquipConfig::EquipConfigData> EquipConfig::getEquipConfigData(int equipId) {
    auto it = mConfigs.find(equipId);
    if (it != mConfigs.end()) return it->second;
    auto row = getRecord(equipId);
    if (!row) return nullptr;
    auto data = std::make_shared<const EquipConfigData>(*row);
    mConfigs.emplace(equipId, data);
    return data;
}

// ---- EquipGrowConfig -------------------------------------------------------------------------

std::optional<base::AttrPair> EquipGrowConfig::GetAttrPair(int growId, int level) {
    // operator[] creates an empty inner map for a growId seen for the first time. The level
    // look-up then misses and falls through to the table, so an unknown id still ends in nullopt.
    std::map<int, base::AttrPair>& levels = mConfigs[growId];
    auto it = levels.find(level);
    if (it != levels.end()) return it->second;
    auto row = getRecord(growId, level);
    if (!row) return std::nullopt;
    base::AttrPair pair(row->attrtype(), row->attrvalue());
    levels.emplace(level, pair);
    return pair;
}

// ---- EquipEvoConfig --------------------------------------------------------------------------

std::shared_ptr<const EquipEvoConfig::EquipEvoData> EquipEvoConfig::GetEquipEvoData(int equipId) {
    auto it = mConfigs.find(equipId);
    if (it != mConfigs.end()) return it->second;
    auto row = getRecord(equipId);
    if (!row) return nullptr;
    auto data = std::make_shared<EquipEvoData>();
    data->equipId = row->equipid();
    data->evo = row->evolution();
    data->nextEquipId = row->nextequipid();
    // Cost and materials are read only when there is a next item. For the last item of a chain the
    // cost keeps its default and stuffList stays empty, whatever the row's columns hold.
    if (data->nextEquipId > 0) {
        data->cost = row->cost();
        const std::pair<int, int> stuff[] = {{row->material0(), row->num0()},
                                             {row->material1(), row->num1()},
                                             {row->material2(), row->num2()},
                                             {row->material3(), row->num3()},
                                             {row->material4(), row->num4()}};
        // Only the id decides whether a material is listed, so one with an amount of 0 stays in
        // the list.
        for (const auto& [id, num] : stuff)
            if (id > 0) data->stuffList.push_back({id, num});
    }
    mConfigs.emplace(equipId, data);
    return data;
}

// ---- EquipUpgradeCostConfig ------------------------------------------------------------------

int EquipUpgradeCostConfig::GetCostSilver(int equipType, int level, int itemId) {
    // Finds the base price by equipment type and level, then scales it by the item's costParm, in
    // ten-thousandths. A base of 250 with a costParm of 12000 gives 3000000 / 10000 = 300.
    int base = kNoPrice;
    auto type = mConfigs.find(equipType);
    // The iterator is meaningful only when the type was found. The condition below therefore tests
    // the type first, and swapping its two halves would compare a default iterator or dereference
    // the end of the outer map.
    auto cached = type != mConfigs.end() ? type->second.find(level)
                                         : std::map<int, int>::iterator{};
    if (type != mConfigs.end() && cached != type->second.end()) {
        base = cached->second;
    } else if (auto row = getRecord(equipType, level)) {
        base = row->costsilver();
        // Caches the unscaled price, because items of the same type and level can differ in
        // costParm.
        mConfigs[row->equiptype()][row->level()] = base;
    } else {
        engine::Log::error("Can not find the cost by, EquipType : " + std::to_string(equipType) +
                           ", level : " + std::to_string(level));
        // No price: the factor must not turn -1 into another number a screen would show.
        return kNoPrice;
    }
    auto equips = config::ProtoManager::Instance().getProto<EquipConfig>();
    auto equip = equips ? equips->getEquipConfigData(itemId) : nullptr;
    if (!equip) {
        engine::Log::error(" can not find equip_config  CostParm , equipId: " +
                           std::to_string(itemId));
        // Without the item's row there is no factor, so the caller receives the unscaled table
        // price, not kNoPrice.
        return base;
    }
    // Whole arithmetic, floored, for the same reason as the growth values.
    const long long scaled = static_cast<long long>(base) * equip->costParm;
    // Integer division rounds toward zero, which already is the floor for positive values. The
    // next line corrects negative ones: -15000 / 10000 gives -1 with a remainder, and becomes -2.
    long long cost = scaled / 10000;
    if (scaled % 10000 != 0 && scaled < 0) --cost;
    return static_cast<int>(cost);
}

// ---- EquipComposeConfig ----------------------------------------------------------------------

std::shared_ptr<const db_configs::equip_compose_config> EquipComposeConfig::getEquipCompose(
    int itemId) {
    // A missing row is logged and returned as null, so callers still have to test the result.
    auto row = getRecord(itemId);
    if (!row)
        engine::Log::error("@Cehua, can not find the equip_compose_config : " +
                           std::to_string(itemId) + " in equip_compose_config.txt");
    return row;
}

// ---- EquipResonateConfig ---------------------------------------------------------------------

std::shared_ptr<const EquipResonateConfig::EquipResonateData> EquipResonateConfig::make(
    const db_configs::equip_resonate_config& r) {
    // Shared by both look-ups below, so a row is converted the same way whichever of them reads it
    // first. Attribute columns whose type is not positive are dropped, while a value of 0 is kept.
    auto data = std::make_shared<EquipResonateData>();
    data->resonateLevel = r.resonatelevel();
    data->equipLevel = r.equiplevel();
    const std::pair<int, int> pairs[] = {{r.properity1(), r.value1()},
                                         {r.properity2(), r.value2()},
                                         {r.properity3(), r.value3()},
                                         {r.properity4(), r.value4()}};
    for (const auto& [type, value] : pairs)
        if (type > 0) data->attrPairs.emplace_back(type, value);
    return data;
}

std::shared_ptr<const EquipResonateConfig::EquipResonateData>
EquipResonateConfig::GetEquipResonateData(int resonateLevel) {
    auto it = mConfigs.find(resonateLevel);
    if (it != mConfigs.end()) return it->second;
    auto row = getRecord(resonateLevel);
    if (!row) return nullptr;
    auto data = make(*row);
    mConfigs.emplace(resonateLevel, data);
    return data;
}

// Returns the resonance level of the last row reached by equipLevel, or 0 below the first. With
// rows needing 10, 20 and 30 for levels 1, 2 and 3, an equipLevel of 25 gives 2, 5 gives 0 and 99
// gives 3.
int EquipResonateConfig::getResonateLevel(int equipLevel) {
    // The first call loads the whole table into eData in record order. Single rows cached earlier
    // by GetEquipResonateData do not count as loaded, because that method fills mConfigs alone;
    // emplace then leaves those entries untouched.
    if (eData.empty()) {
        for (const auto& row : getAllRecords()) {
            auto data = make(*row);
            mConfigs.emplace(data->resonateLevel, data);
            eData.push_back(data);
        }
        if (eData.empty()) return 0;
    }
    // Stops at the first row that asks for more than equipLevel and answers with the one before
    // it, so the rows must be in ascending order of equipLevel.
    for (std::size_t i = 0; i < eData.size(); ++i) {
        if (eData[i]->equipLevel > equipLevel) return i == 0 ? 0 : eData[i - 1]->resonateLevel;
    }
    return eData.back()->resonateLevel;
}

// ---- EquipConfigDataTool ---------------------------------------------------------------------

namespace {

constexpr long long kTenThousand = 10000;

enum class Growths { Level, Refine };

// Common body of the level and refine look-ups: each growth entry of the item is looked up at the
// given level and scaled by its factor. An unknown item yields an empty list. Types are not merged
// here, so two entries of one type stay separate.
std::vector<base::AttrPair> growthAttrs(int equipId, int level, Growths which) {
    std::vector<base::AttrPair> out;
    auto equips = config::ProtoManager::Instance().getProto<EquipConfig>();
    auto equip = equips ? equips->getEquipConfigData(equipId) : nullptr;
    if (!equip) {
        engine::Log::error("Can not find the equipId : " + std::to_string(equipId) +
                           ", @equip_config");
        return out;
    }
    auto grows = config::ProtoManager::Instance().getProto<EquipGrowConfig>();
    const auto& list = which == Growths::Level ? equip->growDataList : equip->refineGrowList;
    for (const EquipConfig::GrowData& grow : list) {
        std::optional<base::AttrPair> pair =
            grows ? grows->GetAttrPair(grow.growId, level) : std::nullopt;
        // One missing growth row costs only its own attribute; the others are still returned, so
        // the result can be shorter than the item's growth list.
        if (!pair) {
            engine::Log::error("Can not find the attrPair, GrowId : " + std::to_string(grow.growId) +
                               ", level : " + std::to_string(level));
            continue;
        }
        out.emplace_back(pair->type, EquipConfigDataTool::growthValue(pair->value, grow.growFactor));
    }
    return out;
}

}  // namespace

int EquipConfigDataTool::growthValue(int base, int factor) {
    // Whole arithmetic: a single-precision product truncates just below whole results
    // (250 x 0.0001f x 12000 is 299.99998), while the value meant is 300.
    return static_cast<int>(static_cast<long long>(base) * factor / kTenThousand);
}

std::vector<base::AttrPair> EquipConfigDataTool::GetBasicAttrList(int equipId, int equipLevel) {
    return growthAttrs(equipId, equipLevel, Growths::Level);
}

std::vector<base::AttrPair> EquipConfigDataTool::GetRefineAttrList(int equipId, int starLevel) {
    return growthAttrs(equipId, starLevel, Growths::Refine);
}

// Level attributes go in before refine attributes, and CombineAttrPairs keeps first-seen order, so
// the level attributes lead the result.
std::vector<base::AttrPair> EquipConfigDataTool::GetAllAttrList(int equipId, int equipLevel,
                                                                int starLevel) {
    std::vector<base::AttrPair> all = GetBasicAttrList(equipId, equipLevel);
    std::vector<base::AttrPair> refine = GetRefineAttrList(equipId, starLevel);
    all.insert(all.end(), refine.begin(), refine.end());
    return CombineAttrPairs(std::move(all));
}

// Follows the same pattern with two tables: the token's level attributes, then its refine
// attributes, then the merge. If one table is unavailable, the other's attributes are still
// returned.
std::vector<base::AttrPair> EquipConfigDataTool::GetTokenAllAttrList(int tokenId, int tokenLevel,
                                                                     int refineLevel) {
    std::vector<base::AttrPair> all;
    auto tokens = config::ProtoManager::Instance().getProto<jewels::TokenConfig>();
    auto refines = config::ProtoManager::Instance().getProto<jewels::TokenRefineConfig>();
    if (tokens) {
        for (const base::AttrPair& p : tokens->getPropety(tokenId, tokenLevel)) all.push_back(p);
    }
    if (refines) {
        for (const base::AttrPair& p : refines->getPropety(tokenId, refineLevel)) all.push_back(p);
    }
    return CombineAttrPairs(std::move(all));
}

int EquipConfigDataTool::GetEquipEvoStatus(int equipId) {
    auto evos = config::ProtoManager::Instance().getProto<EquipEvoConfig>();
    auto evo = evos ? evos->GetEquipEvoData(equipId) : nullptr;
    // The next item needs a row of its own in this table, not just an id here, otherwise the
    // answer is -1. The null test on evo also covers a missing table, so evos can be dereferenced
    // in the last condition.
    if (!evo || evo->nextEquipId <= 0 || !evos->GetEquipEvoData(evo->nextEquipId)) return -1;
    if (!items::PackData::isInstance()) return 0;
    // Totals are kept per item id because one material may fill several grids: stacks of 99 and 21
    // count as 120.
    std::map<int, long long> held;
    for (const items::GridPtr& grid :
         items::PackData::Instance().GetStuffAndBlueprintProps(false)) {
        const auto& info = grid->props().props_info();
        held[info.props_info_id()] += info.props_num();
    }
    if (held.empty()) return 0;
    if (evo->stuffList.empty()) return 2;
    if (held.count(evo->stuffList.front().stuffId) == 0) return 0;
    for (std::size_t i = 1; i < evo->stuffList.size(); ++i) {
        auto it = held.find(evo->stuffList[i].stuffId);
        if (it == held.end() || it->second < evo->stuffList[i].stuffNum) return 1;
    }
    return 2;
}

// Adds up values of equal type and keeps each type where it first appeared, so (1, 300), (2, 50),
// (1, 40) becomes (1, 340), (2, 50). The linear search preserves that order, which a map keyed by
// type would not.
std::vector<base::AttrPair> EquipConfigDataTool::CombineAttrPairs(
    std::vector<base::AttrPair> retList) {
    std::vector<base::AttrPair> out;
    for (const base::AttrPair& pair : retList) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const base::AttrPair& p) { return p.type == pair.type; });
        if (it == out.end()) {
            out.push_back(pair);
        } else {
            it->value += pair.value;
        }
    }
    return out;
}

}  // namespace features::equipment
