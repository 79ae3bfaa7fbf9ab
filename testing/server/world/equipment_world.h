// The equipment world: the pieces a team position wears (the account's worn lists, which the
// login's team list carries), wearing pieces from the bag (a piece worn elsewhere leaves its old
// place; the reply lists the new place before the cleared one), upgrading one piece a level or
// automatically, and upgrading all pieces of a position. Upgrades pay 100 silver times the level
// and stop at the role's level; each answer sends the bag notice with the new levels first,
// then the silver, then the reply. What the state does not allow is refused with the error
// schema's codes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

// The equipment the world knows: item id and wear position (1 to 4).
struct EquipKind {
    std::int32_t id = 0;
    std::int32_t part = 0;
};
const std::vector<EquipKind>& equipKinds();
// The silver of upgrading a piece from `level`.
std::int64_t equipUpgradeSilver(std::int32_t level);

// The sample: one piece of each wear position at level 9 and a better hairpin at level 1.
void addEquipmentSample(PlayerState& player);

class EquipmentWorld : public WorldModule {
public:
    // Handles wear 2084, upgrade 2070 and upgrade all 2116.
    explicit EquipmentWorld(GameWorld& world);
    std::string name() const override { return "equipment"; }

    // The critical values the next upgrade steps take, one a step (0 when none is left); a step
    // with value c raises the level by 1 + c (never past the role's level).
    void scriptCrits(std::vector<std::int32_t> crits);

private:
    Reply onWear(Session&, const ClientFrame&);
    Reply onUpgrade(Session&, const ClientFrame&);
    Reply onUpgradeAll(Session&, const ClientFrame&);
    std::int32_t nextCrit();

    std::mutex m_mutex;
    std::vector<std::int32_t> m_crits;
};

}  // namespace testserver
