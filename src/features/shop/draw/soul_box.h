// The soul box: a draw of hero souls for players of high VIP level. The server offers a box of
// orange and red heroes (main, vice or aptitude-13 cards); a single roll gives souls of one of
// them, a roll of ten up to ten results, a paid refresh changes the offer and the box changes by
// itself after the time the server gives. Here: the requests, the replies (each posts its local
// message with the reply) and the plain rules the screen follows.
#pragma once

#include <vector>

namespace module_active {
class PBSecretBoxGoodsInfo;
class PBSecretBoxGoodsList;
}  // namespace module_active
namespace module_drop {
class PBDropList;
}

namespace features::shop {

struct CommonItem;

class SoulBoxRequests {
public:
    // 11413: the box (reply: 1823 "res").
    static bool onEnterSpecialDraw();
    // 11415: a paid new offer (reply: 1822 "list").
    static bool onRefreshDraw();
    // 11417 and 11419: one roll, ten rolls (replies: 1820 and 1821 "res").
    static bool onDrawSpecialOne();
    static bool onDrawSpecialTen();
};

// Installs the replies 11414 to 11420; an empty body is posted too, and the screen decides.
void installSoulBoxHandlers();

// The offered goods in showing order: main cards first, then vice cards, then aptitude-13
// cards, then any other kind; within a kind by ascending hero id; equal pairs keep the server's
// order.
std::vector<module_active::PBSecretBoxGoodsInfo> sortSoulBoxGoods(
    const module_active::PBSecretBoxGoodsList& list);

// The highlight of a single roll steps card by card, starting after the card shown first, for
// the drawn card's index + 20 steps: with four cards five full laps and then the drawn card.
inline constexpr int kHighlightLaps = 20;
inline constexpr double kHighlightStep = 0.05;  // seconds between two steps
inline constexpr double kHighlightHold = 0.5;   // seconds on the drawn card before the reveal
inline int highlightSteps(int drawnIndex) { return drawnIndex + kHighlightLaps; }
// Where the highlight stands after `steps` steps over `cards` cards (0 when there is none).
inline int highlightAfter(int steps, int cards) { return cards > 0 ? steps % cards : 0; }

// The ten roll's shown results: hero souls, items and shown currencies in order, item 21402
// never, at most ten.
std::vector<CommonItem> soulBoxTenResults(const module_drop::PBDropList& list);
// The heroes of the first ten hero souls of the list with a soul record, in order (the heroes
// the ten animation shows as cards).
std::vector<int> soulBoxTenHeroes(const module_drop::PBDropList& list);

}  // namespace features::shop
