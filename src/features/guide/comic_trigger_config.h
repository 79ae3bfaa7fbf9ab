// The loader of the comic_trigger table: its DBComicTrigger records, read whole when the loader is
// created; the lists by story trigger type are built on first request and kept, empty ones too.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class ComicTriggerConfig : public config::TableLoader<db_configs::DBComicTrigger> {
public:
    using List = std::vector<std::shared_ptr<const db_configs::DBComicTrigger>>;

    ComicTriggerConfig()
        : TableLoader(config::ConfigFile::comic_trigger, config::TableRead::WholeAtCreation) {}

    const List& GetComicTriggers(int triggerType);
    std::shared_ptr<const db_configs::DBComicTrigger> GetComicTrigger(int triggerId);

private:
    std::map<int, List> mDict;
};

}  // namespace features::guide
