// The loader of the qlt_award_description_config table: its qlt_award_description_config records,
// read whole when the loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class QltAwardDescriptionConfig
    : public config::TableLoader<db_configs::qlt_award_description_config> {
public:
    QltAwardDescriptionConfig()
        : TableLoader(config::ConfigFile::qlt_award_description_config,
                      config::TableRead::WholeAtCreation) {}
};

}  // namespace features
