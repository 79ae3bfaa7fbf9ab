// The decisions of the hero growth screens, apart from their widgets: whether a book use goes
// out (by click, by the level-up button or on each repeat of a held book), the experience shown
// on the bar, the training buttons and costs, the evolution's tests, and the unlock row of a
// player level-up. The screens feed them from the caches and act on the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace module_hero {
class PBHeroTrainAttr;
class PBHeroTrainMethod;
}  // namespace module_hero

namespace features::growth {

// ---- level-up -------------------------------------------------------------------------------

// The books in grid order.
inline constexpr int kExpBookIds[4] = {21401, 21402, 21403, 21404};

enum class BookUse {
    Ignore,         // a request is on its way, no book, the preview says the hero is at the cap
    ItemSource,     // no book left: the item source of the book
    MaxLevelToast,  // "HeroUpPopup_MaxLevelTip": the hero stands at the player's level
    OverflowToast,  // "Hero_LevelOverflow": the experience is above the player's next level
    NullBookToast,  // "HeroUpPopup_NullBook": the level-up button found no book
    Send,
};

struct BookUseInput {
    bool pending = false;  // the guard is closed
    bool isMax = false;    // the last preview's is_max_level
    bool hasHero = true;
    int heroLevel = 0;
    int playerLevel = 0;
    std::int64_t heroExp = 0;
    // `Exp` of the row for the player's level + 1, or of the player's level; none without both.
    std::optional<std::int64_t> capExp;
};

// One use of `count` books of `bookId`, on a click or on each repeat of a held book: both apply
// the guard, the level cap and the overflow test, so at most one use is in flight.
BookUse decideBookUse(const BookUseInput& in, int bookId, int count);
// The level-up button: the first book in grid order held at least once (index into the
// counts), or none.
std::optional<int> firstHeldBook(const std::vector<int>& counts);

// The experience label and bar: a of b within the level, or the whole experience twice at the
// last level (no row for the next one).
struct ExpShown {
    std::int64_t a = 0;
    std::int64_t b = 0;
};
ExpShown expShown(std::int64_t exp, std::int64_t levelExp, std::optional<std::int64_t> nextExp);

// ---- training -------------------------------------------------------------------------------

// Which of the train and replace buttons show, and where, for a pending roll.
struct TrainButtons {
    bool train = false;
    bool replace = false;
    float trainY = 0;
    float replaceY = 0;
    static constexpr float kX = 200;
    static constexpr float kUpperY = -220;
    static constexpr float kLowerY = -300;
};
TrainButtons trainButtons(int lifeMax, int atk, int wuliDef, int fashuDef);

// The training item (the first cost entry of method 0) and each offered method's count of it,
// one per method index: 0 where a method does not use the item. Malformed costs are logged
// ("Consume1 is Error" ...) and leave that method and the later ones at 0.
struct TrainCosts {
    int stuffId = -1;
    std::vector<int> perMethod;   // the training item's count, by method index (three at most)
    std::vector<int> secondCost;  // the other cost entry's count, by method index (0 for method 0)
};
TrainCosts trainCosts(const std::vector<module_hero::PBHeroTrainMethod>& methods);

// ---- evolution ------------------------------------------------------------------------------

enum class EvolveCheck {
    LevelShort,   // "Hero_EvolutionOverflow"
    SoulsShort,   // the item source of the soul
    SilverShort,  // the silver alert
    Ready,
};
// The tests in their order: the reply's required level, then the souls, then the silver.
EvolveCheck evolveCheck(int heroLevel, int needLevel, int souls, int needSouls,
                        std::int64_t silver, std::int64_t cost);
// The soul count's background: the label's width + 8 up to 72, else 80.
int soulBackgroundWidth(int labelWidth);

// ---- player level-up ------------------------------------------------------------------------

// The frame sprite of an unlock row's IconColor 1 to 6; empty outside (the fill stops).
std::string unlockFrameName(int iconColor);

}  // namespace features::growth
