// The shipped item table gives the items the bag, the palace, the plunder and the equipment
// screens handle the type those screens file and label them by.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

#include "content_files.h"
#include "features/items/item_type.h"

namespace {

using features::items::ItemType;

// One expectation: the item's id, the type its record must have, and the reason, which is printed
// only when the check fails.
struct TypeCase {
    int id;
    ItemType type;
    const char* why;
};

const TypeCase kCases[] = {
    {20850, ItemType::Item, "a palace blessing is used up, never worn"},
    {20854, ItemType::Item, "a palace curse is used up, never worn"},
    {40003, ItemType::Item, "a palace curse is used up, never worn"},
    {40004, ItemType::Item, "a palace curse is used up, never worn"},
    {50101, ItemType::PlunderFragment, "a plunder piece of the phoenix pendant"},
    {50102, ItemType::PlunderFragment, "a plunder piece of the phoenix pendant"},
    {50103, ItemType::PlunderFragment, "a plunder piece of the phoenix pendant"},
    {50104, ItemType::PlunderFragment, "a plunder piece of the phoenix pendant"},
    {60001, ItemType::Equip, "the piece ten hairpin fragments compose into, worn in slot 1"},
    {60002, ItemType::Equip, "a robe with its equipment record, worn in slot 2"},
    {60101, ItemType::Token, "the keepsake four plunder pieces make whole"},
    {18001, ItemType::Equip, "the piece a heroine's locked awakening slot 1 shows"},
    {18002, ItemType::Equip, "the piece a heroine's locked awakening slot 2 shows"},
    {18003, ItemType::Equip, "the piece a heroine's locked awakening slot 3 shows"},
    {18017, ItemType::Equip, "the piece a heroine's locked awakening slot 4 shows"},
    {401, ItemType::Token, "where the first keepsake slot's piece comes from"},
    {402, ItemType::Token, "where the second keepsake slot's piece comes from"},
    {404, ItemType::Gem, "where an empty jewel slot's jewel comes from"},
};

TEST(ItemTypesTest, TheShippedTableGivesEachItemItsType) {
    const auto text = contenttest::readFile(std::filesystem::path(VERMILION_CONTENT_DIR) / "tables" /
                                            "item_config.json");
    // With exceptions switched off, malformed or empty text gives a discarded value, which is not
    // an array. The assertion below therefore covers an unreadable file, broken JSON and a wrong
    // top-level value alike.
    const auto rows = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(rows.is_array()) << "item_config.json does not parse as a list of records";
    std::map<int, int> types;
    // Types are kept as raw numbers by id. A record without an ItemId lands under 0, one without
    // an ItemType gets type 0, and of two records with the same id the later one wins.
    for (const auto& row : rows) types[row.value("ItemId", 0)] = row.value("ItemType", 0);
    for (const TypeCase& c : kCases) {
        SCOPED_TRACE(c.id);
        // The id must be looked up before types[c.id] is used: operator[] would insert a 0 for a
        // missing id, and the missing record would pass for one of type 0.
        ASSERT_TRUE(types.count(c.id)) << "no record";
        // On a mismatch the message gives the label of the type found in the table, then the
        // reason for the expected one.
        EXPECT_EQ(static_cast<ItemType>(types[c.id]), c.type)
            << features::items::itemTypeLabel(static_cast<ItemType>(types[c.id])) << ": " << c.why;
    }
}

}  // namespace
