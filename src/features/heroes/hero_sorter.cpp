/*
 * Orders owned heroes by one key at a time. comparisonOf turns a sort key into a three-way
 * comparison, sortHeroes runs it with the pack position as tie-break and then handles the
 * direction, and getHerosPkgInfo feeds it a copy of the player's package. Most keys come from the
 * hero message itself, while aptitude and evolution are looked up in the hero table.
 */
#include "features/heroes/hero_sorter.h"

#include <algorithm>
#include <limits>

#include "config/db_configs.pb.h"

#include "app/player_data.h"
#include "config/proto_manager.h"
#include "app/hero_data/hero_config.h"

namespace features::heroes {

namespace {

// Compares instead of subtracting, because a hero without a record has the lowest int as its key
// and a difference from that could overflow the int result.
int compare(long long a, long long b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Null when the hero table isn't available or yields no record; aptitudeOf and evolutionOf turn
// that into the lowest int, so such heroes still have a definite place in the order.
app::hero_data::HeroConfig::DataPtr recordOf(const module_hero::PBHero& hero) {
    auto heroes = config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>();
    return heroes ? heroes->getHeroConfigData(hero.base_info().hero_id()) : nullptr;
}

// Relies on Default and Aptitude being the first and last real keys of the enum; a key added
// outside that range would ignore Decrease in sortHeroes.
bool isKnown(app::hero_data::HeroSortType sort) {
    const int value = static_cast<int>(sort);
    return value >= static_cast<int>(app::hero_data::HeroSortType::Default) &&
           value <= static_cast<int>(app::hero_data::HeroSortType::Aptitude);
}

}  // namespace

int HeroSorter::aptitudeOf(const module_hero::PBHero& hero) {
    auto record = recordOf(hero);
    return record ? record->aptitude : std::numeric_limits<int>::min();
}

int HeroSorter::evolutionOf(const module_hero::PBHero& hero) {
    auto record = recordOf(hero);
    return record ? record->evolution : std::numeric_limits<int>::min();
}

int HeroSorter::heroSortByDefault(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(a.pack_pos(), b.pack_pos());
}

// Cost has no value of its own here, so the order is that of the pack positions.
int HeroSorter::heroSortByCost(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return heroSortByDefault(a, b);
}

int HeroSorter::heroSortByAptitude(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(aptitudeOf(a), aptitudeOf(b));
}

// The arguments are swapped so that true goes before false: for a protected and b not, compare(0,
// 1) gives -1 and a comes first. Decrease reverses this and puts protected heroes last.
int HeroSorter::heroSortByProtect(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(b.base_info().is_protect(), a.base_info().is_protect());
}

int HeroSorter::heroSortByLevel(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(a.base_info().hero_level(), b.base_info().hero_level());
}

int HeroSorter::heroSrotByAttack(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(a.fight_info().atk(), b.fight_info().atk());
}

int HeroSorter::heroSortByDefence(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(a.fight_info().wuli_def(), b.fight_info().wuli_def());
}

int HeroSorter::heroSortByHp(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(a.fight_info().hp(), b.fight_info().hp());
}

int HeroSorter::heroSortByUpgrade(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(evolutionOf(a), evolutionOf(b));
}

int HeroSorter::heroSortByTimeGot(const module_hero::PBHero& a, const module_hero::PBHero& b) {
    return compare(a.base_info().get_time(), b.base_info().get_time());
}

// Default shares the aptitude comparison and doesn't use heroSortByDefault, which compares pack
// positions and serves the fallback branch.
HeroSorter::Comparison HeroSorter::comparisonOf(app::hero_data::HeroSortType sort) {
    switch (sort) {
        case app::hero_data::HeroSortType::Default:
        case app::hero_data::HeroSortType::Aptitude:
            return &heroSortByAptitude;
        case app::hero_data::HeroSortType::Cost:
            return &heroSortByCost;
        case app::hero_data::HeroSortType::Protect:
            return &heroSortByProtect;
        case app::hero_data::HeroSortType::Level:
            return &heroSortByLevel;
        case app::hero_data::HeroSortType::Attack:
            return &heroSrotByAttack;
        case app::hero_data::HeroSortType::Defence:
            return &heroSortByDefence;
        case app::hero_data::HeroSortType::HP:
            return &heroSortByHp;
        case app::hero_data::HeroSortType::Upgrade:
            return &heroSortByUpgrade;
        case app::hero_data::HeroSortType::TimeGot:
            return &heroSortByTimeGot;
        default:
            return &heroSortByDefault;
    }
}

// Works on its own copy of the list and returns it, so a caller that passes an lvalue keeps its
// order.
std::vector<module_hero::PBHero> sortHeroes(std::vector<module_hero::PBHero> heroes,
                                            app::hero_data::HeroSortType sort,
                                            app::hero_data::HeroSortOrder order) {
    const HeroSorter::Comparison key = HeroSorter::comparisonOf(sort);
    std::sort(heroes.begin(), heroes.end(),
              [key](const module_hero::PBHero& a, const module_hero::PBHero& b) {
                  const int byKey = key(a, b);
                  if (byKey != 0) return byKey < 0;
                  return a.pack_pos() < b.pack_pos();
              });
    // Reversing the finished list turns the ties round as well. Heroes at positions 1, 2 and 3
    // with levels 5, 7 and 5 sort to 1, 3, 2, and Decrease makes that 2, 3, 1.
    if (isKnown(sort) && order == app::hero_data::HeroSortOrder::Decrease)
        std::reverse(heroes.begin(), heroes.end());
    return heroes;
}

std::vector<module_hero::PBHero> getHerosPkgInfo(app::hero_data::HeroSortType sort,
                                                 app::hero_data::HeroSortOrder order) {
    std::vector<module_hero::PBHero> heroes;
    // The heroes are copied out, so sorting leaves the player's package as it is.
    for (const auto& [packPos, hero] : app::PlayerData::Instance().heroPackage) heroes.push_back(hero);
    return sortHeroes(std::move(heroes), sort, order);
}

}  // namespace features::heroes
