#include "features/equipment/equip_team.h"
#include "features/base/layer_services.h"

#include <algorithm>
#include <string>

#include "app/app_state.h"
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
        if (team.team_pos() < 0 || team.team_pos() >= kTeamSlots) {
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
    if (teamPos < 0 || teamPos >= kTeamSlots) return nullptr;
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
    for (int t = 0; t < kTeamSlots; ++t) {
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

const module_hero::PBHeroPropsPosList* EquipTeam::getJewelPosAtTeamIndex(int teamPos) const {
    const Slot* s = slot(teamPos);
    return s ? &s->jewels : nullptr;
}

int EquipTeam::getJewelTeamPosAtPackPos(int packPos) const {
    return packPos < 1 ? -1 : teamPosWearing(&Slot::jewels, packPos);
}

int EquipTeam::getAlreadyEquipedNum() const {
    int worn = 0;
    for (const Slot& s : mSlots) {
        for (const auto* list : {&s.equips, &s.tokens}) {
            for (const module_hero::PBHeroPropsPos& entry : list->props_list())
                if (entry.props_pos() > 0 && packPosAt(*list, entry.props_index()) == entry.props_pos())
                    ++worn;
        }
    }
    return worn;
}

namespace {

// The lowest level among a full set's worn records; 0 for fewer than four entries.
template <typename Find>
int resonateInput(const module_hero::PBHeroPropsPosList& list, Find find) {
    if (list.props_list_size() < EquipTeam::kFullSet) return 0;
    int lowest = EquipTeam::kNoRecordLevel;
    for (const module_hero::PBHeroPropsPos& entry : list.props_list()) {
        if (entry.props_pos() <= 0) continue;
        const module_props::PBPropsGrid2* grid = find(entry.props_pos());
        if (!grid) {
            engine::Log::error(" grid is Null, the Pos is Error : " +
                               std::to_string(entry.props_pos()));
            continue;
        }
        lowest = std::min(lowest, grid->props().props_info().props_param1());
    }
    return lowest;
}

// A first check only records a slot's level; later ones keep the highest level seen.
void record(std::vector<int>& levels, std::size_t slot, int level) {
    if (levels.size() <= slot) {
        levels.push_back(level);
    } else if (levels[slot] < level) {
        levels[slot] = level;
    }
}

}  // namespace

void EquipTeam::onUpdateResonate() {
    if (!PackData::isInstance()) return;
    const PackData& bag = PackData::Instance();
    for (std::size_t t = 0; t < kTeamSlots; ++t) {
        GridPtr held;
        record(m_equipResonate, t, resonateInput(mSlots[t].equips, [&](int pos) {
                   held = bag.GetPropByPos(pos);
                   return held.get();
               }));
    }
}

void EquipTeam::onUpdateJewelResonate() {
    if (!app::PlayerData::isInstance()) return;
    const auto& jewels = app::PlayerData::Instance().jewelPackage;
    for (std::size_t t = 0; t < kTeamSlots; ++t) {
        record(m_jewelResonate, t,
               resonateInput(mSlots[t].jewels, [&](int pos) -> const module_props::PBPropsGrid2* {
                   auto it = jewels.find(pos);
                   return it == jewels.end() ? nullptr : &it->second;
               }));
    }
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
    if (teamPos < 0 || teamPos >= kTeamSlots) return;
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
    c.player.reset();
    // Only a team is tied to a player state; dropping one must not make a player state.
    if (c.team) c.player = app::PlayerData::sharedInstance();
}

void installEquipTeam() {
    app::RoleBaseServices& slots = app::roleBaseServices();
    // The role base makes the team before it fills the bag, so the bag's first counts know
    // what is worn; the new team changes the role's power.
    slots.makeEquipTeam = [](const module_hero::PBHeroTeamList& team) {
        setCurrentEquipTeam(std::make_unique<EquipTeam>(team));
        app::PlayerData::Instance().calcRolePower();
    };
    slots.updateResonance = [] {
        if (EquipTeam* team = currentEquipTeam()) {
            team->onUpdateResonate();
            team->onUpdateJewelResonate();
        }
    };
    app::addLogoutHook("EquipTeam", app::LogoutStage::Caches, [] { setCurrentEquipTeam(nullptr); });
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

// Back to its defaults with the rest of the layer (features::services().reset()).
namespace {
[[maybe_unused]] const bool kFiledEquipTeam0 =
    features::services().onReset("features::currentEquipTeam", [] { features::current() = {}; });
}  // namespace
