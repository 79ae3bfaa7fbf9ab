// The loader of the gem_config table: its DBGemItem records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class GemConfig : public config::TableLoader<db_configs::DBGemItem> {
public:
    GemConfig() : TableLoader(config::ConfigFile::gem_config) {}
};

}  // namespace features
