// What the team wears: per team slot the equipment, keepsake and jewel lists the server sent,
// and the reverse maps from a bag (or jewel package) position to the slot wearing it. The role
// base builds it at every login; the resonance checks then record each slot's resonance input
// level (the lowest level of a full set), against which later checks compare.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "protocol/module_core.pb.h"
#include "protocol/module_hero.pb.h"

namespace features {

class EquipTeam {
public:
    static constexpr int kTeamSlots = 6;
    // A slot's resonance input level with no worn record found among a full set.
    static constexpr int kNoRecordLevel = 99;
    static constexpr int kFullSet = 4;

    // Builds the three lists and maps from the team list, then recomputes the role's power.
    explicit EquipTeam(const module_hero::PBHeroTeamList& team);

    // The slot's list, or null.
    const module_hero::PBHeroPropsPosList* getEquipPosAtTeamIndex(int index) const;
    const module_hero::PBHeroPropsPosList* getTokenPosAtTeamIndex(int index) const;
    const module_hero::PBHeroPropsPosList* getJewelPosAtTeamIndex(int index) const;
    // The slot wearing the position, or -1.
    int getEquipTeamPosAtPackPos(int packPos) const;
    int getTokenTeamPosAtPackPos(int packPos) const;
    int getJewelTeamPosAtPackPos(int packPos) const;
    int getAlreadyEquipedNum() const;

    // Record each slot's resonance input level (the first check after login only records).
    void onUpdateResonate();
    void onUpdateJewelResonate();
    const std::vector<int>& equipResonateInputs() const { return m_equipResonate; }
    const std::vector<int>& jewelResonateInputs() const { return m_jewelResonate; }

private:
    using Lists = std::array<std::optional<module_hero::PBHeroPropsPosList>, kTeamSlots>;
    static int teamPosIn(const std::map<int, int>& map, int packPos);
    static const module_hero::PBHeroPropsPosList* listAt(const Lists& lists, int index);

    Lists mEquipTeamPoses;
    Lists mTokenTeamPoses;
    Lists mJewelTeamPoses;
    std::map<int, int> mPackTeamPos;
    std::map<int, int> mPackTokenPos;
    std::map<int, int> mPackJewelPos;
    std::vector<int> m_equipResonate;
    std::vector<int> m_jewelResonate;
};

// The equipment team of the logged-in player (the player state's `equipTeam`), or null.
std::unique_ptr<EquipTeam>& playerEquipTeam();

// The role base builds the equipment team and runs its first resonance checks; logout drops it.
void installEquipTeam();

}  // namespace features
