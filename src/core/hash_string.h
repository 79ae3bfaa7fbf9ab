// Interned texts: a group stores each distinct text once and hands out its index; a
// HashString keeps its group and index and reads the text back. Tables with many repeated
// texts (names, talk lines) and the bundle index (dependency names) keep one group per field
// for the life of the process.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace core {

class HashStringGroup {
public:
    HashStringGroup() = default;
    HashStringGroup(const HashStringGroup&) = delete;
    HashStringGroup& operator=(const HashStringGroup&) = delete;

    // The index of the text, storing it on first sight. Probing starts at the text's base
    // index and takes the next index while another text holds it. The result is that of probing
    // one index at a time, but neither a text already held nor a new one walks the chain: texts
    // from downloaded tables and bundles may share a base by the thousand.
    int GetHash(std::string_view value);
    // The text at an index, or none when the group holds nothing there.
    std::optional<std::string> GetString(int index) const;
    // Where probing starts: the UTF-16 code units of the first two characters and of the last
    // one, shifted and XORed, then XORed with the length in code units.
    static int getBaseHash(std::string_view value);

    int32_t intern(std::string_view text) { return GetHash(text); }
    // The text of an index; the empty text for an index the group never gave out.
    const std::string& text(int32_t index) const;
    size_t size() const { return mHash.size(); }

private:
    // The first index from `index` on (wrapping past the last) that no text holds.
    uint32_t firstFreeFrom(uint32_t index) const;
    void take(uint32_t index);

    // Map nodes never move, so references handed out by text() stay valid.
    std::map<int, std::string> mHash;  // the name other code uses
    // The index of every text held, keyed by a view of mHash's copy of it.
    std::unordered_map<std::string_view, int> m_indexOf;
    // The runs of consecutive indices held, as first index -> one past the last, kept merged so
    // that the end of a run is free: the first free index from a base is one look-up.
    std::map<uint32_t, uint64_t> m_takenRuns;
};

class HashString {
public:
    HashString() = default;
    HashString(std::string_view text, std::shared_ptr<HashStringGroup> group);

    // The interned text; empty for a default-constructed string.
    const std::string& value() const;
    std::string ToString() const { return value(); }
    int32_t index() const { return m_index; }
    const std::shared_ptr<HashStringGroup>& group() const { return m_group; }

    // Same group and index, so the same text.
    bool operator==(const HashString& other) const {
        return m_group == other.m_group && m_index == other.m_index;
    }

private:
    std::shared_ptr<HashStringGroup> m_group;
    int32_t m_index = -1;
};

}  // namespace core
