// The loader of the comic_cell table: its DBComicCell records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class ComicCellConfig : public config::TableLoader<db_configs::DBComicCell> {
public:
    ComicCellConfig() : TableLoader(config::ConfigFile::comic_cell) {}
};

}  // namespace features::guide
