// Reads a key = value settings file from a location (a file:// or http:// URL) in a routine
// and calls back when done, whether the fetch worked or not.
#pragma once

#include "core/callback.h"

#include "engine/component.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace core {

class KeyValueLoader : public engine::Behaviour {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    // Fetches `url`; on success the values are replaced by the file's, on failure they stay
    // and "fail to load '<url>'" is logged. `onFinish` is called in both cases.
    void Load(std::string url, FCallBack onFinish);

    // The value of a key; the empty text when it is missing or nothing was loaded.
    std::string getValue(std::string_view key) const;
    bool loaded() const { return mValues.has_value(); }
    const std::optional<Values>& values() const { return mValues; }

    // Lines up to the end or the first empty line; each split at its first "=" and trimmed.
    // A line without "=" or with a key already read is skipped with a warning.
    static Values parse(std::string_view text);

private:
    std::optional<Values> mValues;
};

}  // namespace core
