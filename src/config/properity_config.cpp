/*
 * Loads the whole attribute table at construction into a map by id and a list of ids in table
 * order. Lookups afterwards read only the map and never go back to the store.
 */
#include "config/properity_config.h"

#include "config/db_configs.pb.h"
#include "config/table_loader.h"
#include "engine/log.h"

namespace config {

ProperityConfig::ProperityConfig() {
    auto records = readWholeTable<db_configs::properity_config>(ConfigFile::properity_config, true);
    for (const auto& record : *records) {
        auto data = std::make_shared<ProperityConfigData>();
        data->properityId = record->properityid();
        data->properityName = record->properityname();
        data->properityPercentage = record->percentage();
        data->ProperityIcon = record->properityicon();
        // A repeated id keeps its first line, so the display order lists each attribute once.
        if (mConfigs.emplace(data->properityId, data).second) {
            mPropertySort.push_back(data->properityId);
        } else {
            engine::Log::warningf(
                "properity_config: attribute {} is listed again; the first is kept",
                data->properityId);
        }
    }
}

std::shared_ptr<const ProperityConfig::ProperityConfigData> ProperityConfig::getProperity(
    int32_t properityId) const {
    auto it = mConfigs.find(properityId);
    // An unknown id gives null without a log line, so callers must check.
    return it == mConfigs.end() ? nullptr : it->second;
}

}  // namespace config
