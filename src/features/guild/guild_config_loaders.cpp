/*
 * Provides four table loaders at start-up and turns their records into plain structs for the
 * screens. A lookup goes through getRecord and gives none or null when the row is missing; the
 * boss and award lookups also log it. Boss data is converted once and then shared from m_data,
 * while level, log and award data are built anew on each call.
 */
#include "features/guild/guild_config_loaders.h"

#include "config/db_configs.pb.h"

#include "config/config_loaders.h"
#include "engine/log.h"
#include "features/guild/guild_boss_award_config.h"
#include "features/guild/guild_boss_config.h"
#include "features/guild/guild_config.h"
#include "features/guild/guild_log_config.h"

namespace features::guild {

void registerGuildConfigLoaders() {
    config::ConfigLoaders& loaders = config::ConfigLoaders::Instance();
    loaders.provide<GuildBossAwardConfig>();
    loaders.provide<GuildBossConfig>();
    loaders.provide<GuildConfig>();
    loaders.provide<GuildLogConfig>();
}

std::optional<GuildConfig::GuildData> GuildConfig::GetGuildData(int level) {
    auto record = getRecord(level);
    if (!record) return std::nullopt;
    // The values are filled in by position and are all ints, so a change in the order of
    // GuildData's fields would still compile and mix up experience and member limit.
    return GuildData{record->guildlevel(), record->guildexp(), record->memberlimit()};
}

std::optional<GuildLogConfig::GuildLogData> GuildLogConfig::GetGuildLogData(int logType) {
    auto record = getRecord(logType);
    if (!record) return std::nullopt;
    return GuildLogData{record->logtype(), record->contents()};
}

// Gives one shared object per boss id: a second call for boss 5 returns the first object and does
// not read the record again. A change made through one pointer is therefore seen by every holder.
GuildBossConfig::DataPtr GuildBossConfig::convert(const db_configs::guild_boss_config& record) {
    auto found = m_data.find(record.bossid());
    if (found != m_data.end()) return found->second;
    auto data = std::make_shared<GuildBossConfigData>();
    data->bossId = record.bossid();
    data->faceId = record.faceid();
    data->battleId = record.battleid();
    data->name = record.name();
    data->describe = record.describe();
    data->awardIds.assign(record.awardids().begin(), record.awardids().end());
    m_data.emplace(data->bossId, data);
    return data;
}

// Looks in m_data first, so the table is read only for a boss not yet converted. A missing boss is
// not remembered, so each further request searches and logs again.
GuildBossConfig::DataPtr GuildBossConfig::getGuildBossConfigData(int bossId) {
    auto found = m_data.find(bossId);
    if (found != m_data.end()) return found->second;
    auto record = getRecord(bossId);
    if (!record) {
        engine::Log::error("@Cehua, can not find the boss : " + std::to_string(bossId) +
                           " in guild_boss_config.txt");
        return nullptr;
    }
    return convert(*record);
}

std::vector<GuildBossConfig::DataPtr> GuildBossConfig::getAllGuildBossConfigData() {
    std::vector<DataPtr> all;
    // Goes through convert, so these pointers are the same ones getGuildBossConfigData returns, in
    // the order of the records.
    for (const auto& record : getAllRecords()) all.push_back(convert(*record));
    return all;
}

GuildBossAwardConfig::DataPtr GuildBossAwardConfig::getGuildBossConfigAwardData(int awardId) {
    auto record = getRecord(awardId);
    if (!record) {
        engine::Log::error("@Cehua, can not find the award : " + std::to_string(awardId) +
                           " in guild_boss_award_config.txt");
        return nullptr;
    }
    auto data = std::make_shared<GuildBossAwardConfigData>();
    data->awardId = record->awardid();
    data->awardType = record->awardtype();
    data->itemId = record->itemid();
    data->itemNum = record->itemnum();
    data->heroId = record->heroid();
    return data;
}

}  // namespace features::guild
