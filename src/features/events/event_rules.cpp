/*
 * Holds the arithmetic and ordering decisions of the event pages as free functions that depend on
 * their arguments alone and touch no widget. Callers pass plain numbers or small structs and get
 * back positions, sprite names, text keys or digits to apply. Out-of-range input is mostly clamped
 * or answered with nullopt. The exchange rules build on one another: exchangesLeft decides what
 * counts as used up for both the sort order and the route.
 */
#include "features/events/event_rules.h"

#include <algorithm>
#include <fmt/format.h>

namespace features::events::event_rules {

// Going from cell 2 to grid index 5 gives 5 - 2 + 15 = 18 steps and stops on (2 + 18) % 8 = 4, the
// 0-based form of 5. Steps range from 9 to 23.
WheelRun wheelRun(int current, int gridIndex) {
    // The second modulo brings negative cells into the ring, as % keeps the sign in C++: -1
    // becomes 7.
    const int c = ((current % kWheelCells) + kWheelCells) % kWheelCells;
    const int index = std::clamp(gridIndex, 1, kWheelCells);
    // Two turns plus the distance: always more than one full turn, ending on index - 1.
    const int steps = index - c + 15;
    return {steps, (c + steps) % kWheelCells};
}

ShortNumber shortenNumber(int64_t n) {
    if (n < 10000) return {std::to_string(n), false};
    // Cutting to whole hundreds first keeps the formatting from rounding up: 19999 becomes 19900
    // and shows 1.99, not 2.00.
    const int64_t cut = n / 100 * 100;
    const int hundreds = static_cast<int>(cut / 100 % 10);
    const int thousands = static_cast<int>(cut / 1000 % 10);
    const double value = static_cast<double>(cut) / 10000.0;
    std::string text;
    // The last non-zero digit picks the decimals: 12345 gives "1.23", 12000 gives "1.2" and 20000
    // gives "2".
    if (hundreds != 0) {
        text = fmt::format("{:.2f}", value);
    } else if (thousands == 0) {
        text = fmt::format("{}", cut / 10000);
    } else {
        text = fmt::format("{:.1f}", value);
    }
    return {text, true};
}

std::optional<BoxLook> boxLook(int boxIndex, int boxState) {
    static const char* const kSprites[] = {"icon_baoxiang_copper", "icon_baoxiang_silve",
                                           "icon_baoxiang_goldGreen", "icon_baoxiang_gold"};
    if (boxIndex < 1 || boxIndex > 4) return std::nullopt;
    const std::string name = kSprites[boxIndex - 1];
    switch (boxState) {
        case 1: return BoxLook{name, false};
        case 2: return BoxLook{name, true};
        case 3: return BoxLook{name + "_open", false};
        default: return std::nullopt;
    }
}

int aspectWidth(int widgetWidth, int widgetHeight, int spriteWidth, int spriteHeight) {
    if (spriteHeight <= 0) return widgetWidth;
    // The product is formed in 64 bits so that large sizes can't overflow before the division; a
    // 100 by 50 sprite at height 30 gives 60.
    return static_cast<int>(static_cast<int64_t>(spriteWidth) * widgetHeight / spriteHeight);
}

// Leftover seconds are dropped: 3900 is 65 minutes and gives "1:05".
std::string kitchenTime(int seconds) {
    int m = seconds / 60;
    const int h = m / 60;
    m -= 60 * h;
    return fmt::format("{}:{:02d}", h, m);
}

std::vector<KitchenRow> kitchenRows(const std::vector<KitchenWindow>& windows, int openIndex) {
    std::vector<KitchenRow> rows;
    for (size_t i = 0; i < windows.size(); ++i) {
        const bool in = static_cast<int>(i) == openIndex;
        rows.push_back({static_cast<int>(i), windows[i].begin, windows[i].end, in,
                        in ? "00FF0C" : "FFFFFF"});
    }
    // Each row took its serverPosition before this sort, so the title key still matches the
    // server's window after rows move.
    std::stable_sort(rows.begin(), rows.end(), [](const KitchenRow& a, const KitchenRow& b) {
        return a.begin != b.begin ? a.begin < b.begin : a.serverPosition < b.serverPosition;
    });
    return rows;
}

std::string kitchenStatusKey(int openIndex, bool canObtain) {
    if (openIndex < 0) return "Kitchen_notEnough";
    return canObtain ? "Kitchen_ready" : "Kitchen_already";
}

bool exchangesLeft(const ExchangeGoods& goods) {
    return goods.limit < 1 || goods.used < goods.limit;
}

std::vector<int> exchangeOrder(std::vector<ExchangeGoods> goods) {
    std::sort(goods.begin(), goods.end(), [](const ExchangeGoods& a, const ExchangeGoods& b) {
        // VIP kind outranks availability, so a used-up VIP goods still sorts above an ordinary one
        // with exchanges left.
        if (a.vipKind != b.vipKind) return a.vipKind;
        if (exchangesLeft(a) != exchangesLeft(b)) return exchangesLeft(a);
        return a.goodsId > b.goodsId;
    });
    std::vector<int> ids;
    for (const ExchangeGoods& g : goods) ids.push_back(g.goodsId);
    return ids;
}

int exchangeMaxNum(const ExchangeGoods& goods) {
    if (goods.limit < 1) return 99;
    return std::max(goods.limit - goods.used, 0);
}

ExchangeRoute exchangeRoute(const ExchangeGoods& goods) {
    if (exchangesLeft(goods)) return ExchangeRoute::Alert;
    return goods.vipKind ? ExchangeRoute::VipBuyInfo : ExchangeRoute::Toast;
}

// One pass per status hands out the slots: statuses {0, 2, 1} give y {-150, -300, 0}. hasRow isn't
// consulted, which is what leaves the gap.
std::vector<int> consumeLayout(const std::vector<ConsumeGoal>& goals) {
    std::vector<int> y(goals.size(), 0);
    int slot = 0;
    for (int status : kConsumeStatusOrder) {
        for (size_t i = 0; i < goals.size(); ++i) {
            if (goals[i].status != status) continue;
            y[i] = -150 * slot;
            ++slot;
        }
    }
    return y;
}

std::vector<int> vipDigits(int level) {
    if (level < 0) level = 0;
    // Level 12 gives {1, 2}; level 105 gives {0, 5}, since the hundreds are dropped.
    if (level > 9) return {(level / 10) % 10, level % 10};
    return {level};
}

std::optional<size_t> boundedIndex(int64_t index, size_t size) {
    if (index < 0 || static_cast<uint64_t>(index) >= size) return std::nullopt;
    return static_cast<size_t>(index);
}

std::optional<int> campPercent(int64_t progress, int64_t maxProgress) {
    if (maxProgress < 1) return std::nullopt;
    // Progress above the maximum isn't capped: 150 of 100 gives 150.
    return static_cast<int>(progress * 100 / maxProgress);
}

std::vector<std::string> campValueSprites(int64_t change) {
    const bool up = change >= 1;
    std::vector<std::string> names{up ? "+" : "-"};
    // Negating in unsigned arithmetic keeps the smallest int64_t from overflowing. A change of -12
    // yields "-", "red_1", "red_2", and 0 yields "-", "red_0".
    const uint64_t size = change < 0 ? 0 - static_cast<uint64_t>(change) : static_cast<uint64_t>(change);
    for (char d : std::to_string(size)) names.push_back((up ? "green_" : "red_") + std::string(1, d));
    return names;
}

std::vector<int> critDigits(int crit) {
    crit = std::clamp(crit, 0, 99);
    if (crit > 9) return {crit / 10, crit % 10};
    return {crit};
}

std::vector<int> decimalDigits(int64_t n) {
    uint64_t size = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::vector<int> digits;
    // Digits come off the low end and are inserted in front, so 305 builds {5}, {0, 5}, {3, 0, 5}.
    for (; size > 0; size /= 10) digits.insert(digits.begin(), static_cast<int>(size % 10));
    return digits;
}

std::vector<double> flyingNumberDelays(int n) {
    std::vector<double> delays;
    // Up to six numbers the last one shows at 2.5 s: n = 6 starts from 0.1 and runs 0.5 to 2.5.
    // From seven on the start stays at 0 and the last shows at 0.4 n.
    const double first = std::max(2.5 - 0.4 * n, 0.0);
    for (int i = 1; i <= n; ++i) delays.push_back(first + 0.4 * i);
    return delays;
}

}  // namespace features::events::event_rules
