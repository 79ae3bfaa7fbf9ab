// The rules of the team panel's equipment tab, apart from its widgets: which free pieces
// wear-all puts on, whether upgrade-all has anything to do, the piece order they use and what
// a slot widget shows and opens. Only entries with a bag position of at least 1 count as worn:
// the login data may list an empty part with position 0.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/module_hero.pb.h"

namespace features::equipment {

// A piece of equipment in the bag as the rules read it.
struct EquipPiece {
    int packPos = 0;
    int itemId = 0;
    int color = 0;
    int level = 0;
};

// Higher colour first, then higher level; the bag position keeps the order strict.
bool EquipSortbyColor(const EquipPiece& a, const EquipPiece& b);
// Higher level first, then higher colour; the bag position keeps the order strict.
bool EquipSortbyLevel(const EquipPiece& a, const EquipPiece& b);

class EquipTabRules {
public:
    static constexpr int kParts = 4;
    // The where-to-get ids of the four wear positions.
    static int sourceIdOf(int part) { return part * 1000 + 10200; }

    enum class WearAll { Locked, Full, NoneFree, Send };
    struct WearAllPlan {
        WearAll outcome = WearAll::Locked;
        std::vector<module_hero::PBHeroPropsPos> picks;  // in part order
    };
    // `freeOf(part)`: the unworn pieces of a wear position. Locked: the slot is below the
    // equipment's open level; Full: every part already worn; NoneFree: no free piece for any
    // empty part; else the best free piece (colour, then level) for each empty part.
    static WearAllPlan planWearAll(bool locked, const module_hero::PBHeroPropsPosList* list,
                                   const std::function<std::vector<EquipPiece>(int part)>& freeOf);

    // -1: nothing worn, or a worn piece whose grid or record is missing before a piece below
    // the player's level is found; 1: a worn piece below the player's level; 0: all at the top.
    // `levelOf(packPos)`: the level of the worn grid, none when it or its record is missing.
    static int onCheckCanUp(const module_hero::PBHeroPropsPosList* list, int playerLevel,
                            const std::function<std::optional<int>(int packPos)>& levelOf);

    // Number of worn entries (bag position of at least 1).
    static int wornCount(const module_hero::PBHeroPropsPosList* list);
    // The bag position worn at a part, 0 when none.
    static int wornAt(const module_hero::PBHeroPropsPosList* list, int part);

    // What a slot widget shows, and what its click opens.
    enum class SlotState { Locked, EmptyFree, EmptyNone, Worn };
    static SlotState slotState(int playerLevel, int limitLevel, int wornPackPos, bool freePiece);
};

}  // namespace features::equipment
