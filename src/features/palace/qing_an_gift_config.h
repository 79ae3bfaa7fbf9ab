// The loader of the qingan_gift_config table: its qingan_gift_config records, read whole when the
// loader is created.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features {

class QingAnGiftConfig : public config::TableLoader<db_configs::qingan_gift_config> {
public:
    QingAnGiftConfig()
        : TableLoader(config::ConfigFile::qingan_gift_config, config::TableRead::WholeAtCreation) {}
};

}  // namespace features
