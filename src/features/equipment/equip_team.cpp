#include "features/equipment/equip_team.h"

#include <algorithm>
#include <string>

#include "app/app_state.h"
#include "app/player_data.h"
#include "app/session_handlers.h"
#include "engine/log.h"
#include "features/items/pack_data.h"

namespace features {

namespace {

void takeLists(const module_hero::PBHeroPropsPosList& list, int teamPos, std::map<int, int>& map,
               std::optional<module_hero::PBHeroPropsPosList>& slot) {
    for (const module_hero::PBHeroPropsPos& entry : list.props_list()) {
        map[entry.props_pos()] = teamPos;  // a later slot replaces an earlier mapping
    }
    slot = list;
}

// The lowest level among a full set's worn records; 0 for fewer than four entries.
template <typename Find>
int resonateInput(const std::optional<module_hero::PBHeroPropsPosList>& list, Find find) {
    if (!list || list->props_list_size() < EquipTeam::kFullSet) return 0;
    int lowest = EquipTeam::kNoRecordLevel;
    for (const module_hero::PBHeroPropsPos& entry : list->props_list()) {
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

EquipTeam::EquipTeam(const module_hero::PBHeroTeamList& team) {
    for (const module_hero::PBHeroTeam& entry : team.hero_team()) {
        const int slot = entry.team_pos();
        if (slot < 0 || slot >= kTeamSlots) continue;
        const auto index = static_cast<std::size_t>(slot);
        if (entry.has_equip_list()) {
            takeLists(entry.equip_list(), slot, mPackTeamPos, mEquipTeamPoses[index]);
        }
        if (entry.has_keepsake_list()) {
            takeLists(entry.keepsake_list(), slot, mPackTokenPos, mTokenTeamPoses[index]);
        }
        if (entry.has_jewel_list()) {
            takeLists(entry.jewel_list(), slot, mPackJewelPos, mJewelTeamPoses[index]);
        }
    }
    app::PlayerData::Instance().calcRolePower();
}

const module_hero::PBHeroPropsPosList* EquipTeam::listAt(const Lists& lists, int index) {
    if (index < 0 || index >= kTeamSlots) return nullptr;
    const auto& slot = lists[static_cast<std::size_t>(index)];
    return slot ? &*slot : nullptr;
}

int EquipTeam::teamPosIn(const std::map<int, int>& map, int packPos) {
    auto it = map.find(packPos);
    return it == map.end() ? -1 : it->second;
}

const module_hero::PBHeroPropsPosList* EquipTeam::getEquipPosAtTeamIndex(int index) const {
    return listAt(mEquipTeamPoses, index);
}
const module_hero::PBHeroPropsPosList* EquipTeam::getTokenPosAtTeamIndex(int index) const {
    return listAt(mTokenTeamPoses, index);
}
const module_hero::PBHeroPropsPosList* EquipTeam::getJewelPosAtTeamIndex(int index) const {
    return listAt(mJewelTeamPoses, index);
}
int EquipTeam::getEquipTeamPosAtPackPos(int packPos) const {
    return teamPosIn(mPackTeamPos, packPos);
}
int EquipTeam::getTokenTeamPosAtPackPos(int packPos) const {
    return teamPosIn(mPackTokenPos, packPos);
}
int EquipTeam::getJewelTeamPosAtPackPos(int packPos) const {
    return teamPosIn(mPackJewelPos, packPos);
}
int EquipTeam::getAlreadyEquipedNum() const {
    return static_cast<int>(mPackTeamPos.size() + mPackTokenPos.size());
}

void EquipTeam::onUpdateResonate() {
    const PackData& bag = PackData::Instance();
    for (std::size_t slot = 0; slot < kTeamSlots; ++slot) {
        GridPtr held;
        record(m_equipResonate, slot, resonateInput(mEquipTeamPoses[slot], [&](int pos) {
                   held = bag.GetPropByPos(pos);
                   return held.get();
               }));
    }
}

void EquipTeam::onUpdateJewelResonate() {
    const auto& jewels = app::PlayerData::Instance().jewelPackage;
    for (std::size_t slot = 0; slot < kTeamSlots; ++slot) {
        record(m_jewelResonate, slot,
               resonateInput(mJewelTeamPoses[slot], [&](int pos) -> const module_props::PBPropsGrid2* {
                   auto it = jewels.find(pos);
                   return it == jewels.end() ? nullptr : &it->second;
               }));
    }
}

std::unique_ptr<EquipTeam>& playerEquipTeam() {
    static std::unique_ptr<EquipTeam> team;
    return team;
}

void installEquipTeam() {
    app::RoleBaseServices& slots = app::roleBaseServices();
    slots.makeEquipTeam = [](const module_hero::PBHeroTeamList& team) {
        playerEquipTeam() = std::make_unique<EquipTeam>(team);
    };
    slots.updateResonance = [] {
        if (EquipTeam* team = playerEquipTeam().get()) {
            team->onUpdateResonate();
            team->onUpdateJewelResonate();
        }
    };
    app::addLogoutHook("EquipTeam", app::LogoutStage::Caches, [] { playerEquipTeam().reset(); });
}

}  // namespace features
