/*
 * Turns hero series records into shared read-only structs, kept in m_data after the first request,
 * and answers two questions on top of them: which series a hero belongs to and which hero a series
 * lists first. The conversion sits in getHeroSeriesConfigData, and the other functions go through
 * it.
 */
#include "app/hero_data/hero_series_config.h"

#include "app/hero_data/hero_config.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"

namespace app::hero_data {

HeroSeriesConfig::DataPtr HeroSeriesConfig::getHeroSeriesConfigData(int seriesId) {
    auto it = m_data.find(seriesId);
    if (it != m_data.end()) return it->second;
    auto record = GetHeroJoinSeriesDataNew(seriesId);
    // A miss is not remembered, so asking again for an unknown id looks the record up again.
    if (!record) return nullptr;
    auto data = std::make_shared<HeroSeriesConfigData>();
    data->seriesId = record->heroseriesid();
    data->seriesName = record->name();
    data->heroIntro = record->herointro();
    data->heroIds.assign(record->heroids().begin(), record->heroids().end());
    data->heroJoins.assign(record->herojoins().begin(), record->herojoins().end());
    data->equipJoins.assign(record->equipjoins().begin(), record->equipjoins().end());
    data->DieSound = record->diesound();
    m_data.emplace(data->seriesId, data);
    return data;
}

std::optional<std::vector<int>> HeroSeriesConfig::getHeroIdsBySeriesId(int seriesId) {
    DataPtr data = getHeroSeriesConfigData(seriesId);
    if (!data) return std::nullopt;
    // The caller gets its own copy. A series that lists no heroes gives an empty vector, not
    // nullopt.
    return data->heroIds;
}

HeroSeriesConfig::DataPtr seriesOfHero(int heroId) {
    HeroConfig::DataPtr hero = heroRecord(heroId);
    auto table = config::ProtoManager::Instance().getProto<HeroSeriesConfig>();
    return hero && table ? table->getHeroSeriesConfigData(hero->seriesId) : nullptr;
}

int firstHeroOfSeries(int seriesId) {
    auto series = config::ProtoManager::Instance().getProto<HeroSeriesConfig>();
    auto heroes = series ? series->getHeroIdsBySeriesId(seriesId) : std::nullopt;
    // Covers three cases with -1: no table, no record and an empty list.
    return heroes && !heroes->empty() ? heroes->front() : -1;
}

}  // namespace app::hero_data
