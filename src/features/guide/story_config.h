// The loader of the talk_config table: its talk_config records, read whole when the loader is
// created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace guide {

class StoryConfig : public config::TableLoader<db_configs::talk_config> {
public:
    StoryConfig()
        : TableLoader(config::ConfigFile::talk_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace guide
