/*
 * Decides what the equipment tab may do, from plain data and callbacks and without touching
 * widgets or the bag. The worn checks share one rule, a bag position of at least 1, and accept a
 * null list as nothing worn. `planWearAll` builds on them and on the colour order to pick pieces.
 */
#include "features/equipment/equip_tab_rules.h"

#include <algorithm>

namespace features::equipment {

// Colour 5 at level 10 goes before colour 4 at level 80; `EquipSortbyLevel` puts them the other
// way round.
bool EquipSortbyColor(const EquipPiece& a, const EquipPiece& b) {
    if (a.color != b.color) return a.color > b.color;
    if (a.level != b.level) return a.level > b.level;
    return a.packPos < b.packPos;
}

bool EquipSortbyLevel(const EquipPiece& a, const EquipPiece& b) {
    if (a.level != b.level) return a.level > b.level;
    if (a.color != b.color) return a.color > b.color;
    return a.packPos < b.packPos;
}

int EquipTabRules::wornCount(const module_hero::PBHeroPropsPosList* list) {
    if (!list) return 0;
    return static_cast<int>(std::count_if(list->props_list().begin(), list->props_list().end(),
                                          [](const module_hero::PBHeroPropsPos& e) { return e.props_pos() >= 1; }));
}

int EquipTabRules::wornAt(const module_hero::PBHeroPropsPosList* list, int part) {
    if (!list) return 0;
    // An entry for the part with position 0 does not end the search; a later worn one still
    // counts.
    for (const module_hero::PBHeroPropsPos& e : list->props_list())
        if (e.props_index() == part && e.props_pos() >= 1) return e.props_pos();
    return 0;
}

EquipTabRules::WearAllPlan EquipTabRules::planWearAll(
    bool locked, const module_hero::PBHeroPropsPosList* list,
    const std::function<std::vector<EquipPiece>(int part)>& freeOf) {
    WearAllPlan plan;
    if (locked) return plan;
    if (wornCount(list) >= kParts) {
        plan.outcome = WearAll::Full;
        return plan;
    }
    for (int part = 1; part <= kParts; ++part) {
        if (wornAt(list, part) >= 1) continue;
        std::vector<EquipPiece> pieces = freeOf ? freeOf(part) : std::vector<EquipPiece>{};
        // Also guards the dereference below, since `min_element` of an empty range is its end.
        if (pieces.empty()) continue;
        // The order puts the better piece first, so the minimum is the best one.
        const EquipPiece& best = *std::min_element(pieces.begin(), pieces.end(), EquipSortbyColor);
        module_hero::PBHeroPropsPos& pick = plan.picks.emplace_back();
        pick.set_props_index(part);
        pick.set_props_pos(best.packPos);
    }
    // With parts 1 and 3 worn and a free piece only for part 2, the plan is Send with one pick.
    plan.outcome = plan.picks.empty() ? WearAll::NoneFree : WearAll::Send;
    return plan;
}

int EquipTabRules::onCheckCanUp(const module_hero::PBHeroPropsPosList* list, int playerLevel,
                                const std::function<std::optional<int>(int packPos)>& levelOf) {
    if (wornCount(list) == 0) return -1;
    // The first deciding entry wins. For a player at level 40, a piece at 20 before a missing one
    // gives 1, and after it gives -1.
    for (const module_hero::PBHeroPropsPos& e : list->props_list()) {
        if (e.props_pos() < 1) continue;
        const std::optional<int> level = levelOf ? levelOf(e.props_pos()) : std::nullopt;
        if (!level) return -1;
        if (*level < playerLevel) return 1;
    }
    return 0;
}

EquipTabRules::SlotState EquipTabRules::slotState(int playerLevel, int limitLevel, int wornPackPos,
                                                  bool freePiece) {
    // The level lock comes first, so a locked slot shows as Locked even with a piece worn.
    if (playerLevel < limitLevel) return SlotState::Locked;
    if (wornPackPos >= 1) return SlotState::Worn;
    return freePiece ? SlotState::EmptyFree : SlotState::EmptyNone;
}

}  // namespace features::equipment
