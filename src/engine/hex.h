// Hexadecimal digits in one place: the value of a digit (either case) and upper-case text of
// bytes, as colours, cipher text, digests and percent-encoding write them, and lower-case
// text for the hashed asset names.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine::hex {

inline constexpr char kUpperDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerDigits[] = "0123456789abcdef";

// 0..15, or -1 for a character that is no hexadecimal digit.
constexpr int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

inline std::string withDigits(std::span<const std::uint8_t> bytes, const char* digits) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

inline std::string upper(std::span<const std::uint8_t> bytes) {
    return withDigits(bytes, kUpperDigits);
}

inline std::string lower(std::span<const std::uint8_t> bytes) {
    return withDigits(bytes, kLowerDigits);
}

}  // namespace engine::hex
