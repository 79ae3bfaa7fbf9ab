// What the notification-dot engine reads of the cached state: the player's values, the main
// team, the owned heroes, the hero tables, the bag counts and the current 3D scene. The engine
// reads through this seam only, so its rules run over fake caches in tests; the live source
// reads the player state and the configuration tables.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui::home {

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
};

// The live source: the player state, the hero tables, the module unlock table and the scene
// loader. The bag counts come from `bagItemCount` (home_least_forms.h) until the bag service
// answers them.
std::shared_ptr<DotSources> makeLiveDotSources();

}  // namespace ui::home
