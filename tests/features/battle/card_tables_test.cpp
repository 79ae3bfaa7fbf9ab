// The battle cards' names, colours and pictures through the table install the executable runs:
// a player's hero from the hero table (the lead heroine wearing her fashion's picture), an enemy
// from the non-player hero table, and an id no table knows left with the defaults.
#include <gtest/gtest.h>

#include <memory>

#include "app/hero_data/hero_config.h"
#include "battle/logic/report_provider.h"
#include "config/db_configs.pb.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "features/battle/card_tables_install.h"
#include "view_fixture.h"

namespace {

namespace pb = module_fight;

// Builds a small config package, registers the hero and non-player hero tables with the shared
// ProtoManager and then calls installCardTables. The one test passes a square of four heroes
// through InitSquareHero and reads the resulting cards by position. Tables, protos and install are
// set up in that order in the constructor, so they are in place before the test body runs.
class CardTablesTest : public viewtest::ViewTest {
protected:
    CardTablesTest() {
        loadTables([](config::ConfigPackageBuilder& b) {
            db_configs::hero_config hero;
            hero.set_heroid(1201);
            hero.set_heroname("Lady Wen");
            hero.set_resid(5120);
            hero.set_color(4);
            hero.set_orientationid(2);
            // A failed ASSERT_TRUE returns from this lambda only, not from the constructor, so the
            // rows after it would not be added.
            ASSERT_TRUE(b.add(config::ConfigFile::hero_config, hero));
            // The same message is reused, so fields that are not set again carry over: the row for
            // 300001 also has colour 4 and orientation 2.
            hero.set_heroid(300001);
            hero.set_heroname("Heroine");
            hero.set_resid(3000);
            ASSERT_TRUE(b.add(config::ConfigFile::hero_config, hero));
            db_configs::npc_hero_config npc;
            npc.set_npcheroid(1000123);
            npc.set_name("Eunuch Li");
            npc.set_color(5);
            npc.set_boss(1);
            npc.set_resid(7100);
            npc.set_orientationid(3);
            ASSERT_TRUE(b.add(config::ConfigFile::npc_hero_config, npc));
            db_configs::fashion_config fashion;
            fashion.set_fashionid(19001);
            fashion.set_resid(19100);
            ASSERT_TRUE(b.add(config::ConfigFile::fashion_config, fashion));
        });
        config::ProtoManager& protos = config::ProtoManager::Instance();
        protos.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        protos.setProto(std::make_shared<config::NPCHeroConfig>(), true);
        features::battle::installCardTables();
    }
};

TEST_F(CardTablesTest, CardsTakeNamesAndPicturesFromTheTables) {
    pb::PBClientSquare square;
    square.set_name("Lan Ruo");
    square.set_fashion_id(19001);
    for (int32_t id : {1201, 300001, 1000123, 4040}) {
        pb::PBClientHeroInfo* h = square.add_herolist();
        h->set_heroid(id);
        // The size is read after the hero was added, so the indexes run from 1 to 4.
        h->set_heroindex(square.herolist_size());
    }
    std::vector<battle::FCard> cards;
    battle::IFightReportProvider::InitSquareHero(&square, cards, 0);
    // Even the unknown id 4040 must give a card. This is an ASSERT because the checks below index
    // up to cards[3].
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[0].hero_name, "Lady Wen");
    EXPECT_EQ(cards[0].resId, 5120);
    EXPECT_EQ(cards[0].hero_color, 4);
    EXPECT_EQ(cards[0].mmmmmorientationId, 2);
    EXPECT_EQ(cards[1].hero_name, "Lan Ruo") << "the lead heroine carries the player's name";
    // Fashion 19001 maps to picture 19100, which wins over the 3000 of her own hero row.
    EXPECT_EQ(cards[1].resId, 19100) << "and her fashion's picture";
    EXPECT_EQ(cards[2].hero_name, "Eunuch Li");
    EXPECT_EQ(cards[2].resId, 7100);
    EXPECT_TRUE(cards[2].isBoss);
    EXPECT_EQ(cards[2].mmmmmorientationId, 3);
    EXPECT_EQ(cards[3].hero_name, "");
    EXPECT_EQ(cards[3].resId, 0);
}

}  // namespace
