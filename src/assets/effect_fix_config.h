// The loader of the effect_fix_config table: its effect_fix_config records, read by key when first
// asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace assets {

class EffectFixConfig : public config::TableLoader<db_configs::effect_fix_config> {
public:
    EffectFixConfig() : TableLoader(config::ConfigFile::effect_fix_config) {}
};

}  // namespace assets
