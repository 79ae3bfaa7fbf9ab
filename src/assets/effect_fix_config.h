// The loader of the effect_fix_config table: size and offset fixes of effects on boss cards, by
// effect id; misses are cached too.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

#include <map>
#include <memory>

namespace assets {

class EffectFixConfig : public config::TableLoader<db_configs::effect_fix_config> {
public:
    EffectFixConfig();

    // The record of the id, or null; a miss is remembered.
    std::shared_ptr<const db_configs::effect_fix_config> getEffectFixConfig(int effectId);

private:
    std::map<int, std::shared_ptr<const db_configs::effect_fix_config>> mConfigs;
};

}  // namespace assets
