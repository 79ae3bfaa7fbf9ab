/*
 * Turns recipe and attribute-description records into plain structs on first request and keeps
 * them in a map, so later calls with the same key share one object. A key without a record gives
 * null and is not kept, so the next call looks it up again.
 */
#include "features/growth/awake_propety_des_config.h"
#include "features/growth/awake_recipe_config.h"

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"

namespace features::growth {

AwakeRecipeConfig::DataPtr AwakeRecipeConfig::getRecipeDataByEquipId(int equipId) {
    auto it = m_data.find(equipId);
    if (it != m_data.end()) return it->second;
    auto r = getRecord(equipId);
    if (!r) return nullptr;
    auto d = std::make_shared<AwakeRecipeData>();
    d->mEquipId = r->equipid();
    // Exactly 1 means true; 0, 2 or a negative number gives false.
    d->mNeedcombine = r->needcombine() == 1;
    d->mEquip1Id = r->equip1id();
    d->mEquip1Num = r->equip1num();
    d->mEquip2Id = r->equip2id();
    d->mEquip2Num = r->equip2num();
    d->mEquip3Id = r->equip3id();
    d->mEquip3Num = r->equip3num();
    d->mEquip4Id = r->equip4id();
    d->mEquip4Num = r->equip4num();
    d->mCostSilver = r->costsilver();
    d->mPropety1Id = r->property1id();
    d->mPropety1Value = r->property1count();
    d->mPropety2Id = r->property2id();
    d->mPropety2Value = r->property2count();
    m_data.emplace(equipId, d);
    return d;
}

// Slots stay in order, but one with an id or number below 1 is dropped: (101,2), (0,0), (103,0),
// (104,1) gives {101,2}, {104,1}. A list position is therefore not a slot number, and equal ids
// are not merged.
std::vector<propsInfo> getProps(const AwakeRecipeConfig::AwakeRecipeData& d) {
    std::vector<propsInfo> list;
    const std::pair<int, int> slots[] = {
        {d.mEquip1Id, d.mEquip1Num}, {d.mEquip2Id, d.mEquip2Num}, {d.mEquip3Id, d.mEquip3Num}, {d.mEquip4Id, d.mEquip4Num}};
    for (const auto& [id, num] : slots)
        if (id >= 1 && num >= 1) list.push_back({id, num});
    return list;
}

// Null means either no table or no record; the caller cannot tell which.
AwakeRecipeConfig::DataPtr awakeRecipe(int equipId) {
    auto table = config::ProtoManager::Instance().getProto<AwakeRecipeConfig>();
    return table ? table->getRecipeDataByEquipId(equipId) : nullptr;
}

AwakePropetyDesConfig::DataPtr AwakePropetyDesConfig::getAwakeData(int propetyDesId) {
    auto it = m_data.find(propetyDesId);
    if (it != m_data.end()) return it->second;
    auto r = getRecord(propetyDesId);
    if (!r) return nullptr;
    auto d = std::make_shared<PropetyData>(PropetyData{r->descripid(), r->descrip()});
    m_data.emplace(propetyDesId, d);
    return d;
}

}  // namespace features::growth
