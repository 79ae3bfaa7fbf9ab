/*
 * Builds the fragment list once, in the constructor, joining each table row with its item's name;
 * lookups then go from id to list index.
 */
#include "features/pvp/fragment_config.h"

#include "config/db_configs.pb.h"

#include <stdexcept>

#include "config/proto_manager.h"
#include "features/items/item_config.h"

namespace features::pvp {

FragmentConfig::FragmentConfig()
    : TableLoader(config::ConfigFile::fragment_config, config::TableRead::WholeAtCreation) {
    std::shared_ptr<items::ItemConfig> items =
        config::ProtoManager::Instance().getProto<items::ItemConfig>();
    if (!items) throw std::logic_error("FragmentConfig needs ItemConfig, which is not registered");
    for (const auto& record : getAllRecords()) {
        FragmentData data;
        data.fragmentId = record->fragmentid();
        data.itemId = record->itemid();
        if (auto item = items->getItemConfigData(data.itemId)) data.name = item->ItemName;
        // The first row of an id wins: ids 7, 7, 9 store two entries, at indices 0 and 1.
        if (m_byId.emplace(data.fragmentId, m_fragments.size()).second) {
            m_fragments.push_back(std::move(data));
        }
    }
}

const FragmentConfig::FragmentData* FragmentConfig::getFragmentData(int32_t fragmentId) const {
    auto it = m_byId.find(fragmentId);
    // Points into the vector, which no longer grows after construction.
    return it == m_byId.end() ? nullptr : &m_fragments[it->second];
}

}  // namespace features::pvp
