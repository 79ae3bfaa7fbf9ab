// The worn-items model: for each of the six main-team slots, what the hero there wears as
// equipment (wear positions 1 to 4, by bag position), as keepsakes (slots 1 and 2, by bag
// position) and as inlaid jewels (slots 1 to 4, by jewel-package position), as the server sent
// them with the team. It answers both ways: what a slot wears, and which slot wears a grid.
// The resonance checks record each slot's resonance input level (the lowest level of a full
// set), against which later checks compare.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "protocol/module_hero.pb.h"

namespace features {

class EquipTeam {
public:
    static constexpr int kTeamSlots = 6;
    // A slot's resonance input level with no worn record found among a full set.
    static constexpr int kNoRecordLevel = 99;
    static constexpr int kFullSet = 4;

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
    const module_hero::PBHeroPropsPosList* getJewelPosAtTeamIndex(int teamPos) const;
    int getJewelTeamPosAtPackPos(int packPos) const;
    // Equipment and keepsakes worn across the team.
    int getAlreadyEquipedNum() const;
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

    // Record each slot's resonance input level (the first check after login only records).
    void onUpdateResonate();
    void onUpdateJewelResonate();
    const std::vector<int>& equipResonateInputs() const { return m_equipResonate; }
    const std::vector<int>& jewelResonateInputs() const { return m_jewelResonate; }

private:
    struct Slot {
        module_hero::PBHeroPropsPosList equips, tokens, jewels;
    };
    static int packPosAt(const module_hero::PBHeroPropsPosList& list, int index);
    int teamPosWearing(module_hero::PBHeroPropsPosList Slot::*list, int packPos) const;
    const Slot* slot(int teamPos) const;

    std::array<Slot, kTeamSlots> mSlots;
    std::vector<int> m_equipResonate;
    std::vector<int> m_jewelResonate;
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
// Null drops the team.
void setCurrentEquipTeam(std::unique_ptr<EquipTeam> team);

// The role base builds the equipment team (before it fills the bag, so the bag's first counts
// know what is worn) and runs its resonance checks; the bag asks it which grids are worn;
// logout drops it. Call before the network manager is built.
void installEquipTeam();

}  // namespace features
