/*
 * Plugs equipment knowledge into the service objects of the items and team features, which call it
 * through stored functions. The answers join three sources: the current team gives the bag
 * position a slot wears, the bag or the jewel package gives the item there, and the configuration
 * tables give its attributes. Nothing is cached; each call looks its sources up again, and absent
 * data yields an empty result. The installer has to run before those services are used.
 */
#include "features/equipment/equipment_item_services.h"

#include <optional>

#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "app/player_data.h"
#include "features/equipment/equip_config.h"
#include "features/equipment/equip_config_data_tool.h"
#include "features/growth/awake_recipe_config.h"
#include "features/items/item_type.h"
#include "features/items/pack_data.h"
#include "features/jewels/gem_config.h"
#include "features/equipment/equip_team.h"
#include "features/items/items_services.h"
#include "features/jewels/token_define_config.h"
#include "features/team/team_services.h"
#include "protocol/module_hero.pb.h"

namespace features::equipment {

namespace {

// Whether the bag holds a piece of `part` (or a keepsake of slot `part`) that no team slot wears.
bool freeThingAt(bool token, int part) {
    const EquipTeam* team = currentEquipTeam();
    // Without a team or a bag nothing can be offered, so the answer is no.
    if (!team || !items::PackData::isInstance()) return false;
    const items::GridList grids = token ? items::PackData::Instance().getTokenpkgInfoByPos(part)
                                        : items::PackData::Instance().getEquippkgInfoByPos(part);
    for (const items::GridPtr& grid : grids) {
        const int wearer = token ? team->getTokenTeamPosAtPackPos(grid->pos()) : team->getEquipTeamPosAtPackPos(grid->pos());
        // A negative team position means no slot wears the piece; the first such piece settles the
        // answer.
        if (wearer < 0) return true;
    }
    return false;
}

// Builds one slot row by kind: 1 is equipment, 2 a keepsake, 3 a jewel and 4 an awakening piece.
// For kinds 1 to 3 a filled slot gets item, grid and attributes, while an empty one only gets
// canWear. An unknown kind returns the default row.
team::EquipRowInfo rowInfo(int kind, int teamPos, int index) {
    team::EquipRowInfo info;
    const EquipTeam* team = currentEquipTeam();
    switch (kind) {
        case 1:
        case 2: {
            const bool token = kind == 2;
            const int pos = !team ? -1 : token ? team->getTokenPackPosAtTeamPos(teamPos, index)
                                               : team->getEquipPackPosAtTeamPos(teamPos, index);
            items::GridPtr grid = pos >= 1 && items::PackData::isInstance()
                                      ? items::PackData::Instance().GetPropByPos(pos)
                                      : nullptr;
            // An unworn slot and a position whose grid is not in the bag both end here and count
            // as empty.
            if (!grid) {
                info.canWear = freeThingAt(token, index);
                return info;
            }
            const module_props::PBPropsInfo& p = grid->props().props_info();
            info.itemId = p.props_info_id();
            info.grid = grid;
            // Both kinds take the level from props_param1; the second input is the refine degree
            // for keepsakes and props_param2 for equipment.
            info.attrs = token ? EquipConfigDataTool::GetTokenAllAttrList(
                                     p.props_info_id(), p.props_param1(), grid->props().props_extend().equip().refine_degree())
                               : EquipConfigDataTool::GetAllAttrList(p.props_info_id(), p.props_param1(), p.props_param2());
            return info;
        }
        case 3: {
            const int pos = team ? team->getJewelPackPosAtTeamPos(teamPos, index) : -1;
            const auto& jewels = app::PlayerData::Instance().jewelPackage;
            // Positions start at 1, so anything lower is treated as not found without searching
            // the map.
            auto it = pos >= 1 ? jewels.find(pos) : jewels.end();
            if (it == jewels.end()) {
                // Any gem in the bag is enough here; unlike freeThingAt(), the slot index plays no
                // part.
                info.canWear = items::PackData::isInstance() &&
                               !items::PackData::Instance()
                                    .GetPropsByType(items::ItemType::Gem, false)
                                    .empty();
                return info;
            }
            // The row owns a copy of the map's entry, so it stays valid when the jewel package
            // changes later, but does not follow that change.
            info.grid = std::make_shared<const module_props::PBPropsGrid2>(it->second);
            info.itemId = it->second.props().props_info().props_info_id();
            auto gems = config::ProtoManager::Instance().getProto<jewels::GemConfig>();
            if (gems) info.attrs = gems->getAttrPairs(info.itemId);
            return info;
        }
        case 4: {
            // `index` is the awakening equipment's id; its recipe's two properties.
            auto recipes = config::ProtoManager::Instance().getProto<growth::AwakeRecipeConfig>();
            auto recipe = recipes ? recipes->getRecipeDataByEquipId(index) : nullptr;
            // Set before the recipe is tested, so a row without a recipe still names its item and
            // only lacks attributes.
            info.itemId = index;
            if (recipe)
                info.attrs = {{recipe->mPropety1Id, recipe->mPropety1Value}, {recipe->mPropety2Id, recipe->mPropety2Value}};
            return info;
        }
        default: return info;
    }
}

}  // namespace

void installEquipmentItemServices() {
    items::ItemsServices& s = items::itemsServices();
    s.equipPosOf = [](int itemId) -> std::optional<int> {
        auto table = config::ProtoManager::Instance().getProto<EquipConfig>();
        auto record = table ? table->getRecord(itemId) : nullptr;
        // An empty optional keeps an item unknown to the table apart from a real position value.
        if (!record) return std::nullopt;
        return record->pos();
    };
    s.tokenDefineOf = [](int itemId) -> std::optional<items::TokenDefine> {
        auto table = config::ProtoManager::Instance().getProto<jewels::TokenDefineConfig>();
        auto record = table ? table->getRecord(itemId) : nullptr;
        if (!record) return std::nullopt;
        return items::TokenDefine{record->tokenindex(), record->tokenpropertytype()};
    };
    // The slot rows of the team panel.
    team::teamServices().equipRowInfo = &rowInfo;
    // The team views count and check what a slot wears.
    team::teamServices().wornEquipment = [](int teamPos) {
        std::vector<int> worn;
        const EquipTeam* team = currentEquipTeam();
        const module_hero::PBHeroPropsPosList* list = team ? team->getEquipPosAtTeamIndex(teamPos) : nullptr;
        if (list == nullptr) return worn;
        // Positions are passed on unfiltered and in list order, so a caller has to sort out values
        // below 1 itself.
        for (const module_hero::PBHeroPropsPos& entry : list->props_list())
            worn.push_back(entry.props_pos());
        return worn;
    };
}

}  // namespace features::equipment
