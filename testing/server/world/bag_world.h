// The bag world: what the client's bag sends, answered from the account's bag. Asking how many
// of a grid may be used at once, using some (each piece used gives silver, a sample effect),
// selling grids for silver, and buying more bag places with gold, each followed by the
// numerical and bag notices of what changed. A position the bag does not hold, a count the grid
// does not have, a repeated position in a sale, not enough gold for the places or a bag at its
// largest is refused and changes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "testing/server/world/game_world.h"

namespace testserver {

// At most this many pieces are offered for one use.
inline constexpr std::int32_t kBagUseCap = 10;
// The silver each piece used gives.
inline constexpr std::int64_t kBagUseSilver = 100;
// The silver each piece sold gives; an equipment piece gives its own price (equipSellSilver).
inline constexpr std::int64_t kBagSellSilver = 10;
// The places one purchase adds, and the most places a bag can have.
inline constexpr std::int32_t kBagPlacesPerPurchase = 5;
inline constexpr std::int32_t kBagLimitMax = 200;

// The gold the account's next bag purchase costs: 50 more for every one bought before.
std::int64_t bagPurchasePrice(const PlayerState& player);

class BagWorld : public WorldModule {
public:
    // Handles the use-information 2096, the use 2080 and the bulk sale 2106 requests, and the
    // bag purchase's price 2592 and purchase 2594.
    explicit BagWorld(GameWorld& world);
    std::string name() const override { return "bag"; }

private:
    static Reply onUseInfo(Session& session, const ClientFrame& frame);
    static Reply onUse(Session& session, const ClientFrame& frame);
    static Reply onBulkSell(Session& session, const ClientFrame& frame);
    static Reply onPurchasePrice(Session& session, const ClientFrame& frame);
    static Reply onPurchase(Session& session, const ClientFrame& frame);
};

}  // namespace testserver
