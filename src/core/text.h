// Small text helpers shared by the text table, the settings reader and the cipher.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core::text {

// The bytes as UTF-8 with every invalid sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view bytes);

// Without leading and trailing white space (ASCII white space, U+00A0 and U+3000).
std::string_view trim(std::string_view s);

// Every two-character sequence backslash + n becomes a line break.
std::string expandNewLines(std::string_view s);

// Every occurrence of `from` replaced by `to`.
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);

std::vector<std::string> split(std::string_view s, char separator);

}  // namespace core::text

namespace core::text {

// A value kept in hundredths shown as a plain number: no decimals for a multiple of 100, one for
// a multiple of 10, else two (1200 "12", 1250 "12.5", 1234 "12.34", -5 "-0.05").
std::string hundredthsPercentText(int value);

}  // namespace core::text
