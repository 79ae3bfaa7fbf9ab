// The rules of the event pages that do not need a screen: the lucky wheel's highlight run and
// number shortening, its score boxes, the kitchen's windows, the exchange shop's order and
// counters, the consume goals' layout, the rank page's VIP digits and the holiday camp's
// percent. Screens and tests drive them alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace features::events::event_rules {

// ---- lucky wheel ----
// The ring always has eight cells; the highlight wraps after the last.
inline constexpr int kWheelCells = 8;
struct WheelRun {
    int steps = 0;     // steps of 0.05 s before the 0.5 s pause
    int stopCell = 0;  // the 0-based cell the highlight ends on
};
// From cell `current` (0-based) to the server's 1-based `gridIndex`. An index outside 1..8 is
// bounded into the ring, so a bad reply still ends on a real cell.
WheelRun wheelRun(int current, int gridIndex);
// The count of a prize: digits below 10 000; from there whole hundreds in ten-thousands with
// two, no or one decimal; `unit` true when the ten-thousand unit text follows.
struct ShortNumber {
    std::string digits;
    bool unit = false;
};
ShortNumber shortenNumber(int64_t n);
// The sprite of a score box (1-based index, state 1 locked, 2 claimable, 3 received); none for
// an index outside 1..4 or an unknown state.
struct BoxLook {
    std::string sprite;
    bool glow = false;
};
std::optional<BoxLook> boxLook(int boxIndex, int boxState);
// The width that keeps a sprite's aspect at a widget height; the width unchanged when the
// sprite has no height.
int aspectWidth(int widgetWidth, int widgetHeight, int spriteWidth, int spriteHeight);

// ---- kitchen ----
// "h:mm" of seconds after midnight, without a leading zero on the hour.
std::string kitchenTime(int seconds);
struct KitchenWindow {
    int begin = 0;
    int end = 0;
};
struct KitchenRow {
    int serverPosition = 0;  // the title key is "Kitchen_" + this
    int begin = 0;
    int end = 0;
    bool inSpace = false;
    std::string colour;  // "00FF0C" in the open window, else "FFFFFF"
};
// The rows in display order (earliest first, 32 units apart).
std::vector<KitchenRow> kitchenRows(const std::vector<KitchenWindow>& windows, int openIndex);
// The status text key for the open window index and whether the player may eat.
std::string kitchenStatusKey(int openIndex, bool canObtain);

// ---- exchange shop ----
struct ExchangeGoods {
    int goodsId = 0;
    int limit = 0;  // below 1: unlimited
    int used = 0;
    bool vipKind = false;
};
bool exchangesLeft(const ExchangeGoods& goods);
// VIP-kind goods first, then goods with exchanges left, then the larger id.
std::vector<int> exchangeOrder(std::vector<ExchangeGoods> goods);
// The most the count popup allows: what is left, or 99 for unlimited goods.
int exchangeMaxNum(const ExchangeGoods& goods);
enum class ExchangeRoute { Alert, VipBuyInfo, Toast };
ExchangeRoute exchangeRoute(const ExchangeGoods& goods);

// ---- consume event ----
// Goal statuses in display order: claimable (1), in progress (0), claimed (2).
inline constexpr int kConsumeStatusOrder[] = {1, 0, 2};
struct ConsumeGoal {
    int goalId = 0;
    int status = 0;
    bool hasRow = true;  // a goal type without a table row leaves a gap
};
// The y of each goal (in the order given), 150 apart by status order; a goal without a row
// keeps its slot empty.
std::vector<int> consumeLayout(const std::vector<ConsumeGoal>& goals);

// ---- rank page ----
// The sprite digits of a VIP level: the tens digit (mod 10) above 9, then the units digit.
std::vector<int> vipDigits(int level);
// An index into a word list, or none when it falls outside.
std::optional<size_t> boundedIndex(int64_t index, size_t size);

// ---- holiday camp ----
// progress × 100 / max in 64 bits, truncated; none when max is below 1.
std::optional<int> campPercent(int64_t progress, int64_t maxProgress);
// The sprites of a camp's progress change: "+" (1 or more) or "-", then one digit sprite per
// decimal digit of its size, "green_" + d when it grew and "red_" + d when it shrank.
std::vector<std::string> campValueSprites(int64_t change);

// ---- lucky cat ----
// The critical factor's sprite digits, clamped to two digits: 12 → {1, 2}, 3 → {3}.
std::vector<int> critDigits(int crit);
// The decimal digits of |n|, most significant first; none for 0.
std::vector<int> decimalDigits(int64_t n);
// When each of `n` flying numbers shows (seconds): 0.4 s apart after max(2.5 − 0.4 n, 0), so
// one number shows at 2.5 s and ten from 0.4 s on.
std::vector<double> flyingNumberDelays(int n);

}  // namespace features::events::event_rules
