// The loader of the qingan_special_config table: its qingan_special_config records, read whole when
// the loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class QinganSpecialConfig : public config::TableLoader<db_configs::qingan_special_config> {
public:
    QinganSpecialConfig()
        : TableLoader(config::ConfigFile::qingan_special_config,
                      config::TableRead::WholeAtCreation) {}
};

}  // namespace features
