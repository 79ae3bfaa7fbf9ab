// The world boss world: one boss whose hit points every account online shares, each fight
// computed here (a fixed damage, raised by the inspirations), a cooldown after each fight that
// gold clears, gold and token inspirations each up to its limit, and the damage ranking. After a fight every
// account online hears of the boss's hit points and the ranking. Fights in the cooldown, after
// the boss fell, and inspirations past the limit or without the gold or the token are refused
// with the world boss's error codes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace module_boss {
class PBWorldBossDamageRank;
}

namespace testserver {

struct WorldBossWorldSettings {
    std::int32_t bossId = 1;
    std::int32_t bossHp = 100000;
    std::int32_t damagePerFight = 1000;
    std::int32_t cooldownSeconds = 60;
    std::int32_t clearCdCost = 10;
    std::int32_t inspirePrice = 20;
    std::int32_t inspireMax = 2;
    std::int32_t inspireBuff = 1000;  // hundredths of a per cent per inspiration
    // The token inspirations: each takes one inspiration token from the bag.
    std::int32_t tokenInspireMax = 5;
    std::int32_t tokenInspireBuff = 500;
};

// The item a token inspiration takes.
inline constexpr std::int32_t kWorldBossInspireToken = 21542;
// The sample's inspiration tokens: three, so that the token inspiration can be played.
void addWorldBossSample(PlayerState& player);

class WorldBossWorld : public WorldModule {
public:
    explicit WorldBossWorld(GameWorld& world, WorldBossWorldSettings settings = {});
    std::string name() const override { return "worldboss"; }
    std::int32_t bossHp() const;
    std::int64_t damageOf(const std::string& account) const;
    // The server's clock in Unix seconds moves on by the seconds given.
    void advance(std::int32_t seconds);

private:
    struct Fighter {
        std::int64_t damage = 0;
        std::int64_t cooldownEnd = 0;
        std::int32_t inspired = 0;       // with gold
        std::int32_t tokenInspired = 0;  // with the token
        std::int32_t roleId = 0;
        std::string name;
    };
    Reply onEnter(Session&, const ClientFrame&);
    Reply onFight(Session&, const ClientFrame&);
    Reply onInspire(Session&, const ClientFrame&);
    Reply onClearCd(Session&, const ClientFrame&);
    Reply onRank(Session&, const ClientFrame&);
    Reply onLeave(Session&, const ClientFrame&);

    Fighter& fighterOf(const PlayerState& player);
    std::int64_t now() const;
    std::int32_t rankOf(const std::string& account) const;
    // The ranking as `account` sees it: the top ten, its place and its damage.
    void fillRankOf(const std::string& account, module_boss::PBWorldBossDamageRank& out) const;
    // Every fighter's place, in the fighters' order.
    std::vector<std::int32_t> ranking() const;
    bool spendGold(const std::string& account, std::int32_t amount);

    GameWorld& m_world;
    WorldBossWorldSettings m_settings;
    mutable std::mutex m_mutex;
    std::int32_t m_hp = 0;
    std::int64_t m_offset = 0;
    std::map<std::string, Fighter> m_fighters;
};

}  // namespace testserver
