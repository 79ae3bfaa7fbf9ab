#include "core/language_util.h"

#include "core/text.h"
#include "engine/log.h"

#include <fmt/format.h>

#include <cmath>

namespace core {

using engine::Log;

// Lines are read in place: only a line with bytes outside ASCII is copied for its UTF-8 check,
// and only a value with "\\n" in it is rewritten.
std::map<std::string, std::string, std::less<>> LanguageUtil::parse(std::string_view asset) {
    std::map<std::string, std::string, std::less<>> table;
    // A byte-order mark would otherwise become part of the first key.
    if (asset.substr(0, 3) == "\xEF\xBB\xBF") asset.remove_prefix(3);
    std::string sanitized;
    size_t pos = 0;
    while (pos < asset.size()) {
        while (pos < asset.size() && static_cast<unsigned char>(asset[pos]) < 0x20) ++pos;
        if (pos >= asset.size()) break;
        // The line's end: a plain scan, as find_first_of searches its set for every byte.
        size_t end = pos;
        bool ascii = true;
        while (end < asset.size() && asset[end] != '\n' && asset[end] != '\r') {
            ascii &= static_cast<unsigned char>(asset[end]) < 0x80;
            ++end;
        }
        std::string_view line = asset.substr(pos, end - pos);
        pos = end;
        if (!ascii) {
            sanitized = text::sanitizeUtf8(line);
            line = sanitized;
        }

        if (line.starts_with("//")) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == line.size()) continue;
        const std::string_view key = text::trim(line.substr(0, eq));
        const std::string_view rest = text::trim(line.substr(eq + 1));
        std::string value = rest.find("\\n") == std::string_view::npos
                                ? std::string(rest)
                                : text::expandNewLines(rest);
        // One search, and the key copied only when it is new.
        auto it = table.lower_bound(key);
        if (it != table.end() && it->first == key)
            it->second = std::move(value);
        else
            table.emplace_hint(it, std::string(key), std::move(value));
    }
    return table;
}

bool LanguageUtil::Init(std::string_view asset) {
    LanguageUtil& self = Instance();
    if (self.mIsInited) return false;
    self.mLanguageDict = parse(asset);
    self.mIsInited = true;
    return true;
}

std::string LanguageUtil::get(std::string_view key) const {
    if (!mIsInited) return {};
    auto it = mLanguageDict.find(key);
    if (it != mLanguageDict.end()) return it->second;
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
