/*
 * Reads integers out of JSON so that no value wraps on the way: jsonInteger sorts out the number's
 * kind, and the two 32-bit readers pass its result through a range check.
 */
#include "battle/logic/json_int.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace battle {

std::optional<int64_t> jsonInteger(const nlohmann::json& value) {
    // Tested first because is_number_integer is true for unsigned values too, and get<int64_t>
    // would wrap those above the signed top.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        constexpr uint64_t top = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return static_cast<int64_t>(v > top ? top : v);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    return std::nullopt;
}

std::optional<int32_t> jsonInt32(const nlohmann::json& value) {
    const std::optional<int64_t> v = jsonInteger(value);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<int32_t> jsonInt32Field(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    return it == object.end() ? std::nullopt : jsonInt32(*it);
}

}  // namespace battle
