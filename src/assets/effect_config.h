// The loader of the effect_config table: its effect_config records, read by key when first asked.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

namespace assets {

class EffectConfig : public config::TableLoader<db_configs::effect_config> {
public:
    EffectConfig() : TableLoader(config::ConfigFile::effect_config) {}
};

}  // namespace assets
