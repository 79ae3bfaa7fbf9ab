#include "core/language_util.h"

#include "core/text.h"
#include "engine/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace core {

using engine::Log;

namespace {

// Calls `entry(key, text, mended)` for each "key = text" line of a text table, in order, both
// trimmed and the text's "\\n" not yet expanded. Lines are read in place: only a line with bytes
// outside ASCII is copied, for its UTF-8 check; then `mended` is true and the views point into a
// buffer the next line reuses.
template <typename Entry>
void forEachEntry(std::string_view asset, Entry&& entry) {
    // A byte-order mark would otherwise become part of the first key.
    if (asset.substr(0, 3) == "\xEF\xBB\xBF") asset.remove_prefix(3);
    std::string sanitized;
    size_t pos = 0;
    // The next line feed and carriage return at or after `pos`, each searched (memchr) only once
    // it is passed, so that a table with one kind of line end is not searched again for the other.
    size_t lf = 0;
    size_t cr = 0;
    while (pos < asset.size()) {
        while (pos < asset.size() && static_cast<unsigned char>(asset[pos]) < 0x20) ++pos;
        if (pos >= asset.size()) break;
        // A line's first byte is no control byte, so an end found at `pos` is a stale one.
        if (lf <= pos) lf = std::min(asset.find('\n', pos), asset.size());
        if (cr <= pos) cr = std::min(asset.find('\r', pos), asset.size());
        const size_t end = std::min(lf, cr);
        std::string_view line = asset.substr(pos, end - pos);
        pos = end;
        unsigned char high = 0;
        for (char c : line) high |= static_cast<unsigned char>(c);
        const bool mended = high >= 0x80;
        if (mended) {
            sanitized = text::sanitizeUtf8(line);
            line = sanitized;
        }

        if (line.starts_with("//")) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == line.size()) continue;
        entry(text::trim(line.substr(0, eq)), text::trim(line.substr(eq + 1)), mended);
    }
}

bool hasNewLineEscape(std::string_view text) { return text.find("\\n") != std::string_view::npos; }

}  // namespace

std::map<std::string, std::string, std::less<>> LanguageUtil::parse(std::string_view asset) {
    std::map<std::string, std::string, std::less<>> table;
    forEachEntry(asset, [&](std::string_view key, std::string_view rest, bool) {
        std::string value = hasNewLineEscape(rest) ? text::expandNewLines(rest) : std::string(rest);
        // One search, and the key copied only when it is new.
        auto it = table.lower_bound(key);
        if (it != table.end() && it->first == key)
            it->second = std::move(value);
        else
            table.emplace_hint(it, std::string(key), std::move(value));
    });
    return table;
}

// The table the client looks texts up in keeps the asset's bytes and views into them, so that
// loading it makes no string for each of its lines; a later line of a key replaces an earlier one.
bool LanguageUtil::Init(std::string asset) {
    LanguageUtil& self = Instance();
    if (self.mIsInited) return false;
    self.mAsset = std::move(asset);
    const std::string_view bytes = self.mAsset;
    self.mLanguageDict.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    auto keep = [&self](std::string text) -> std::string_view {
        return self.mRewritten.emplace_back(std::move(text));
    };
    forEachEntry(bytes, [&](std::string_view key, std::string_view rest, bool mended) {
        if (mended) key = keep(std::string(key));
        std::string_view value = rest;
        if (hasNewLineEscape(rest))
            value = keep(text::expandNewLines(rest));
        else if (mended)
            value = keep(std::string(rest));
        self.mLanguageDict.insert_or_assign(key, value);
    });
    self.mIsInited = true;
    return true;
}

std::string LanguageUtil::get(std::string_view key) const {
    if (!mIsInited) return {};
    auto it = mLanguageDict.find(key);
    if (it != mLanguageDict.end()) return std::string(it->second);
    Log::warning("key not found : " + std::string(key));
    return std::string(key);
}

std::string LanguageUtil::Get(std::string_view key, const std::vector<std::string>& replaces) {
    return formatComposite(Get(key), replaces);
}

std::string LanguageUtil::Get(std::string_view key, int splitIndex) {
    std::vector<std::string> parts = text::split(Get(key), ',');
    if (splitIndex < 0 || static_cast<size_t>(splitIndex) >= parts.size()) {
        Log::warningf("split index {} out of range for key : {}", splitIndex, key);
        return {};
    }
    return parts[static_cast<size_t>(splitIndex)];
}

bool LanguageUtil::ContainsKey(std::string_view key) {
    const LanguageUtil& self = Instance();
    return self.mIsInited && self.mLanguageDict.find(key) != self.mLanguageDict.end();
}

std::string LanguageUtil::FormatNewLine(std::string_view src) {
    return text::expandNewLines(src);
}

std::string LanguageUtil::formatComposite(std::string_view pattern,
                                          const std::vector<std::string>& replaces) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view inside = pattern.substr(i + 1, close - i - 1);
                bool digits = inside.size() <= 9 &&
                              inside.find_first_not_of("0123456789") == std::string_view::npos;
                if (digits) {
                    size_t index = std::stoul(std::string(inside));
                    if (index < replaces.size()) {
                        out += replaces[index];
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

namespace {

// Replaces the long placeholder when the pattern has it, else the short one.
void fillUnit(std::string& s, std::string_view longForm, const std::string& longText,
              std::string_view shortForm, const std::string& shortText) {
    if (s.find(longForm) != std::string::npos) {
        s = text::replaceAll(s, longForm, longText);
    } else {
        s = text::replaceAll(s, shortForm, shortText);
    }
}

}  // namespace

std::string LanguageUtil::FormatTime(const DateTime& dt, std::string_view format) {
    if (format.empty()) return {};
    std::string s(format);
    fillUnit(s, "{YYYY}", std::to_string(dt.year), "{YY}", fmt::format("{:04d}", dt.year % 100));
    fillUnit(s, "{MM}", fmt::format("{:02d}", dt.month), "{M}", std::to_string(dt.month));
    fillUnit(s, "{DD}", fmt::format("{:02d}", dt.day), "{D}", std::to_string(dt.day));
    fillUnit(s, "{hh}", fmt::format("{:02d}", dt.hour), "{h}", std::to_string(dt.hour));
    fillUnit(s, "{mm}", fmt::format("{:02d}", dt.minute), "{m}", std::to_string(dt.minute));
    fillUnit(s, "{ss}", fmt::format("{:02d}", dt.second), "{s}", std::to_string(dt.second));
    return s;
}

std::string LanguageUtil::FormatTime(int32_t value, std::string_view format, bool milliSeconds) {
    if (value < 0 || format.empty()) return {};
    int64_t ms = milliSeconds ? value % 1000 : 0;
    int64_t s = milliSeconds ? value / 1000 : value;
    int64_t r = s;
    std::string out(format);
    auto has = [&](std::string_view p) { return out.find(p) != std::string::npos; };

    if (has("{DD}")) {
        out = text::replaceAll(out, "{DD}", fmt::format("{:02d}", r / 86400));
        r %= 86400;
    } else if (has("{D}")) {
        out = text::replaceAll(out, "{D}", std::to_string(r / 86400));
        r %= 86400;
    }
    if (has("{hh}")) {
        out = text::replaceAll(out, "{hh}", fmt::format("{:02d}", r / 3600));
        r %= 3600;
    } else if (has("{h}")) {
        out = text::replaceAll(out, "{h}", std::to_string(r / 3600));
        r %= 3600;
    }
    if (has("{mm}")) {
        out = text::replaceAll(out, "{mm}", fmt::format("{:02d}", r / 60));
        r %= 60;
    } else if (has("{m}")) {
        out = text::replaceAll(out, "{m}", std::to_string(r / 60));
        r %= 60;
    }
    if (has("{ss}")) {
        out = text::replaceAll(out, "{ss}", fmt::format("{:02d}", r));
    } else if (has("{s}")) {
        out = text::replaceAll(out, "{s}", std::to_string(r));
    }
    out = text::replaceAll(out, "{ms}", fmt::format("{:02d}", ms / 10));
    return out;
}

namespace {

template <typename N>
std::string compressNumber(N num) {
    int unit = 0;
    while (std::to_string(num).size() > 5) {
        std::string next = "Common_NumUnit" + std::to_string(unit + 1);
        if (!LanguageUtil::ContainsKey(next)) {
            LanguageUtil::Get(next);  // logs the missing key
            break;
        }
        num /= 10000;
        ++unit;
    }
    if (unit == 0) return std::to_string(num);
    return LanguageUtil::Get("Common_NumUnit" + std::to_string(unit), {std::to_string(num)});
}

}  // namespace

std::string LanguageUtil::compressSigned(int64_t num) {
    return compressNumber(num);
}

std::string LanguageUtil::compressUnsigned(uint64_t num) {
    return compressNumber(num);
}

std::string LanguageUtil::getChineseNumber(int number) {
    std::vector<std::string> entries = text::split(Get("Gift_Day"), ',');
    if (number <= 0) return entries.front();
    if (static_cast<size_t>(number) > entries.size()) return std::to_string(number);
    return entries[static_cast<size_t>(number) - 1];
}

}  // namespace core
