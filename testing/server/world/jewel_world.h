// The jewel world: the account's loose jewels are bag grids, its inlaid jewels a jewel package
// with each team position's four slots. Composing takes three equal jewels and silver for one of
// the next level; inlaying moves a bag jewel into a slot (the slot's old jewel goes back to the
// bag), removal moves it back; converting changes jewels into a listed kind for silver. Each
// answer sends the bag notice first, then the reply, as a real server does. What the state does
// not allow (too few jewels, an unknown or last-level jewel, a slot outside 1 to 4, a team
// position without a hero, a kind already worn by the hero, a count outside the stack, too
// little silver) is refused with the error schema's codes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

// What the world knows of a jewel kind: its level, colour, the jewel three compose into (0 at
// the last level) with the silver that costs, and the jewels it converts into at a silver price
// each.
struct JewelKind {
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t color = 0;
    std::int32_t next = 0;
    std::int64_t composeSilver = 0;
    std::vector<std::int32_t> convertsTo;
    std::int64_t convertSilver = 0;
};
const std::vector<JewelKind>& jewelKinds();

// The sample: five violet jewels of the first level in the bag.
void addJewelSample(PlayerState& player);

class JewelWorld : public WorldModule {
public:
    // Handles compose 15361, inlay 15363, removal 15365 and conversion 15377.
    explicit JewelWorld(GameWorld& world);
    std::string name() const override { return "jewels"; }

    // The jewel id inlaid in a slot (1 to 4) of an account's team position, 0 when empty.
    std::int32_t inlaid(const std::string& account, std::int32_t teamPos, std::int32_t slot) const;

private:
    struct Inlaid {
        std::int32_t packPos = 0;
        std::int32_t jewelId = 0;
    };
    struct Account {
        std::map<std::int32_t, std::array<Inlaid, 4>> slots;  // team position -> slots 1 to 4
        std::int32_t nextPackPos = 1;
    };

    Reply onCompose(Session&, const ClientFrame&);
    Reply onInlay(Session&, const ClientFrame&);
    Reply onRemove(Session&, const ClientFrame&);
    Reply onConvert(Session&, const ClientFrame&);

    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
};

}  // namespace testserver
