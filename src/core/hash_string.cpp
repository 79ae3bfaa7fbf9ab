#include "core/hash_string.h"

#include "engine/utf8.h"

namespace core {

namespace {

const std::string kEmpty;

}  // namespace

int HashStringGroup::getBaseHash(std::string_view value) {
    const std::u16string c = engine::utf8::toUtf16(value);
    const auto n = static_cast<uint32_t>(c.size());
    // Unsigned arithmetic wraps like the 32-bit signed arithmetic it stands for.
    uint32_t h = 0;
    if (n >= 1) h = c[0];
    if (n >= 2) h = c[1] ^ (h << 7);
    if (n >= 3) h = c[n - 1] ^ (h << 7);
    return static_cast<int32_t>(h ^ n);
}

int HashStringGroup::GetHash(std::string_view value) {
    int index = getBaseHash(value);
    for (;;) {
        auto it = mHash.find(index);
        if (it == mHash.end()) {
            mHash.emplace(index, std::string(value));
            return index;
        }
        if (it->second == value) return index;
        index = static_cast<int>(static_cast<uint32_t>(index) + 1u);
    }
}

std::optional<std::string> HashStringGroup::GetString(int index) const {
    auto it = mHash.find(index);
    if (it == mHash.end()) return std::nullopt;
    return it->second;
}

const std::string& HashStringGroup::text(int32_t index) const {
    auto it = mHash.find(index);
    return it == mHash.end() ? kEmpty : it->second;
}

HashString::HashString(std::string_view text, std::shared_ptr<HashStringGroup> group)
    : m_group(std::move(group)) {
    if (m_group) m_index = m_group->GetHash(text);
}

const std::string& HashString::value() const {
    return m_group ? m_group->text(m_index) : kEmpty;
}

}  // namespace core
