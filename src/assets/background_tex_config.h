// The loader of the background_tex_config table: its background_tex_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

#include <string>

namespace assets {

class BackgroundTexConfig : public config::TableLoader<db_configs::background_tex_config> {
public:
    BackgroundTexConfig() : TableLoader(config::ConfigFile::background_tex_config) {}

    // The texture path of a background id, or the empty string when it has no row.
    std::string GetTexPath(int32_t backgroundId) {
        std::shared_ptr<const db_configs::background_tex_config> row = getRecord(backgroundId);
        return row ? row->texturepath() : std::string();
    }
};

}  // namespace assets
