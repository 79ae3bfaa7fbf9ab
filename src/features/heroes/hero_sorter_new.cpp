/*
 * Sorts heroes by several keys in turn. The constructor translates the tags into a chain of
 * functions that each read one number from a hero, and sets the direction through the pair m_Prev
 * and m_Next. Sort asks the chain for the first key that differs and falls back to the pack
 * position when all of them tie.
 */
#include "features/heroes/hero_sorter_new.h"

#include <algorithm>

#include "engine/log.h"
#include "features/heroes/hero_sorter.h"

namespace features::heroes {

namespace {

long long packPosOf(const module_hero::PBHero& hero) {
    return hero.pack_pos();
}

}  // namespace

// The order of the tags is their priority: with TagLevel before TagAttack, attack matters only
// between heroes of equal level.
HeroSorterNew::HeroSorterNew(const std::vector<int>& tags, bool increase) {
    if (tags.empty()) {
        engine::Log::error("HeroSorterNew construction param error.");
        return;
    }
    for (int tag : tags) {
        switch (tag) {
            case TagAptitude:
                m_Sorters.emplace_back([](const auto& h) { return HeroSorter::aptitudeOf(h); });
                break;
            case TagEvo:
                m_Sorters.emplace_back([](const auto& h) { return HeroSorter::evolutionOf(h); });
                break;
            case TagLevel:
                m_Sorters.emplace_back([](const auto& h) { return h.base_info().hero_level(); });
                break;
            case TagAttack:
                m_Sorters.emplace_back([](const auto& h) { return h.fight_info().atk(); });
                break;
            case TagDef:
                m_Sorters.emplace_back([](const auto& h) { return h.fight_info().wuli_def(); });
                break;
            case TagHp:
                m_Sorters.emplace_back([](const auto& h) { return h.fight_info().hp(); });
                break;
            case TagTime:
                m_Sorters.emplace_back([](const auto& h) { return h.base_info().get_time(); });
                break;
            case TagPos:
                m_Sorters.emplace_back(&packPosOf);
                break;
            // An unknown tag adds no key but doesn't stop the setup. If every tag is unknown the
            // chain is empty and Sort orders by pack position alone.
            default:
                engine::Log::error("Can not process the hero sort type " + std::to_string(tag));
                break;
        }
    }
    // Swapping the two answers reverses every key at once. For levels 5 and 7, compareKey gives -1
    // when increasing and 1 when decreasing, so the level 7 hero then goes first.
    if (!increase) {
        m_Prev = 1;
        m_Next = -1;
    }
    m_InitSuccess = true;
}

int HeroSorterNew::compareKey(const Key& key, const module_hero::PBHero& h1,
                              const module_hero::PBHero& h2) const {
    const long long a = key(h1);
    const long long b = key(h2);
    if (a < b) return m_Prev;
    if (a > b) return m_Next;
    return 0;
}

int HeroSorterNew::StartSort(const module_hero::PBHero& h1, const module_hero::PBHero& h2) const {
    for (const Key& key : m_Sorters) {
        if (const int result = compareKey(key, h1, h2); result != 0) return result;
    }
    return 0;
}

void HeroSorterNew::Sort(std::vector<module_hero::PBHero>& heros) const {
    if (heros.empty()) {
        engine::Log::error("Need to sort heros list error.");
        return;
    }
    if (!m_InitSuccess) {
        engine::Log::error("Please check the initialize.");
        return;
    }
    const Key position = &packPosOf;
    std::sort(heros.begin(), heros.end(),
              [this, &position](const module_hero::PBHero& a, const module_hero::PBHero& b) {
                  if (const int result = StartSort(a, b); result != 0) return result < 0;
                  // The tie-break goes through compareKey and so follows the direction too: when
                  // decreasing, the higher pack position comes first among equals. Without it,
                  // tied heroes could land in any order, since std::sort isn't stable.
                  return compareKey(position, a, b) < 0;
              });
}

}  // namespace features::heroes
