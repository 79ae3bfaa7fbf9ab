// The jewel world: the account's loose jewels are bag grids, its inlaid jewels a jewel package
// with each team position's four slots. Composing takes three equal jewels and silver for one of
// the next level; inlaying moves a bag jewel into a slot (the slot's old jewel goes back to the
// bag), removal moves it back; converting changes jewels into a listed kind for silver. Each
// answer sends the bag notice first, then the reply, as a real server does. What the state does
// not allow (too few jewels, an unknown or last-level jewel, a slot outside 1 to 4, a team
// position without a hero, a kind already worn by the hero, a count outside the stack, too
// little silver) is refused with the error schema's codes.
//
// The same world keeps the keepsakes and refining stones: keepsakes are worn in a team
// position's two keepsake slots, upgraded by feeding other bag keepsakes (their experience and
// a fixed amount per keepsake) and refined with free copies of the same keepsake and silver;
// a refining stone is inlaid into a worn piece of equipment for silver, its attributes rerolled
// for silver or gold (the first attribute kept under a lock, for gold) and the rerolled
// attributes accepted. The jewel shop lists the jewel kinds for silver and sells them.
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
// The resonance sample instead: one second-level jewel of each of four colours (violet, green,
// orange, red), which fill one team position's four slots.
void addJewelResonanceSample(PlayerState& player);

// What the world knows of a keepsake kind: its slot (1 or 2), the cumulative experience of each
// level as the keepsake table's UpgradeExp (index 0 is level 1; a keepsake's total experience
// is what it gives when fed), the experience it gives besides, how many
// free copies and how much silver each refine degree takes up to its last degree, and the silver
// an upgrade takes for each copy of it fed (the keepsake definition table's Consume, paid in its
// ConsumeType, silver).
struct KeepsakeKind {
    std::int32_t id = 0;
    std::int32_t slot = 1;
    std::vector<std::int32_t> levelExp;
    std::int32_t feedExp = 0;
    std::int32_t refineCopies = 1;
    std::int64_t refineSilver = 0;
    std::int32_t maxDegree = 0;
    std::int64_t feedSilver = 0;
};
const std::vector<KeepsakeKind>& keepsakeKinds();

// What the world knows of a refining stone: its suit prefix and the attribute kinds it rolls
// with their ranges.
struct StoneKind {
    std::int32_t id = 0;
    std::int32_t prefix = 0;
    struct Attr {
        std::int32_t type = 0, min = 0, max = 0;
    };
    std::vector<Attr> attrs;
};
const std::vector<StoneKind>& stoneKinds();

// The prices of the stone screen's cost query.
struct StonePrices {
    std::int32_t silverReroll = 2000;
    std::int32_t goldReroll = 20;
    std::int32_t goldLock = 10;
    std::int32_t silverInlay = 1000;
};
inline constexpr StonePrices kStonePrices{};

// The sample: keepsakes of the first slot (two unless told) and a refining stone in the bag.
void addKeepsakeSample(PlayerState& player, int keepsakes = 2);

class JewelWorld : public WorldModule {
public:
    // Handles compose 15361, inlay 15363, removal 15365 and conversion 15377, the shop's list
    // 15367 and purchase 15369, the keepsakes' wear 2120, upgrade 2128 and refine 2148 and the
    // stones' cost query 2151, inlay 2153, reroll 2155 and acceptance 2157.
    explicit JewelWorld(GameWorld& world);
    std::string name() const override { return "jewels"; }

    // The jewel id inlaid in a slot (1 to 4) of an account's team position, 0 when empty.
    std::int32_t inlaid(const std::string& account, std::int32_t teamPos, std::int32_t slot) const;
    // Puts a jewel kind in a slot (1 to 4) of an account's team position without taking it from
    // the bag: the sample of an account that arrives with it inlaid. An unknown kind or slot
    // changes nothing.
    void inlaySample(const std::string& account, std::int32_t teamPos, std::int32_t slot, std::int32_t jewelId);
    // The bag position of the keepsake worn in a slot (1 or 2), 0 when none.
    std::int32_t keepsakeWorn(const std::string& account, std::int32_t teamPos, std::int32_t slot) const;

private:
    struct Inlaid {
        std::int32_t packPos = 0;
        std::int32_t jewelId = 0;
    };
    struct Account {
        std::map<std::int32_t, std::array<Inlaid, 4>> slots;  // team position -> slots 1 to 4
        std::int32_t nextPackPos = 1;
        std::map<std::int32_t, std::array<std::int32_t, 2>> keepsakes;  // team position -> bag positions
        std::int32_t rerolls = 0;  // makes each reroll roll other values
    };

    Reply onCompose(Session&, const ClientFrame&);
    Reply onInlay(Session&, const ClientFrame&);
    Reply onRemove(Session&, const ClientFrame&);
    Reply onConvert(Session&, const ClientFrame&);
    Reply onShopList(Session&, const ClientFrame&);
    Reply onShopBuy(Session&, const ClientFrame&);
    Reply onKeepsakeWear(Session&, const ClientFrame&);
    Reply onKeepsakeUpgrade(Session&, const ClientFrame&);
    Reply onKeepsakeRefine(Session&, const ClientFrame&);
    Reply onStonePrices(Session&, const ClientFrame&);
    Reply onStoneInlay(Session&, const ClientFrame&);
    Reply onStoneReroll(Session&, const ClientFrame&);
    Reply onStoneAccept(Session&, const ClientFrame&);
    void installKeepsakesAndStones(GameWorld& world);
    bool keepsakeIsWorn(const Account& account, std::int32_t packPos) const;

    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts;
};

}  // namespace testserver
