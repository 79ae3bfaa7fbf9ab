// The scheme world: a hero's four scheme slots upgraded with scheme experience, rerolled with
// the two stones and a candidate replacing a slot. It answers from the account's heroes, bag
// and values and refuses, with the scheme codes, what a real server would: an unknown hero, a
// slot outside 1 to 4 or not yet open, the last level, too little experience, no stone, a
// replace without a candidate or for another slot than the candidate's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing/server/world/game_world.h"

namespace testserver {

// One level of a scheme: the experience accumulated at it, as the shipped table has it.
struct SchemeLevel {
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t exp = 0;
};
const std::vector<SchemeLevel>& schemeLevels();
// The hero level that opens slots 1 to 4, as the shipped table has it.
std::int32_t schemeSlotLevel(std::int32_t slot);
// The candidates a reroll gives, in turn.
const std::vector<std::int32_t>& schemeCandidates();

class SchemeWorld : public WorldModule {
public:
    // Handles the upgrade 15137, the reroll 15139 and the replace 15141. Heroes without
    // schemes get the four starting schemes on the world's creation.
    explicit SchemeWorld(GameWorld& world);
    std::string name() const override { return "schemes"; }

private:
    static Reply onUpgrade(Session& session, const ClientFrame& frame);
    static Reply onReroll(Session& session, const ClientFrame& frame);
    static Reply onReplace(Session& session, const ClientFrame& frame);
};

// The four starting schemes of a hero (slot k holds scheme 25000 + k at level 1).
void giveStartingSchemes(OwnedHero& hero);

// What the sandbox's accounts need to walk the scheme popup: every heroine holds her starting
// schemes, the one in the team's first seat has all four slots open (so the reroll tab opens),
// and the account holds scheme experience for one upgrade and a stone of each kind.
void addSchemeSample(PlayerState& player);
// Every heroine of the account that holds no schemes gets her starting ones.
void giveEveryHeroSchemes(PlayerState& player);
// A heroine the account gains later (a draw, a composition, a sample added after the schemes')
// comes with her starting schemes when the account's heroines hold schemes, as every heroine the
// server keeps holds hers.
void giveNewHeroSchemes(const PlayerState& player, OwnedHero& hero);
inline constexpr std::int32_t kSchemeSampleExp = 300;
inline constexpr std::int32_t kSchemeStone = 21707;
inline constexpr std::int32_t kSchemeFineStone = 21708;

}  // namespace testserver
