// The loader of the vip_config table: its vip_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::charge {

class VIPRoleConfig : public config::TableLoader<db_configs::vip_config> {
public:
    VIPRoleConfig() : TableLoader(config::ConfigFile::vip_config) {}
};

}  // namespace features::charge
