// The detail popup's views: the two attribute lines, the evolution view's material counts,
// glow and cost, the refining picks (capped bar, coin cost, request content), the tile layout
// and badge, a held tile repeating under the driven clock, and the popup's tab routing while
// a view animates, its steps over the worn positions and its star strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "features/equipment/equip_base.h"
#include "features/equipment/equip_detail_popup.h"
#include "features/equipment/equip_evolution.h"
#include "features/equipment/equip_jing_lian.h"
#include "features/equipment/equip_top_list.h"
#include "features/equipment/equipment_net.h"
#include "protocol/module_drop.pb.h"

#include "../../config/config_fixture.h"

namespace {

using namespace features::base;
using namespace features::equipment;
using namespace features::team;

// Writes a small property table to a package, loads it and registers it, so the attribute tests
// get their names, percentage flags and line order from known rows.
class AttributeLinesTest : public configtest::ConfigTest {
protected:
    void SetUp() override {
        config::ConfigPackageBuilder b;
        auto add = [&](int id, const char* name, int percentage) {
            db_configs::properity_config row;
            row.set_properityid(id);
            row.set_properityname(name);
            row.set_percentage(percentage);
            b.add(config::ConfigFile::properity_config, row);
        };
        add(1, "Attack", 0);
        add(2, "Defence", 0);
        add(3, "Crit", 1);
        // A fatal failure inside a helper leaves only that helper. The wrapper makes it end the
        // set-up as well, before anything is loaded from a package that was not written.
        ASSERT_NO_FATAL_FAILURE(writePackage(b.build()));
        load();
        ASSERT_TRUE(store().isLoaded());
        config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true);
        // Texts loaded by an earlier test are dropped first, so the percentage format used here is
        // the one given on the next line.
        core::LanguageUtil::clearInstance();
        core::LanguageUtil::Init("EquipProps_PropsValue0 = {0}%\n");
    }
};

// The four texts are name, value, name, value, filled from the first two pairs that survive.
// Without zeros, {1,0},{2,50} loses its first pair and Defence moves into the first place; what is
// not filled stays empty.
TEST_F(AttributeLinesTest, ZeroPairsAreSkippedUnlessKeptAndTheSecondMovesUp) {
    struct Case {
        const char* what;
        std::vector<AttrPair> list;
        bool containZero;
        InfoData lines;
    };
    const Case cases[] = {
        {"attack 0 skipped, defence moves up", {{1, 0}, {2, 50}}, false, {"Defence:", "50", "", ""}},
        {"attack 0 kept", {{1, 0}, {2, 50}}, true, {"Attack:", "0", "Defence:", "50"}},
        {"a zero second pair left out", {{1, 30}, {2, 0}}, false, {"Attack:", "30", "", ""}},
        {"further pairs never shown", {{1, 30}, {2, 5}, {3, 100}}, false, {"Attack:", "30", "Defence:", "5"}},
        {"a percentage in its text", {{3, 250}}, false, {"Crit:", "2.5%", "", ""}},
        {"no property record: no name", {{9, 7}}, false, {"", "7", "", ""}},
        {"an empty list", {}, true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(EquipBase::setEquipProperity(c.list, c.containZero), c.lines) << c.what;
    // Percentages are stored in hundredths and shown without trailing zeros: 300 becomes "3%", 250
    // "2.5%" and 1234 "12.34%".
    EXPECT_EQ(EquipBase::valueText({3, 300}), "3%");
    EXPECT_EQ(EquipBase::valueText({3, 1234}), "12.34%");
}

TEST_F(AttributeLinesTest, SortingFollowsTheTableLinesAndDropsUnlistedTypes) {
    // The table lists attack, defence, crit: pairs of one type keep their order, type 9 has no line.
    const std::vector<AttrPair> sorted = EquipBase::setSort({{3, 5}, {9, 1}, {1, 10}, {3, 7}, {2, 4}});
    EXPECT_EQ(sorted, (std::vector<AttrPair>{{1, 10}, {2, 4}, {3, 5}, {3, 7}}));
    EXPECT_TRUE(EquipBase::setSort({}).empty());
}

TEST(EquipEvoRules, MaterialCountsGlowAndCost) {
    // Having exactly the needed number is enough; a shortage changes the colour while the counts
    // stay as they are.
    const EvoMaterialView shortOf = EquipEvoRules::materialView(3, 5);
    EXPECT_EQ(shortOf.text, "3/5");
    EXPECT_FALSE(shortOf.enough) << "shown red";
    EXPECT_TRUE(EquipEvoRules::materialView(5, 5).enough) << "shown green";
    // The background takes 13 per character of the text, so "3/5" gives 39.
    EXPECT_EQ(EquipEvoRules::materialView(3, 5).bgWidth, 39);
    EXPECT_EQ(EquipEvoRules::materialView(120, 50).bgWidth, 70) << "six characters: 78 clamped to 70";

    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> materials;
        std::int64_t silver;
        bool glow;
    };
    // The glow needs more silver than the cost, not the same amount: 1000 against 1000 stays dark
    // and 1001 glows. A single short material prevents it however much silver there is, and an
    // empty material list counts as complete.
    const Case cases[] = {
        {"silver equal to the cost", {{5, 5}}, 1000, false},
        {"silver above the cost", {{5, 5}}, 1001, true},
        {"a material short", {{5, 5}, {1, 2}}, 5000, false},
        {"no materials", {}, 5000, true},
    };
    for (const Case& c : cases) EXPECT_EQ(EquipEvoRules::canEvolve(c.materials, c.silver, 1000), c.glow) << c.what;
    // The price text uses a different limit from the glow: it turns red only below the cost, so at
    // 1000 against 1000 it is not red and the view does not glow either.
    EXPECT_EQ(EquipEvoRules::costText(1000, 1000), "1000") << "equal silver is not red";
    EXPECT_EQ(EquipEvoRules::costText(1000, 999), "[ff0000]1000");
}

// A pick is allowed while the experience is below the need, even if it goes past it: 90 of 100
// plus 30 makes 120, shown as 100. The next pick is refused because the bar is already full.
TEST(JingLianPicks, TheLastPickMayOvershootAndTheBarShowsFull) {
    JingLianPicks picks;
    picks.reset(90, 100);
    EXPECT_TRUE(picks.pick(40002, 30, 3, false));
    EXPECT_EQ(picks.curExp(), 120);
    EXPECT_EQ(picks.shownExp(), 100);
    EXPECT_FALSE(picks.pick(40002, 30, 2, false)) << "full: refused";
    // Giving back subtracts from the real total, not from the shown one: 120 less 30 is 90, where
    // starting from the capped 100 would give 70.
    EXPECT_TRUE(picks.giveBack(40002, 30));
    EXPECT_EQ(picks.curExp(), 90);
    // A refusal covers both an item whose count has gone back to 0 and one that was never picked.
    EXPECT_FALSE(picks.giveBack(40002, 30)) << "nothing left to give back";
    EXPECT_FALSE(picks.giveBack(40001, 5)) << "never picked";
    EXPECT_FALSE(picks.pick(40001, 5, 0, false)) << "no unit left";
    EXPECT_FALSE(picks.pick(40001, 5, 4, true)) << "capped";
}

TEST(JingLianPicks, CoinCostAndTheRequestSkipsReturnedItems) {
    JingLianPicks picks;
    picks.reset(0, 1000);
    ASSERT_TRUE(picks.pick(40001, 5, 9, false));
    ASSERT_TRUE(picks.pick(40001, 5, 8, false));
    EXPECT_EQ(picks.coin(), 1500) << "2 x 5 experience x 150";
    ASSERT_TRUE(picks.pick(40002, 15, 1, false));
    ASSERT_TRUE(picks.giveBack(40002, 15));
    ASSERT_TRUE(picks.pick(40003, 20, 1, false));
    // A returned item keeps its place with a count of 0, so this list cannot be sent as it stands;
    // makeRefineList leaves out the zero.
    EXPECT_EQ(picks.picks(), (std::vector<std::pair<int, int>>{{40001, 2}, {40002, 0}, {40003, 1}}))
        << "insertion order, the returned entry kept at 0";
    const module_drop::PBDropList list = EquipRequests::makeRefineList(picks.picks());
    ASSERT_EQ(list.props_list_size(), 2) << "only counts of at least 1 are sent";
    EXPECT_EQ(list.props_list(0).props_info_id(), 40001);
    EXPECT_EQ(list.props_list(0).props_num(), 2);
    EXPECT_EQ(list.props_list(1).props_info_id(), 40003);
    // The reset empties the picks along with the experience, so the next request list has no
    // entries.
    picks.reset(0, 1000);
    EXPECT_EQ(EquipRequests::makeRefineList(picks.picks()).props_list_size(), 0);
}

// Four tiles to a row, 92 apart both ways: index 3 stands at x 276, index 4 returns to x 0 one row
// down at y -92.
TEST(EquipJingLian, TileLayoutAndBadge) {
    EXPECT_EQ(EquipJingLian::getPositionByNum(0), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(EquipJingLian::getPositionByNum(3), (engine::Vec3{276, 0, 0}));
    EXPECT_EQ(EquipJingLian::getPositionByNum(4), (engine::Vec3{0, -92, 0})) << "the fifth tile starts row two";
    EXPECT_EQ(EquipJingLian::getPositionByNum(7), (engine::Vec3{276, -92, 0}));
    // The widths follow 13 per step, held between 20 and 80: 1 would give 13 and is raised to 20,
    // 3 gives 39, and 8 would give 104 and is limited to 80.
    EXPECT_EQ(EquipJLItem::badgeWidth(1), 20);
    EXPECT_EQ(EquipJLItem::badgeWidth(3), 39);
    EXPECT_EQ(EquipJLItem::badgeWidth(8), 80);
}

TEST(EquipJLItem, AHeldTilePicksOneUnitAFrameAfterOneSecond) {
    engine::World world;
    // The fixed frame rate makes the frame counts below stand for known times: 30 frames are one
    // second.
    world.time().setTargetFrameRate(30);
    engine::GameObject* go = engine::GameObject::create("Tile");
    auto* tile = go->addComponent<EquipJLItem>();
    world.runFrames(1);
    tile->SetMaterial(40001, 40);  // no material table: the count is kept, nothing else
    int picked = 0;
    // The tile reports a pick but the handler takes the unit away. Without this decrement the
    // count would not reach 0 and the hold would go on picking.
    tile->onClickHero = [&](EquipJLItem& t) {
        ++picked;
        t.setItemNum(t.ItemNum() - 1);
    };
    tile->onPress(true);
    // 29 frames at 30 a second are about 0.97 s. The two frames after that pass the full second,
    // so the first pick has to fall in one of them.
    world.runFrames(29);  // just under one second
    EXPECT_EQ(picked, 0);
    world.runFrames(2);
    EXPECT_GE(picked, 1);
    // The number reached here may depend on the exact frame of the first pick, so the later checks
    // count from it and not from a fixed value.
    const int atOneSecond = picked;
    world.runFrames(5);
    EXPECT_EQ(picked, atOneSecond + 5) << "one unit every frame";
    tile->onPress(false);
    world.runFrames(5);
    EXPECT_EQ(picked, atOneSecond + 5) << "released: no more picks";
    tile->onPress(true);
    // The new press has to wait its second again, about 30 frames, and then needs fewer than 40
    // more for the remaining units. 200 frames go well past that, so a total of exactly 40 also
    // shows that an empty tile stops picking.
    world.runFrames(200);
    EXPECT_EQ(tile->ItemNum(), 0) << "held until the tile is empty";
    EXPECT_EQ(picked, 40);
}

// Choosing the open tab is ignored whether or not it animates. During an animation a change among
// upgrade, evolution and refining is refused with Resync, while a change to or from the
// information view still goes through.
TEST(EquipDetailPopup, TabsRefusedWhileTheViewAnimates) {
    using A = EquipDetailPopup::TabAction;
    using T = EquipPartType;
    struct Case {
        T current, wanted;
        bool animating;
        A action;
    };
    const Case cases[] = {
        {T::Upgrade, T::Upgrade, false, A::Ignore},    {T::Upgrade, T::Evolution, false, A::Switch},
        {T::Evolution, T::Upgrade, true, A::Resync},   {T::Evolution, T::JingLian, true, A::Resync},
        {T::Evolution, T::Infos, true, A::Switch},     {T::Evolution, T::Upgrade, false, A::Switch},
        {T::Infos, T::Evolution, true, A::Switch},     {T::JingLian, T::JingLian, true, A::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EquipDetailPopup::tabAction(c.current, c.wanted, c.animating), c.action)
            << static_cast<int>(c.current) << " -> " << static_cast<int>(c.wanted);
    EXPECT_STREQ(EquipDetailPopup::titleKey(T::Evolution), "EquipPart_Title_Evo");
    EXPECT_STREQ(EquipDetailPopup::titleKey(T::JingLian), "EquipPart_Title_Jl");
    EXPECT_STREQ(EquipDetailPopup::titleKey(T::Infos), "") << "the information view keeps the title";
}

// A step goes to the next listed position and wraps at either end: from 4 forward to 1, from 1
// back to 4. The list need not be in order, as {3, 1} shows. Stars take 63 each, so three make
// 189.
TEST(EquipDetailPopup, StepsOverKnownPositionsAndStarWidths) {
    EXPECT_EQ(EquipDetailPopup::stepIndex(std::vector<int>{2}, 2, 1), 2) << "one piece: no movement";
    EXPECT_EQ(EquipDetailPopup::stepIndex(std::vector<int>{1, 4}, 4, 1), 1);
    EXPECT_EQ(EquipDetailPopup::stepIndex(std::vector<int>{1, 4}, 1, -1), 4);
    EXPECT_EQ(EquipDetailPopup::stepIndex(std::vector<int>{3, 1}, 1, 1), 3) << "positions not listed are skipped";
    EXPECT_EQ(EquipDetailPopup::starWidth(0), 0);
    EXPECT_EQ(EquipDetailPopup::starWidth(3), 189);
}

TEST(TpEquipItem, TheDotCountsWearUpgradeAndEvolutionButNotRefining) {
    // The leading 1 fills the field before the four flags. The flags are given by place, in the
    // order wear, upgrade, evolution, refining, so a new field in between would shift them.
    auto dots = [](bool wear, bool up, bool evo, bool jl) { return std::optional<EquipPartDots>({1, wear, up, evo, jl}); };
    EXPECT_FALSE(TpEquipItem::showsDot(std::nullopt));
    EXPECT_FALSE(TpEquipItem::showsDot(dots(false, false, false, true)));
    EXPECT_TRUE(TpEquipItem::showsDot(dots(true, false, false, false)));
    EXPECT_TRUE(TpEquipItem::showsDot(dots(false, true, false, false)));
    EXPECT_TRUE(TpEquipItem::showsDot(dots(false, false, true, false)));
}

}  // namespace
