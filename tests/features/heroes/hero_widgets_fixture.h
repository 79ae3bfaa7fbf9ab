// The hero widget tests' world: small hero, picture, orientation and non-player hero tables in a
// configuration package, the shipped card templates, a resource folder for pictures, and every
// atlas, loader and singleton these touch put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/game_status.h"
#include "app/player_data.h"
#include "assets/atlas/icon_atlas.h"
#include "assets/atlas/render_texture_atlas.h"
#include "assets/textures/texture_loader.h"
#include "config/db_configs.pb.h"
#include "config/npc_hero_config.h"
#include "core/language_util.h"
#include "core/msg_manager.h"
#include "engine/render/texture.h"
#include "engine/resources.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/web_request.h"
#include "app/hero_data/hero_config.h"
#include "app/hero_data/hero_join_config.h"
#include "app/hero_data/hero_orientation_config.h"
#include "app/hero_data/hero_res_config.h"
#include "app/hero_data/hero_series_config.h"
#include "app/hero_data/skill_desc_config.h"
#include "app/hero_data/soul_config.h"
#include "app/hero_data/hero_talent_config.h"
#include "features/heroes/hero_join_calc.h"
#include "features/heroes/hero_widgets_install.h"
#include "gui/draw_call.h"
#include "gui/ui_root.h"
#include "platform/platform_services.h"
#include "ui/widgets/card_creater.h"

#include "../../assets/folder_paths.h"
#include "../../config/config_fixture.h"

namespace herowidgetstest {

// One row of the hero table. The members from sex on have defaults, so a row may stop after
// orientation; an aggregate is filled in declaration order, so a new member belongs at the end.
struct HeroRow {
    int id;
    const char* name;
    int color;
    int resId;
    int orientation;
    int sex = 2;
    int evolution = 0;
    int series = 0;
};

// The constructor builds the whole world, so a test body starts with the tables loaded, the
// loaders registered and the card services installed. What is left to a test is to write pictures
// and run frames.
class HeroesTest : public configtest::ConfigTest {
protected:
    HeroesTest() {
        engine::Log::setConsoleOutput(false);
        gui::registerComponents();
        features::heroes::registerHeroesComponents();
        engine::Resources::setRoot(std::filesystem::path(VERMILION_CONTENT_DIR) / "resources");
        assets::IconAtlas::resetForTests(64);
        // The store is filled before the loaders below are registered, so a loader that reads it
        // finds the rows already there.
        loadTables();
        config::ProtoManager& protos = config::ProtoManager::Instance();
        // Each test registers newly made loaders, so nothing that an earlier test's loader had
        // read is carried over.
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroOrientationConfig>(), true);
        protos.setProto(std::make_shared<config::NPCHeroConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::SkillDescConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroSeriesConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::SoulConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroJoinConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroJoinSeriesConfig>(), true);
        protos.setProto(std::make_shared<app::hero_data::HeroTalentConfig>(), true);
        features::heroes::installHeroCardServices();
        assets::RenderTextureAtlas::Instance()->init(64, 64, 1536, 1536,
                                                     engine::RenderTextureFormat::ARGB32, 30);
    }
    // This body runs before the members and the base fixture are destroyed, so the draw calls are
    // released and the services reset while the resource folder still exists.
    ~HeroesTest() override {
        gui::UIDrawCall::releaseAll();
        engine::resetAllServices();
    }

    // Heroes 300101 and 300201 (the main heroine, male and female), 1001 and 1002; pictures
    // 1, 11, 12 and 13; npc 501; skill 9001; series 11; fashion 19001 with picture 13.
    void loadTables() {
        // The one builder gathers the rows of all tables; nothing reaches the store until the
        // package is written and loaded at the end.
        config::ConfigPackageBuilder b;
        // The columns follow HeroRow. Li, for example, has color 3, picture 12, orientation 2, sex
        // 2, evolution 2 and series 11. She is the one hero with an evolution, which the change
        // popup shows as "Li+2" and ranks above the heroine's 0.
        const HeroRow heroes[] = {{300101, "Lead", 5, 11, 1, 1, 0, 3001},
                                  {300201, "Lady", 5, 11, 1, 2, 0, 3002},
                                  {1001, "Li", 3, 12, 2, 2, 2, 11},
                                  {1002, "Wen", 4, 13, 1, 2, 0, 12}};
        for (const HeroRow& h : heroes) {
            db_configs::hero_config r;
            r.set_heroid(h.id);
            r.set_heroname(h.name);
            r.set_color(h.color);
            r.set_resid(h.resId);
            r.set_orientationid(h.orientation);
            r.set_sex(h.sex);
            r.set_evolution(h.evolution);
            r.set_seriesid(h.series);
            // The power differs from hero to hero: 1001 gives 101, 1002 gives 102, 300101 gives
            // 201 and 300201 gives 301. An owned hero's record carries a power of its own, which
            // is why the popup shows 103 for Wen.
            r.set_power(h.id % 1000 + 100);
            r.set_hp(500);
            // Li alone has attack type 1; the others have 2, shown for Wen as "magic" in the popup
            // test.
            r.set_atktype(h.id == 1001 ? 1 : 2);
            r.set_soulid(40000 + h.id % 1000);
            r.add_sound(7);
            r.set_soulnum(20);
            // Wen's 15 against 12 for the others is a value the popup test reads back from her
            // row.
            r.set_aptitude(h.id == 1002 ? 15 : 12);
            if (h.id == 1001) r.set_talentid(71);
            r.add_skillids(9001);
            // The skill ids are a repeated field, so Wen has 9001 followed by 9002 while the other
            // heroes have 9001 alone.
            if (h.id == 1002) r.add_skillids(9002);
            // A failed ASSERT returns from loadTables at once, before anything is written. The
            // macro compiles only in a function returning void, so this method cannot be given a
            // return value.
            ASSERT_TRUE(b.add(config::ConfigFile::hero_config, r));
        }
        // Two skills of different types, 1 and 5, alike in name and text; the icon path is built
        // from the id, as in "textures/icons/skill/s9001".
        for (auto [id, type] : {std::pair{9001, 1}, std::pair{9002, 5}}) {
            db_configs::skill_desc_config skill;
            skill.set_seriesid(id);
            skill.set_skilltype(type);
            skill.set_name("Strike");
            skill.set_desc("hits once");
            skill.set_skillicon("textures/icons/skill/s" + std::to_string(id));
            ASSERT_TRUE(b.add(config::ConfigFile::skill_desc_config, skill));
        }
        // Souls: 41001 of Li, 41002 of Wen, 40010 of the heroine, 45000 a pet soul.
        for (auto [soulId, heroId, type, color] :
             {std::tuple{41001, 1001, 5, 3}, std::tuple{41002, 1002, 5, 4},
              std::tuple{40010, 300201, 5, 5}, std::tuple{45000, 1002, 105, 4}}) {
            // Each tuple feeds two tables under the same id: the soul row gets the hero, the item
            // row gets the type and color. Soul 45000 names hero 1002 just as 41002 does, so what
            // tells the pet soul apart is its item type, 105 instead of 5.
            db_configs::soul_config soul;
            soul.set_soulid(soulId);
            soul.set_heroid(heroId);
            soul.set_tongqian(500);
            soul.set_combinecount(30);
            ASSERT_TRUE(b.add(config::ConfigFile::soul_config, soul));
            db_configs::item_config item;
            item.set_itemid(soulId);
            item.set_itemtype(type);
            item.set_itemcolor(color);
            ASSERT_TRUE(b.add(config::ConfigFile::item_config, item));
        }
        // Bonds: 21 joins Li's series 11 and Wen's 12, 22 joins the heroine's 3001 and 12.
        for (auto [id, name, joins] :
             {std::tuple{11, "Li's story", std::vector<int>{21}}, std::tuple{12, "", std::vector<int>{21, 22}},
              std::tuple{3001, "", std::vector<int>{22}}, std::tuple{3002, "", std::vector<int>{}}}) {
            // Bonds are stored in both directions: a series row lists its bond ids, and a bond row
            // further down lists its series ids. A bond added or changed here needs the same
            // change there. Series 3002 takes part in none.
            db_configs::hero_series_config series;
            series.set_heroseriesid(id);
            series.set_herointro(name);
            for (int j : joins) series.add_herojoins(j);
            if (id == 11) series.add_equipjoins(31);  // Li's gown
            // Each series has one hero, the inverse of the series id in the hero rows. An id other
            // than 11, 12 or 3001 falls through to 300201, so a new series needs its own branch.
            const int hero = id == 11 ? 1001 : id == 12 ? 1002 : id == 3001 ? 300101 : 300201;
            series.add_heroids(hero);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_series_config, series));
        }
        for (auto [id, members] : {std::pair{21, std::vector<int>{11, 12}}, std::pair{22, std::vector<int>{3001, 12}}}) {
            // The members are series ids, not hero ids. With Li and the heroine 300101 in the
            // team, series 12 is missing from both bonds, so Wen completes 2 of them, as the popup
            // test expects.
            db_configs::hero_join_series_config bond;
            bond.set_joinseriesid(id);
            bond.set_joinname("bond " + std::to_string(id));
            for (int m : members) bond.add_heroseriesids(m);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_join_series_config, bond));
        }
        db_configs::equip_join_config gown;
        // The id must stay the 31 that series 11 lists among its equipment bonds.
        gown.set_equipjoinid(31);
        gown.set_name("gown bond");
        gown.set_joindesc("wear the gown");
        ASSERT_TRUE(b.add(config::ConfigFile::equip_join_config, gown));
        db_configs::talent_config talent;
        // Li's hero row names this id; the other heroes leave their talent unset.
        talent.set_talentid(71);
        talent.set_talentname("Quick");
        talent.set_desc("moves first");
        ASSERT_TRUE(b.add(config::ConfigFile::talent_config, talent));
        db_configs::fashion_config fashion;
        fashion.set_fashionid(19001);
        // Picture 13 is shared by this fashion, Wen and npc 501, so the picture id alone does not
        // tell them apart.
        fashion.set_resid(13);
        ASSERT_TRUE(b.add(config::ConfigFile::fashion_config, fashion));
        // Picture 11 gets the names h11, b11 and g11. These are names in a table: no image file is
        // made here, and a test that needs one writes it with picture().
        for (int res : {1, 11, 12, 13}) {
            db_configs::hero_res_config r;
            r.set_resid(res);
            r.set_imgname("h" + std::to_string(res));
            r.set_battleimg("b" + std::to_string(res));
            r.set_backimg("g" + std::to_string(res));
            auto* rect = r.mutable_rectbig();
            rect->set_x(100);
            rect->set_y(50);
            rect->set_z(200);
            rect->set_w(300);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_res_config, r));
        }
        for (int o : {1, 2}) {
            db_configs::hero_orientation_config r;
            r.set_orientationid(o);
            r.set_orientationdetail("detail " + std::to_string(o));
            ASSERT_TRUE(b.add(config::ConfigFile::hero_orientation_config, r));
        }
        db_configs::npc_hero_config npc;
        // The npc lives in a table of its own, with color 6, which no hero row has.
        npc.set_npcheroid(501);
        npc.set_name("Guard");
        npc.set_color(6);
        npc.set_resid(13);
        npc.set_orientationid(2);
        ASSERT_TRUE(b.add(config::ConfigFile::npc_hero_config, npc));
        addTables(b);
        writePackage(b.build());
        load();
        // A package that was written but could not be read stops here, with the store's own reason
        // in the message.
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    }

    // Rows a suite adds to the shared tables before they are written.
    virtual void addTables(config::ConfigPackageBuilder&) {}

    // Writes a real PNG of w by h pixels under the given name, so code that loads pictures decodes
    // an actual file of a known size.
    void picture(const std::string& name, int w, int h) {
        folder.write(name, engine::Texture2D(w, h).encodeToPNG());
    }
    // The default of three steps of 0.02 advances the world by 0.06.
    void frames(int n = 3) { world.runFrames(n, 0.02); }

    assetstest::ResourceFolder folder;
};

}  // namespace herowidgetstest
