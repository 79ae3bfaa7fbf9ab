/*
 * Adds two table loaders to the shared loader registry and answers lookups by id through a cache
 * that each loader fills on demand. A lookup tries the cache first, then the table record, and a
 * record that is found is kept for the next call.
 */
#include "features/team/team_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "features/team/define_join_consume.h"
#include "features/team/equip_join_config.h"

namespace features::team {

void registerTeamConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<EquipJoinConfig>();
    loaders.provide<DefineJoinConsume>();
}

}  // namespace features::team

namespace features::team {

std::shared_ptr<const db_configs::equip_join_config> EquipJoinConfig::getEquipJoinConfigData(
    int joinId) {
    auto cached = mConfigs.find(joinId);
    if (cached != mConfigs.end()) return cached->second;
    std::shared_ptr<const db_configs::equip_join_config> record = getRecord(joinId);
    // A missing row is not cached, so the table is asked again on the next call for that id.
    if (!record) return nullptr;
    // Kept under the id the record carries, as the table's key names it.
    mConfigs[record->equipjoinid()] = record;
    return record;
}

}  // namespace features::team

namespace features::team {

std::optional<DefineJoinData> DefineJoinConsume::getJoinConsume(int soulId) {
    auto cached = mConfigs.find(soulId);
    if (cached != mConfigs.end()) return cached->second;
    auto record = getRecord(soulId);
    if (!record) return std::nullopt;
    // The three fields are copied out of the record, so the answer does not depend on the record
    // staying alive.
    DefineJoinData data{record->joinsoulid(), record->consumeid(), record->consumenum()};
    mConfigs[soulId] = data;
    return data;
}

}  // namespace features::team
