/*
 * Both getters hand out records through keep(), which fills mConfigs on first request, so repeated
 * lookups share one rewritten copy of each tab.
 */
#include "features/social/title_tab_config.h"

#include "config/db_configs.pb.h"
#include "engine/log.h"

namespace features::social {

std::shared_ptr<const db_configs::title_tab_config> TitleTabConfig::keep(const db_configs::title_tab_config& record) {
    auto it = mConfigs.find(record.titletabid());
    if (it != mConfigs.end()) return it->second;
    // The folder is put on a fresh copy, and only while the id is not kept yet, so the path gets
    // its prefix once.
    auto copy = std::make_shared<db_configs::title_tab_config>(record);
    if (!copy->backgroundpath().empty()) copy->set_backgroundpath(kBackgroundFolder + copy->backgroundpath());
    mConfigs.emplace(copy->titletabid(), copy);
    return copy;
}

std::shared_ptr<const db_configs::title_tab_config> TitleTabConfig::getTitleTabConfigData(int titleTabId) {
    auto it = mConfigs.find(titleTabId);
    if (it != mConfigs.end()) return it->second;
    if (auto record = getRecord(titleTabId)) return keep(*record);
    engine::Log::error("@Cehua, can not find the titleTab : " + std::to_string(titleTabId) +
                       " in title_tab_config.txt");
    // The map is ordered by id, so this is the lowest id kept so far, or null when none is kept.
    return mConfigs.empty() ? nullptr : mConfigs.begin()->second;
}

std::vector<std::shared_ptr<const db_configs::title_tab_config>> TitleTabConfig::getAllTitleTabConfigData() {
    std::vector<std::shared_ptr<const db_configs::title_tab_config>> out;
    for (const auto& record : getAllRecords())
        if (record) out.push_back(keep(*record));
    return out;
}

}  // namespace features::social
