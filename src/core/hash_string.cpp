#include "core/hash_string.h"

namespace core {

namespace {
const std::string kEmpty;
}

int32_t HashStringGroup::intern(std::string_view text) {
    auto it = m_indexOf.find(text);
    if (it != m_indexOf.end()) return it->second;
    auto index = static_cast<int32_t>(m_texts.size());
    const std::string& stored = m_texts.emplace_back(text);
    m_indexOf.emplace(std::string_view(stored), index);
    return index;
}

const std::string& HashStringGroup::text(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_texts.size()) return kEmpty;
    return m_texts[static_cast<size_t>(index)];
}

HashString::HashString(std::string_view text, std::shared_ptr<HashStringGroup> group)
    : m_group(std::move(group)) {
    if (m_group) m_index = m_group->intern(text);
}

const std::string& HashString::value() const {
    return m_group ? m_group->text(m_index) : kEmpty;
}

}  // namespace core
