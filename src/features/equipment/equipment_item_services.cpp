#include "features/equipment/equipment_item_services.h"

#include <optional>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "features/equipment/equip_config.h"
#include "features/items/items_services.h"
#include "features/jewels/token_define_config.h"

namespace features {

void installEquipmentItemServices() {
    ItemsServices& s = itemsServices();
    s.equipPosOf = [](int itemId) -> std::optional<int> {
        auto table = config::ProtoManager::Instance().getProto<EquipConfig>();
        auto record = table ? table->getRecord(itemId) : nullptr;
        if (!record) return std::nullopt;
        return record->pos();
    };
    s.tokenDefineOf = [](int itemId) -> std::optional<TokenDefine> {
        auto table = config::ProtoManager::Instance().getProto<TokenDefineConfig>();
        auto record = table ? table->getRecord(itemId) : nullptr;
        if (!record) return std::nullopt;
        return TokenDefine{record->tokenindex(), record->tokenpropertytype()};
    };
}

}  // namespace features
