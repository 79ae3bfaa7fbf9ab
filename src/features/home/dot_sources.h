// What the notification-dot engine reads of the cached state: the player's values, the main
// team, the owned heroes, the hero tables, the bag counts and the current 3D scene. The engine
// reads through this seam only, so its rules run over fake caches in tests; the live source
// reads the player state and the configuration tables.
#pragma once

#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace features::home {

// The fields of one owned hero the dot rules read.
struct DotHero {
    int heroId = 0;
    int level = 0;
    std::int64_t exp = 0;
};

// The fields of a hero's table record the evolution rule reads.
struct DotHeroRecord {
    int nextHeroId = 0;
    int soulId = 0;
    int soulNum = 0;
    int silver = 0;
    int evoLevel = 0;
    int seriesId = 0;
    int color = 0;
    int atkType = 0;  // 1 physical, 2 magic
};

// A hero's awakening state: whether it can awaken, its star and level, and its positions.
struct DotAwakening {
    struct Pos {
        int index = 0;
        bool worn = false;
    };
    bool canWaken = false;
    int star = 0;
    int level = 0;
    std::vector<Pos> positions;
};

// The awakening record of a series, star and level: its costs and the item each position needs.
struct DotAwakeRecord {
    int costSilver = 0;
    int stuff1Id = 0, stuff1Num = 0;
    int stuff2Id = 0, stuff2Num = 0;
    std::map<int, int> idsByIndex;
};

// How an awakening item is composed: whether it needs composing, and its ingredients (id, count).
struct DotRecipe {
    bool needCombine = false;
    std::vector<std::pair<int, int>> ingredients;
};

// A soul record: the hero its souls make and how many souls that takes.
struct DotSoulRecord {
    int heroId = 0;
    int count = 0;
};

// One activity of the activity registry as the feature dots read it.
struct DotActive {
    int open = 0;
    int rawRedPoint = 0;  // the server's count
    int redPoint = 0;     // the count while the activity is unlocked for the player, else 0
    int startTime = 0;
    int endTime = 0;
};

// The first battle of an activity battle: what it recommends (1 power, 2 level) and how much.
struct DotBattleRecommend {
    int type = 0;
    int value = 0;
};

// A bag grid (or a jewel-package grid) as the item rules read it.
struct DotGrid {
    int pos = 0;
    int itemId = 0;  // props_info_id, as the bag reads it
    int num = 0;
    int param1 = 0;  // equipment and keepsakes: the level
    int param2 = 0;  // equipment: the star; keepsakes: the experience
    int refineDegree = 0;
    int maxRefineDegree = 0;
};

// The fields of an equipment record the item rules read.
struct DotEquipRecord {
    int equipQuality = 0;
    int maxStars = 0;
    int qualityLevel = 0;
};

// A keepsake's level record: the experience to reach it and the series it is bound to.
struct DotTokenLevel {
    int upgradeExp = 0;
    std::vector<int> heroSeriesIds;
};

struct DotGem {
    int gemType = 0;
    int level = 0;
    int nextGemId = 0;
};

// One entry of a hero's scheme list.
struct DotXinji {
    int id = 0;
    int level = 0;
};

class DotSources {
public:
    virtual ~DotSources() = default;

    virtual bool hasHeroTeam() const = 0;
    // The equipment team is built with the hero team from the role base.
    virtual bool hasEquipTeam() const = 0;
    // Heroes in the main team.
    virtual int teamHeroCount() const = 0;
    // The pack position at a team index, -1 when none.
    virtual int packPosAtTeamIndex(int teamPos) const = 0;
    virtual std::optional<DotHero> heroAtPack(int packPos) const = 0;
    // Owned heroes (the hero package's count).
    virtual int heroPackageCount() const = 0;
    virtual std::optional<DotHeroRecord> heroRecord(int heroId) const = 0;
    // The experience at which a hero level begins, from the hero experience table.
    virtual std::optional<std::int64_t> heroLevelExp(int level) const = 0;
    virtual int playerLevel() const = 0;
    virtual std::int64_t playerSilver() const = 0;
    virtual int soulCount(int soulId) const = 0;
    // The open level of a module key (100 for a key without a record).
    virtual int unlockLevel(const std::string& key) const = 0;
    // Items of an id owned, worn ones included.
    virtual int itemCount(int itemId) const = 0;
    virtual std::string currentScene() const = 0;
    virtual std::optional<DotAwakening> heroAwakening(int packPos) const = 0;
    virtual std::optional<DotAwakeRecord> awakeRecord(int seriesId, int star, int level) const = 0;
    virtual std::optional<DotRecipe> awakeRecipe(int itemId) const = 0;
    // Whether the item is a soul (a hero's or a pet's), counted from the soul package.
    virtual bool isSoulItem(int itemId) const = 0;
    // The hero package in order: (pack position, hero id).
    virtual std::vector<std::pair<int, int>> ownedHeroes() const = 0;
    // Team slots the player's level opens (1 to 6).
    virtual int openTeamSlots() const = 0;
    // The soul package's stacks in order: (soul item id, count).
    virtual std::vector<std::pair<int, int>> soulStacks() const = 0;
    virtual std::optional<DotSoulRecord> soulRecord(int soulId) const = 0;
    virtual bool isPetSoul(int itemId) const = 0;
    // The item ids of the bag's grids of item type Item (2), in the bag's order.
    virtual std::vector<int> bagItemGridIds() const = 0;
    // For a box (other-item type Box, 12): the item that opens it; none for anything else.
    virtual std::optional<int> boxOpener(int itemId) const = 0;
    // The activity of an id, none when the server never sent it.
    virtual std::optional<DotActive> active(int activeId) const = 0;
    // The activity battles' ids in the registry's order, the lucky cat left out.
    virtual std::vector<int> activeBattleIds() const = 0;
    virtual std::optional<DotBattleRecommend> activeBattleRecommend(int activeId) const = 0;
    virtual int playerMaxPower() const = 0;
    // The lucky cat's most lucky draws once its information has arrived; none before.
    virtual std::optional<int> luckyCatMaxTimes() const = 0;
    // Whether a PvP mode (1 arena, 2 plunder, ...) is open for the player.
    virtual bool pvpOpen(int pvpType) const = 0;

    // The worn items and the bag for the equipment, keepsake, jewel and scheme dots and the
    // better-item notices. By default nothing is worn, owned or recorded.
    // The bag's grid at a position.
    virtual std::optional<DotGrid> bagGrid(int packPos) const;
    // The bag's equipment of a wear position and keepsakes of a keepsake slot, worn ones included.
    virtual std::vector<DotGrid> equipGridsForPos(int wearPos) const;
    virtual std::vector<DotGrid> tokenGridsForSlot(int slot) const;
    // The bag's grids of a client item type (13 keepsakes, 14 gems); none when the bag holds
    // no such list.
    virtual std::optional<std::vector<DotGrid>> bagGridsOfType(int itemType) const;
    // Items of an id owned, worn ones left out.
    virtual int itemCountNotWorn(int itemId) const;
    // What a team slot wears (bag positions; jewels by jewel-package position), -1 when none,
    // and which slot wears a bag position, -1 when none.
    virtual int equipPackPosAtTeamPos(int teamPos, int wearPos) const;
    virtual int equipTeamPosAtPackPos(int packPos) const;
    virtual int tokenPackPosAtTeamPos(int teamPos, int slot) const;
    virtual int tokenTeamPosAtPackPos(int packPos) const;
    // A slot's keepsake entries (keepsake slot index, bag position); none past the six slots.
    virtual std::optional<std::vector<std::pair<int, int>>> tokenPosList(int teamPos) const;
    virtual int jewelPackPosAtTeamPos(int teamPos, int slot) const;
    virtual std::vector<int> jewelWearTypes(int teamPos) const;
    virtual std::optional<DotGrid> jewelGrid(int jewelPos) const;
    // The refining experience the bag holds.
    virtual std::int64_t refineExp() const;
    virtual std::optional<DotEquipRecord> equipRecord(int itemId) const;
    virtual int upgradeCostSilver(int wearPos, int level, int itemId) const;
    // -1 no next stage, 0 the first material missing, 1 a later one missing or short, 2 ready.
    virtual int equipEvoStatus(int itemId) const;
    virtual std::optional<DotTokenLevel> tokenLevel(int itemId, int level) const;
    // The materials text of a keepsake's refine degree.
    virtual std::optional<std::string> tokenRefineMaterials(int keepsakeId, int degree) const;
    // A keepsake's property type (1 or 2) from its definition.
    virtual std::optional<int> tokenPropertyType(int itemId) const;
    virtual std::optional<int> itemColor(int itemId) const;
    virtual std::optional<DotGem> gemRecord(int itemId) const;
    virtual std::vector<DotXinji> heroXinjis(int packPos) const;
    // The role level that opens a scheme slot (1 to 4).
    virtual int xinjiUnlockLevel(int slot) const;
    virtual std::optional<int> xinjiLevelExp(int xinjiId, int level) const;
    virtual std::int64_t playerXinjiExp() const;

    // The holiday events (60 the snowman, 71 the dumplings): their times are kept in the
    // player's event data; whether an event layout is open and the bag holds one of its props;
    // whether the player finished the event.
    virtual void setHolidayTimes(int activeId, int startTime, int endTime);
    virtual bool holidayLayoutOpen() const;
    virtual bool holidayPropInBag() const;
    virtual bool holidayFinished(int activeId) const;
};

// The live source: the player state, the hero tables, the module unlock table and the scene
// loader. The bag counts come from `bagItemCount` (home_least_forms.h) until the bag service
// answers them.
std::shared_ptr<DotSources> makeLiveDotSources();

}  // namespace features::home
