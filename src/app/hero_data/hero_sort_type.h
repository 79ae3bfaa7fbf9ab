// The keys and directions the hero lists can be sorted by; the player state keeps the last
// chosen pair.
#pragma once

namespace app::hero_data {

// Values the sort choice is kept and compared by.
enum class HeroSortType : int {
    None = 0,
    Default = 1,
    Cost = 2,
    Protect = 3,
    Level = 4,
    Attack = 5,
    Defence = 6,
    HP = 7,
    Upgrade = 8,
    TimeGot = 9,
    Aptitude = 10,
};

enum class HeroSortOrder : int {
    None = 0,
    Increase = 1,
    Decrease = 2,
};

}  // namespace app::hero_data
