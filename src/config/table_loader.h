// A loader of one table in its plainest form: records by key, read from the store on first use
// and kept, and the whole table, read once (at creation or when first asked). Loaders that
// convert records into shapes of their own build on it or on the store directly.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/base_proto_data.h"
#include "config/config_file.h"
#include "config/db_proto_manager.h"

namespace config {

enum class TableRead { OnDemand, WholeAtCreation };

// Reads a table whole: an absent table gives no records (the store warns); a table that is in
// the index but cannot be read raises ConfigError when `raise` is set, else gives none.
template <typename Record>
std::optional<std::vector<std::shared_ptr<const Record>>> readWholeTable(ConfigFile table,
                                                                         bool raise) {
    DBProtoManager& store = DBProtoManager::Instance();
    const bool indexed = store.fileIndex(table) != nullptr;
    auto records = store.GetAllItem<Record>(table);
    if (records) return records;
    if (!indexed) return std::vector<std::shared_ptr<const Record>>{};
    if (raise) throw ConfigError("table " + tableName(table) + " cannot be read");
    return std::nullopt;
}

template <typename Record>
class TableLoader : public BaseProtoData {
public:
    explicit TableLoader(ConfigFile table, TableRead read = TableRead::OnDemand) : m_table(table) {
        if (read == TableRead::WholeAtCreation) {
            m_all = *readWholeTable<Record>(table, true);
            m_allRead = true;
        }
    }

    ConfigFile table() const { return m_table; }

    // The record under the key, or none; records found are kept, missing keys are asked again.
    std::shared_ptr<const Record> getRecord(int32_t key) {
        return lookup(DBProtoManager::keyText(key));
    }
    std::shared_ptr<const Record> getRecord(int32_t mKey, int32_t pKey) {
        return lookup(DBProtoManager::keyText(mKey, pKey));
    }
    std::shared_ptr<const Record> getRecord(int32_t mKey, int32_t pKey, int32_t tKey) {
        return lookup(DBProtoManager::keyText(mKey, pKey, tKey));
    }
    std::shared_ptr<const Record> getRecord(std::string_view key) {
        return lookup(std::string(key));
    }

    // Every record of the table in index order, read once; empty when the table is absent or
    // cannot be read (then asked again next time).
    const std::vector<std::shared_ptr<const Record>>& getAllRecords() {
        if (!m_allRead) {
            auto records = readWholeTable<Record>(m_table, false);
            if (records) {
                m_all = std::move(*records);
                m_allRead = true;
            }
        }
        return m_all;
    }

private:
    std::shared_ptr<const Record> lookup(std::string key) {
        auto it = m_cache.find(key);
        if (it != m_cache.end()) return it->second;
        std::shared_ptr<const Record> record =
            DBProtoManager::Instance().GetItem<Record>(m_table, key);
        if (record) m_cache.emplace(std::move(key), record);
        return record;
    }

    ConfigFile m_table;
    std::unordered_map<std::string, std::shared_ptr<const Record>> m_cache;
    std::vector<std::shared_ptr<const Record>> m_all;
    bool m_allRead = false;
};

}  // namespace config
