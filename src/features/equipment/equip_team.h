// The worn-items model: for each of the six main-team slots, what the hero there wears as
// equipment (wear positions 1 to 4, by bag position), as keepsakes (slots 1 and 2, by bag
// position) and as inlaid jewels (slots 1 to 4, by jewel-package position), as the server sent
// them with the team. It answers both ways: what a slot wears, and which slot wears a grid.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/module_hero.pb.h"

namespace features {

class EquipTeam {
public:
    static constexpr int team_slots = 6;

    // Entries for slots outside 0 to 5 are skipped with a warning.
    explicit EquipTeam(const module_hero::PBHeroTeamList& list);

    // The bag position of the equipment worn at a wear position of a slot, -1 when none.
    int getEquipPackPosAtTeamPos(int teamPos, int wearPos) const;
    // The slot wearing the equipment at a bag position, -1 when none.
    int getEquipTeamPosAtPackPos(int packPos) const;
    int getTokenPackPosAtTeamPos(int teamPos, int slot) const;
    int getTokenTeamPosAtPackPos(int packPos) const;
    // A slot's keepsake and equipment position lists; null past the six slots.
    const module_hero::PBHeroPropsPosList* getTokenPosAtTeamIndex(int teamPos) const;
    const module_hero::PBHeroPropsPosList* getEquipPosAtTeamIndex(int teamPos) const;
    // The jewel-package position of the jewel inlaid at a jewel slot, -1 when none.
    int getJewelPackPosAtTeamPos(int teamPos, int slot) const;
    // The gem types of the jewels inlaid in a slot (jewels without a grid or gem record are
    // left out).
    std::vector<int> getJewelWearTypes(int teamPos) const;
    // The refining experience in the bag: each refining material's experience times its count.
    static std::int64_t getExpJl();

    enum class Kind { Equip, Token, Jewel };
    // A wear reply's entry: what the slot wears at the entry's index becomes the entry's
    // position. Slots outside 0 to 5 are ignored.
    void setWorn(int teamPos, Kind kind, const module_hero::PBHeroPropsPos& entry);

private:
    struct Slot {
        module_hero::PBHeroPropsPosList equips, tokens, jewels;
    };
    static int packPosAt(const module_hero::PBHeroPropsPosList& list, int index);
    int teamPosWearing(module_hero::PBHeroPropsPosList Slot::*list, int packPos) const;
    const Slot* slot(int teamPos) const;

    std::array<Slot, team_slots> mSlots;
};

// The evolution state of a piece of equipment: -1 no next stage, 0 the first material missing,
// 1 a later material missing or short, 2 ready.
class EquipConfigDataTool {
public:
    static int GetEquipEvoStatus(int itemId);
};

// The equipment team of the current player state: null before the role base made one, and
// again once that player state was dropped (a logout).
EquipTeam* currentEquipTeam();
void setCurrentEquipTeam(std::unique_ptr<EquipTeam> team);

// Builds the equipment team with the hero team from the role base, and lets the bag ask which
// grids are worn. Call before the network manager is built, after the bag installed its slot.
void installEquipTeam();

}  // namespace features
