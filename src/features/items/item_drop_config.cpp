/*
 * Loads an item's sources from its config record on first request, flattens the ten numbered type
 * and id-list pairs into one list, and answers later requests for that id from the kept result.
 */
#include "features/items/item_drop_config.h"

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"

namespace features::items {

std::shared_ptr<ItemDropConfig::ItemDropConfigData> ItemDropConfig::transitionClass(
    const db_configs::item_drop_config& r) {
    using Ids = google::protobuf::RepeatedField<int32_t>;
    // The pairs point into the record, so an id list is copied only when its pair is kept. Their
    // order here becomes the order of the result.
    const std::pair<int32_t, const Ids*> pairs[] = {
        {r.droptype1(), &r.dropids1()}, {r.droptype2(), &r.dropids2()},
        {r.droptype3(), &r.dropids3()}, {r.droptype4(), &r.dropids4()},
        {r.droptype5(), &r.dropids5()}, {r.droptype6(), &r.dropids6()},
        {r.droptype7(), &r.dropids7()}, {r.droptype8(), &r.dropids8()},
        {r.droptype9(), &r.dropids9()}, {r.droptype10(), &r.dropids10()},
    };
    auto data = std::make_shared<ItemDropConfigData>();
    data->mItemId = r.itemid();
    for (const auto& [type, ids] : pairs) {
        // Zero or a negative type marks an unfilled pair: types 3, 0, 5 give two entries, 3 then
        // 5, so an entry's index is not its column number.
        if (type <= 0) continue;
        data->mListDropDatas.push_back(
            {static_cast<DropItemType>(type), std::vector<int32_t>(ids->begin(), ids->end())});
    }
    return data;
}

std::shared_ptr<const ItemDropConfig::ItemDropConfigData> ItemDropConfig::getItemDropConfigData(
    int32_t ItemId) {
    if (auto it = mConfigs.find(ItemId); it != mConfigs.end()) return it->second;
    auto record = config::DBProtoManager::Instance().GetConfigItem<db_configs::item_drop_config>(
        config::ConfigFile::item_drop_config, ItemId);
    if (!record) return nullptr;
    std::shared_ptr<const ItemDropConfigData> data = transitionClass(*record);
    mConfigs.emplace(ItemId, data);
    return data;
}

}  // namespace features::items
