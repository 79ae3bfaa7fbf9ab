// The loader of the naughty_config table: its naughty_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::palace {

class NaughtyConfig : public config::TableLoader<db_configs::naughty_config> {
public:
    NaughtyConfig() : TableLoader(config::ConfigFile::naughty_config) {}

    // The curse method of the id, or none (a missing id is asked again next time).
    std::shared_ptr<const db_configs::naughty_config> getNaughtyConfig(int naughtyId);
};

}  // namespace features::palace
