// The loader of the awake_propetydes_config table: the texts that describe what an awakening
// step gives, read by description id when first asked; a missing id is asked again next time.
#pragma once

#include <memory>
#include <string>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::growth {

class AwakePropetyDesConfig : public config::TableLoader<db_configs::awake_propetydes_config> {
public:
    struct PropetyData {  // spelled as the awakening screens name it
        int propetyDesId = 0;
        std::string propetyDes;
    };
    using DataPtr = std::shared_ptr<const PropetyData>;

    AwakePropetyDesConfig() : TableLoader(config::ConfigFile::awake_propetydes_config) {}

    DataPtr getAwakeData(int propetyDesId);

private:
    std::unordered_map<int, DataPtr> m_data;
};

}  // namespace features::growth
