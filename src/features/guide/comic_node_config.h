// The loader of the comic_node table: its DBComicNode records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class ComicNodeConfig : public config::TableLoader<db_configs::DBComicNode> {
public:
    ComicNodeConfig() : TableLoader(config::ConfigFile::comic_node) {}
};

}  // namespace features::guide
