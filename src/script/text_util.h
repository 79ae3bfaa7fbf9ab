// Small text helpers shared by the expression evaluator and the script parser: positions in
// 16-bit code units (the unit script positions are reported in), trimming and the text of one
// character for messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace script::text {

// Number of UTF-16 code units that the UTF-8 text before `byteOffset` takes.
inline int utf16Index(std::string_view text, size_t byteOffset) {
    int units = 0;
    for (size_t i = 0; i < byteOffset && i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) == 0x80) continue;  // continuation byte
        units += (b >= 0xF0) ? 2 : 1;      // four-byte sequences are surrogate pairs
    }
    return units;
}

// Length in bytes of the UTF-8 sequence that starts with the byte (1 for a stray byte).
inline size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The whole character that starts at `offset`, for messages.
inline std::string characterAt(std::string_view text, size_t offset) {
    size_t n = sequenceLength(static_cast<unsigned char>(text[offset]));
    return std::string(text.substr(offset, n));
}

inline bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Trims white space of every kind, line breaks included.
inline std::string_view trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && isWhiteSpace(s[b])) ++b;
    while (e > b && isWhiteSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace script::text
