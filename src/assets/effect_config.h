// The loader of the effect_config table: the template path of each effect id, converted and
// cached when first asked; a missing id is asked again next time.
#pragma once

#include "config/db_configs_fwd.h"
#include "config/table_loader.h"

#include <map>
#include <string>

namespace assets {

class EffectConfig : public config::TableLoader<db_configs::effect_config> {
public:
    struct EffectConfigData {
        int effectId = 0;
        std::string effectName;  // the template path
    };

    EffectConfig();

    // The row of the id, or null.
    const EffectConfigData* getEffect(int effectId);
    const std::map<int, EffectConfigData>& getConfigDic() const { return mConfigs; }

private:
    std::map<int, EffectConfigData> mConfigs;
};

}  // namespace assets
