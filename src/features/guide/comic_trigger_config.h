// The loader of the comic_trigger table: its DBComicTrigger records, read whole when the loader is
// created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace guide {

class ComicTriggerConfig : public config::TableLoader<db_configs::DBComicTrigger> {
public:
    ComicTriggerConfig()
        : TableLoader(config::ConfigFile::comic_trigger, config::TableRead::WholeAtCreation) {}
};

}  // namespace guide
