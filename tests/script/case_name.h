// Readable, stable names for table-driven test cases: the case's number and its text with
// everything but letters and digits turned into underscores.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace scripttest {

inline std::string caseName(std::size_t index, std::string_view text) {
    std::string out = std::to_string(index);
    out += '_';
    for (char c : text.substr(0, 40)) {
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return out;
}

}  // namespace scripttest
