/*
 * Turns the built-in hero table and a player's owned heroes into fight values and hero records.
 * The JSON is parsed on the first lookup into a map by hero id, which heroTableRow() reads.
 * heroFightInfo() combines a row with the hero's level, awakening and training, and heroRecord()
 * and teamPower() build on it, so a record and the team's power agree.
 */
#include "testing/server/world/hero_stats.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "engine/log.h"

namespace testserver {

extern const char* const kHeroTableJson;

namespace {

using Table = std::map<std::int32_t, HeroTableRow>;

Table parseTable() {
    Table rows;
    // With exceptions turned off, broken JSON gives a discarded value, which fails the array test
    // below instead of throwing.
    const nlohmann::json table = nlohmann::json::parse(kHeroTableJson, nullptr, false);
    if (!table.is_array()) {
        engine::Log::error(
            "hero table: hero_config.json is not an array of rows; heroes have no values");
        return rows;
    }
    for (const nlohmann::json& r : table) {
        if (!r.is_object() || !r.contains("HeroId") || !r["HeroId"].is_number_integer()) {
            engine::Log::error("hero table: a row without a HeroId is left out");
            continue;
        }
        // A field that is missing or not an integer reads as 0, so an incomplete row is still
        // kept.
        auto field = [&r](const char* name) {
            const auto it = r.find(name);
            return it != r.end() && it->is_number_integer() ? it->get<std::int32_t>() : 0;
        };
        HeroTableRow row;
        row.heroId = field("HeroId");
        row.color = field("Color");
        row.evolution = field("Evolution");
        row.nextHeroId = field("NextHeroId");
        row.aptitude = field("Aptitude");
        row.maxLevel = field("MaxLevel");
        row.hp = field("HP");
        row.atk = field("Atk");
        row.wuliDef = field("WuliDef");
        row.fashuDef = field("FashuDef");
        row.power = field("Power");
        // A later row with the same HeroId replaces the earlier one.
        rows[row.heroId] = row;
    }
    return rows;
}

// The table is constant data of the build: read once.
const Table& table() {
    static const Table rows = parseTable();
    return rows;
}

}  // namespace

std::optional<HeroTableRow> heroTableRow(std::int32_t heroId) {
    const auto it = table().find(heroId);
    if (it == table().end()) return std::nullopt;
    return it->second;
}

module_hero::PBHeroFightInfo heroFightInfo(const OwnedHero& hero) {
    module_hero::PBHeroFightInfo f;
    const std::optional<HeroTableRow> row = heroTableRow(hero.heroId);
    if (!row) return f;
    // The inner max keeps the upper bound at 1 or more, because std::clamp needs its lower bound
    // not to exceed the upper one.
    const std::int64_t level = std::clamp<std::int64_t>(hero.level, 1, std::max(row->maxLevel, 1));
    // Percentages of the level-1 values, multiplied in 64 bits and divided once at the end.
    const std::int64_t growth = 100 + row->aptitude * (level - 1);
    const std::int64_t evolution = 100 + 10 * std::max(row->evolution, 0);
    std::int64_t waken = 100;
    if (hero.awakening)
        waken +=
            10 * std::max(hero.awakening->star - 1, 0) + 5 * std::max(hero.awakening->level - 1, 0);
    // Three percentages are multiplied, hence the divisor 100 * 100 * 100. A base of 1000 with
    // aptitude 5, level 11, evolution 1 and no awakening gives 1000 * 150 * 110 * 100 / 1,000,000
    // = 1650.
    auto grown = [&](std::int32_t base) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(base) * growth * evolution *
                                         waken / 1'000'000);
    };
    // Stays all zero for a hero without training.
    OwnedHero::TrainValues trained{};
    if (hero.training) trained = hero.training->attr;
    f.set_hp(grown(row->hp) + trained[0]);
    f.set_atk(grown(row->atk) + trained[1]);
    f.set_wuli_def(grown(row->wuliDef) + trained[2]);
    f.set_fashu_def(grown(row->fashuDef) + trained[3]);
    // Each trained share is rounded down on its own: a trained life of 25 adds 2 power, and two
    // defences of 7 add 3 each.
    f.set_power(grown(row->power) + trained[0] / 10 + trained[1] + trained[2] / 2 + trained[3] / 2);
    return f;
}

// A value that fell comes out negative.
module_hero::PBHeroFightInfo fightGain(const module_hero::PBHeroFightInfo& before,
                                       const module_hero::PBHeroFightInfo& after) {
    module_hero::PBHeroFightInfo gain;
    gain.set_hp(after.hp() - before.hp());
    gain.set_atk(after.atk() - before.atk());
    gain.set_wuli_def(after.wuli_def() - before.wuli_def());
    gain.set_fashu_def(after.fashu_def() - before.fashu_def());
    gain.set_power(after.power() - before.power());
    return gain;
}

module_hero::PBHero heroRecord(const OwnedHero& h) {
    module_hero::PBHero hero;
    hero.set_pack_pos(h.packPos);
    hero.mutable_base_info()->set_hero_id(h.heroId);
    hero.mutable_base_info()->set_hero_level(h.level);
    hero.mutable_base_info()->set_hero_exp(h.exp);
    *hero.mutable_fight_info() = heroFightInfo(h);
    // The mutable access alone makes the luck info present, even when the hero has no bonds.
    fillLuckInfo(h, *hero.mutable_luck_info());
    if (h.xinji.xinji_size() > 0) *hero.mutable_xinji() = h.xinji;
    if (h.awakening) *hero.mutable_hero_waken() = wakenInfo(*h.awakening);
    if (h.training) *hero.mutable_hero_train() = trainInfo(*h.training);
    return hero;
}

void fillLuckInfo(const OwnedHero& hero, module_card_luck::PBCardLuckInfo& info) {
    info.clear_card_luck();
    for (const module_card_luck::PBCardLuck& luck : hero.lucks) *info.add_card_luck() = luck;
    // Index 0 means that no replacement is waiting, so any earlier one in the message is cleared.
    if (hero.pendingLuck.index() > 0) {
        info.mutable_luck_replace_info()->set_index(hero.pendingLuck.index());
        *info.mutable_luck_replace_info()->mutable_card_luck() = hero.pendingLuck;
    } else {
        info.clear_luck_replace_info();
    }
}

std::int64_t teamPower(const PlayerState& player) {
    std::int64_t power = 0;
    for (const TeamSeat& seat : player.team) {
        // A seat whose pack position holds no hero adds nothing.
        for (const OwnedHero& h : player.heroes)
            if (h.packPos == seat.packPos) power += heroFightInfo(h).power();
    }
    return power;
}

}  // namespace testserver
