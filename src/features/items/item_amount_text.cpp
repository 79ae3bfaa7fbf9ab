/*
 * Formats gained amounts and attribute values with no more decimals than their digits call for.
 */
#include "features/items/item_amount_text.h"

#include <fmt/format.h>

#include "core/language_util.h"

namespace features::items {

std::string tenThousandAmount(int64_t amount) {
    if (amount < 10000) return std::to_string(amount);
    // Cutting to whole hundreds rounds down: 12345 becomes 12300 and prints 1.23, 15000 prints
    // 1.5, and 20050 becomes 20000 and prints 2.
    const int64_t b = amount / 100 * 100;
    const double tenThousands = static_cast<double>(b) / 10000.0;
    std::string number;
    if (b % 1000 >= 100) {
        number = fmt::format("{:.2f}", tenThousands);
    } else if (b % 10000 < 1000) {
        number = fmt::format("{:.0f}", tenThousands);
    } else {
        number = fmt::format("{:.1f}", tenThousands);
    }
    return number + core::LanguageUtil::Get("Common_Ten_Thousand");
}

// value only picks the decimals; h is what gets printed. A value of 250 gives one decimal, 255
// gives two.
std::string getProperity(float h, int value) {
    if (value % 100 == 0) return fmt::format("{:.0f}", h);
    if (value % 10 == 0) return fmt::format("{:.1f}", h);
    return fmt::format("{:.2f}", h);
}

}  // namespace features::items
