#include "config/item_data_base.h"

#include "config/db_configs.pb.h"
#include "config/layer_services.h"

#include "config/db_proto_manager.h"

namespace config {

namespace {

ItemDataBase::ItemLookup& installedLookup() {
    static ItemDataBase::ItemLookup lookup;
    return lookup;
}

}  // namespace

void ItemDataBase::setItemLookup(ItemLookup lookup) {
    installedLookup() = std::move(lookup);
}

const db_configs::item_config* ItemDataBase::itemData() const {
    if (!mLooked) {
        const ItemLookup& lookup = installedLookup();
        mItemData = lookup ? lookup(mId)
                           : DBProtoManager::Instance().GetConfigItem<db_configs::item_config>(
                                 ConfigFile::item_config, mId);
        // An item that is missing now may arrive with a later lookup (the item loader's).
        mLooked = mItemData != nullptr;
    }
    return mItemData.get();
}

const std::string& ItemDataBase::name() const {
    static const std::string kEmpty;
    const db_configs::item_config* data = itemData();
    return data ? data->itemname() : kEmpty;
}

int32_t ItemDataBase::color() const {
    const db_configs::item_config* data = itemData();
    return data ? data->itemcolor() : 0;
}

}  // namespace config

// Back to its defaults with the rest of the layer (config::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledItemDataBase0 = config::services().onReset(
    "config::ItemDataBase item lookup", [] { config::ItemDataBase::setItemLookup(nullptr); });
}  // namespace
