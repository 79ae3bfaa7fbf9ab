// The smithy world: melting heroes into hero soul value, the melt preview of a selection, and a
// hero's rebirth (back to level 1 for gold, with the experience and silver of its levels
// returned) with its preview. The heroes melted must be the account's, outside the team; a
// rebirth takes a hero of level 5 or more. Melting souls, gems or pets is not kept by this
// world and is refused. The sample account gets three spare heroes to melt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace module_drop {
class PBDropList;
}

namespace testserver {

struct SmithyWorldSettings {
    std::int32_t soulPerHero = 50;    // hero soul value per melted hero
    std::int32_t soulPerLevel = 10;   // and per level above 1
    std::int32_t rebirthGold = 100;
    std::int32_t rebirthMinLevel = 5;
    std::int32_t expPerLevel = 100;   // hero experience returned per level above 1
    std::int32_t silverPerLevel = 500;
};

// Three heroes outside the team (pack positions 3 to 5) for the smithy road.
void addSmithySample(PlayerState& player);

class SmithyWorld : public WorldModule {
public:
    explicit SmithyWorld(GameWorld& world, SmithyWorldSettings settings = {});
    std::string name() const override { return "smithy"; }

private:
    // The melt gains of the heroes at the positions, or an error code.
    std::int32_t meltGains(const PlayerState& player, const std::vector<std::int32_t>& positions,
                           module_drop::PBDropList& gains) const;
    std::int32_t rebirthGains(const PlayerState& player, std::int32_t pos, module_drop::PBDropList& gains) const;
    Reply onMelt(Session&, const ClientFrame&);
    Reply onMeltPreview(Session&, const ClientFrame&);
    Reply onRebirth(Session&, const ClientFrame&);
    Reply onRebirthPreview(Session&, const ClientFrame&);

    SmithyWorldSettings m_settings;
};

}  // namespace testserver
