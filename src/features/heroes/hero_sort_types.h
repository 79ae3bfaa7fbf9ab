// The keys and orders hero lists are sorted by, shared by the sorter and the screens that let
// the player choose.
#pragma once

namespace features {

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
    Aptitude = 10
};

enum class HeroSortOrder : int { None = 0, Increase = 1, Decrease = 2 };

}  // namespace features
