// The card-luck world: the player's own bonds. Creating one pairs a master hero the account
// owns with a soul its bag holds, under a name, for one cost item and the soul; it takes the
// master's first free slot of four, or waits to replace slot 1 when all are taken. Confirming
// the replacement costs one more cost item. Each answer is the hero notice with the master's
// new bonds, the bag notice, then the reply. An unknown hero or soul, an empty name, a missing
// soul or cost item, or a replacement nobody asked for is refused and changes nothing. Asking
// for another role's details (1072) answers that account's team (each heroine's fight values,
// bonds, worn equipment and jewels, schemes, awakening and own bonds), its support heroines and
// its role display (1073); an unknown role is refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

inline constexpr std::int32_t kCardLuckSlots = 4;
// The item every creation and replacement costs, one each.
inline constexpr std::int32_t kCardLuckCostItem = 20856;
// The gain every bond of this world grants: attack (attribute 1) by 5 %.
inline constexpr std::int32_t kCardLuckAttr = 1;
inline constexpr std::int32_t kCardLuckValue = 500;

// The series of the sample souls' heroes, as the shipped soul and series tables give them.
const std::map<std::int32_t, std::int32_t>& cardLuckSoulSeries();

// The sandbox's other player, whose team another account's role cards show: the front seat
// wears the equipment sample's four pieces (those of them the bag holds), every heroine holds
// the starting schemes and Lady Hua stands at her first awakening with its first piece worn.
void addShownTeamSample(PlayerState& player);

// The sandbox accounts' bond sample: two of the cost item in the bag, so that a heroine of the
// aptitude bonds take (the soul sample's Lady Meng, once combined) can make a bond with a soul
// the account holds.
void addBondSample(PlayerState& player);

class CardLuckWorld : public WorldModule {
public:
    // Handles the creation 18689, the replacement 18691 and the role details 1072.
    explicit CardLuckWorld(GameWorld& world);
    std::string name() const override { return "cardluck"; }

private:
    static Reply onCreate(Session& session, const ClientFrame& frame);
    static Reply onReplace(Session& session, const ClientFrame& frame);
    static Reply onRoleDetails(const GameWorld& world, const ClientFrame& frame);
};

}  // namespace testserver
