/*
 * Reads hero rows from the config store, converts them into shared records and keeps these in the
 * loader's map. The free functions reach the registered loader through the proto manager, while
 * getHerosDataBySeriesId takes a series' ids from HeroSeriesConfig and resolves each through
 * getHeroConfigData, so both paths fill the same cache.
 */
#include "app/hero_data/hero_config.h"

#include "config/db_configs.pb.h"

#include "config/proto_manager.h"
#include "engine/log.h"
#include "app/hero_data/hero_series_config.h"

namespace app::hero_data {

HeroConfig::DataPtr heroRecord(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
    return heroes ? heroes->getHeroConfigData(heroId) : nullptr;
}

std::shared_ptr<const db_configs::hero_config> heroTableRow(int heroId) {
    auto heroes = config::ProtoManager::Instance().getProto<HeroConfig>();
    return heroes ? heroes->getRecord(heroId) : nullptr;
}

HeroConfig::DataPtr HeroConfig::getHeroConfigData(int heroId) {
    if (heroId < 0) return nullptr;
    auto it = m_data.find(heroId);
    if (it != m_data.end()) return it->second;
    auto record = config::DBProtoManager::Instance().GetConfigItem<db_configs::hero_config>(
        table(), heroId);
    if (!record) return nullptr;
    // Filled through a mutable pointer here; callers receive it as a pointer to const, since the
    // same object is shared by all of them.
    auto data = std::make_shared<HeroConfigData>();
    data->heroId = record->heroid();
    data->heroName = record->heroname();
    data->seriesId = record->seriesid();
    data->resId = record->resid();
    data->color = record->color();
    data->evolution = record->evolution();
    data->aptitude = record->aptitude();
    data->gender = record->sex();
    data->maxLevel = record->maxlevel();
    data->atkType = record->atktype();
    data->atk = record->atk();
    data->wuliDef = record->wulidef();
    data->fashuDef = record->fashudef();
    data->hp = record->hp();
    data->power = record->power();
    data->talentId = record->talentid();
    data->orientationId = record->orientationid();
    // The lists are copied, so the converted record does not depend on the row staying alive.
    data->skillIds.assign(record->skillids().begin(), record->skillids().end());
    data->soulValue = record->soulvalue();
    data->heroSounds.assign(record->sound().begin(), record->sound().end());
    data->heroTalk = record->herotalk();
    data->nextHeroId = record->nextheroid();
    data->evoLevel = record->evolevel();
    data->SoulID = record->soulid();
    data->SoulNum = record->soulnum();
    data->Silver = record->silver();
    // Cached under the record's own id: a record that names another hero than the one asked
    // for collides with that hero's entry and is handed out uncached.
    if (!m_data.emplace(data->heroId, data).second) {
        engine::Log::error("11111111111111    " + std::to_string(data->heroId));
    }
    return data;
}

std::optional<std::vector<HeroConfig::DataPtr>> HeroConfig::getHerosDataBySeriesId(int seriesId) {
    auto series = config::ProtoManager::Instance().getProto<HeroSeriesConfig>();
    auto seriesData = series ? series->getHeroSeriesConfigData(seriesId) : nullptr;
    if (!seriesData || seriesData->heroIds.empty()) return std::nullopt;
    std::vector<DataPtr> heroes;
    for (int heroId : seriesData->heroIds) {
        // Ids without a record are skipped, so the list can be shorter than the series, or even
        // empty; an empty list is not the same answer as nullopt.
        if (DataPtr hero = getHeroConfigData(heroId)) heroes.push_back(std::move(hero));
    }
    return heroes;
}

}  // namespace app::hero_data
