// Hand-built Protocol Buffers bytes for the tests: expected encodings are written from field
// tags and wire types with these helpers, never produced by the library under test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wire_bytes {

enum WireType { kVarint = 0, kFixed64 = 1, kDelimited = 2, kFixed32 = 5 };

inline std::string varint(std::uint64_t value) {
    std::string out;
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
    return out;
}

inline std::string key(int tag, WireType type) {
    return varint((static_cast<std::uint64_t>(tag) << 3) | type);
}

// A varint field; a negative value is sign-extended to 64 bits, as int32 and int64 travel.
inline std::string number(int tag, std::int64_t value) {
    return key(tag, kVarint) + varint(static_cast<std::uint64_t>(value));
}

inline std::string unsignedNumber(int tag, std::uint64_t value) {
    return key(tag, kVarint) + varint(value);
}

inline std::string delimited(int tag, std::string_view content) {
    return key(tag, kDelimited) + varint(content.size()) + std::string(content);
}

inline std::string fixed32(int tag, std::uint32_t value) {
    std::string out = key(tag, kFixed32);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

inline std::string hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

}  // namespace wire_bytes
