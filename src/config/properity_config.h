// The attribute table: names, icons and whether an attribute's values are hundredths shown as a
// percentage, and the order in which attributes are listed. Read whole when created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/base_proto_data.h"

namespace config {

class ProperityConfig : public BaseProtoData {
public:
    struct ProperityConfigData {
        int32_t properityId = 0;
        std::string properityName;
        // 1 for an attribute whose values count hundredths, shown as a percentage.
        int32_t properityPercentage = 0;
        std::string ProperityIcon;
    };

    // Reads properity_config whole; an absent table leaves the loader empty.
    ProperityConfig();

    std::shared_ptr<const ProperityConfigData> getProperity(int32_t properityId) const;
    // The attribute ids in display order (the order of the table's lines).
    const std::vector<int32_t>& getPropertySort() const { return mPropertySort; }

private:
    std::unordered_map<int32_t, std::shared_ptr<const ProperityConfigData>> mConfigs;
    std::vector<int32_t> mPropertySort;
};

}  // namespace config
