// The loader of the item source table: for an item id, the kinds of places it is obtained in and
// the ids of those places, read on first use and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "config/base_proto_data.h"
#include "config/db_configs_fwd.h"

namespace features::items {

// Kinds of item source (as the drop tables spell them, misspellings included).
enum class DropItemType : int32_t {
    None = 0,
    CommonFB = 1,
    ActiveFB = 2,
    Shop = 3,
    FBSelect = 4,
    Task = 5,
    SelectHero = 6,
    Palace = 7,
    Charge = 8,
    Plunder = 9,
    Vip = 10,
    OnLine = 11,
    KundFu = 12,
    Arena = 13,
    Award = 14,
    WorldBoss = 15,
    Question = 16,
    PveBattle = 17,
    SGA = 18,
};

class ItemDropConfig : public config::BaseProtoData {
public:
    class ItemDropConfigData {
    public:
        struct DropData {
            DropItemType mType = DropItemType::None;
            std::vector<int32_t> mDrops;
        };
        int32_t mItemId = 0;
        std::vector<DropData> mListDropDatas;
    };

    // The sources of the item, or none (not kept, not logged) when the table has no record.
    std::shared_ptr<const ItemDropConfigData> getItemDropConfigData(int32_t ItemId);

    static std::shared_ptr<ItemDropConfigData> transitionClass(
        const db_configs::item_drop_config& record);

private:
    std::unordered_map<int32_t, std::shared_ptr<const ItemDropConfigData>> mConfigs;
};

}  // namespace features::items
