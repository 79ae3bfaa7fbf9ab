// Interned strings: a `HashStringGroup` gives each distinct string a stable int index, so that
// maps of bundles and records that repeat long texts are keyed and stored by that int.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace assets {

class HashStringGroup {
public:
    // The process-wide group, made on first use.
    static std::shared_ptr<HashStringGroup> defaultGroup();

    // The index of the string, adding it when new. Indices are never reused or removed.
    int GetHash(std::string_view value);
    // The string at an index, or none when the group holds nothing there.
    std::optional<std::string> GetString(int index) const;
    // Where probing for the string starts: the UTF-16 code units of the first two characters
    // and of the last one, shifted and XORed, then XORed with the length.
    static int getBaseHash(std::string_view value);

    std::size_t size() const { return mHash.size(); }

private:
    std::map<int, std::string> mHash;  // prescribed name
};

class HashString {
public:
    explicit HashString(std::string_view value);
    HashString(std::string_view value, std::shared_ptr<HashStringGroup> group);

    int index() const { return mIndex; }
    std::string value() const;
    std::string ToString() const { return value(); }
    const std::shared_ptr<HashStringGroup>& group() const { return mGroup; }

    bool operator==(const HashString& other) const {
        return mIndex == other.mIndex && mGroup == other.mGroup;
    }

private:
    int mIndex;
    std::shared_ptr<HashStringGroup> mGroup;
};

}  // namespace assets
