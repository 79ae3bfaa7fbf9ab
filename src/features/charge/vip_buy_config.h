// The loader of the vip_buy_config table: its vip_buy_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::charge {

class VipBuyConfig : public config::TableLoader<db_configs::vip_buy_config> {
public:
    VipBuyConfig() : TableLoader(config::ConfigFile::vip_buy_config) {}
};

}  // namespace features::charge
