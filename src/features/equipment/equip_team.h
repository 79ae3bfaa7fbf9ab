// The worn-items model: for each of the six main-team slots, what the hero there wears as
// equipment (wear positions 1 to 4, by bag position), as keepsakes (slots 1 and 2, by bag
// position) and as inlaid jewels (slots 1 to 4, by jewel-package position), as the server sent
// them with the team and its wear replies. It answers both ways: what a slot wears, and which
// slot wears a grid. The resonance checks keep each slot's highest resonance level since login
// and announce a rise above it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/equipment/equip_config_data_tool.h"
#include "protocol/module_hero.pb.h"

namespace features::equipment {

class EquipTeam {
public:
    // Spelled as the game's data names them: slots, keepsakes and jewels per slot.
    static constexpr int team_Equips = 6;
    static constexpr int team_Toekn = 2;
    static constexpr int team_Jewel = 4;
    static constexpr int kTeamSlots = team_Equips;
    // Worn pieces a slot needs for resonance.
    static constexpr int kFullSet = 4;
    // Refine stars per sun in the refine-level icons, and the two icons.
    static constexpr int changeLevel = 5;
    static constexpr const char* mSunIcon = "icon_sun1";
    static constexpr const char* mStarIcon = "icon_xin1";

    // Entries for slots outside 0 to 5 are skipped with a warning. Reads no item records.
    explicit EquipTeam(const module_hero::PBHeroTeamList& list);

    // The bag position of the first entry at a wear position of a slot, -1 when none (a result
    // below 1 means nothing worn).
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
    // Bag positions worn as equipment plus those worn as keepsakes, across the team.
    int getAlreadyEquipedNum() const;
    // The jewel-package position of the jewel inlaid at a jewel slot, -1 when none.
    int getJewelPackPosAtTeamPos(int teamPos, int slot) const;
    // The gem types of the jewels inlaid in a slot, in list order (jewels without a package or
    // gem record are left out).
    std::vector<int> getJewelWearTypes(int teamPos) const;
    // The refining experience in the bag: each refining material's experience times its count.
    static std::int64_t getExpJl();

    // One wear entry for a slot: the entry of the same index is replaced (removed when its
    // position is below 1), a new index with a position of at least 1 is appended, and the
    // position maps to the slot. A position worn elsewhere leaves its old place; a mapping is
    // dropped only when it points at this slot. A slot outside 0 to 5 is logged and ignored.
    void onSetEquip(int teamPos, const module_hero::PBHeroPropsPos& props);
    void onSetToken(int teamPos, const module_hero::PBHeroPropsPos& props);
    void onSetJewel(int teamPos, const module_hero::PBHeroPropsPos& props);

    enum class Kind { Equip, Token, Jewel };
    // The set operation of `kind`.
    void setWorn(int teamPos, Kind kind, const module_hero::PBHeroPropsPos& entry);

    // The resonance checks of every slot. The first check after login only records; later ones
    // announce a level above the highest recorded (EQUIP_RESONATE_NOTIFY) and record it.
    void onUpdateResonate();
    void onUpdateJewelResonate();
    // Post the announcement of a resonance level (`teamPos` is not used).
    void onGetResonateInfo(int teamPos, int resonateLevel) const;
    void onGetJewelResonateInfo(int teamPos, int resonateLevel) const;
    // A slot's resonance input: 0 with fewer than four worn entries (positions of at least 1) or
    // without any record among them; otherwise the lowest level among the records found.
    int equipResonateInput(int teamPos) const;
    int jewelResonateInput(int teamPos) const;
    // The recorded resonance levels, one per slot once the first check ran.
    const std::vector<int>& resonateLevels() const { return TeamToResonateLevels; }
    const std::vector<int>& jewelResonateLevels() const { return TeamJewelToResonateLevels; }

    // "name+value": the attribute's name and its value, a percentage inside
    // "EquipProps_PropsValue0"; none for an attribute without a property record.
    static std::optional<std::string> GetValueProper(int propertyId, int provalue);
    // A value in hundredths as a number: no, one or two decimals as `value` is a multiple of
    // 100, of 10, or neither. The float is the shown number; `value` chooses the decimals.
    static std::string getProperity(float h, int value);
    static std::string getProperity(int value);
    // The icons of a refine level: level / 5 suns, then level % 5 stars; none below 1.
    static std::vector<std::string> getEquipJlLevel(int level);

private:
    using List = module_hero::PBHeroPropsPosList;
    using Lists = std::array<List, kTeamSlots>;
    using PackMap = std::map<int, int>;  // pack position -> team slot

    void set(Lists& lists, PackMap& map, int teamPos, const module_hero::PBHeroPropsPos& props,
             const char* kind);
    static int firstPosAt(const Lists& lists, int teamPos, int index);
    static int mapped(const PackMap& map, int packPos);
    template <typename Find>
    static int resonateInput(const List& list, Find find);
    static bool record(std::vector<int>& levels, std::size_t slot, int level);

    Lists mEquipTeamPoses;
    PackMap mPackTeamPos;
    std::vector<int> TeamToResonateLevels;
    std::vector<int> TeamJewelToResonateLevels;
    Lists mTokenTeamPoses;
    PackMap mPackTokenPos;
    Lists mJewelTeamPoses;
    PackMap mPackJewelPos;
    static constexpr float percentParm = 0.01f;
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

}  // namespace features::equipment
