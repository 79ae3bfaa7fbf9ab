/*
 * Works out bonds from the player's teams, hero package and config tables, afresh on each call.
 * The members of a team are first reduced to a list of series and hero ids, and each series leads
 * through its table record to the bonds it can have. GetHeroJoinAdviceDatas compares the series
 * those bonds want with the ones in the team, then looks up what is missing in the package and
 * support lists. canSupport draws its answer from that advice. GetHeroTeamJoinDatas goes the other
 * way: it takes the table's bonds as the frame and fills in the server entries cleaned by
 * FormatJoinData.
 */
#include "features/heroes/hero_join_calc.h"

#include <algorithm>
#include <optional>

#include "features/items/hero_picture.h"
#include "config/db_configs.pb.h"

#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "config/proto_manager.h"
#include "engine/log.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/hero_series_config.h"

namespace features::heroes {

namespace {

constexpr int kMainHeroinePackPos = 1;
constexpr int kMainHeroineSeries[] = {3001, 3002};

// Can answer null, so every caller tests the result before using it.
template <typename T>
std::shared_ptr<T> loader() {
    return config::ProtoManager::Instance().getProto<T>();
}

// Null without the table; callers treat a null record as a series that has no bonds.
std::shared_ptr<const db_configs::hero_series_config> rawSeries(int seriesId) {
    auto series = loader<app::hero_data::HeroSeriesConfig>();
    return series ? series->GetHeroJoinSeriesDataNew(seriesId) : nullptr;
}

// Team slots can yield a position of 0 or below, which holds no hero, so the package is asked only
// about positive ones.
const module_hero::PBHero* packageHero(int packPos) {
    return packPos > 0 ? app::PlayerData::Instance().getHeroPkgInfoAt(packPos) : nullptr;
}

// The hero record of the owned hero at the position, or null.
app::hero_data::HeroConfig::DataPtr recordAt(int packPos) {
    const module_hero::PBHero* hero = packageHero(packPos);
    return hero ? app::hero_data::heroRecord(hero->base_info().hero_id()) : nullptr;
}

// The pointer leads into the list's own storage and holds only until the list next grows.
const int* findSeries(const SeriesHeroes& map, int series) {
    auto it = std::find_if(map.begin(), map.end(), [series](const auto& e) { return e.first == series; });
    return it == map.end() ? nullptr : &it->second;
}

// The first hero of a series wins: adding (3001, 11) and then (3001, 12) keeps hero 11.
void addOnce(SeriesHeroes& map, int series, int heroId) {
    if (!findSeries(map, series)) map.emplace_back(series, heroId);
}

const module_hero::PBJoin* findJoin(const std::vector<module_hero::PBJoin>& joins, int series) {
    auto it = std::find_if(joins.begin(), joins.end(),
                           [series](const module_hero::PBJoin& j) { return j.join_series_id() == series; });
    return it == joins.end() ? nullptr : &*it;
}

// join_id is left empty, and that is what marks the bond as inactive.
module_hero::PBJoin inactiveJoin(int seriesId, module_hero::E_JOIN_TYPE type) {
    module_hero::PBJoin join;
    join.set_join_series_id(seriesId);
    join.set_join_type(type);
    return join;
}

}  // namespace

// Null and empty lists give the same answer, but only null is logged. A list with entries always
// yields at least one bond, because the first can't be a repeat.
std::optional<std::vector<module_hero::PBJoin>> HeroJoinCalc::FormatJoinData(
    const module_hero::PBJoinList* joinList) {
    if (joinList == nullptr) {
        engine::Log::error("Team member PBJoinList is null.");
        return std::nullopt;
    }
    if (joinList->join_list_size() == 0) return std::nullopt;
    std::vector<module_hero::PBJoin> joins;
    for (const module_hero::PBJoin& join : joinList->join_list()) {
        if (findJoin(joins, join.join_series_id())) {
            engine::Log::error("Team member PBJoin.join_series_id error.");
            continue;
        }
        joins.push_back(join);
    }
    return joins;
}

std::vector<HeroTeamJoinData> HeroJoinCalc::GetHeroTeamJoinDatas() const {
    std::vector<HeroTeamJoinData> result;
    const app::PlayerData& player = app::PlayerData::Instance();
    if (!player.heroTeam) return result;
    for (int slot = 0; slot < app::hero_data::HeroTeam::team_heros; ++slot) {
        const module_hero::PBHero* hero = packageHero(player.heroTeam->getHeroPosAtTeamIndex(slot));
        // Empty slots leave no entry, so an index into the result is not a slot number; heroPos
        // tells whose entry it is.
        if (hero == nullptr) continue;
        HeroTeamJoinData data(hero->pack_pos(), hero->base_info().hero_id());
        app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(data.heroId);
        if (!record) continue;
        // The choice rests on the raw count of entries. A hero whose entries all have series id 0
        // still takes this branch and gets an entry with both lists empty.
        if (hero->luck_info().card_luck_size() > 0) {
            for (const module_card_luck::PBCardLuck& luck : hero->luck_info().card_luck()) {
                if (luck.hero_series_id() > 0) data.cardLucks.push_back(luck);
            }
            result.push_back(std::move(data));
            continue;
        }
        // Held in a named pointer so that the list stays alive while FormatJoinData copies from
        // it.
        std::shared_ptr<const module_hero::PBJoinList> stored =
            player.heroTeam->getJoinListAtTeamIndex(slot);
        const std::vector<module_hero::PBJoin> server =
            FormatJoinData(stored.get()).value_or(std::vector<module_hero::PBJoin>{});
        // The table decides which bonds appear and in what order; a server entry whose id the
        // series doesn't list is dropped.
        if (auto series = rawSeries(record->seriesId)) {
            // A server entry is copied as it is, so its own join_id decides whether it is active.
            // With table bonds 101 and 102 and a server entry for 102 only, 101 comes out inactive
            // and 102 as sent.
            for (int id : series->herojoins()) {
                const module_hero::PBJoin* join = findJoin(server, id);
                data.joinList.push_back(join ? *join : inactiveJoin(id, module_hero::E_HERO_JOIN));
            }
            // Here the mere presence of a server entry counts as active, whatever its join_id
            // holds.
            for (int id : series->equipjoins()) {
                if (const module_hero::PBJoin* join = findJoin(server, id)) {
                    // The server's entry for a worn equipment bond marks it active in the
                    // copy handed out; the team's stored entry stays as the server sent it.
                    module_hero::PBJoin active = *join;
                    active.add_join_id(id);
                    data.joinList.push_back(std::move(active));
                } else {
                    data.joinList.push_back(inactiveJoin(id, module_hero::E_EQUIP_JOIN));
                }
            }
        }
        result.push_back(std::move(data));
    }
    return result;
}

SeriesHeroes HeroJoinCalc::GetTeamHerosDict(int teamIndex) const {
    SeriesHeroes map;
    const app::PlayerData& player = app::PlayerData::Instance();
    if (!player.heroTeam) return map;
    for (int slot = 0; slot < app::hero_data::HeroTeam::team_heros; ++slot) {
        if (slot == teamIndex) continue;
        const int packPos = player.heroTeam->getHeroPosAtTeamIndex(slot);
        const module_hero::PBHero* hero = packageHero(packPos);
        if (hero == nullptr) continue;
        app::hero_data::HeroConfig::DataPtr record =
            app::hero_data::heroRecord(hero->base_info().hero_id());
        if (!record) continue;
        // Her record's own seriesId is not used. She goes in under both fixed series, so a bond
        // wanting either one finds her, unless an earlier slot already holds that series.
        if (packPos == kMainHeroinePackPos) {
            for (int series : kMainHeroineSeries) addOnce(map, series, record->heroId);
        } else {
            addOnce(map, record->seriesId, record->heroId);
        }
    }
    return map;
}

SeriesHeroes HeroJoinCalc::GetPackHerosDict() const {
    SeriesHeroes map;
    for (const auto& [packPos, hero] : app::PlayerData::Instance().heroPackage) {
        if (app::hero_data::HeroConfig::DataPtr record =
                app::hero_data::heroRecord(hero.base_info().hero_id()))
            addOnce(map, record->seriesId, record->heroId);
    }
    return map;
}

// Empty support positions are passed over, since recordAt answers null for them.
SeriesHeroes HeroJoinCalc::GetSupportHerosDict() const {
    SeriesHeroes map;
    const app::PlayerData& player = app::PlayerData::Instance();
    if (!player.heroSupportTeam) return map;
    for (int packPos : player.heroSupportTeam->GetSupportHeroTeamPoses()) {
        if (app::hero_data::HeroConfig::DataPtr record = recordAt(packPos))
            addOnce(map, record->seriesId, record->heroId);
    }
    return map;
}

// Collects the series that the members' bonds want but the team lacks, then picks one hero for
// each. Say hero 11 has series 10 and a bond wanting series 10 and 30: 10 is present, so 30 is
// noted as missing with hero 11 as the one who wants it.
std::vector<HeroJoinAdviceData> HeroJoinCalc::GetHeroJoinAdviceDatas(int teamIndex) const {
    const SeriesHeroes members = GetTeamHerosDict(teamIndex);
    // Missing series -> the members that want it, in first-seen order.
    std::vector<std::pair<int, std::vector<int>>> missing;
    auto joinSeries = loader<app::hero_data::HeroJoinSeriesConfig>();
    for (const auto& [series, heroId] : members) {
        auto record = rawSeries(series);
        if (!record || record->herojoins_size() == 0 || !joinSeries) continue;
        for (int bondId : record->herojoins()) {
            auto bond = joinSeries->GetHeroJoinSeriesData(bondId);
            for (int wanted : bond->heroseriesids()) {
                // The left-out slot is not among the members, so its series counts as missing
                // unless another member has it.
                if (findSeries(members, wanted)) continue;
                auto it = std::find_if(missing.begin(), missing.end(),
                                       [wanted](const auto& e) { return e.first == wanted; });
                if (it == missing.end()) {
                    missing.emplace_back(wanted, std::vector<int>{});
                    // Adding may move the vector's storage, which makes the old iterator invalid,
                    // so it is taken again.
                    it = std::prev(missing.end());
                }
                // One hero can want a series through several bonds, and the main heroine is met
                // once per series, so the same id can come up twice.
                if (std::find(it->second.begin(), it->second.end(), heroId) == it->second.end())
                    it->second.push_back(heroId);
            }
        }
    }

    const SeriesHeroes pack = GetPackHerosDict();
    const SeriesHeroes support = GetSupportHerosDict();
    std::vector<HeroJoinAdviceData> advice;
    for (auto& [series, heroIds] : missing) {
        HeroJoinAdviceData data;
        if (const int* owned = findSeries(pack, series)) {
            data.heroId = *owned;
            // Status goes by series, not by hero: Idle means that no support hero has this series.
            data.status = findSeries(support, series) ? HeroStatus::SupportTeam : HeroStatus::Idle;
        } else {
            data.status = HeroStatus::NotGain;
            auto record = rawSeries(series);
            // For a series not owned, its first listed hero stands in; the id is 0 when the series
            // has no record or no heroes.
            data.heroId = record && record->heroids_size() > 0 ? record->heroids(0) : 0;
        }
        data.heroIds = std::move(heroIds);
        advice.push_back(std::move(data));
    }
    return advice;
}

// The cheap checks come first, because the advice walks the team's bonds and the whole package.
bool HeroJoinCalc::canSupport() const {
    const app::PlayerData& player = app::PlayerData::Instance();
    auto unlock = loader<config::ModuleUnlockConfig>();
    // Without the unlock table the default level applies, so the check still takes place.
    const int openLevel = unlock ? unlock->GetModuleUnlockLevel("TeamPos_Pos7")
                                 : config::ModuleUnlockConfig::DEFAULT_REQUIRE_LEVEL;
    if (player.level < openLevel) return false;
    if (player.heroPackage.empty()) return false;
    const int members = player.heroTeam ? player.heroTeam->heros() : 0;
    // With as many members as owned heroes nobody is left to send: 6 owned and 6 in the team
    // answers false.
    if (members >= static_cast<int>(player.heroPackage.size())) return false;

    std::vector<int> idleSeries;
    // -1 matches no slot, so the bonds of the whole main team count.
    for (const HeroJoinAdviceData& advice : GetHeroJoinAdviceDatas(-1)) {
        if (advice.status != HeroStatus::Idle) continue;
        app::hero_data::HeroConfig::DataPtr record = app::hero_data::heroRecord(advice.heroId);
        if (record && std::find(idleSeries.begin(), idleSeries.end(), record->seriesId) ==
                          idleSeries.end()) {
            idleSeries.push_back(record->seriesId);
        }
    }
    // Heroes are matched by series, so any owned hero of an advised series is enough, not just the
    // advised one.
    for (const auto& [packPos, hero] : player.heroPackage) {
        app::hero_data::HeroConfig::DataPtr record =
            app::hero_data::heroRecord(hero.base_info().hero_id());
        if (record && std::find(idleSeries.begin(), idleSeries.end(), record->seriesId) !=
                          idleSeries.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace features::heroes
