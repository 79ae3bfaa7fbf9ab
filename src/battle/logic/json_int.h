// Integer fields of the battle's JSON (skill, action and passive definitions, report rows).
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace battle {

// The whole number a JSON value holds; none for anything else (fractions, texts, booleans,
// null). Unsigned values above the signed 64-bit range stop at its top.
std::optional<int64_t> jsonInteger(const nlohmann::json& value);
// The same, when it fits in 32 bits; none outside that range.
std::optional<int32_t> jsonInt32(const nlohmann::json& value);
// The field `key` of an object, read by jsonInt32; none when absent or when `object` is not an
// object.
std::optional<int32_t> jsonInt32Field(const nlohmann::json& object, const char* key);

}  // namespace battle
