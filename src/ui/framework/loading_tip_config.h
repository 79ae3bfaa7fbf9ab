// The loader of the loadingtips_config table: its loadingtips_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs.pb.h"
#include "config/table_loader.h"

namespace ui {

class LoadingTipConfig : public config::TableLoader<db_configs::loadingtips_config> {
public:
    LoadingTipConfig()
        : TableLoader(config::ConfigFile::loadingtips_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace ui
