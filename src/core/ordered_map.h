// A map that enumerates its entries in the order their keys were first stored; storing under a
// present key replaces the value and keeps its place. Caches whose order decides what screens
// show (the campaign's stages and battles) use it.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {

template <typename K, typename V>
class InsertionOrderedMap {
public:
    // Inserts or replaces; the entry keeps the place of the key's first insertion.
    V& set(const K& key, V value) {
        auto [it, added] = m_index.try_emplace(key, m_entries.size());
        if (added) {
            m_entries.emplace_back(key, std::move(value));
        } else {
            m_entries[it->second].second = std::move(value);
        }
        return m_entries[it->second].second;
    }
    // The value under the key, made default when missing (appended at the end).
    V& getOrAdd(const K& key) {
        auto it = m_index.find(key);
        if (it != m_index.end()) return m_entries[it->second].second;
        return set(key, V{});
    }
    V* find(const K& key) {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    const V* find(const K& key) const {
        auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &m_entries[it->second].second;
    }
    bool contains(const K& key) const { return m_index.count(key) != 0; }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() {
        m_entries.clear();
        m_index.clear();
    }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }

private:
    std::vector<std::pair<K, V>> m_entries;
    std::unordered_map<K, size_t> m_index;
};

}  // namespace core
