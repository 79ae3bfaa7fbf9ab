/*
 * Looks up effect rows by id and keeps them in maps. The two loaders differ on a miss: one asks
 * the table again, the other remembers the null.
 */
#include "assets/effect_config.h"
#include "assets/effect_fix_config.h"
#include "config/db_configs.pb.h"

namespace assets {

// Defined here, where the record types are complete: a loader reads its table when made.
EffectConfig::EffectConfig() : TableLoader(config::ConfigFile::effect_config) {}

EffectFixConfig::EffectFixConfig() : TableLoader(config::ConfigFile::effect_fix_config) {}

const EffectConfig::EffectConfigData* EffectConfig::getEffect(int effectId) {
    if (auto cached = mConfigs.find(effectId); cached != mConfigs.end()) return &cached->second;
    std::shared_ptr<const db_configs::effect_config> row = getRecord(effectId);
    if (!row) return nullptr;
    // Map entries do not move when others are added, so the returned pointer outlasts later
    // lookups.
    return &mConfigs.emplace(effectId, EffectConfigData{row->effectid(), row->effecturl()})
                .first->second;
}

std::shared_ptr<const db_configs::effect_fix_config> EffectFixConfig::getEffectFixConfig(
    int effectId) {
    if (auto cached = mConfigs.find(effectId); cached != mConfigs.end()) return cached->second;
    auto row = getRecord(effectId);
    // A null row is stored too, which answers the next request without the table.
    mConfigs.emplace(effectId, row);
    return row;
}

}  // namespace assets
