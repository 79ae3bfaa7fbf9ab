// The base of every configuration-table loader, the helpers the loaders share, and the
// insertion-ordered cache whose first entry serves as a loader's fall-back value.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace config {

// Base of all loader classes. A loader keeps its own caches; it reads its tables from the
// store either by key on first use or whole, once.
class BaseProtoData {
public:
    virtual ~BaseProtoData() = default;

    // The 32-bit integer the decimal text stands for; 0 when the text is empty, not a decimal
    // number or outside the 32-bit range.
    static int32_t ParseInt(std::string_view text);
};

// Raised by a loader whose table is in the index but cannot be read (a record that does not
// decode, a block beyond the data file). The configuration load fails with its text.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A map that remembers the order in which keys were first added. Loader caches only ever add
// entries, so the first entry is the one added first.
template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedCache {
public:
    using key_type = K;
    using mapped_type = V;

    const V* find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    // Adds the entry unless the key is present; returns the stored value.
    const V& insert(const K& key, V value) {
        auto [it, added] = m_index.try_emplace(key, m_entries.size());
        if (added) m_entries.emplace_back(key, std::move(value));
        return m_entries[it->second].second;
    }
    bool contains(const K& key) const { return m_index.count(key) != 0; }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const std::vector<std::pair<K, V>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<K, V>> m_entries;
    std::unordered_map<K, size_t, Hash> m_index;
};

// Picks a fall-back value out of a loader's cache: the value of the map's first entry in the
// map's own order, or none when the map is empty.
struct DefaultConfigData {
    template <typename Map>
    static const typename Map::mapped_type* Get(const Map& map) {
        if constexpr (requires { map.entries(); }) {
            return map.entries().empty() ? nullptr : &map.entries().front().second;
        } else {
            return map.empty() ? nullptr : &map.begin()->second;
        }
    }
};

}  // namespace config
