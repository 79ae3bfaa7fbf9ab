// The heroes tests' world: a small table set of heroes, series and bonds loaded into the store,
// the hero loaders registered, a player state with a hero package and teams, and the bus, the
// network client and the hero hooks reset before and after. Builders make server records.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "config/db_configs.pb.h"
#include "engine/services.h"

#include "../../app/app_fixture.h"
#include "../../config/config_fixture.h"
#include "app/player_data.h"
#include "config/module_unlock_config.h"
#include "app/hero_data/hero_awake_config.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_exp_config.h"
#include "app/hero_data/hero_face_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/hero_table_services.h"
#include "app/hero_data/hero_talent_config.h"
#include "app/hero_data/skill_desc_config.h"
#include "app/hero_data/soul_config.h"
#include "features/heroes/hero_dot_hooks.h"
#include "features/heroes/hero_join_calc.h"

namespace heroestest {

using config::ConfigFile;

// No member has a default, so a row left short would give zeros; the rows below list all four
// values.
struct HeroRow {
    int id;
    int series;
    int aptitude;
    int evolution;
};

// The heroes of the tables: series 1 to 5, the main heroine's 3001 and 3002.
inline const std::vector<HeroRow> kHeroes = {
    {1001, 1, 12, 0}, {1011, 1, 15, 1}, {1002, 2, 13, 0}, {1012, 2, 13, 1},   {1003, 3, 14, 0},
    {1004, 4, 10, 0}, {1005, 5, 11, 2}, {300101, 3001, 20, 0}, {300201, 3002, 20, 0},
};

// One hero series with its bond ids, its equipment bond ids and the ids of its heroes. The lists
// are copied into the record in the order written, so series 3 names bond 13 before bond 11.
struct SeriesRow {
    int id;
    std::vector<int> heroJoins;
    std::vector<int> equipJoins;
    std::vector<int> heroIds;
};

// Series 1 takes part in bonds 11 and 12 and equipment bond 901; series 6 has no record.
inline const std::vector<SeriesRow> kSeries = {
    {1, {11, 12}, {901}, {1001, 1011}}, {2, {11}, {}, {1002, 1012}}, {3, {13, 11}, {}, {1003}},
    {4, {}, {}, {1004}},                {5, {14}, {}, {1005}},       {3001, {12}, {}, {300101}},
    {3002, {}, {}, {300201}},
};

// Bond series -> the hero series it joins.
inline const std::vector<std::pair<int, std::vector<int>>> kBonds = {
    {11, {1, 2}}, {12, {1, 3001}}, {13, {3, 4, 5}}, {14, {5, 2, 6}}};

// The constructor only prepares the builder. A suite may still add rows to it and then calls
// loadTables itself, usually from SetUp; until then the hero loaders are not registered.
class HeroesTest : public configtest::ConfigTest {
protected:
    HeroesTest() {
        builder = makeTables();
    }
    // Runs before the builder and the base fixture are destroyed, so the services are reset while
    // the fixture's base still stands.
    ~HeroesTest() override { resetState(); }

    static void resetState() {
        engine::resetAllServices();
    }

    // Depends on nothing but the constant rows above, so each call returns a separate builder with
    // the same content.
    static config::ConfigPackageBuilder makeTables() {
        config::ConfigPackageBuilder b;
        for (const HeroRow& row : kHeroes) {
            db_configs::hero_config hero;
            hero.set_heroid(row.id);
            hero.set_heroname("hero " + std::to_string(row.id));
            hero.set_seriesid(row.series);
            hero.set_aptitude(row.aptitude);
            hero.set_evolution(row.evolution);
            // The picture id repeats the hero id. No picture rows are added here, so a test that
            // looks pictures up adds them to the builder first.
            hero.set_resid(row.id);
            b.add(ConfigFile::hero_config, hero);
        }
        for (const SeriesRow& row : kSeries) {
            db_configs::hero_series_config series;
            series.set_heroseriesid(row.id);
            series.set_name("series " + std::to_string(row.id));
            for (int id : row.heroJoins) series.add_herojoins(id);
            for (int id : row.equipJoins) series.add_equipjoins(id);
            for (int id : row.heroIds) series.add_heroids(id);
            b.add(ConfigFile::hero_series_config, series);
        }
        // This table is not the mirror image of the series rows, so a result depends on which one
        // is read. Series 3 lists bond 11, whose members are 1 and 2; bond 13 names series 4 and
        // 5, and neither lists it. Bond 14 names series 6, which has no row, for the case of a
        // member that cannot be found.
        for (const auto& [id, members] : kBonds) {
            db_configs::hero_join_series_config bond;
            bond.set_joinseriesid(id);
            bond.set_joinname("bond " + std::to_string(id));
            for (int s : members) bond.add_heroseriesids(s);
            b.add(ConfigFile::hero_join_series_config, bond);
        }
        db_configs::DBModuleUnlock unlock;
        unlock.set_modulekey("TeamPos_Pos7");
        unlock.set_openlevel(20);
        b.add(ConfigFile::module_unlock_config, unlock);
        return b;
    }

    // Writes the builder's tables, loads the store and registers fresh hero loaders.
    void loadTables() {
        // Both singletons are dropped before the new package is loaded, so no table or loader of
        // an earlier load is used again. A reference to either one taken before this call must not
        // be used after it.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        writePackage(builder.build());
        load();
        // A failed load returns here with no loader registered. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that they stop as well.
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        // Fetched after the clearing above, so this is the new registry. A loader beyond the six
        // below has to be registered after loadTables, not before it.
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroSeriesConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroJoinConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroJoinSeriesConfig>(), true);
        registry.setProto(std::make_shared<config::ModuleUnlockConfig>(), true);
    }

    // The shared pointer keeps the loader alive even when the registry is cleared later.
    template <typename T>
    std::shared_ptr<T> loader() {
        return config::ProtoManager::Instance().getProto<T>();
    }

    // Builds an owned hero whose values follow from the position: position 3 gives obtained time
    // 1003 and power 300. A higher position is thus both later and stronger, and a test that needs
    // another order sets these fields itself.
    static module_hero::PBHero hero(int packPos, int heroId, int level = 1) {
        module_hero::PBHero h;
        h.set_pack_pos(packPos);
        h.mutable_base_info()->set_hero_id(heroId);
        h.mutable_base_info()->set_hero_level(level);
        h.mutable_base_info()->set_get_time(1000 + packPos);
        h.mutable_fight_info()->set_power(100 * packPos);
        return h;
    }

    // Team entries: {team slot, pack position, square}.
    static module_hero::PBHeroTeamList teamList(
        std::initializer_list<std::tuple<int, int, int>> members) {
        // Entries are copied in the given order and unchecked, so repeated or out-of-range slots
        // reach the team as written. No bond list is set; tests add one through mutable_join_list.
        module_hero::PBHeroTeamList list;
        for (const auto& [slot, pos, square] : members) {
            module_hero::PBHeroTeam* m = list.add_hero_team();
            m->set_team_pos(slot);
            m->set_pack_pos(pos);
            m->set_square_pos(square);
        }
        return list;
    }
    static module_hero::PBHeroSupportTeamList supportList(
        std::initializer_list<std::pair<int, int>> members) {
        // Support entries have a slot and a pack position but no square.
        module_hero::PBHeroSupportTeamList list;
        for (const auto& [slot, pos] : members) {
            module_hero::PBHeroSupportTeam* m = list.add_support_team();
            m->set_team_pos(slot);
            m->set_pack_pos(pos);
        }
        return list;
    }

    // Returns the singleton by reference, so a change made through it is a change to the shared
    // player state.
    app::PlayerData& player() { return app::PlayerData::Instance(); }

    // The package of the bond cases: the heroine, 1001 and 1003 in the main team, 1005 in
    // support, two heroes of series 2 outside both teams (1012 met first).
    void makeBondPlayer(const module_hero::PBHeroTeamList& team) {
        for (auto [pos, id] : std::vector<std::pair<int, int>>{
                 {1, 300101}, {2, 1001}, {3, 1012}, {4, 1003}, {5, 1005}, {6, 1002}}) {
            // emplace leaves an existing entry as it is, so the package should hold none of these
            // positions before the call.
            player().heroPackage.emplace(pos, hero(pos, id));
        }
        // The package is filled before the teams are built, and both teams get the address of the
        // player's own map. The main team is the caller's: it has to name positions 1, 2 and 4 to
        // match the members described above. Assigning destroys any earlier team, along with
        // whatever a raw pointer to it referred to.
        player().heroTeam = std::make_unique<app::hero_data::HeroTeam>(team, &player().heroPackage);
        // Support slot 0 gets position 5, hero 1005 of series 5.
        player().heroSupportTeam = std::make_unique<app::hero_data::HeroSupportTeam>(
            supportList({{0, 5}}), &player().heroPackage);
    }

    // Read when loadTables runs; rows added afterwards have no effect until it is called again.
    config::ConfigPackageBuilder builder;
};

}  // namespace heroestest
