// Caches for the dot rules held as plain fields, so a test sets exactly the state it needs.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>
#include <set>
#include <string>

#include "features/home/dot_sources.h"

namespace hometest {

// Answers the dot rules' queries from public fields that a test fills directly, with no loading
// and no network. A query reads its field at call time, so a change made between two checks shows
// in the next one. Missing entries come back as an empty optional, an empty list or a fixed
// fallback number, depending on the query. The fields are independent: nothing checks that a team
// member, its pack entry and its record agree, so a test has to set up each one that its rule
// reads. The holiday times run the other way, being written through the interface and kept for the
// test to look at.
class FakeDotSources : public features::home::DotSources {
public:
    // Separate from the team map: with this left true and the map empty, the team exists but holds
    // nobody.
    bool heroTeam = true;
    bool equipTeam = true;
    // Team index -> pack position.
    std::map<int, int> team;
    // Keyed by pack position, while the records below are keyed by hero id. A rule goes from team
    // index to pack position to hero id to record, so a hero usually needs entries in several
    // maps. AdviceTest's hero(2, 4), for example, puts id 2002 at pack position 2 and a record
    // under 2002.
    std::map<int, features::home::DotHero> heroes;
    // Owned heroes beyond the team's (counted by the empty-position rule).
    int extraOwned = 0;
    std::map<int, features::home::DotHeroRecord> records;
    std::map<int, std::int64_t> levelExp;
    int level = 30;
    std::int64_t silver = 0;
    std::map<int, int> souls;
    std::map<std::string, int> unlock;
    // Feeds itemCount only. The count of unworn items is summed from the bag grids instead, so a
    // test whose rule reads both has to fill both.
    std::map<int, int> items;
    std::string scene = "map_zhuye_01";

    bool hasHeroTeam() const override { return heroTeam; }
    bool hasEquipTeam() const override { return equipTeam; }
    int teamHeroCount() const override { return static_cast<int>(team.size()); }
    // An index with no entry gives -1, so 0 remains usable as a real pack position.
    int packPosAtTeamIndex(int teamPos) const override {
        auto it = team.find(teamPos);
        return it == team.end() ? -1 : it->second;
    }
    std::optional<features::home::DotHero> heroAtPack(int packPos) const override {
        auto it = heroes.find(packPos);
        if (it == heroes.end()) return std::nullopt;
        return it->second;
    }
    // Counts the listed heroes, team members included, plus the extra number. With two entries and
    // extraOwned at 3 this gives 5, while ownedHeroes still lists two, because the extras have no
    // id or position.
    int heroPackageCount() const override { return static_cast<int>(heroes.size()) + extraOwned; }
    std::optional<features::home::DotHeroRecord> heroRecord(int heroId) const override {
        auto it = records.find(heroId);
        if (it == records.end()) return std::nullopt;
        return it->second;
    }
    // A level without an entry gives no value, which the caller can tell apart from a stored
    // requirement of 0.
    std::optional<std::int64_t> heroLevelExp(int lvl) const override {
        auto it = levelExp.find(lvl);
        if (it == levelExp.end()) return std::nullopt;
        return it->second;
    }
    int playerLevel() const override { return level; }
    std::int64_t playerSilver() const override { return silver; }
    int soulCount(int soulId) const override {
        auto it = souls.find(soulId);
        return it == souls.end() ? 0 : it->second;
    }
    // A key that was not set unlocks at 100, above the default player level of 30, so a feature
    // stays locked until the test gives it a level.
    int unlockLevel(const std::string& key) const override {
        auto it = unlock.find(key);
        return it == unlock.end() ? 100 : it->second;
    }
    int itemCount(int itemId) const override {
        auto it = items.find(itemId);
        return it == items.end() ? 0 : it->second;
    }
    std::string currentScene() const override { return scene; }

    std::map<int, features::home::DotAwakening> awakening;       // by pack position
    std::map<int, features::home::DotAwakeRecord> awakeRecords;  // by series id
    std::map<int, features::home::DotRecipe> recipes;
    std::set<int> soulItems;
    std::optional<features::home::DotAwakening> heroAwakening(int packPos) const override {
        auto it = awakening.find(packPos);
        if (it == awakening.end()) return std::nullopt;
        return it->second;
    }
    // The two unnamed arguments are ignored, so one record per series answers for whatever values
    // the caller passes there.
    std::optional<features::home::DotAwakeRecord> awakeRecord(int seriesId, int,
                                                              int) const override {
        auto it = awakeRecords.find(seriesId);
        if (it == awakeRecords.end()) return std::nullopt;
        return it->second;
    }
    std::optional<features::home::DotRecipe> awakeRecipe(int itemId) const override {
        auto it = recipes.find(itemId);
        if (it == recipes.end()) return std::nullopt;
        return it->second;
    }
    bool isSoulItem(int itemId) const override { return soulItems.contains(itemId); }

    // Not derived from the souls map: soulCount reads that one and soulStacks reads this one.
    std::vector<std::pair<int, int>> stacks;  // soul package
    std::map<int, features::home::DotSoulRecord> soulRecords;
    std::set<int> petSouls;
    // Set apart from the team's size, so a test creates a free slot by making this larger than the
    // team map, and a full team by making them equal.
    int openSlots = 6;
    // Pairs of pack position and hero id, in ascending pack position because the map is ordered.
    std::vector<std::pair<int, int>> ownedHeroes() const override {
        std::vector<std::pair<int, int>> out;
        for (const auto& [pos, hero] : heroes) out.emplace_back(pos, hero.heroId);
        return out;
    }
    int openTeamSlots() const override { return openSlots; }
    std::vector<std::pair<int, int>> soulStacks() const override { return stacks; }
    std::optional<features::home::DotSoulRecord> soulRecord(int soulId) const override {
        auto it = soulRecords.find(soulId);
        if (it == soulRecords.end()) return std::nullopt;
        return it->second;
    }
    bool isPetSoul(int itemId) const override { return petSouls.contains(itemId); }

    // Held apart from the bag map further down; adding a grid there does not add its id here.
    std::vector<int> bagItems;  // item ids of the bag's Item grids, in order
    std::map<int, int> boxes;   // box item id -> the item that opens it
    std::vector<int> bagItemGridIds() const override { return bagItems; }

    std::map<int, features::home::DotActive> actives;
    std::vector<int> battles;  // activity battles, lucky cat excluded
    std::map<int, features::home::DotBattleRecommend> recommends;
    int maxPower = 0;
    std::optional<int> luckyCat;  // none: its information has not arrived
    // Types 1 to 8 start open, so a test closes one by erasing it. A number outside the set, such
    // as 9, reads as closed.
    std::set<int> openPvp = {1, 2, 3, 4, 5, 6, 7, 8};
    std::optional<features::home::DotActive> active(int activeId) const override {
        auto it = actives.find(activeId);
        if (it == actives.end()) return std::nullopt;
        return it->second;
    }
    std::vector<int> activeBattleIds() const override { return battles; }
    std::optional<features::home::DotBattleRecommend> activeBattleRecommend(
        int activeId) const override {
        auto it = recommends.find(activeId);
        if (it == recommends.end()) return std::nullopt;
        return it->second;
    }
    int playerMaxPower() const override { return maxPower; }
    std::optional<int> luckyCatMaxTimes() const override { return luckyCat; }
    bool pvpOpen(int pvpType) const override { return openPvp.contains(pvpType); }
    std::optional<int> boxOpener(int itemId) const override {
        auto it = boxes.find(itemId);
        if (it == boxes.end()) return std::nullopt;
        return it->second;
    }

    // The worn items and the bag of the item dots and the better-item notices.
    std::map<int, features::home::DotGrid> bag;  // by bag position
    // An item id missing from this map belongs to no wear position, so its grids appear in none of
    // the equipment lists even when they are in the bag. The next two maps work the same way for
    // keepsake slots and item types.
    std::map<int, int> equipPosOf;         // equipment item id -> wear position
    std::map<int, int> tokenSlotOf;        // keepsake item id -> keepsake slot
    std::map<int, int> itemTypeOf;         // item id -> client item type (13, 14)
    // The key is the team position followed by the wear position or slot. The value is a bag
    // position for equipment and keepsakes, but a position in the jewel package for jewels.
    std::map<std::pair<int, int>, int> wornEquips, wornTokens, wornJewels;  // (slot, index)
    std::map<int, features::home::DotGrid> jewels;  // jewel package by position
    std::int64_t jlExp = 0;
    std::map<int, features::home::DotEquipRecord> equipRecords;
    std::map<std::pair<int, int>, int> upgradeCosts;  // (wear position, level)
    std::map<int, int> evoStatus;
    std::map<std::pair<int, int>, features::home::DotTokenLevel> tokenLevels;  // (item, level)
    std::map<std::pair<int, int>, std::string> refineMaterials;          // (item, degree)
    std::map<int, int> propertyTypes, colors;
    std::map<int, features::home::DotGem> gems;
    std::map<int, std::vector<features::home::DotXinji>> xinjis;  // by pack position
    std::map<int, int> xinjiUnlock;
    std::map<std::pair<int, int>, int> xinjiExp;  // (scheme, level)
    std::int64_t playerXinji = 0;

    // Returns a copy, so the result stays valid if the test changes the map afterwards. K is
    // deduced from the map alone when the key is written in braces, which is why callers can pass
    // a pair key as {teamPos, slot}.
    template <typename K, typename V>
    static std::optional<V> find(const std::map<K, V>& m, const K& key) {
        auto it = m.find(key);
        if (it == m.end()) return std::nullopt;
        return it->second;
    }
    // Reverse lookup from a pack position to the team position wearing it, or -1 if nobody does.
    // It returns the first half of the key, not the slot: with {2, 1} mapped to 7, asking for 7
    // gives 2. If a position is entered twice, the smallest key wins.
    static int wearer(const std::map<std::pair<int, int>, int>& worn, int packPos) {
        for (const auto& [key, pos] : worn)
            if (pos == packPos) return key.first;
        return -1;
    }
    // Collects the bag grids whose item id maps to the given value, in ascending bag position.
    // Worn grids are included, since the worn maps are not consulted.
    std::vector<features::home::DotGrid> gridsWhere(const std::map<int, int>& kindOf,
                                                    int value) const {
        std::vector<features::home::DotGrid> out;
        // An empty optional never equals a number, so an item without a mapping is skipped even
        // when the value asked for is 0 or -1.
        for (const auto& [pos, grid] : bag)
            if (find(kindOf, grid.itemId) == value) out.push_back(grid);
        return out;
    }
    std::optional<features::home::DotGrid> bagGrid(int packPos) const override {
        return find(bag, packPos);
    }
    std::vector<features::home::DotGrid> equipGridsForPos(int wearPos) const override {
        return gridsWhere(equipPosOf, wearPos);
    }
    std::vector<features::home::DotGrid> tokenGridsForSlot(int slot) const override {
        return gridsWhere(tokenSlotOf, slot);
    }
    std::optional<std::vector<features::home::DotGrid>> bagGridsOfType(
        int itemType) const override {
        std::vector<features::home::DotGrid> out = gridsWhere(itemTypeOf, itemType);
        // No match becomes an empty optional, so a caller never gets an empty list here, unlike
        // the equipment and keepsake queries above.
        if (out.empty()) return std::nullopt;
        return out;
    }
    // Adds up stack sizes, not grids, and leaves out a worn grid with its whole stack. With 3
    // pieces at position 1 and 2 at a worn position 4, the result is 3. The test is for below zero
    // because team position 0 is a valid wearer.
    int itemCountNotWorn(int itemId) const override {
        int count = 0;
        for (const auto& [pos, grid] : bag)
            if (grid.itemId == itemId && wearer(wornEquips, pos) < 0 && wearer(wornTokens, pos) < 0)
                count += grid.num;
        return count;
    }
    int equipPackPosAtTeamPos(int teamPos, int wearPos) const override {
        return find(wornEquips, {teamPos, wearPos}).value_or(-1);
    }
    int equipTeamPosAtPackPos(int packPos) const override { return wearer(wornEquips, packPos); }
    int tokenPackPosAtTeamPos(int teamPos, int slot) const override {
        return find(wornTokens, {teamPos, slot}).value_or(-1);
    }
    int tokenTeamPosAtPackPos(int packPos) const override { return wearer(wornTokens, packPos); }
    std::optional<std::vector<std::pair<int, int>>> tokenPosList(int teamPos) const override {
        // Only team positions 0 to 5 exist. Outside them there is no value, while a valid position
        // wearing nothing gives an empty list.
        if (teamPos < 0 || teamPos > 5) return std::nullopt;
        std::vector<std::pair<int, int>> out;
        for (const auto& [key, pos] : wornTokens)
            if (key.first == teamPos) out.emplace_back(key.second, pos);
        return out;
    }
    int jewelPackPosAtTeamPos(int teamPos, int slot) const override {
        return find(wornJewels, {teamPos, slot}).value_or(-1);
    }
    // Follows each worn jewel from its package position to its grid, then by item id to its gem
    // record. A jewel with either link missing is left out, and two gems of one type are listed
    // twice.
    std::vector<int> jewelWearTypes(int teamPos) const override {
        std::vector<int> types;
        for (const auto& [key, pos] : wornJewels) {
            if (key.first != teamPos) continue;
            auto jewel = find(jewels, pos);
            auto gem = jewel ? find(gems, jewel->itemId) : std::nullopt;
            if (gem) types.push_back(gem->gemType);
        }
        return types;
    }
    std::optional<features::home::DotGrid> jewelGrid(int jewelPos) const override {
        return find(jewels, jewelPos);
    }
    std::int64_t refineExp() const override { return jlExp; }
    std::optional<features::home::DotEquipRecord> equipRecord(int itemId) const override {
        return find(equipRecords, itemId);
    }
    // The last argument is ignored. A cost that was not set reads as 0, the same as a free
    // upgrade, so a test about affordability needs an entry for the exact wear position and level.
    int upgradeCostSilver(int wearPos, int lvl, int) const override {
        return find(upgradeCosts, {wearPos, lvl}).value_or(0);
    }
    int equipEvoStatus(int itemId) const override { return find(evoStatus, itemId).value_or(-1); }
    std::optional<features::home::DotTokenLevel> tokenLevel(int itemId, int lvl) const override {
        return find(tokenLevels, {itemId, lvl});
    }
    std::optional<std::string> tokenRefineMaterials(int keepsakeId, int degree) const override {
        return find(refineMaterials, {keepsakeId, degree});
    }
    std::optional<int> tokenPropertyType(int itemId) const override {
        return find(propertyTypes, itemId);
    }
    std::optional<int> itemColor(int itemId) const override { return find(colors, itemId); }
    std::optional<features::home::DotGem> gemRecord(int itemId) const override {
        return find(gems, itemId);
    }
    // A position without an entry and one with an empty list look the same to the caller.
    std::vector<features::home::DotXinji> heroXinjis(int packPos) const override {
        return find(xinjis, packPos).value_or(std::vector<features::home::DotXinji>{});
    }
    // Falls back to 100 like unlockLevel, so slots start out locked at the default level.
    int xinjiUnlockLevel(int slot) const override { return find(xinjiUnlock, slot).value_or(100); }
    std::optional<int> xinjiLevelExp(int id, int lvl) const override { return find(xinjiExp, {id, lvl}); }
    std::int64_t playerXinjiExp() const override { return playerXinji; }

    bool layoutOpen = false, propInBag = false;
    std::set<int> finished;
    std::map<int, std::pair<int, int>> holidayTimes;  // activity -> (start, end)
    // A second call for the same activity replaces the earlier pair, so the test sees the last
    // times set.
    void setHolidayTimes(int activeId, int start, int end) override {
        holidayTimes[activeId] = {start, end};
    }
    bool holidayLayoutOpen() const override { return layoutOpen; }
    bool holidayPropInBag() const override { return propInBag; }
    bool holidayFinished(int activeId) const override { return finished.contains(activeId); }
};

}  // namespace hometest
