/*
 * Converts rows of the item table into records that the rest of the game reads, and hands them out
 * by item id. A lookup goes from the cache to the config store, then to the common item, and a
 * record found on either store path is converted once and kept. The free functions at the end
 * reach the loaded table through the proto manager and return nothing when it is not loaded.
 */
#include "features/items/item_config.h"

#include <optional>
#include <string_view>

#include "config/db_configs.pb.h"
#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "engine/decimal.h"
#include "engine/log.h"

namespace features::items {

namespace {

std::shared_ptr<const db_configs::item_config> storeRecord(int32_t itemId) {
    return config::DBProtoManager::Instance().GetConfigItem<db_configs::item_config>(
        config::ConfigFile::item_config, itemId);
}

}  // namespace

std::optional<int32_t> ItemConfig::wholeNumber(std::string_view text) {
    return engine::parseDecimal<int32_t>(text, engine::PlusSign::Accepted);
}

const std::shared_ptr<core::HashStringGroup>& ItemConfig::hs_group() {
    // Built on the first call and shared by every record, so equal descriptions of different items
    // meet in the same group.
    static const auto group = std::make_shared<core::HashStringGroup>();
    return group;
}

void ItemConfig::ItemConfigData::setItemDescription(const std::string& text) {
    hsDesc = core::HashString(text, hs_group());
}

std::shared_ptr<ItemConfig::ItemConfigData> ItemConfig::transitionClass(
    const db_configs::item_config& ic) {
    auto data = std::make_shared<ItemConfigData>();
    data->ItemId = ic.itemid();
    data->ItemColor = ic.itemcolor();
    data->ItemType = ic.itemtype();
    data->ItemName = ic.itemname();
    // A number is a hero picture id, read from the hero-avatar atlas; "007" is picture 7.
    if (std::optional<int32_t> number = wholeNumber(ic.itemres())) {
        data->ItemRes = std::to_string(*number);
    } else {
        data->ItemRes = "textures/icons/item/" + ic.itemres();
    }
    // Taken over as the table has it, with no folder put in front, unlike the two paths around it.
    data->ItemResSmall = ic.itemressmall();
    data->ItemResBig = "textures/item/" + ic.itemresbig();
    data->drops.assign(ic.dropbattleids().begin(), ic.dropbattleids().end());
    data->setItemDescription(ic.itemdescription());
    return data;
}

std::shared_ptr<const ItemConfig::ItemConfigData> ItemConfig::getItemConfigData(int32_t ItemId) {
    if (auto it = mConfigs.find(ItemId); it != mConfigs.end()) return it->second;
    std::shared_ptr<const db_configs::item_config> record = storeRecord(ItemId);
    if (!record) {
        engine::Log::errorf("Can not find item : {}, replace by item : {}.", ItemId,
                            kFallbackItemId);
        record = storeRecord(kFallbackItemId);
    }
    if (!record) {
        // Without the common item there is nothing sound to stand in: the caller gets none
        // rather than an unrelated record.
        engine::Log::error("@Cehua, can not find the item : " + std::to_string(ItemId) +
                           " in item_config.txt");
        return nullptr;
    }
    // The converted data keeps the id of the row it came from, so a fall-back record carries 10001
    // in ItemId and not the id asked for.
    std::shared_ptr<ItemConfigData> data = transitionClass(*record);
    data->record = record;
    // Cached under the id asked for, so a missing id logs its fall-back once.
    mConfigs.emplace(ItemId, data);
    return data;
}

std::shared_ptr<const ItemConfig::ItemConfigData> itemRecordOf(int32_t itemId) {
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    return items ? items->getItemConfigData(itemId) : nullptr;
}

std::shared_ptr<const ItemConfig::ItemConfigData> ownItemRecordOf(int32_t itemId) {
    auto record = itemRecordOf(itemId);
    // A fall-back betrays itself by its id: if 555 is not in the table, the record found says
    // 10001, which differs from 555, so the caller gets none. Asking for 10001 itself still
    // returns its record.
    return record && record->ItemId == itemId ? record : nullptr;
}

std::string itemSmallIcon(int32_t itemId) {
    auto record = itemRecordOf(itemId);
    return record ? record->ItemResSmall : std::string();
}

}  // namespace features::items
