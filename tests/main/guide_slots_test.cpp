// What the guide's conditions read of the features, as the executable's install fills it: the
// team's equipment, keepsakes and jewels, the bag, the owned heroes and the free draw, each
// answering from the features' own state.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/hero_data/hero_config.h"
#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "engine/services.h"
#include "engine/world.h"
#include "features/equipment/equip_team.h"
#include "features/guide/guide_services.h"
#include "features/items/item_config.h"
#include "features/items/pack_data.h"
#include "features/shop/draw/draw_card_info.h"
#include "main/install/guide_slots.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/client/client_fixture.h"

namespace {

// Has to be an item id present in the shipped item table, since the first test dereferences its
// record to get the expected colour.
constexpr int kTicket = 20802;

// The slots under test read process-wide singletons, so the constructor fills the config registry
// and installs the slots, and the destructor undoes that state for the next test. A test body then
// only has to set up the feature state it asks about.
class GuideSlots : public ::testing::Test {
protected:
    GuideSlots() {
        // Process id plus test name keeps tests running at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vermilion-guide-slots-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A fatal ASSERT cannot be used in a constructor, so a failed load is reported here but
        // the test body still runs.
        EXPECT_TRUE(testclient::loadShippedConfig(world, folder));
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<features::items::ItemConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroConfig>(), true);
        client::installGuideSlots();
    }
    ~GuideSlots() override {
        features::equipment::setCurrentEquipTeam(nullptr);
        app::PlayerData::Instance().heroPackage.clear();
        features::guide::resetGuideServices();
        engine::resetAllServices();
        // With the error_code overload a failed removal is ignored; the throwing overload would
        // end the process from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Pairs a wear position with the bag grid of the thing worn: worn(1, 7) says position 1 holds
    // what lies in grid 7.
    static module_hero::PBHeroPropsPos worn(int index, int packPos) {
        module_hero::PBHeroPropsPos entry;
        entry.set_props_index(index);
        entry.set_props_pos(packPos);
        return entry;
    }
    // Replaces the bag's content with a single grid rather than adding to it; the last check of
    // the first test depends on this.
    static void bagWith(int pos, int itemId) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        module_props::PBPropsGrid2* grid = grids.Add();
        grid->set_pos(pos);
        grid->mutable_props()->mutable_props_info()->set_props_info_id(itemId);
        features::items::PackData::Instance().InitPackData(&grids);
    }

    engine::World world;
    std::filesystem::path folder;
};

TEST_F(GuideSlots, TheTeamSlotsAnswerFromTheEquipmentTeam) {
    const features::guide::GuideServices& g = features::guide::guideServices();
    // Before the role base made a team, nothing is worn and nothing is inlaid.
    EXPECT_FALSE(g.equipSlotFilled(0, 1));
    EXPECT_FALSE(g.teamJewelInlaid(0));
    EXPECT_FALSE(g.wornKeepsakeColour(0, 1));

    // The services reference was taken before this team existed, so the slots must look up the
    // current team on each call. The setter takes ownership, hence the team is fetched back below.
    features::equipment::setCurrentEquipTeam(
        std::make_unique<features::equipment::EquipTeam>(module_hero::PBHeroTeamList{}));
    features::equipment::EquipTeam& team = *features::equipment::currentEquipTeam();
    // Each kind goes to a different hero (0, 1 and 2), so an answer read from the wrong kind or
    // hero shows up.
    team.onSetEquip(0, worn(2, 5));
    team.onSetJewel(1, worn(3, 9));
    team.onSetToken(2, worn(1, 7));
    // Only the keepsake's grid is filled: the equipment and jewel checks hold although grids 5 and
    // 9 are not in the bag.
    bagWith(7, kTicket);

    EXPECT_TRUE(g.equipSlotFilled(0, 2));
    EXPECT_FALSE(g.equipSlotFilled(0, 1)) << "another wear position of the same hero";
    EXPECT_FALSE(g.equipSlotFilled(1, 2)) << "the same wear position of another hero";
    EXPECT_FALSE(g.teamJewelInlaid(0));
    EXPECT_TRUE(g.teamJewelInlaid(1));
    ASSERT_TRUE(g.wornKeepsakeColour(2, 1));
    EXPECT_EQ(*g.wornKeepsakeColour(2, 1), features::items::itemRecordOf(kTicket)->ItemColor);
    EXPECT_FALSE(g.wornKeepsakeColour(2, 2)) << "the other keepsake slot is empty";

    // A keepsake whose bag grid is gone has no colour.
    bagWith(8, kTicket);
    EXPECT_FALSE(g.wornKeepsakeColour(2, 1));
}

TEST_F(GuideSlots, OwnedSeriesAndTheFreeDrawAnswerFromThePlayerAndTheDrawState) {
    const features::guide::GuideServices& g = features::guide::guideServices();
    auto record =
        config::ProtoManager::Instance().getProto<app::hero_data::HeroConfig>()->getHeroConfigData(
            1001);
    ASSERT_TRUE(record);
    EXPECT_FALSE(g.ownsHeroSeries(record->seriesId));
    // The hero carries only its id, 1001; the series has to come from the hero config record.
    module_hero::PBHero hero;
    hero.set_pack_pos(3);
    hero.mutable_base_info()->set_hero_id(1001);
    app::PlayerData::Instance().heroPackage[3] = hero;
    EXPECT_TRUE(g.ownsHeroSeries(record->seriesId));
    EXPECT_FALSE(g.ownsHeroSeries(record->seriesId + 1000));

    struct Case {
        int remaining, freeDraws;
        bool ready;
    };
    features::shop::DrawCardInfo& draw = features::shop::DrawCardInfo::Instance();
    // Ready takes both a timer at or below zero and at least one free draw: -5 with 2 draws is
    // ready, 30 with 1 still waits, and 0 with 0 has nothing to give.
    for (const Case& c : {Case{0, 1, true}, Case{-5, 2, true}, Case{30, 1, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.remaining) + " s, " + std::to_string(c.freeDraws) + " free");
        draw._normalFreeTime = c.remaining;
        draw._normalFreeTimes = c.freeDraws;
        EXPECT_EQ(g.normalFreeDrawReady(), c.ready);
    }
    // The draw state is a singleton that the fixture's destructor does not reset by name, so the
    // last case's values are cleared here.
    draw._normalFreeTime = 0;
    draw._normalFreeTimes = 0;
}

}  // namespace
