/*
 * Gives the optional part of DotSources neutral answers, so a source that overrides only the pure
 * virtual methods behaves as if nothing were worn, owned or recorded. Lookups answer nullopt or an
 * empty list, counts answer 0 and positions answer -1. An override must keep these meanings, as
 * callers tell absence by them.
 */
#include "features/home/dot_sources.h"

namespace features::home {

std::optional<DotGrid> DotSources::bagGrid(int) const { return std::nullopt; }
std::vector<DotGrid> DotSources::equipGridsForPos(int) const { return {}; }
std::vector<DotGrid> DotSources::tokenGridsForSlot(int) const { return {}; }
// nullopt says the bag has no list of this type, which differs from a list that is present but
// empty.
std::optional<std::vector<DotGrid>> DotSources::bagGridsOfType(int) const { return std::nullopt; }
int DotSources::itemCountNotWorn(int) const { return 0; }
// -1 and not 0 marks an empty place, so that 0 stays usable as a position.
int DotSources::equipPackPosAtTeamPos(int, int) const { return -1; }
int DotSources::equipTeamPosAtPackPos(int) const { return -1; }
int DotSources::tokenPackPosAtTeamPos(int, int) const { return -1; }
int DotSources::tokenTeamPosAtPackPos(int) const { return -1; }
std::optional<std::vector<std::pair<int, int>>> DotSources::tokenPosList(int) const {
    return std::nullopt;
}
int DotSources::jewelPackPosAtTeamPos(int, int) const { return -1; }
std::vector<int> DotSources::jewelWearTypes(int) const { return {}; }
std::optional<DotGrid> DotSources::jewelGrid(int) const { return std::nullopt; }
std::int64_t DotSources::refineExp() const { return 0; }
std::optional<DotEquipRecord> DotSources::equipRecord(int) const { return std::nullopt; }
int DotSources::upgradeCostSilver(int, int, int) const { return 0; }
// -1 means there is no next stage; 0 would already mean that the first material is missing.
int DotSources::equipEvoStatus(int) const { return -1; }
std::optional<DotTokenLevel> DotSources::tokenLevel(int, int) const { return std::nullopt; }
std::optional<std::string> DotSources::tokenRefineMaterials(int, int) const { return std::nullopt; }
std::optional<int> DotSources::tokenPropertyType(int) const { return std::nullopt; }
std::optional<int> DotSources::itemColor(int) const { return std::nullopt; }
std::optional<DotGem> DotSources::gemRecord(int) const { return std::nullopt; }
std::vector<DotXinji> DotSources::heroXinjis(int) const { return {}; }
// 100 is also what unlockLevel answers for a key without a record, so a player below level 100
// finds the slot closed.
int DotSources::xinjiUnlockLevel(int) const { return 100; }
std::optional<int> DotSources::xinjiLevelExp(int, int) const { return std::nullopt; }
std::int64_t DotSources::playerXinjiExp() const { return 0; }
void DotSources::setHolidayTimes(int, int, int) {}
bool DotSources::holidayLayoutOpen() const { return false; }
bool DotSources::holidayPropInBag() const { return false; }
bool DotSources::holidayFinished(int) const { return false; }

}  // namespace features::home
