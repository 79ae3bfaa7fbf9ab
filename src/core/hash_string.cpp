#include "core/hash_string.h"

#include "engine/utf8.h"

#include <iterator>

namespace core {

namespace {

const std::string kEmpty;
// Indices are 32-bit: probing past the last one goes on at the first.
constexpr uint64_t kIndexSpace = uint64_t{1} << 32;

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
    if (auto held = m_indexOf.find(value); held != m_indexOf.end()) return held->second;
    // A text not held is stored at the first free index of its probe chain; the texts the
    // chain passes are all other texts, so comparing with them would change nothing.
    const uint32_t index = firstFreeFrom(static_cast<uint32_t>(getBaseHash(value)));
    const auto stored = mHash.emplace(static_cast<int>(index), std::string(value)).first;
    m_indexOf.emplace(stored->second, stored->first);
    take(index);
    return stored->first;
}

uint32_t HashStringGroup::firstFreeFrom(uint32_t index) const {
    for (;;) {
        auto run = m_takenRuns.upper_bound(index);
        if (run == m_takenRuns.begin()) return index;
        --run;
        if (index >= run->second) return index;
        if (run->second < kIndexSpace) return static_cast<uint32_t>(run->second);
        index = 0;  // the run holds the last index
    }
}

void HashStringGroup::take(uint32_t index) {
    uint64_t end = uint64_t{index} + 1;
    if (end < kIndexSpace) {
        if (auto next = m_takenRuns.find(static_cast<uint32_t>(end)); next != m_takenRuns.end()) {
            end = next->second;
            m_takenRuns.erase(next);
        }
    }
    auto after = m_takenRuns.lower_bound(index);
    if (after != m_takenRuns.begin()) {
        if (auto before = std::prev(after); before->second == index) {
            before->second = end;
            return;
        }
    }
    m_takenRuns.emplace_hint(after, index, end);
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
