#include "ui/widgets/sprites_name_tool.h"

#include <algorithm>

#include "core/language_util.h"
#include "engine/log.h"

namespace ui {

std::vector<std::string> SpritesNameTool::GetNumStrings(int64_t value, std::string_view prefix,
                                                        std::string_view proto) {
    auto digitName = [proto](uint64_t digit) {
        return core::LanguageUtil::formatComposite(proto, {std::to_string(digit)});
    };
    if (value == 0) return {digitName(0)};
    if (value < 0) engine::Log::error("Holy shit! Require positive value.");
    // The magnitude in unsigned arithmetic, so that the lowest value has one too.
    uint64_t rest = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::vector<std::string> names;
    while (rest > 0) {
        names.push_back(digitName(rest % 10));
        rest /= 10;
    }
    if (!prefix.empty()) names.emplace_back(prefix);
    std::reverse(names.begin(), names.end());
    return names;
}

}  // namespace ui
