/*
 * Cleans, trims, splits and rewrites byte strings that hold UTF-8, and prints hundredths as
 * decimal text. The scanning functions consume a shrinking view or advance a start offset, so each
 * pass must move forward by at least one byte to end. trim() hands back a view into the caller's
 * memory, while the others build new strings.
 */
#include "core/text.h"

#include "engine/utf8.h"

#include <cstdint>

namespace core::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at the start of s, or 0 when it is not one.
size_t validSequenceLength(std::string_view s) {
    return engine::utf8::decodeOne(s).length;
}

// Writes `length` only when it returns true, giving the byte count trim() must cut: 1, 2 or 3.
bool startsWithSpace(std::string_view s, size_t& length) {
    if (s.empty()) return false;
    auto c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return length = 1, true;
    if (s.substr(0, 2) == "\xC2\xA0") return length = 2, true;
    if (s.substr(0, 3) == "\xE3\x80\x80") return length = 3, true;
    return false;
}

bool endsWithSpace(std::string_view s, size_t& length) {
    if (s.empty()) return false;
    auto c = static_cast<unsigned char>(s.back());
    if (c == ' ' || (c >= '\t' && c <= '\r')) return length = 1, true;
    // Comparing raw tail bytes cannot split a longer character in valid UTF-8: 0xC2 and 0xE3 occur
    // only as lead bytes.
    if (s.size() >= 2 && s.substr(s.size() - 2) == "\xC2\xA0") return length = 2, true;
    if (s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80") return length = 3, true;
    return false;
}

}  // namespace

std::string sanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        // Runs of ASCII, most of any text, are taken whole.
        size_t ascii = 0;
        while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
        if (ascii > 0) {
            out.append(bytes.substr(0, ascii));
            bytes.remove_prefix(ascii);
            continue;
        }
        size_t n = validSequenceLength(bytes);
        if (n == 0) {
            out += kReplacement;
            // Skip the bad lead byte and any stray continuation bytes that follow it.
            size_t skip = 1;
            while (skip < bytes.size() && isContinuation(static_cast<unsigned char>(bytes[skip])) &&
                   skip < 4) {
                ++skip;
            }
            bytes.remove_prefix(skip);
        } else {
            out.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
        }
    }
    return out;
}

std::string_view trim(std::string_view s) {
    size_t n = 0;
    while (startsWithSpace(s, n)) s.remove_prefix(n);
    while (endsWithSpace(s, n)) s.remove_suffix(n);
    return s;
}

std::string expandNewLines(std::string_view s) {
    return replaceAll(s, "\\n", "\n");
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    // An empty pattern would match at `pos` forever without advancing it.
    if (from.empty()) return std::string(s);
    size_t pos = 0;
    while (true) {
        size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        // The search resumes after the match in the source, so inserted text is never rescanned:
        // "aaa" with "aa" to "b" gives "ba".
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

// Empty pieces are kept, so n separators give n + 1 entries: "a,,b" gives "a", "", "b", and an
// empty input gives one empty string.
std::vector<std::string> split(std::string_view s, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t hit = s.find(separator, start);
        if (hit == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, hit - start));
        start = hit + 1;
    }
}

std::string hundredthsPercentText(int value) {
    // Whole arithmetic: the same digits the single-precision product prints, without its noise.
    const bool negative = value < 0;
    // Widened before negating, because the lowest int has no positive counterpart in int.
    const long long v = negative ? -static_cast<long long>(value) : value;
    // The sign is written separately since whole division loses it: -5 / 100 is 0, yet the text
    // must be "-0.05".
    std::string out = (negative ? "-" : "") + std::to_string(v / 100);
    const long long cents = v % 100;
    if (cents == 0) return out;
    if (cents % 10 == 0) return out + "." + std::to_string(cents / 10);
    return out + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

}  // namespace core::text
