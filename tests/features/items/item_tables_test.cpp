// The item tables: the fall-back to the common item (logged once per id, never an unrelated
// record), the conversion of picture paths, the source pairs and the refining materials.
#include <gtest/gtest.h>

#include "items_fixture.h"

namespace itemstest {
namespace {

using features::items::DropItemType;

// The tests load the tables themselves, because some must first add records to the builder or
// bring a package of their own.
class ItemTablesTest : public ItemsTest {};

TEST_F(ItemTablesTest, AMissingItemFallsBackToTheCommonItemLoggedOnce) {
    loadConfig();
    auto first = items()->getItemConfigData(99999);
    auto second = items()->getItemConfigData(99999);
    ASSERT_NE(first, nullptr);
    // Both lookups give the same record, not two equal copies.
    EXPECT_EQ(first, second);
    // The replacement keeps its own id. A caller that needs the id it asked for must hold on to
    // it, since the record says 10001 and not 99999.
    EXPECT_EQ(first->ItemId, 10001);
    EXPECT_EQ(first->ItemName, "Common item");
    EXPECT_EQ(log.count("Can not find item : 99999, replace by item : 10001."), 1);
    EXPECT_EQ(items()->getItemConfigData(20001)->ItemName, "Tea leaves");
    EXPECT_EQ(features::items::ItemTypeIDs::getItemType(30001), features::items::ItemType::Equip);
    // The type lookup takes the same fall-back, so an unknown id has the type of the common item.
    EXPECT_EQ(features::items::ItemTypeIDs::getItemType(99999), features::items::ItemType::Item);
}

TEST_F(ItemTablesTest, WithoutTheCommonItemAMissingIdGivesNoneAndSortsLast) {
    // This package leaves out item 10001, so there is nothing to fall back to.
    config::ConfigPackageBuilder bare;
    bare.add(config::ConfigFile::item_config, itemRecord(20001, 2, 3, "Tea leaves"));
    bare.add(config::ConfigFile::item_config, itemRecord(20002, 2, 1, "Jade box"));
    loadConfig(bare);
    // The cache holds a record already; none is still the answer, never that record.
    ASSERT_NE(items()->getItemConfigData(20001), nullptr);
    EXPECT_EQ(items()->getItemConfigData(77), nullptr);
    EXPECT_EQ(log.count("@Cehua, can not find the item : 77 in item_config.txt"), 1);
    EXPECT_EQ(features::items::ItemTypeIDs::getItemType(77), features::items::ItemType::None);

    // The grids are filed out of order, and two of the four ids have no record.
    fill({grid(1, 78, 1), grid(2, 20002, 1), grid(3, 77, 1), grid(4, 20001, 1)});
    std::vector<int> order;
    for (const auto& g : bag().GetAllProps(true)) order.push_back(g->pos());
    // Positions after sorting: the known items 20001 (4) and 20002 (2) come first, then the
    // unknown 77 (3) and 78 (1). The comparison must cope with a missing record on either side.
    EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1}));
    // Sorting may look at the same grid more than once, so the test asks for at least one message
    // and not an exact number.
    EXPECT_GE(log.count("@CeHua ItemId : 77"), 1);
    // Filed and removed under None; the removal names the item.
    EXPECT_EQ(bag().GetPropsByType(features::items::ItemType::None, false).size(), 2u);
    google::protobuf::RepeatedPtrField<module_props::PBMsgPropsNotifyInfo> notice;
    auto* entry = notice.Add();
    // The notice removes the grid of item 77 at position 3. Item 78 stays as the only one under
    // None.
    entry->set_type(module_define::E_NOTIFY_DELETE);
    *entry->mutable_props() = grid(3, 77, 1);
    bag().RefreshData(notice);
    EXPECT_EQ(bag().GetPropsByType(features::items::ItemType::None, false).size(), 1u);
    EXPECT_GE(log.count("Can't found ItemConfig : 77"), 1);
}

// One picture path: res is the text in the table and stored is what the converted record must
// hold. The name becomes part of the test's name, so it may contain only letters and digits.
struct ResCase {
    const char* name;
    const char* res;
    const char* stored;
};

class ItemResTest : public ItemsTest, public ::testing::WithParamInterface<ResCase> {};

TEST_P(ItemResTest, PicturePathsAreConverted) {
    db_configs::item_config record = itemRecord(5, 2, 1, "x", GetParam().res);
    // The conversion is static and works on a single record, so no tables are loaded here.
    auto data = features::items::ItemConfig::transitionClass(record);
    EXPECT_EQ(data->ItemRes, GetParam().stored);
    // The big picture has a field of its own and does not change with the res of the case.
    EXPECT_EQ(data->ItemResBig, "textures/item/big");
}

// Text that is a whole number in the int range is stored as that number, so "007" becomes "7" and
// "-1" stays. Other text gets the icon folder in front: "12ab" is only partly a number,
// 99999999999 is above 2147483647, and an empty text leaves the bare folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemResTest,
    ::testing::Values(ResCase{"LeadingZeros", "007", "7"}, ResCase{"MinusOne", "-1", "-1"},
                      ResCase{"Name", "gem_red", "textures/icons/item/gem_red"},
                      ResCase{"DigitsThenText", "12ab", "textures/icons/item/12ab"},
                      ResCase{"Empty", "", "textures/icons/item/"},
                      ResCase{"TooLong", "99999999999", "textures/icons/item/99999999999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemTablesTest, DescriptionsAreInternedOnce) {
    db_configs::item_config a = itemRecord(1, 2, 1, "a");
    a.set_itemdescription("A small gift.");
    db_configs::item_config b = itemRecord(2, 2, 1, "b");
    b.set_itemdescription("A small gift.");
    auto da = features::items::ItemConfig::transitionClass(a);
    auto db = features::items::ItemConfig::transitionClass(b);
    EXPECT_EQ(da->ItemDescription(), "A small gift.");
    // Equal texts share one handle, so the handles can be compared without reading the texts.
    EXPECT_EQ(da->hsDesc, db->hsDesc);
}

TEST_F(ItemTablesTest, SourcePairsWithoutATypeAreSkipped) {
    db_configs::item_drop_config drops;
    drops.set_itemid(20001);
    // The first pair has a drop id but type 0, and the tenth has a negative type. Both are
    // skipped, so only the third pair is left.
    drops.set_droptype1(0);
    drops.add_dropids1(5);
    drops.set_droptype3(3);
    drops.add_dropids3(101);
    drops.add_dropids3(102);
    drops.set_droptype10(-2);
    builder.add(config::ConfigFile::item_drop_config, drops);
    loadConfig();
    auto sources = config::ProtoManager::Instance()
                       .getProto<features::items::ItemDropConfig>()
                       ->getItemDropConfigData(20001);
    ASSERT_NE(sources, nullptr);
    ASSERT_EQ(sources->mListDropDatas.size(), 1u);
    // The kept pairs move up without gaps: the third pair of the record is found at index 0, with
    // its ids in table order.
    EXPECT_EQ(sources->mListDropDatas[0].mType, DropItemType::Shop);
    EXPECT_EQ(sources->mListDropDatas[0].mDrops, (std::vector<int32_t>{101, 102}));
    // An item without sources gives null. There is no fall-back here as there is for items.
    EXPECT_EQ(config::ProtoManager::Instance()
                  .getProto<features::items::ItemDropConfig>()
                  ->getItemDropConfigData(20002),
              nullptr);
}

TEST_F(ItemTablesTest, MaterialsKnowTheirRefiningExperience) {
    loadConfig();
    auto materials = config::ProtoManager::Instance().getProto<features::items::MaterialConfig>();
    auto thread = materials->getMaterial(40001);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->sellCoin, 20);
    EXPECT_FALSE(thread->isSpecial);  // Special 2
    EXPECT_TRUE(materials->getMaterial(40002)->isSpecial);
    // The list holds ids and not records, and the material that is not special is missing from it.
    EXPECT_EQ(materials->getJlmaterials(), (std::vector<int32_t>{40002}));
    // An unknown material also gives null, so callers must check the result.
    EXPECT_EQ(materials->getMaterial(1), nullptr);
    // The name comes from the item table.
    EXPECT_EQ(thread->name(), "Silk thread");
}

}  // namespace
}  // namespace itemstest
