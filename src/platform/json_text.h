// The JSON payloads that cross the bridge: objects of text values written in a fixed key order,
// and answers read as objects whose "code" is compared as an integer.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using JsonMembers = std::vector<std::pair<std::string, std::string>>;

// {"k1":"v1","k2":"v2",...} in the order given.
std::string jsonObject(const JsonMembers& members);

// The text as a JSON object; nothing (and `error` says why) when it is none.
std::optional<nlohmann::json> parseJsonObject(std::string_view text, std::string& error);

// A member as text: strings as they are, numbers and booleans written out; nothing when the
// member is missing or null.
std::optional<std::string> jsonText(const nlohmann::json& object, std::string_view key);

// The "code" member as an integer; nothing when it is missing or not a whole number.
std::optional<long long> jsonCode(const nlohmann::json& object);

// The text as a whole decimal number (optional sign, nothing else); nothing otherwise.
std::optional<long long> parseInteger(std::string_view text);

}  // namespace platform
