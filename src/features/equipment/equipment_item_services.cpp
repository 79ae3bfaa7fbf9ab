#include "features/equipment/equipment_item_services.h"

#include <optional>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_team.h"
#include "features/items/items_services.h"
#include "features/jewels/token_define_config.h"
#include "features/team/team_services.h"
#include "protocol/module_hero.pb.h"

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
    // The team views count and check what a slot wears.
    teamServices().wornEquipment = [](int teamPos) {
        std::vector<int> worn;
        const EquipTeam* team = currentEquipTeam();
        const module_hero::PBHeroPropsPosList* list = team ? team->getEquipPosAtTeamIndex(teamPos) : nullptr;
        if (list == nullptr) return worn;
        for (const module_hero::PBHeroPropsPos& entry : list->props_list()) worn.push_back(entry.props_pos());
        return worn;
    };
}

}  // namespace features
