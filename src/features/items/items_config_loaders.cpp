#include "features/items/items_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "config/item_data_base.h"
#include "config/proto_manager.h"
#include "features/items/item_config.h"
#include "features/items/item_drop_config.h"
#include "features/items/material_config.h"
#include "features/items/pack_tab_config.h"

namespace features::items {

void registerItemsConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<ItemConfig>();
    loaders.provide<MaterialConfig>();
    loaders.provide<ItemDropConfig>();
    loaders.provide<PackTabConfig>();
    // Item-like entries of other tables read names and colours through the item loader once it
    // is registered, and from the store before that.
    config::ItemDataBase::setItemLookup(
        [](int32_t itemId) -> std::shared_ptr<const db_configs::item_config> {
            auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
            if (items) {
                auto data = items->getItemConfigData(itemId);
                return data ? data->record : nullptr;
            }
            return config::DBProtoManager::Instance().GetConfigItem<db_configs::item_config>(
                config::ConfigFile::item_config, itemId);
        });
}

}  // namespace features::items
