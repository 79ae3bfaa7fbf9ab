// The loader of the government_class_config table: its government_class_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class GovernmentClassConfig : public config::TableLoader<db_configs::government_class_config> {
public:
    GovernmentClassConfig() : TableLoader(config::ConfigFile::government_class_config) {}
};

}  // namespace features
