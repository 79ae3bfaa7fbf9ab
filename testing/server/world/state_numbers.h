// The one reader of the whole numbers of the test server's state file: a value is taken only
// when the JSON text holds an integer (not a fraction, a string or a boolean) within the range
// of the field it fills, so that a number the field cannot hold refuses the file instead of
// wrapping, truncating or overflowing into an account.
#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace testserver {

// A value of the state file that the field it fills cannot hold; what() names it and says why.
struct StateNumberError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The value as a T; nothing when it is no integer or lies outside T's range.
template <typename T>
std::optional<T> wholeNumber(const nlohmann::json& value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (std::in_range<T>(u)) return static_cast<T>(u);
    } else if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (std::in_range<T>(i)) return static_cast<T>(i);
    }
    return std::nullopt;
}

namespace detail {

// "'key'" or "where 'key'": how a failure names a value.
inline std::string stateValueName(std::string_view where, std::string_view key) {
    std::string name(where);
    if (!name.empty()) name += ' ';
    name += '\'';
    name += key;
    name += '\'';
    return name;
}

template <typename T>
std::string wholeRange() {
    return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
           std::to_string(std::numeric_limits<T>::max());
}

// The value as the file writes it, cut short: a failure stays one line of reasonable length.
inline std::string shownValue(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

}  // namespace detail

// The value as a T, or a StateNumberError naming it (`name`, as stateValueName writes it).
template <typename T>
T wholeValue(const nlohmann::json& value, const std::string& name) {
    if (const std::optional<T> n = wholeNumber<T>(value)) return *n;
    throw StateNumberError(name + " is " + detail::shownValue(value) + ", not " + detail::wholeRange<T>());
}

// The whole number at the object's key; a missing key throws as nlohmann's at() does. `where`
// names the object in a failure ("bag entry 2"; empty for the account itself).
template <typename T>
T wholeAt(const nlohmann::json& object, std::string_view key, std::string_view where = {}) {
    return wholeValue<T>(object.at(std::string(key)), detail::stateValueName(where, key));
}

// The same, or the fallback when the object has no such key (a file from before the field).
template <typename T>
T wholeOr(const nlohmann::json& object, std::string_view key, T fallback, std::string_view where = {}) {
    const auto it = object.find(std::string(key));
    if (it == object.end()) return fallback;
    return wholeValue<T>(*it, detail::stateValueName(where, key));
}

// Every element of the array value, each a T; `name` names the array in a failure.
template <typename T>
std::vector<T> wholeList(const nlohmann::json& array, const std::string& name) {
    if (!array.is_array()) throw StateNumberError(name + " is " + detail::shownValue(array) + ", not a list");
    std::vector<T> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i)
        out.push_back(wholeValue<T>(array[i], name + "[" + std::to_string(i) + "]"));
    return out;
}

// An object's key that names a whole number (a battle id, a numerical type): digits with an
// optional minus, nothing else, within T's range.
template <typename T>
T wholeKey(const std::string& key, const std::string& name) {
    T value{};
    const char* end = key.data() + key.size();
    const auto [at, error] = std::from_chars(key.data(), end, value);
    if (key.empty() || error != std::errc() || at != end)
        throw StateNumberError(name + " key \"" + key.substr(0, 40) + "\" is not " + detail::wholeRange<T>());
    return value;
}

}  // namespace testserver
