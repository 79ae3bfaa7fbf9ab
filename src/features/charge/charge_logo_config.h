// The loader of the charge_logo_config table: its charge_logo_config records, read whole when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace features::charge {

class ChargeLogoConfig : public config::TableLoader<db_configs::charge_logo_config> {
public:
    ChargeLogoConfig() : TableLoader(config::ConfigFile::charge_logo_config) {}
};

}  // namespace features::charge
