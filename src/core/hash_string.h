// Interned texts: a group stores each distinct text once and hands out its index; a
// HashString keeps its group and index and reads the text back. Tables with many repeated
// texts (names, talk lines) keep one group per field for the life of the process.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace core {

class HashStringGroup {
public:
    HashStringGroup() = default;
    HashStringGroup(const HashStringGroup&) = delete;
    HashStringGroup& operator=(const HashStringGroup&) = delete;

    // The index of the text, storing it on first sight.
    int32_t intern(std::string_view text);
    // The text of an index; the empty text for an index the group never gave out.
    const std::string& text(int32_t index) const;
    size_t size() const { return m_texts.size(); }

private:
    // A deque keeps every stored text in place, so the views in the index stay valid.
    std::deque<std::string> m_texts;
    std::unordered_map<std::string_view, int32_t> m_indexOf;
};

class HashString {
public:
    HashString() = default;
    HashString(std::string_view text, std::shared_ptr<HashStringGroup> group);

    // The interned text; empty for a default-constructed string.
    const std::string& value() const;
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
