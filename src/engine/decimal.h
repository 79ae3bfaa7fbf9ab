// The one parser of decimal numbers in text (table values, settings, text-table entries, script
// arguments): the whole text is the number or there is none. Callers that accept blanks around
// the number trim them first; a fall-back value is the caller's choice (`value_or`).
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// Whether a leading "+" is accepted besides "-" (unsigned types never accept "-").
enum class PlusSign { Refused, Accepted };

// The text as a number of type T: digits with an optional leading "-" (and "+" when accepted);
// for a floating-point T also a fraction and an exponent. None for empty text, text that is not
// wholly the number (blanks included) and a value outside T's range.
template <typename T>
std::optional<T> parseDecimal(std::string_view text, PlusSign plus = PlusSign::Refused) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "a number type");
    if (plus == PlusSign::Accepted && !text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // "+-5" is no number.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = std::from_chars(text.data(), end, value, std::chars_format::general);
    } else {
        result = std::from_chars(text.data(), end, value, 10);
    }
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
}

}  // namespace engine
