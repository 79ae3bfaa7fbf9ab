// UTF-8 in one place: the sequence decoder every text path uses (font measuring, input fields,
// text clean-up), a strict and a replacing whole-text decoder, and the encoder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The well-formed sequence at the start of `text`: its length and code point, or length 0 when
// the bytes there are none (a stray or truncated sequence, an overlong form, a surrogate or a
// value above U+10FFFF).
struct Sequence {
    std::size_t length = 0;
    char32_t codePoint = 0;
};
inline Sequence decodeOne(std::string_view text) {
    if (text.empty()) return {};
    const auto c0 = static_cast<unsigned char>(text[0]);
    if (c0 < 0x80) return {1, c0};
    std::size_t length;
    char32_t minimum;
    char32_t cp;
    if ((c0 & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, cp = c0 & 0x1F;
    } else if ((c0 & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, cp = c0 & 0x0F;
    } else if ((c0 & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, cp = c0 & 0x07;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) return {};
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {length, cp};
}

// The whole text, or nullopt when any of it is malformed.
inline std::optional<std::u32string> decodeStrict(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = decodeOne(text.substr(i));
        if (s.length == 0) return std::nullopt;
        out.push_back(s.codePoint);
        i += s.length;
    }
    return out;
}

// The whole text with every malformed byte as U+FFFD, except that a sequence whose lead and
// continuation bytes are all there but which is overlong, a surrogate or out of range counts
// once, and a truncated sequence at the end is one U+FFFD.
// The same code points handed to `f` one by one, with nothing stored.
template <typename F>
void forEachReplacing(std::string_view text, F&& f) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            f(static_cast<char32_t>(lead));
            ++i;
            continue;
        }
        const Sequence s = decodeOne(text.substr(i));
        if (s.length != 0) {
            f(s.codePoint);
            i += s.length;
            continue;
        }
        f(kReplacement);
        const auto c0 = static_cast<unsigned char>(text[i]);
        const std::size_t expected = (c0 & 0xE0) == 0xC0   ? 2
                                     : (c0 & 0xF0) == 0xE0 ? 3
                                     : (c0 & 0xF8) == 0xF0 ? 4
                                                           : 1;
        if (expected > 1 && i + expected > text.size()) break;  // truncated at the end
        bool continuations = true;
        for (std::size_t k = 1; k < expected; ++k) {
            continuations = continuations && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        i += continuations ? expected : 1;
    }
}

inline std::u32string decodeReplacing(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    forEachReplacing(text, [&out](char32_t c) { out.push_back(c); });
    return out;
}

// The text as UTF-16 code units (characters above U+FFFF as surrogate pairs); a byte that starts
// no well-formed sequence is one unit holding the byte itself.
inline std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence s = decodeOne(text.substr(i));
        if (s.length == 0) {
            out.push_back(static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        if (s.codePoint >= 0x10000) {
            const char32_t v = s.codePoint - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(s.codePoint));
        }
        i += s.length;
    }
    return out;
}

inline void append(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

inline std::string encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text) append(out, ch);
    return out;
}

}  // namespace engine::utf8
