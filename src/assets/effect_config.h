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

    EffectConfig() : TableLoader(config::ConfigFile::effect_config) {}

    // The row of the id, or null.
    const EffectConfigData* getEffect(int effectId) {
        if (auto cached = mConfigs.find(effectId); cached != mConfigs.end()) return &cached->second;
        std::shared_ptr<const db_configs::effect_config> row = getRecord(effectId);
        if (!row) return nullptr;
        return &mConfigs.emplace(effectId, EffectConfigData{row->effectid(), row->effecturl()})
                    .first->second;
    }
    const std::map<int, EffectConfigData>& getConfigDic() const { return mConfigs; }

private:
    std::map<int, EffectConfigData> mConfigs;
};

}  // namespace assets
