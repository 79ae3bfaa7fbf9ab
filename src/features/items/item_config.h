// The loader of the item table: converted item records by item id, cached on first use, with
// the fall-back to the common item 10001 for ids the table lacks. It also serves the item-like
// entries of other tables (ItemDataBase) their names and colours.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/base_proto_data.h"
#include "config/db_configs_fwd.h"
#include "config/item_data_base.h"
#include "core/hash_string.h"

namespace features::items {

class ItemConfig : public config::BaseProtoData {
public:
    using ItemDataBase = config::ItemDataBase;

    // The item every missing id falls back to.
    static constexpr int32_t kFallbackItemId = 10001;
    // Item ids other features refer to.
    static constexpr int32_t Shop_Refresh_Item = 20801;
    static constexpr int32_t Plunder_Avoid_Item = 20804;
    static constexpr int32_t Plunder_Token_Item = 21706;
    static constexpr int32_t Palace_Secret_Key = 20818;
    static constexpr int32_t WorldBoss_Inspire_Token = 21542;

    // One converted item record; field names as the table's columns.
    class ItemConfigData {
    public:
        int32_t ItemId = 0;
        int32_t ItemColor = 0;
        int32_t ItemType = 0;
        std::string ItemName;
        // A hero picture id written as a plain number, or the icon path under
        // "textures/icons/item/".
        std::string ItemRes;
        std::string ItemResSmall;
        std::string ItemResBig;
        core::HashString hsDesc;
        std::vector<int32_t> drops;
        // The store record it was made from (the item-like entries of other tables read it).
        std::shared_ptr<const db_configs::item_config> record;

        const std::string& ItemDescription() const { return hsDesc.value(); }
        void setItemDescription(const std::string& text);
    };

    // The record of the id; an id the table lacks gives item 10001's record, logged once per
    // id; none (logged) when item 10001 is missing too.
    std::shared_ptr<const ItemConfigData> getItemConfigData(int32_t ItemId);

    // The value of a text that is a whole 32-bit number (an optional sign, then digits only):
    // such an ItemRes names a hero picture.
    static std::optional<int32_t> wholeNumber(std::string_view text);

    static std::shared_ptr<ItemConfigData> transitionClass(const db_configs::item_config& ic);
    // The one group all item descriptions are interned in.
    static const std::shared_ptr<core::HashStringGroup>& hs_group();

private:
    std::unordered_map<int32_t, std::shared_ptr<const ItemConfigData>> mConfigs;
};

// The record of an item through the loaded item table (the common item for an id the table
// lacks); none without the table.
std::shared_ptr<const ItemConfig::ItemConfigData> itemRecordOf(int32_t itemId);
// The item's own record only: none for an id the table lacks instead of the common item.
std::shared_ptr<const ItemConfig::ItemConfigData> ownItemRecordOf(int32_t itemId);
// The small icon of an item (its record as itemRecordOf gives it); empty without one.
std::string itemSmallIcon(int32_t itemId);

}  // namespace features::items
