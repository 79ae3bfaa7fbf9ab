/*
 * Serves bond levels and bond series from two loaders that fill differently. HeroJoinConfig
 * indexes the whole table in its constructor, and its lookups only read; HeroJoinSeriesConfig
 * fetches a row on first request and caches it.
 */
#include "app/hero_data/hero_join_config.h"

#include "config/db_configs.pb.h"

#include "engine/log.h"

namespace app::hero_data {

HeroJoinConfig::HeroJoinConfig()
    : TableLoader(config::ConfigFile::hero_join_config, config::TableRead::WholeAtCreation) {
    for (const auto& record : getAllRecords()) {
        auto data = std::make_shared<HeroJoinData>(
            HeroJoinData{record->herojoinseriesid(), record->herojoinid(), record->herojoindesc()});
        // Both indexes share one object. For a repeated join id emplace keeps the first level,
        // while the series list receives each of them.
        mConfigs.emplace(data->JoinId, data);
        mConfigsDict[data->JoinSeriesId].push_back(data);
    }
}

std::optional<std::vector<HeroJoinConfig::DataPtr>> HeroJoinConfig::GetHeroJoinDataList(
    int heroJoinSeriesId) const {
    auto it = mConfigsDict.find(heroJoinSeriesId);
    if (it == mConfigsDict.end()) {
        engine::Log::error("HeroJoinConfig do not contain series id : " +
                           std::to_string(heroJoinSeriesId));
        return std::nullopt;
    }
    // The caller gets its own copy of the list, though the levels in it are shared.
    return it->second;
}

HeroJoinConfig::DataPtr HeroJoinConfig::GetHeroJoinData(int heroJoinId) const {
    auto it = mConfigs.find(heroJoinId);
    if (it != mConfigs.end()) return it->second;
    // An unknown bond shows nothing rather than a bond the hero does not have.
    engine::Log::error("HeroJoinConfig don't contain join id : " + std::to_string(heroJoinId));
    return nullptr;
}

std::shared_ptr<const db_configs::hero_join_series_config>
HeroJoinSeriesConfig::GetHeroJoinSeriesData(int id) {
    auto it = mConfigs.find(id);
    if (it != mConfigs.end()) return it->second;
    std::shared_ptr<const db_configs::hero_join_series_config> record = getRecord(id);
    if (!record) {
        engine::Log::error("Can not find the hero_join_series_config : " + std::to_string(id));
        // The empty record is cached below under the asked id, so callers need no null test and
        // the error is logged once per id.
        record = std::make_shared<const db_configs::hero_join_series_config>();
    }
    mConfigs.emplace(id, record);
    return record;
}

}  // namespace app::hero_data
