#include "features/equipment/equip_team.h"

#include <algorithm>

#include "app/player_data.h"
#include "app/session_handlers.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/log.h"
#include "features/equipment/equip_evo_config.h"
#include "features/items/items_services.h"
#include "features/items/material_config.h"
#include "features/items/pack_data.h"
#include "features/jewels/gem_config.h"

namespace features {

EquipTeam::EquipTeam(const module_hero::PBHeroTeamList& list) {
    int skipped = 0;
    for (const module_hero::PBHeroTeam& team : list.hero_team()) {
        if (team.team_pos() < 0 || team.team_pos() >= team_slots) {
            ++skipped;
            continue;
        }
        Slot& s = mSlots[static_cast<size_t>(team.team_pos())];
        s.equips = team.equip_list();
        s.tokens = team.keepsake_list();
        s.jewels = team.jewel_list();
    }
    if (skipped > 0)
        engine::Log::warningf("equipment team: {} entries outside slots 0 to 5 ignored", skipped);
}

const EquipTeam::Slot* EquipTeam::slot(int teamPos) const {
    if (teamPos < 0 || teamPos >= team_slots) return nullptr;
    return &mSlots[static_cast<size_t>(teamPos)];
}

int EquipTeam::packPosAt(const module_hero::PBHeroPropsPosList& list, int index) {
    // The last entry of an index counts, as a later entry replaces an earlier one.
    int pos = -1;
    for (const module_hero::PBHeroPropsPos& entry : list.props_list())
        if (entry.props_index() == index) pos = entry.props_pos();
    return pos;
}

int EquipTeam::teamPosWearing(module_hero::PBHeroPropsPosList Slot::*list, int packPos) const {
    for (int t = 0; t < team_slots; ++t) {
        const module_hero::PBHeroPropsPosList& entries = mSlots[static_cast<size_t>(t)].*list;
        for (const module_hero::PBHeroPropsPos& entry : entries.props_list())
            if (entry.props_pos() == packPos && packPosAt(entries, entry.props_index()) == packPos)
                return t;
    }
    return -1;
}

int EquipTeam::getEquipPackPosAtTeamPos(int teamPos, int wearPos) const {
    const Slot* s = slot(teamPos);
    return s ? packPosAt(s->equips, wearPos) : -1;
}

int EquipTeam::getEquipTeamPosAtPackPos(int packPos) const {
    return packPos < 1 ? -1 : teamPosWearing(&Slot::equips, packPos);
}

int EquipTeam::getTokenPackPosAtTeamPos(int teamPos, int slotIndex) const {
    const Slot* s = slot(teamPos);
    return s ? packPosAt(s->tokens, slotIndex) : -1;
}

int EquipTeam::getTokenTeamPosAtPackPos(int packPos) const {
    return packPos < 1 ? -1 : teamPosWearing(&Slot::tokens, packPos);
}

const module_hero::PBHeroPropsPosList* EquipTeam::getTokenPosAtTeamIndex(int teamPos) const {
    const Slot* s = slot(teamPos);
    return s ? &s->tokens : nullptr;
}

const module_hero::PBHeroPropsPosList* EquipTeam::getEquipPosAtTeamIndex(int teamPos) const {
    const Slot* s = slot(teamPos);
    return s ? &s->equips : nullptr;
}

int EquipTeam::getJewelPackPosAtTeamPos(int teamPos, int slotIndex) const {
    const Slot* s = slot(teamPos);
    return s ? packPosAt(s->jewels, slotIndex) : -1;
}

std::vector<int> EquipTeam::getJewelWearTypes(int teamPos) const {
    std::vector<int> types;
    const Slot* s = slot(teamPos);
    if (!s || !app::PlayerData::isInstance()) return types;
    auto gems = config::ProtoManager::Instance().getProto<GemConfig>();
    const auto& jewels = app::PlayerData::Instance().jewelPackage;
    for (const module_hero::PBHeroPropsPos& entry : s->jewels.props_list()) {
        if (packPosAt(s->jewels, entry.props_index()) != entry.props_pos()) continue;
        auto grid = jewels.find(entry.props_pos());
        if (grid == jewels.end()) continue;
        auto gem = gems ? gems->getRecord(grid->second.props().props_info().props_info_id())
                        : nullptr;
        if (gem) types.push_back(gem->gemtype());
    }
    return types;
}

void EquipTeam::setWorn(int teamPos, Kind kind, const module_hero::PBHeroPropsPos& entry) {
    if (teamPos < 0 || teamPos >= team_slots) return;
    Slot& s = mSlots[static_cast<size_t>(teamPos)];
    module_hero::PBHeroPropsPosList& list =
        kind == Kind::Equip ? s.equips : kind == Kind::Token ? s.tokens : s.jewels;
    for (module_hero::PBHeroPropsPos& worn : *list.mutable_props_list()) {
        if (worn.props_index() == entry.props_index()) worn.set_props_pos(entry.props_pos());
    }
    if (packPosAt(list, entry.props_index()) != entry.props_pos()) *list.add_props_list() = entry;
}

std::int64_t EquipTeam::getExpJl() {
    if (!PackData::isInstance()) return 0;
    std::optional<GridList> grids = PackData::Instance().getJLMaterials(false);
    auto materials = config::ProtoManager::Instance().getProto<MaterialConfig>();
    if (!grids || !materials) return 0;
    std::int64_t exp = 0;
    for (const GridPtr& grid : *grids) {
        const module_props::PBPropsInfo& info = grid->props().props_info();
        if (auto material = materials->getMaterial(info.props_info_id()))
            exp += static_cast<std::int64_t>(material->jexp) * info.props_num();
    }
    return exp;
}

int EquipConfigDataTool::GetEquipEvoStatus(int itemId) {
    auto table = config::ProtoManager::Instance().getProto<EquipEvoConfig>();
    auto evo = table ? table->getRecord(itemId) : nullptr;
    if (!evo || evo->nextequipid() <= 0) return -1;
    auto owned = [](int id) {
        return PackData::isInstance() ? PackData::Instance().GetPropNumById(id, false) : 0;
    };
    if (evo->material0() > 0 && owned(evo->material0()) < evo->num0()) return 0;
    const std::pair<int, int> later[] = {{evo->material1(), evo->num1()},
                                         {evo->material2(), evo->num2()},
                                         {evo->material3(), evo->num3()},
                                         {evo->material4(), evo->num4()}};
    for (const auto& [id, num] : later)
        if (id > 0 && num > 0 && owned(id) < num) return 1;
    return 2;
}

namespace {
struct CurrentEquipTeam {
    std::weak_ptr<app::PlayerData> player;
    std::unique_ptr<EquipTeam> team;
};
CurrentEquipTeam& current() {
    static CurrentEquipTeam holder;
    return holder;
}
}  // namespace

EquipTeam* currentEquipTeam() {
    CurrentEquipTeam& c = current();
    if (!c.team) return nullptr;
    if (!app::PlayerData::isInstance() || c.player.lock() != app::PlayerData::sharedInstance()) {
        c.team.reset();
        return nullptr;
    }
    return c.team.get();
}

void setCurrentEquipTeam(std::unique_ptr<EquipTeam> team) {
    CurrentEquipTeam& c = current();
    c.team = std::move(team);
    c.player = app::PlayerData::sharedInstance();
}

void installEquipTeam() {
    app::RoleBaseServices& slots = app::roleBaseServices();
    // The team is made before the bag is filled, so the bag's first counts know what is worn.
    auto fillBag = slots.fillBag;
    slots.fillBag = [fillBag](const module_core::PBMsgRoleBaseInfoRes& res) {
        setCurrentEquipTeam(std::make_unique<EquipTeam>(res.all_hero_info().hero_team_list()));
        if (fillBag) fillBag(res);
    };
    ItemsServices& items = itemsServices();
    items.equipTeamPosAtPackPos = [](int packPos) {
        const EquipTeam* team = currentEquipTeam();
        return team ? team->getEquipTeamPosAtPackPos(packPos) : -1;
    };
    items.tokenTeamPosAtPackPos = [](int packPos) {
        const EquipTeam* team = currentEquipTeam();
        return team ? team->getTokenTeamPosAtPackPos(packPos) : -1;
    };
}

}  // namespace features
