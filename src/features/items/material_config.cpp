/*
 * Reads the material table once in the constructor into a map by id, and collects the ids with
 * positive jexp in a separate list. Later lookups touch only memory.
 */
#include "features/items/material_config.h"

#include "config/db_configs.pb.h"
#include "config/table_loader.h"

namespace features::items {

MaterialConfig::MaterialConfig() {
    auto records = config::readWholeTable<db_configs::material_config>(
        config::ConfigFile::material_config, true);
    for (const auto& record : *records) {
        auto data = std::make_shared<MaterialConfigData>(record->materialid());
        data->type = record->materialtype();
        data->jexp = record->jexp();
        data->sellAura = record->sellaura();
        data->sellCoin = record->sellcoin();
        data->isSpecial = record->special() == 1;
        // Must come before the next statement, which moves `data` into the map and leaves it null.
        // Materials with a jexp of 0 stay out of the list but are still found by getMaterial.
        if (data->jexp > 0) mJLMaterials.push_back(data->materialId);
        mConfigs[data->materialId] = std::move(data);
    }
}

// Null for an id the table does not have. A returned record is shared and const, so it may outlive
// the loader.
std::shared_ptr<const MaterialConfig::MaterialConfigData> MaterialConfig::getMaterial(
    int32_t materialId) const {
    auto it = mConfigs.find(materialId);
    return it == mConfigs.end() ? nullptr : it->second;
}

}  // namespace features::items
