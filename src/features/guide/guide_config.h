// The loader of the guide_config table: its DBGuideTrigger records, read whole when the loader is
// created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace guide {

class GuideConfig : public config::TableLoader<db_configs::DBGuideTrigger> {
public:
    GuideConfig()
        : TableLoader(config::ConfigFile::guide_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace guide
