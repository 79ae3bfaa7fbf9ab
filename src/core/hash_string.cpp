#include "core/hash_string.h"

#include <vector>

namespace core {

namespace {

const std::string kEmpty;

// The text as UTF-16 code units; bytes that are not valid UTF-8 count as one unit each.
std::vector<uint16_t> utf16Units(std::string_view s) {
    std::vector<uint16_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = b;
        std::size_t len = 1;
        if (b >= 0xF0) {
            len = 4;
            cp = b & 0x07;
        } else if (b >= 0xE0) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xC0) {
            len = 2;
            cp = b & 0x1F;
        }
        if (len > 1 && i + len <= s.size()) {
            for (std::size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        } else {
            len = 1;
            cp = b;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace

int HashStringGroup::getBaseHash(std::string_view value) {
    const std::vector<uint16_t> c = utf16Units(value);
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
