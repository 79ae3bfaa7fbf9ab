// The loader of the vip_privilege_config table: its vip_privilege_config records, read by key when
// first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::charge {

class VipPrivilegeConfig : public config::TableLoader<db_configs::vip_privilege_config> {
public:
    VipPrivilegeConfig() : TableLoader(config::ConfigFile::vip_privilege_config) {}
};

}  // namespace features::charge
