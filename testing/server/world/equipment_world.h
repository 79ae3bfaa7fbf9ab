// The equipment world: the pieces a team position wears (the account's worn lists, which the
// login's team list carries), wearing pieces from the bag (a piece worn elsewhere leaves its old
// place; the reply lists the new place before the cleared one), upgrading one piece a level or
// automatically, and upgrading all pieces of a position. Upgrades pay 100 silver times the level
// and stop at the role's level; each answer sends the bag notice with the new levels first,
// then the silver, then the reply. What the state does not allow is refused with the error
// schema's codes. Evolving a piece turns it into the next piece of its line at level 1 for
// silver and materials; refining spends refining materials (150 silver per experience point)
// and raises the star count each time the experience completes a star; composing takes a
// fragment's requirement and puts the composed piece in the bag.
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

// One evolution step: the piece, the piece it turns into, its material and the silver.
struct EquipEvoStep {
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::int32_t materialId = 0;
    std::int32_t materialNum = 0;
    std::int64_t silver = 0;
};
const std::vector<EquipEvoStep>& equipEvoSteps();
// The refining experience per unit of a refining material (0: not one), the experience a star
// needs from `stars`, the star cap and the silver per experience point.
std::int32_t refineExpOf(std::int32_t itemId);
std::int32_t refineExpForStar(std::int32_t stars);
constexpr std::int32_t kEquipMaxStars = 5;
constexpr std::int64_t kRefineSilverPerExp = 150;
// A fragment's compose rule: the fragment, how many one piece takes, and the piece.
struct EquipComposeRule {
    std::int32_t fragmentId = 0;
    std::int32_t need = 0;
    std::int32_t equipId = 0;
};
const std::vector<EquipComposeRule>& equipComposeRules();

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
    Reply onEvolve(Session&, const ClientFrame&);
    Reply onRefine(Session&, const ClientFrame&);
    Reply onCompose(Session&, const ClientFrame&);
    std::int32_t nextCrit();

    std::mutex m_mutex;
    std::vector<std::int32_t> m_crits;
};

}  // namespace testserver
