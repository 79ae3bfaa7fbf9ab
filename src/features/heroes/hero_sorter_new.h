// A hero sorter over a chain of keys named by tags, increasing or decreasing. The chain always
// ends in the pack position when it sorts, so the order is strict and weak whatever the tags.
#pragma once

#include <functional>
#include <vector>

#include "protocol/module_hero.pb.h"

namespace features::heroes {

class HeroSorterNew {
public:
    // Sort tags as the sort popup uses them.
    static constexpr int TagAptitude = 1;
    static constexpr int TagEvo = 2;
    static constexpr int TagLevel = 3;
    static constexpr int TagAttack = 10;
    static constexpr int TagDef = 11;
    static constexpr int TagHp = 12;
    static constexpr int TagTime = 20;
    static constexpr int TagPos = 21;

    // An empty tag list leaves the sorter uninitialised (logged); unknown tags are skipped
    // (logged each).
    HeroSorterNew(const std::vector<int>& tags, bool increase);

    bool initialised() const { return m_InitSuccess; }
    // Sorts in place; an empty list or an uninitialised sorter is refused with a log line.
    void Sort(std::vector<module_hero::PBHero>& heros) const;
    // The first non-zero answer of the chain (m_Prev when the first hero goes earlier), or 0.
    int StartSort(const module_hero::PBHero& h1, const module_hero::PBHero& h2) const;

private:
    using Key = std::function<long long(const module_hero::PBHero&)>;
    int compareKey(const Key& key, const module_hero::PBHero& h1,
                   const module_hero::PBHero& h2) const;

    std::vector<Key> m_Sorters;
    int m_Prev = -1;
    int m_Next = 1;
    bool m_InitSuccess = false;
};

}  // namespace features::heroes
