// The localized text table: every text the client shows is a key into it, loaded once from a
// key = value text asset. It also fills date, duration and number patterns with unit words
// from the same table.
//
// Where a lookup has no text to give (the table is not loaded yet, a pattern is empty) the
// answer is the empty text.
#pragma once

#include "core/singleton.h"
#include "core/time_util.h"

#include <concepts>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace core {

class LanguageUtil : public Singleton<LanguageUtil> {
public:
    // Parses the text asset into the table, which keeps the asset's bytes (moved in, not copied);
    // false (and the asset ignored) once loaded.
    static bool Init(std::string asset);
    bool isInited() const { return mIsInited; }

    // The text of a key. A missing key logs "key not found : <key>" and gives the key itself.
    std::string get(std::string_view key) const;
    static std::string Get(std::string_view key) { return Instance().get(key); }
    // The text of a key with {0}, {1}, ... filled from `replaces`; "{{" and "}}" are braces.
    static std::string Get(std::string_view key, const std::vector<std::string>& replaces);
    // Entry `splitIndex` (from 0) of the key's text split at ","; the empty text and a warning
    // for an index outside the list.
    static std::string Get(std::string_view key, int splitIndex);
    // Whether the key is present; never logs.
    static bool ContainsKey(std::string_view key);

    static std::string FormatNewLine(std::string_view src);

    // Fills a date pattern: {YYYY} {YY} {MM} {M} {DD} {D} {hh} {h} {mm} {m} {ss} {s}. The date
    // is used as given (callers pass local time).
    static std::string FormatTime(const DateTime& dateTime, std::string_view format);
    // Fills a duration pattern: {DD} {D} {hh} {h} {mm} {m} {ss} {s} {ms}; a unit without a
    // placeholder leaves its amount to the next smaller one. Empty for a negative value.
    static std::string FormatTime(int32_t seconds, std::string_view format) {
        return FormatTime(seconds, format, false);
    }
    static std::string FormatTime(int32_t value, std::string_view format, bool milliSeconds);

    // Shortens numbers of more than five characters with the unit words "Common_NumUnit1",
    // "Common_NumUnit2", ... (each a pattern taking the shortened number).
    template <std::integral I>
    static std::string CompressNumber(I num) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) == 8) {
            return compressUnsigned(num);
        } else {
            return compressSigned(static_cast<int64_t>(num));
        }
    }

    // Entry `number` (from 1) of the comma list under "Gift_Day"; the first entry for 0 and
    // below, the plain digits beyond the list.
    static std::string getChineseNumber(int number);

    // Fills {0}, {1}, ... of a composite pattern. Placeholders beyond the given texts and
    // unpaired braces stay as written.
    static std::string formatComposite(std::string_view pattern,
                                       const std::vector<std::string>& replaces);

    // Parses text-table bytes into key -> text (exposed for tools and tests).
    static std::map<std::string, std::string, std::less<>> parse(std::string_view asset);

private:
    friend class Singleton<LanguageUtil>;
    LanguageUtil() = default;
    // The table holds views into its own strings: never copied.
    LanguageUtil(const LanguageUtil&) = delete;
    LanguageUtil& operator=(const LanguageUtil&) = delete;

    static std::string compressSigned(int64_t num);
    static std::string compressUnsigned(uint64_t num);

    bool mIsInited = false;
    // The table's bytes as loaded; most keys and texts are views into them.
    std::string mAsset;
    // The keys and texts that differ from their bytes (a line with bad UTF-8 mended, a text
    // with "\\n" expanded); a deque, so that the views into its strings stay valid.
    std::deque<std::string> mRewritten;
    std::unordered_map<std::string_view, std::string_view> mLanguageDict;
};

}  // namespace core
