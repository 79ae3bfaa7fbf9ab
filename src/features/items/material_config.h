// The loader of the material table: every material's kind, sell prices and refining experience,
// read whole when the loader is created, and the list of refining materials in table order.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "config/base_proto_data.h"
#include "config/item_data_base.h"

namespace features::items {

class MaterialConfig : public config::BaseProtoData {
public:
    class MaterialConfigData : public config::ItemDataBase {
    public:
        explicit MaterialConfigData(int32_t id) : ItemDataBase(id), materialId(id) {}
        int32_t materialId;
        int32_t type = 0;
        int32_t jexp = 0;
        int32_t sellAura = 0;
        int32_t sellCoin = 0;
        bool isSpecial = false;
    };

    // Reads the whole table (a table in the index that cannot be read raises ConfigError).
    MaterialConfig();

    std::shared_ptr<const MaterialConfigData> getMaterial(int32_t materialId) const;
    // The ids of the materials that give refining experience, in table order.
    const std::vector<int32_t>& getJlmaterials() const { return mJLMaterials; }

private:
    std::unordered_map<int32_t, std::shared_ptr<const MaterialConfigData>> mConfigs;
    std::vector<int32_t> mJLMaterials;
};

}  // namespace features::items
