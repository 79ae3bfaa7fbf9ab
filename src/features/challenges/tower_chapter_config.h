// The loader of the tower_chapter_config table: its tower_chapter_config records, read whole when
// the loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class TowerChapterConfig : public config::TableLoader<db_configs::tower_chapter_config> {
public:
    TowerChapterConfig()
        : TableLoader(config::ConfigFile::tower_chapter_config,
                      config::TableRead::WholeAtCreation) {}
};

}  // namespace features
