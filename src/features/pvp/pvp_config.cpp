/*
 * Files the table's rows by type on first use, with the types in first-seen order beside the map,
 * and answers later lookups from those two.
 */
#include "features/pvp/pvp_config.h"

#include <algorithm>

#include "config/db_configs.pb.h"

namespace features::pvp {

void PvpConfig::load() {
    if (m_loaded) return;
    const auto& rows = getAllRecords();
    // An empty table leaves the flag unset, so the next call tries the load again.
    if (rows.empty()) return;
    m_loaded = true;
    for (const auto& row : rows) {
        if (mConfigs.count(row->pvptype()) == 0) m_filed.push_back(row->pvptype());
        mConfigs[row->pvptype()] = row;
    }
}

std::vector<std::shared_ptr<const db_configs::pvp_config>> PvpConfig::getAllPvpConfig() {
    if (!m_loaded) {
        load();
        return getAllRecords();
    }
    std::vector<std::shared_ptr<const db_configs::pvp_config>> list;
    for (int type : m_filed) list.push_back(mConfigs[type]);
    return list;
}

std::shared_ptr<const db_configs::pvp_config> PvpConfig::getPvpConfig(int type) {
    load();
    auto it = mConfigs.find(type);
    return it == mConfigs.end() ? nullptr : it->second;
}

}  // namespace features::pvp
