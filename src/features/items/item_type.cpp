#include "features/items/item_type.h"

#include "config/proto_manager.h"
#include "features/items/item_config.h"

namespace features {

ItemType ItemTypeIDs::getItemType(int32_t id) {
    auto items = config::ProtoManager::Instance().getProto<ItemConfig>();
    if (!items) return ItemType::None;
    auto data = items->getItemConfigData(id);
    return data ? static_cast<ItemType>(data->ItemType) : ItemType::None;
}

}  // namespace features
