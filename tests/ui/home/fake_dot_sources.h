// Caches for the dot rules held as plain fields, so a test sets exactly the state it needs.
#pragma once

#include <map>
#include <set>
#include <string>

#include "ui/home/dot_sources.h"

namespace hometest {

// Answers each query straight from its fields, with no rules of its own. A missing entry gives an
// empty optional where the query allows one and otherwise a fixed value: -1 for a team place, 0
// for counts, 100 for an unlock level. A fresh object has both teams loaded but empty.
class FakeDotSources : public ui::home::DotSources {
public:
    // Set to false to play the state in which the team's data is not there; the team map itself is
    // not emptied by this.
    bool heroTeam = true;
    bool equipTeam = true;
    // Team index -> pack position.
    std::map<int, int> team;
    // Keyed by pack position, not by hero id. The team map points into it, so a team place whose
    // position has no entry here yields no hero.
    std::map<int, ui::home::DotHero> heroes;
    // Owned heroes beyond the team's (counted by the empty-position rule).
    int extraOwned = 0;
    // Keyed by hero id, so heroes of the same id at different pack positions share one record.
    std::map<int, ui::home::DotHeroRecord> records;
    // Level to experience; a level without an entry has no value, which differs from a value of 0.
    std::map<int, std::int64_t> levelExp;
    int level = 30;
    std::int64_t silver = 0;
    std::map<int, int> souls;
    std::map<std::string, int> unlock;
    std::map<int, int> items;
    std::string scene = "map_zhuye_01";

    bool hasHeroTeam() const override { return heroTeam; }
    bool hasEquipTeam() const override { return equipTeam; }
    // Counts the filled places only: a team with entries at 0 and 3 gives 2, not 4.
    int teamHeroCount() const override { return static_cast<int>(team.size()); }
    // An empty team place gives -1, which a rule has to check before it looks in the pack.
    int packPosAtTeamIndex(int teamPos) const override {
        auto it = team.find(teamPos);
        return it == team.end() ? -1 : it->second;
    }
    std::optional<ui::home::DotHero> heroAtPack(int packPos) const override {
        auto it = heroes.find(packPos);
        if (it == heroes.end()) return std::nullopt;
        return it->second;
    }
    // Three entries in heroes and extraOwned = 2 give 5. The extra ones raise this count only and
    // do not appear in ownedHeroes.
    int heroPackageCount() const override { return static_cast<int>(heroes.size()) + extraOwned; }
    std::optional<ui::home::DotHeroRecord> heroRecord(int heroId) const override {
        auto it = records.find(heroId);
        if (it == records.end()) return std::nullopt;
        return it->second;
    }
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
    // A key that was not set asks for level 100, above the default player level of 30, so a test
    // has to enter the features it wants within reach.
    int unlockLevel(const std::string& key) const override {
        auto it = unlock.find(key);
        return it == unlock.end() ? 100 : it->second;
    }
    int itemCount(int itemId) const override {
        auto it = items.find(itemId);
        return it == items.end() ? 0 : it->second;
    }
    std::string currentScene() const override { return scene; }

    std::map<int, ui::home::DotAwakening> awakening;  // by pack position
    std::map<int, ui::home::DotAwakeRecord> awakeRecords;  // by series id
    std::map<int, ui::home::DotRecipe> recipes;
    std::set<int> soulItems;
    std::optional<ui::home::DotAwakening> heroAwakening(int packPos) const override {
        auto it = awakening.find(packPos);
        if (it == awakening.end()) return std::nullopt;
        return it->second;
    }
    // Only the series id selects the record. The other two arguments are ignored, so a test cannot
    // hold different records for one series.
    std::optional<ui::home::DotAwakeRecord> awakeRecord(int seriesId, int, int) const override {
        auto it = awakeRecords.find(seriesId);
        if (it == awakeRecords.end()) return std::nullopt;
        return it->second;
    }
    std::optional<ui::home::DotRecipe> awakeRecipe(int itemId) const override {
        auto it = recipes.find(itemId);
        if (it == recipes.end()) return std::nullopt;
        return it->second;
    }
    bool isSoulItem(int itemId) const override { return soulItems.contains(itemId); }

    std::vector<std::pair<int, int>> stacks;  // soul package
    std::map<int, ui::home::DotSoulRecord> soulRecords;
    std::set<int> petSouls;
    // Set separately from the team map, so a test can have open places without heroes in them.
    int openSlots = 6;
    // Pairs of pack position and hero id, in rising order of position because the map is sorted;
    // the order in which a test adds heroes has no effect.
    std::vector<std::pair<int, int>> ownedHeroes() const override {
        std::vector<std::pair<int, int>> out;
        for (const auto& [pos, hero] : heroes) out.emplace_back(pos, hero.heroId);
        return out;
    }
    int openTeamSlots() const override { return openSlots; }
    // Returned in the order the test gave, with duplicates kept, so several stacks of one soul can
    // be played.
    std::vector<std::pair<int, int>> soulStacks() const override { return stacks; }
    std::optional<ui::home::DotSoulRecord> soulRecord(int soulId) const override {
        auto it = soulRecords.find(soulId);
        if (it == soulRecords.end()) return std::nullopt;
        return it->second;
    }
    bool isPetSoul(int itemId) const override { return petSouls.contains(itemId); }

    std::vector<int> bagItems;  // item ids of the bag's Item grids, in order
    std::map<int, int> boxes;   // box item id -> the item that opens it
    // Repeated ids stay repeated, one for each grid. The list is not tied to the items map, so a
    // test that needs both the grid and the count fills in both.
    std::vector<int> bagItemGridIds() const override { return bagItems; }

    std::map<int, ui::home::DotActive> actives;
    std::vector<int> battles;  // activity battles, lucky cat excluded
    std::map<int, ui::home::DotBattleRecommend> recommends;
    int maxPower = 0;
    std::optional<int> luckyCat;  // none: its information has not arrived
    // All eight types are open at first; a test closes one by erasing it.
    std::set<int> openPvp = {1, 2, 3, 4, 5, 6, 7, 8};
    std::optional<ui::home::DotActive> active(int activeId) const override {
        auto it = actives.find(activeId);
        if (it == actives.end()) return std::nullopt;
        return it->second;
    }
    // Ids only. The details come from actives and recommends, so an id listed here without an
    // entry there gives an empty optional.
    std::vector<int> activeBattleIds() const override { return battles; }
    std::optional<ui::home::DotBattleRecommend> activeBattleRecommend(int activeId) const override {
        auto it = recommends.find(activeId);
        if (it == recommends.end()) return std::nullopt;
        return it->second;
    }
    int playerMaxPower() const override { return maxPower; }
    // An empty value and 0 are different answers: the first means nothing is known yet, the second
    // a known maximum of none.
    std::optional<int> luckyCatMaxTimes() const override { return luckyCat; }
    bool pvpOpen(int pvpType) const override { return openPvp.contains(pvpType); }
    // Empty for an item that is not entered as a box.
    std::optional<int> boxOpener(int itemId) const override {
        auto it = boxes.find(itemId);
        if (it == boxes.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace hometest
