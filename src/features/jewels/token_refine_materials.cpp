
/*
 * Splits a materials text in two steps, first at the bars into groups and then, through numbersOf,
 * each group at its commas into integers, and builds one PBPropsInfo from each group that has
 * enough numbers.
 */
#include "config/db_configs.pb.h"
#include "engine/decimal.h"
#include "features/jewels/token_refine_config.h"

namespace features::jewels {

namespace {
// The comma-separated integers of a group; a part that is not a whole integer ends the list.
std::vector<int> numbersOf(std::string_view group) {
    std::vector<int> numbers;
    while (!group.empty()) {
        const size_t comma = group.find(',');
        // Without a comma, find gives npos, so substr takes the whole rest and the loop ends after
        // this part.
        std::string_view part = group.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        const std::optional<int> value = engine::parseDecimal<int>(part);
        if (!value) break;
        numbers.push_back(*value);
        if (comma == std::string_view::npos) break;
        group.remove_prefix(comma + 1);
    }
    return numbers;
}
}  // namespace

std::vector<module_props::PBPropsInfo> TokenRefineConfig::getMaterialsByConfigString(
    std::string_view text) {
    std::vector<module_props::PBPropsInfo> materials;
    while (!text.empty()) {
        const size_t bar = text.find('|');
        const std::string_view group = text.substr(0, bar);
        if (!group.empty()) {
            const std::vector<int> n = numbersOf(group);
            // For "1001,2,50|7,1" the first group gives item 1001, type 2, count 50; the second
            // has two numbers and adds nothing. Numbers after the third are ignored.
            if (n.size() >= 3) {
                module_props::PBPropsInfo& info = materials.emplace_back();
                info.set_props_id(n[0]);
                info.set_props_info_id(n[0]);
                info.set_props_type(n[1]);
                info.set_props_num(n[2]);
            }
        }
        if (bar == std::string_view::npos) break;
        text.remove_prefix(bar + 1);
    }
    return materials;
}

}  // namespace features::jewels
