// The loader of the comic_TPL table: its DBComicTpl records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::guide {

class ComicTplConfig : public config::TableLoader<db_configs::DBComicTpl> {
public:
    ComicTplConfig() : TableLoader(config::ConfigFile::comic_TPL) {}
};

}  // namespace features::guide
