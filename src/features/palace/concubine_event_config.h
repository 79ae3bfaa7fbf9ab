// The loader of the concubine_event_config table: its concubine_event_config records, read by key
// when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::palace {

class ConcubineEventConfig : public config::TableLoader<db_configs::concubine_event_config> {
public:
    ConcubineEventConfig() : TableLoader(config::ConfigFile::concubine_event_config) {}
};

}  // namespace features::palace
