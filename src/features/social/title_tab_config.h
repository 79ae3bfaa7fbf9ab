// The loader of the title_tab_config table: its title_tab_config records, read by key or whole when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class TitleTabConfig : public config::TableLoader<db_configs::title_tab_config> {
public:
    TitleTabConfig() : TableLoader(config::ConfigFile::title_tab_config) {}
};

}  // namespace features
