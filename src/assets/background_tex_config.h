// The loader of the background_tex_config table: its background_tex_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs.pb.h"
#include "config/table_loader.h"

namespace assets {

class BackgroundTexConfig : public config::TableLoader<db_configs::background_tex_config> {
public:
    BackgroundTexConfig() : TableLoader(config::ConfigFile::background_tex_config) {}
};

}  // namespace assets
