#include "platform/json_text.h"

#include "engine/decimal.h"

namespace platform {

std::string jsonObject(const JsonMembers& members) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : members) object[key] = value;
    // Names from the SDK, the server or a stand-in answer may hold bytes that are not UTF-8:
    // they are replaced (U+FFFD) rather than ending the client.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<nlohmann::json> parseJsonObject(std::string_view text, std::string& error) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> jsonText(const nlohmann::json& object, std::string_view key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

std::optional<long long> parseInteger(std::string_view text) {
    return engine::parseDecimal<long long>(text, engine::PlusSign::Accepted);
}

std::optional<long long> jsonCode(const nlohmann::json& object) {
    auto it = object.find("code");
    if (it == object.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_string()) return parseInteger(it->get<std::string>());
    return std::nullopt;
}

}  // namespace platform
