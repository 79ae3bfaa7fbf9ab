// The cache the hero-table loaders share: table records read from the store by id on first use,
// converted once into a shared record that every caller only reads. Missing records are not
// remembered, so a later lookup asks the store again.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

#include "config/config_file.h"
#include "config/db_proto_manager.h"

namespace app::hero_data {

template <typename Data>
class ConvertedCache {
public:
    using Ptr = std::shared_ptr<const Data>;

    // The converted record of the table under `id`. `convert` makes a Data from the Record;
    // `ownKey` gives the key the converted record is cached under (the asked id for most tables,
    // the record's own key field for some). A record whose own key is cached already is
    // handed out uncached.
    template <typename Record, typename Convert, typename OwnKey>
    Ptr get(config::ConfigFile table, int id, Convert&& convert, OwnKey&& ownKey) {
        auto it = m_cache.find(id);
        if (it != m_cache.end()) return it->second;
        std::shared_ptr<const Record> record =
            config::DBProtoManager::Instance().GetConfigItem<Record>(table, id);
        if (!record) return nullptr;
        Ptr data = std::make_shared<const Data>(convert(*record));
        m_cache.emplace(ownKey(*data), data);
        return data;
    }
    template <typename Record, typename Convert>
    Ptr get(config::ConfigFile table, int id, Convert&& convert) {
        return get<Record>(table, id, std::forward<Convert>(convert), [id](const Data&) { return id; });
    }

private:
    std::unordered_map<int, Ptr> m_cache;
};

}  // namespace app::hero_data
