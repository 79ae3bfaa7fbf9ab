// The comparisons of two owned heroes that the sorted hero lists use, and the player's hero
// package sorted by a sort key. Every comparison is a total order of its key (a hero without a
// table record has the lowest aptitude and evolution), and every sort ends in the pack position,
// so std::sort always sees a strict weak order.
#pragma once

#include <vector>

#include "app/hero_data/hero_sort_type.h"
#include "protocol/module_hero.pb.h"

namespace features::heroes {

class HeroSorter {
public:
    // Each answers -1 when the first hero goes earlier, 1 when later, 0 when the key ties.
    static int heroSortByDefault(const module_hero::PBHero& a, const module_hero::PBHero& b);
    static int heroSortByCost(const module_hero::PBHero& a, const module_hero::PBHero& b);
    static int heroSortByAptitude(const module_hero::PBHero& a, const module_hero::PBHero& b);
    // Protected heroes first.
    static int heroSortByProtect(const module_hero::PBHero& a, const module_hero::PBHero& b);
    static int heroSortByLevel(const module_hero::PBHero& a, const module_hero::PBHero& b);
    static int heroSrotByAttack(const module_hero::PBHero& a,
                                const module_hero::PBHero& b);  // the name other code uses
    static int heroSortByDefence(const module_hero::PBHero& a, const module_hero::PBHero& b);
    static int heroSortByHp(const module_hero::PBHero& a, const module_hero::PBHero& b);
    static int heroSortByUpgrade(const module_hero::PBHero& a, const module_hero::PBHero& b);
    static int heroSortByTimeGot(const module_hero::PBHero& a, const module_hero::PBHero& b);

    using Comparison = int (*)(const module_hero::PBHero&, const module_hero::PBHero&);
    // The comparison of a sort key: Default and Aptitude by aptitude, None and unknown keys by
    // pack position.
    static Comparison comparisonOf(app::hero_data::HeroSortType sort);

    // Aptitude and evolution of the hero's table record; the lowest int without a record.
    static int aptitudeOf(const module_hero::PBHero& hero);
    static int evolutionOf(const module_hero::PBHero& hero);
};

// The heroes of `heroes` sorted by the key, ties in ascending pack position, the whole list
// reversed for Decrease. None and unknown keys sort by pack position and ignore the order.
std::vector<module_hero::PBHero> sortHeroes(std::vector<module_hero::PBHero> heroes,
                                            app::hero_data::HeroSortType sort,
                                            app::hero_data::HeroSortOrder order);
// A new list of every hero of the player's package, sorted as sortHeroes does.
std::vector<module_hero::PBHero> getHerosPkgInfo(app::hero_data::HeroSortType sort,
                                                 app::hero_data::HeroSortOrder order);

}  // namespace features::heroes
