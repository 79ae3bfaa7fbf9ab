// A hero's fight values as the sample world computes them, the way a game server does: from the
// hero table's row of her form (content/tables/hero_config.json, built into the test server) and
// what she has grown since. Every answer that carries a hero record (the login, the hero
// notices, a drawn heroine, another player's team) reads them here, so the client's power, which
// it sums from these records, matches what its own tables say of each heroine.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/module_hero.pb.h"
#include "testing/server/world/player_state.h"

namespace testserver {

// The parts of a hero table row that the fight values come from.
struct HeroTableRow {
    std::int32_t heroId = 0;
    std::int32_t color = 0;      // quality
    std::int32_t evolution = 0;  // the form's evolution grade (0: the first form)
    std::int32_t nextHeroId = 0; // the form an evolution leads to (0: the last form)
    std::int32_t aptitude = 0;
    std::int32_t maxLevel = 0;
    std::int32_t hp = 0, atk = 0, wuliDef = 0, fashuDef = 0, power = 0;  // at level 1
};

// The row of a hero form, none for a form the table does not have.
std::optional<HeroTableRow> heroTableRow(std::int32_t heroId);

// The fight values of the hero as she stands: the row's level-1 values grown by her level (each
// level above the first adds the row's aptitude in percent of them), her form's evolution grade
// (10 % a grade) and her awakening (10 % a star above the first, 5 % a level above the first of
// its star), then her trained values added; the trained values add to the power as they would in
// a fight (a tenth of the life, the attack, half of each defence). A form the table lacks has no
// values.
module_hero::PBHeroFightInfo heroFightInfo(const OwnedHero& hero);

// What the values gain from `before` to `after`, field by field.
module_hero::PBHeroFightInfo fightGain(const module_hero::PBHeroFightInfo& before,
                                       const module_hero::PBHeroFightInfo& after);

// The hero record as the role base and the hero notices carry it: position, form, level,
// experience, fight values, her own bonds (the bond information, present with none made too),
// and the schemes, awakening and training she has.
module_hero::PBHero heroRecord(const OwnedHero& hero);

// The hero's own bonds and the replacement waiting for a slot, if any.
void fillLuckInfo(const OwnedHero& hero, module_card_luck::PBCardLuckInfo& info);

// The role's power: the fight power of the heroines in the main team.
std::int64_t teamPower(const PlayerState& player);

}  // namespace testserver
