// The loader of the share_config table: its share_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::social {

class ShareConfig : public config::TableLoader<db_configs::share_config> {
public:
    ShareConfig() : TableLoader(config::ConfigFile::share_config) {}

    // The record of a share kind (its name and icon), or none.
    std::shared_ptr<const db_configs::share_config> getShareConfig(int shareId) {
        return getRecord(shareId);
    }
};

}  // namespace features::social
