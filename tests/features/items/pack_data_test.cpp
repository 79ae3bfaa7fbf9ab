// The bag model without the network: queries by type, server type and item id, worn grids left
// out, the refining materials, the colour order as a strict weak order, and the change records
// of the props notice's add, modify and delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "features/items/item_change_data.h"
#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::GridList;
using features::items::ItemChangeData;
using features::items::ItemType;

// Reduces a result to its positions, so one comparison checks which grids were found and in what
// order.
std::vector<int> positions(const GridList& grids) {
    std::vector<int> out;
    for (const auto& g : grids) out.push_back(g->pos());
    return out;
}

class PackDataTest : public ItemsTest {
protected:
    void SetUp() override { loadConfig(); }

    // Only the position matters in a delete entry, so the tests pass grid(pos, 0, 0) there. The
    // pack type is the same 8 for all entries.
    module_props::PBMsgPropsNotifyInfo entry(module_define::E_NOTIFY_TYPE type,
                                             const module_props::PBPropsGrid2& g) {
        module_props::PBMsgPropsNotifyInfo e;
        e.set_type(type);
        e.set_pack_type(8);
        *e.mutable_props() = g;
        return e;
    }
    // The recorder is local and created before the refresh, so its count covers this one notice,
    // which must post exactly one PACK_UPDATE however many entries it has. Without a bundle the
    // result is an empty list, and the test fails on its expectations instead of on a null
    // pointer.
    std::vector<ItemChangeData> refresh(
        const std::vector<module_props::PBMsgPropsNotifyInfo>& entries) {
        BusRecorder bus({core::MsgID::PACK_UPDATE});
        google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo> list;
        for (const auto& e : entries) *list.Add() = e;
        bag().RefreshData(list);
        EXPECT_EQ(bus.count(core::MsgID::PACK_UPDATE), 1);
        auto bundle = bus.last(core::MsgID::PACK_UPDATE);
        return bundle ? bundle->getValue<std::vector<ItemChangeData>>("ChangeList")
                      : std::vector<ItemChangeData>{};
    }
};

TEST_F(PackDataTest, AnEmptyBagAnswersNothingBeforeItsFill) {
    EXPECT_EQ(bag().PropsNum(), 0);
    EXPECT_EQ(bag().GetPropById(20001), nullptr);
    EXPECT_FALSE(bag().GetPropsById(20001, true).has_value());
    EXPECT_FALSE(bag().getJLMaterials(true).has_value());
    EXPECT_TRUE(bag().GetAllProps(true).empty());
    // Filling with nothing changes the answer: before the fill the query has no value, afterwards
    // it has one that is an empty list. Callers can thus tell a bag not yet received from one
    // without the item.
    fill({});
    ASSERT_TRUE(bag().GetPropsById(20001, true).has_value());
    EXPECT_TRUE(bag().GetPropsById(20001, true)->empty());
}

TEST_F(PackDataTest, QueriesByTypeServerTypeAndId) {
    fill({grid(1, 20001, 5), grid(2, 40001, 8, 2), grid(3, 30001, 1, 3), grid(4, 20001, 2),
          grid(5, 40002, 1, 2), grid(6, 13001, 1, 13)});
    EXPECT_EQ(bag().PropsNum(), 6);
    // Amounts are added up over all grids with the id: 5 at position 1 and 2 at position 4 make 7.
    EXPECT_EQ(bag().GetPropNumById(20001, true), 7);
    EXPECT_EQ(positions(bag().GetPropsByType(ItemType::Item, false)), (std::vector<int>{1, 4}));
    EXPECT_EQ(positions(bag().GetPropsByType(3, false)), (std::vector<int>{3}));
    // The result follows the order of the types asked for, not the positions: equipment at 3 comes
    // first, then the items at 1 and 4.
    EXPECT_EQ(positions(bag().GetPropsByTypes(std::vector<ItemType>{ItemType::Equip,
                                                                    ItemType::Item},
                                              false)),
              (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(positions(bag().GetStuffAndBlueprintProps(false)), (std::vector<int>{2, 5}));
    EXPECT_EQ(positions(bag().GetPropsByServerTypes({3, 13}, false)), (std::vector<int>{3, 6}));
    EXPECT_EQ(bag().GetPropByPos(3)->props().props_info().props_info_id(), 30001);
    EXPECT_EQ(bag().GetPropByPos(9), nullptr);
    EXPECT_TRUE(bag().GetPropsByType(ItemType::Gem, true).empty());

    // Refining materials: only the ore gives experience.
    ASSERT_TRUE(bag().getJLMaterials(true).has_value());
    EXPECT_EQ(positions(*bag().getJLMaterials(true)), (std::vector<int>{5}));
}

TEST_F(PackDataTest, WornEquipmentAndKeepsakesAreCountedOnlyWhenAsked) {
    fill({grid(3, 30001, 1, 3), grid(7, 30001, 1, 3), grid(6, 13001, 1, 13), grid(8, 13001, 1, 13)});
    // Before the equipment teams exist nothing is worn.
    EXPECT_EQ(bag().GetPropNumById(30001, false), 2);
    // The hook gives the team that wears the grid, or -1 for none. Position 3 answers 0 on
    // purpose: team 0 is a real team, so a test for "greater than 0" would wrongly count that
    // hairpin as not worn.
    features::items::itemsServices().equipTeamPosAtPackPos = [](int pos) {
        return pos == 3 ? 0 : -1;
    };
    features::items::itemsServices().tokenTeamPosAtPackPos = [](int pos) {
        return pos == 6 ? 2 : -1;
    };
    EXPECT_EQ(bag().GetPropNumById(30001, false), 1);
    EXPECT_EQ(bag().GetPropNumById(30001, true), 2);
    EXPECT_EQ(bag().GetPropNumById(13001, false), 1);
    // Position 6 is worn by team 2 and left out, so the keepsake at 8 remains.
    EXPECT_EQ(positions(*bag().GetPropsById(13001, false)), (std::vector<int>{8}));

    features::items::itemsServices().equipPosOf = [](int id) -> std::optional<int> {
        if (id == 30001) return 4;
        return std::nullopt;
    };
    // This query keeps worn grids: 3 is still in team 0 and is listed beside 7.
    EXPECT_EQ(positions(bag().getEquippkgInfoByPos(4)), (std::vector<int>{3, 7}));
    EXPECT_TRUE(bag().getEquippkgInfoByPos(1).empty());
    EXPECT_TRUE(bag().getTokenpkgInfoByPos(1).empty());  // no keepsake table installed
}

TEST_F(PackDataTest, ColourThenLevelThenIdOrdersTheBag) {
    // 20003 colour 5, 20002 colour 4 (level 2 before level 0), 30001 colour 4, 20001 colour 3.
    fill({grid(1, 20001, 1), grid(2, 30001, 1, 3, 0), grid(3, 20002, 1, 2, 0),
          grid(4, 20003, 1), grid(5, 20002, 1, 2, 2)});
    // At colour 4, level 2 puts position 5 first. The two left have level 0, so the smaller id
    // decides: 20002 at position 3 goes before 30001 at position 2, although its position is
    // higher.
    EXPECT_EQ(positions(bag().GetAllProps(true)), (std::vector<int>{4, 5, 3, 2, 1}));
}

TEST_F(PackDataTest, TheSortOrderIsAStrictWeakOrder) {
    std::vector<module_props::PBPropsGrid2> grids;
    // 99999 has no record in the configuration, so the order must also hold for an item whose
    // colour can't be looked up.
    const int ids[] = {20001, 20002, 20003, 30001, 99999, 40001};
    // As 3 divides 6, an id gets the same level each time: 20002 is always level 1. The 60 grids
    // thus form ten full ties for each id, which differ in position alone.
    for (int i = 0; i < 60; ++i) grids.push_back(grid(i + 1, ids[i % 6], 1, 2, i % 3));
    // The fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::shuffle(grids.begin(), grids.end(), random);
    fill(grids);
    GridList all = bag().GetAllProps(false);
    using features::items::PropsSorter;
    for (const auto& a : all) {
        EXPECT_EQ(PropsSorter::PropsSortByColor(*a, *a), 0);
        for (const auto& b : all) {
            const int ab = PropsSorter::PropsSortByColor(*a, *b);
            const int ba = PropsSorter::PropsSortByColor(*b, *a);
            // Swapping the arguments must flip the sign, checked for all 60 x 60 pairs. std::sort
            // requires a consistent order, and its behaviour is undefined when the comparison
            // contradicts itself.
            EXPECT_EQ(ab < 0, ba > 0) << a->pos() << " " << b->pos();
        }
    }
    GridList sorted = bag().GetAllProps(true);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return PropsSorter::PropsSortByColor(*a, *b) < 0;
    }));
    // Ties go by position, so two sorts agree.
    EXPECT_EQ(positions(sorted), positions(bag().GetAllProps(true)));
}

TEST_F(PackDataTest, NoticeEntriesAddModifyAndDelete) {
    fill({grid(1, 20001, 5), grid(2, 20002, 1), grid(3, 40001, 8)});
    auto changes = refresh({
        entry(module_define::E_NOTIFY_ADD, grid(1, 20001, 9)),       // held: replaced
        entry(module_define::E_NOTIFY_MODIFY, grid(2, 30001, 1, 3)),  // Item -> Equip
        entry(module_define::E_NOTIFY_DELETE, grid(3, 0, 0)),         // held
        entry(module_define::E_NOTIFY_DELETE, grid(8, 0, 0)),         // not held
        entry(module_define::E_NOTIFY_ADD, grid(9, 30001, 1, 3)),
    });
    ASSERT_EQ(changes.size(), 5u);
    // Each tuple is the notice type, the position and the item id, with 1 for add, 2 for modify
    // and 3 for delete. Deleting position 3 reports 40001, taken from the held grid since the
    // entry itself carries 0; position 8 isn't held, so its 0 stays. Entries keep the order of the
    // notice.
    const std::vector<std::tuple<int, int, int>> expected = {
        {1, 1, 20001}, {2, 2, 30001}, {3, 3, 40001}, {3, 8, 0}, {1, 9, 30001}};
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(std::make_tuple(static_cast<int>(changes[i].NotifyType), changes[i].ItemPos,
                                  changes[i].ItemId),
                  expected[i])
            << i;
    }
    EXPECT_EQ(log.count("can't found pos : 8   itemId : 0"), 1);
    // Three grids at first, less position 3, plus position 9; the add at position 1 replaces a
    // grid and the delete at 8 removes none.
    EXPECT_EQ(bag().PropsNum(), 3);
    // Adding to a held position replaces its amount: the result is 9, not 5 + 9 = 14.
    EXPECT_EQ(bag().GetPropNumById(20001, true), 9);
    EXPECT_EQ(positions(bag().GetPropsByType(ItemType::Item, false)), (std::vector<int>{1}));
    // Position 2 changed from an item to equipment, so it must leave one type list and enter the
    // other; a grid left in the old list would also show up in the check above.
    EXPECT_EQ(positions(bag().GetPropsByType(ItemType::Equip, false)), (std::vector<int>{2, 9}));
    EXPECT_TRUE(bag().GetPropsByType(ItemType::Stuff, false).empty());

    // An empty notice still posts its (empty) change list.
    EXPECT_TRUE(refresh({}).empty());
}

TEST_F(PackDataTest, ARepeatedPositionInTheFillKeepsTheLaterGrid) {
    fill({grid(1, 20001, 5), grid(1, 30001, 1, 3)});
    EXPECT_EQ(bag().PropsNum(), 1);
    // The earlier grid must vanish from its type list too, not just from the positions, or the tea
    // leaves would still be found as an item.
    EXPECT_TRUE(bag().GetPropsByType(ItemType::Item, false).empty());
    EXPECT_EQ(bag().GetPropsByType(ItemType::Equip, false).size(), 1u);
    EXPECT_EQ(log.count("bag fill: position 1 given twice; the later grid is kept"), 1);
}

}  // namespace
}  // namespace itemstest
