// The loader of the title_config table: its title_config records, read by key or whole when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::social {

class TitleConfig : public config::TableLoader<db_configs::title_config> {
public:
    TitleConfig() : TableLoader(config::ConfigFile::title_config) {}
};

}  // namespace features::social
