// The keepsake and refining-stone rules: the keepsake tables keyed by id and level, the
// attribute lines, the level an upgrade reaches, automatic adding and the material slots, the
// price per currency, the refine confirmation; the stone prefixes, the up marks of a reroll,
// the suit count and the suit screen's groups; the jewel transform's count buttons.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/db_configs.pb.h"
#include "config/properity_config.h"
#include "config/proto_manager.h"
#include "core/language_util.h"
#include "features/base/layer_services.h"
#include "features/items/pack_data.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/jewel_transform_rules.h"
#include "features/jewels/token_config.h"
#include "features/jewels/token_popup.h"
#include "features/jewels/token_refine_config.h"
#include "features/jewels/xi_lian_net.h"
#include "features/jewels/xi_lian_prefix_config.h"
#include "features/jewels/xi_lian_rules.h"
#include "../../config/config_fixture.h"

namespace {

using namespace features::base;
using namespace features::items;
using namespace features::jewels;

// ---- tables ----------------------------------------------------------------------------------

class KeepsakeTables : public configtest::ConfigTest {};

// Ids and levels are picked so their digits join to the same text: 12345 with 12 and 123451 with 2
// both read 1234512. A lookup key made by putting the numbers side by side would return one row
// for both.
TEST_F(KeepsakeTables, IdsAndLevelsThatReadAlikeKeepTheirOwnRows) {
    config::ConfigPackageBuilder builder;
    for (auto [id, level, value] : {std::tuple{12345, 12, 7}, {123451, 2, 9}}) {
        db_configs::token_config row;
        row.set_tokenid(id);
        row.set_level(level);
        row.set_type1(1);
        row.set_value1(value);
        builder.add(config::ConfigFile::token_config, row);
        db_configs::token_refine_config refine;
        refine.set_tokenid(id);
        refine.set_refinedegree(level);
        refine.set_type(2);
        // Ten times the keepsake's value, so a row taken from the wrong one of the two tables
        // shows up as 7 instead of 70.
        refine.set_value(value * 10);
        builder.add(config::ConfigFile::token_refine_config, refine);
    }
    db_configs::xilian_prefix_config prefix;
    prefix.set_prefixid(1);
    prefix.set_prefixname("Graceful");
    builder.add(config::ConfigFile::xilian_prefix_config, prefix);
    // A fatal assertion inside a helper only leaves that helper, so the wrapper is what stops the
    // test before it loads a package that was not written.
    ASSERT_NO_FATAL_FAILURE(writePackage(builder.build()));
    load();
    ASSERT_TRUE(store().isLoaded()) << store().failureReason();

    TokenConfig tokens;
    TokenRefineConfig refines;
    for (int round = 0; round < 2; ++round) {  // the second round reads the caches
        auto a = tokens.getTokenConfig(12345, 12);
        auto b = tokens.getTokenConfig(123451, 2);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(std::pair(a->value1(), b->value1()), std::pair(7, 9));
        auto ra = refines.getTokenDefineConfig(12345, 12);
        auto rb = refines.getTokenDefineConfig(123451, 2);
        ASSERT_TRUE(ra && rb);
        EXPECT_EQ(std::pair(ra->value(), rb->value()), std::pair(70, 90));
    }
    // 1234 with 512 joins to the same seven digits as well, but no such row exists. It is asked
    // after the two real rows are cached, so a cache hit on joined digits would show here.
    EXPECT_EQ(tokens.getTokenConfig(1234, 512), nullptr);

    XiLianPrefixConfig prefixes;
    auto graceful = prefixes.GetXiLianPrefixConfig(1);
    ASSERT_NE(graceful, nullptr);
    // Pointers are compared, not contents, so an equal row parsed a second time would fail.
    EXPECT_EQ(prefixes.GetXiLianPrefixConfig(1), graceful) << "the same row";
    // This miss has to happen while the store still exists, because it leaves the answer that the
    // repeated lookup below depends on.
    EXPECT_EQ(prefixes.GetXiLianPrefixConfig(7), nullptr);
    // The miss is remembered: even with the store gone the loader answers from its cache.
    config::DBProtoManager::clearInstance();
    EXPECT_EQ(prefixes.GetXiLianPrefixConfig(7), nullptr);
    EXPECT_EQ(prefixes.GetXiLianPrefixConfig(1), graceful);
}

// ---- keepsake text and upgrade rules ---------------------------------------------------------

class KeepsakeText : public configtest::ConfigTest {
protected:
    // Two attributes are enough for the texts: Health is a plain number and Crit a percentage. The
    // loader is registered only after the package has loaded.
    void SetUp() override {
        config::ConfigPackageBuilder builder;
        for (auto [id, name, percent] : {std::tuple{1, "Health", 0}, {2, "Crit", 1}}) {
            db_configs::properity_config row;
            row.set_properityid(id);
            row.set_properityname(name);
            row.set_percentage(percent);
            builder.add(config::ConfigFile::properity_config, row);
        }
        ASSERT_NO_FATAL_FAILURE(writePackage(builder.build()));
        load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true);
        // The two texts differ only in their first word, so the expected strings reveal which key
        // was used. {0} takes the attribute name and {1} the formatted value.
        core::LanguageUtil::Init("Token_CurrentProperty = now {0} {1}\nToken_PreviewProperty = next {0} {1}\n");
    }
};

TEST_F(KeepsakeText, AttributeLines) {
    // Percentage values are stored in hundredths of a percent. In the third case both ids are 2,
    // so 250 + 125 = 375 makes one line with 3.75%. The second case gives the "now" text although
    // the preview key is passed, because without a refine attribute the current-property text is
    // used.
    struct Case {
        int base, refine, v1, v2;
        std::string expected;
    } cases[] = {
        {0, 2, 10, 5, ""},                                   // no base attribute
        {1, 0, 100, 0, "now Health 100"},                   // no refine attribute
        {2, 2, 250, 125, "next Crit 3.75%"},                // one attribute, values added
        {1, 2, 100, 0, ""},                                  // a refine of nothing hides both
        {1, 2, 100, 250, "next Health 100 / next Crit 2.5%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokenPopup::MakePorperLabel(c.base, c.refine, c.v1, c.v2, "Token_PreviewProperty", " / "), c.expected)
            << c.base << "/" << c.refine;
    for (auto [percent, value, text] : {std::tuple{true, 500, "5%"}, {true, 250, "2.5%"}, {true, 125, "1.25%"},
                                        {false, 125, "125"}})
        EXPECT_EQ(TokenPopup::CalcValue(percent, value), text);
}

// The table stores total experience per level, while the preview works with what is left inside
// the current level, so each check goes through both conversions.
TEST(KeepsakeUpgrade, PreviewCountsTheLevelsReached) {
    // Cumulative experience of levels 1 to 4 (the last): each step needs 100.
    const std::map<int, int> rows{{1, 0}, {2, 100}, {3, 200}, {4, 300}};
    // A level without a row answers -1, which is how the end of the table is recognised: level 4
    // has no row 5 after it, so its need is -1 too.
    auto upgradeExp = [&](int level) { return rows.count(level) ? rows.at(level) : -1; };
    auto preview = [&](int level, int exp, int fed) {
        // With 50 total at level 1, 50 is already in the level, and feeding 50 more completes the
        // 100 needed for one level.
        const int inLevel = tokenExpInLevel(exp, level, upgradeExp);
        // Step 0 asks for the need of the current level, step 1 for the next one, and so on until
        // the fed experience runs out or a need of -1 is met.
        return tokenPreviewLevels(inLevel, fed, [&](int step) { return tokenExpNeed(level + step, upgradeExp); });
    };
    EXPECT_EQ(preview(1, 0, 300), 3);
    // Two steps use 200 of the 250; the remaining 50 does not complete a third.
    EXPECT_EQ(preview(1, 0, 250), 2);
    EXPECT_EQ(preview(1, 50, 50), 1) << "the experience already in the level counts";
    // The total of 200 is exactly the start of level 3, so 100 of the fed 300 reaches level 4 and
    // the other 200 buys nothing.
    EXPECT_EQ(preview(3, 200, 300), 1) << "one below the last level stops there";
    EXPECT_EQ(preview(4, 300, 300), 0) << "the last level";
    EXPECT_EQ(preview(1, 0, 0), 0);
    EXPECT_EQ(tokenExpNeed(4, upgradeExp), -1);
}

TEST(KeepsakeUpgrade, AutomaticAddingFeedsTheCheapestFreeKeepsakes) {
    // Fields in order: bag position, id, colour, level, worn, has a definition row, slot kind. The
    // positions differ from the vector indexes, so returning an index by mistake would be noticed.
    const std::vector<TokenCandidate> bag = {
        {10, 801, 3, 2, false, true, 1},  // colour 3, level 2
        {11, 802, 5, 1, false, true, 1},  // colour 5 with a slot kind: kept out
        {12, 803, 2, 1, false, true, 1},  // colour 2
        {13, 804, 4, 1, true, true, 1},   // worn
        {14, 805, 5, 1, false, false, 0}, // colour 5 without a definition row
        {15, 806, 3, 1, false, true, 1},  // colour 3, level 1
        {16, 807, 5, 1, false, true, 0},  // colour 5 with no slot kind
    };
    // The result holds bag positions, not ids. Colour 5 is fed only when the keepsake has no slot
    // kind or no definition row, which admits 16 and 14 but not 11. Id 807 comes before 805, so 16
    // precedes 14.
    const std::vector<int> order = tokenAutoAddPositions(bag);
    // Colour, then level ascending; the two colour-5 keepsakes by id descending.
    EXPECT_EQ(order, (std::vector<int>{12, 15, 10, 16, 14}));

    // A hand-picked colour-5 keepsake in the middle slot is replaced; slots holding a
    // candidate keep it; with more candidates than slots the extras are dropped.
    EXPECT_EQ(tokenSlotsAfterSelect({-1, 11, 15}, order, -1), (std::vector<int>{12, 10, 15}));
    // The select screen's answer for a pressed slot: the first new keepsake goes there.
    EXPECT_EQ(tokenSlotsAfterSelect({12, -1, -1}, {12, 30, 31}, 2), (std::vector<int>{12, 31, 30}));
    // Slots hold bag positions and -1 marks an empty one. A held position missing from the new
    // selection is dropped, so an empty selection clears 12 and 13 whichever slot was pressed.
    EXPECT_EQ(tokenSlotsAfterSelect({12, 13, -1}, {}, 0), (std::vector<int>{-1, -1, -1}));
}

TEST(KeepsakeUpgrade, PricesAreSummedPerCurrency) {
    // Pairs are currency and price. Currency 1 appears twice and gives 100 + 50 = 150; the totals
    // are 64-bit so that many int prices can be added.
    EXPECT_EQ(tokenUpgradeCost({{1, 100}, {2, 30}, {1, 50}}), (std::map<int, std::int64_t>{{1, 150}, {2, 30}}));
    EXPECT_TRUE(tokenUpgradeCost({}).empty());
}

// The question is asked only if enough copies are free and fewer than the needed number are fresh.
// A copy above {0, 1} in either field is not fresh: in the first case counting either one as fresh
// would make 2 and suppress the alert.
TEST(KeepsakeRefine, ConfirmationWhenARaisedCopyWouldBeUsed) {
    const TokenCopy fresh{0, 1}, raised{1, 1}, levelled{0, 2};
    struct Case {
        const char* what;
        int needed;
        std::vector<TokenCopy> copies;
        bool alert;
    } cases[] = {
        {"2 needed, 3 free, 1 fresh", 2, {fresh, raised, levelled}, true},
        {"2 needed, 2 fresh", 2, {fresh, fresh, raised}, false},
        {"too few free copies", 2, {fresh}, false},
        {"materials without the keepsake itself", 0, {raised}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(tokenRefineAlert(c.needed, c.copies), c.alert) << c.what;
}

// ---- refining stones -------------------------------------------------------------------------

module_props::PBInlayStoneAttrList attrs(std::vector<std::pair<int, int>> list) {
    // The pairs keep their order in the message, because a mark can depend on the attribute before
    // it.
    module_props::PBInlayStoneAttrList out;
    for (auto [type, value] : list) {
        auto* a = out.add_stone_attr();
        a->set_attr_type(type);
        a->set_attr_value(value);
    }
    return out;
}

// A pending attribute is up when its value is at least the current one of its kind. Without a
// counterpart it repeats the mark before it, and the first mark starts as up. In the third case 5
// against 10 is down, so kind 3 stays down despite its 99.
TEST(StoneReroll, UpMarksFollowAttributesOfTheSameKind) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> current, pending;
        std::vector<bool> up;
    } cases[] = {
        {"equal kinds", {{1, 10}, {2, 10}}, {{1, 12}, {2, 8}}, {true, false}},
        {"an equal value is up", {{1, 10}}, {{1, 10}}, {true}},
        {"a different second kind carries the first mark", {{1, 10}, {2, 10}}, {{1, 5}, {3, 99}}, {false, false}},
        {"more pending than current", {{1, 10}}, {{1, 11}, {2, 1}, {3, 1}}, {true, true, true}},
        {"nothing current", {}, {{1, 1}}, {true}},
    };
    for (const Case& c : cases) EXPECT_EQ(xiLianUpFlags(attrs(c.current), attrs(c.pending)), c.up) << c.what;
}

// A team position's worn pieces in a fake bag: equipment position -> (bag position, prefix);
// a prefix below 0 stands for a piece without a stone.
class StoneSuits : public ::testing::Test {
protected:
    // The bag is refilled on each call, but worn is only added to. Positions from an earlier call
    // therefore still point at bag positions that the new grids do not contain.
    void wear(std::map<int, std::pair<int, int>> pieces) {
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> grids;
        for (auto [equipPos, piece] : pieces) {
            auto* grid = grids.Add();
            grid->set_pos(piece.first);
            grid->mutable_props()->mutable_props_info()->set_props_info_id(30000 + equipPos);
            grid->mutable_props()->mutable_props_info()->set_props_num(1);
            // The mutable_ calls create the stone message just by being called, so they must stay
            // inside this check. Otherwise a piece without a stone would look like one whose stone
            // has prefix 0.
            if (piece.second >= 0) {
                auto* stone = grid->mutable_props()->mutable_props_extend()->mutable_equip()->mutable_inlay_stone_info();
                stone->set_prefix_id(piece.second);
                stone->set_stone_props_info_id(90001);
            }
            worn[equipPos] = piece.first;
        }
        PackData::Instance().InitPackData(&grids);
        // The hook captures this fixture and reads worn at call time, so it must not be called
        // after the fixture is gone. Only team position 0 wears anything; other questions get -1.
        jewelTeamHooks().equipPackPosAtTeamPos = [this](int teamPos, int equipPos) {
            return teamPos == 0 && worn.count(equipPos) ? worn.at(equipPos) : -1;
        };
    }
    // The pack is a singleton that outlives the fixture, so it is refilled with an empty list to
    // keep these pieces out of later tests.
    ~StoneSuits() override {
        services().reset();
        google::protobuf::RepeatedPtrField<module_props::PBPropsGrid2> none;
        PackData::Instance().InitPackData(&none);
    }
    std::map<int, int> worn;
};

TEST_F(StoneSuits, SuitCountTakesPositionsOneToFourOfThePrefix) {
    wear({{1, {21, 5}}, {2, {22, 5}}, {3, {23, 6}}, {4, {24, 5}}});
    // Positions 1, 2 and 4 carry prefix 5, which makes 3; position 3 has prefix 6.
    EXPECT_EQ(getSuitCount(0, 5), 3);
    EXPECT_EQ(getSuitCount(0, 6), 1);
    EXPECT_EQ(getSuitCount(1, 5), 0) << "another team position";
    wear({{1, {21, 0}}, {2, {22, 0}}, {3, {23, -1}}});
    EXPECT_EQ(getSuitCount(0, 0), 0) << "a prefix of 0 is never a suit";
}

TEST_F(StoneSuits, TheSuitScreenGroupsByPrefixInFirstSeenOrder) {
    const int A = 5, B = 6;
    // Position 4 is worn but has no stone, so it forms no group and counts as missing in both of
    // the others.
    wear({{1, {21, A}}, {2, {22, B}}, {3, {23, A}}, {4, {24, -1}}});
    std::vector<SuitGroup> groups = suitGroups(0);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].prefixId, A);
    // One card per equipment position 1 to 4: the bag position where the group has a piece,
    // otherwise the negative of the position plus one. Position 2 missing gives -3, position 4
    // gives -5.
    EXPECT_EQ(suitCardIds(groups[0]), (std::vector<int>{21, -3, 23, -5}));
    EXPECT_EQ(suitCardIds(groups[1]), (std::vector<int>{-2, 22, -4, -5}));
    // Unlike the suit count, which answers 0 for prefix 0, the screen lists such a stone.
    wear({{1, {21, 0}}});
    groups = suitGroups(0);
    ASSERT_EQ(groups.size(), 1u) << "a stone without a prefix is a row of its own here";
    EXPECT_EQ(groups[0].prefixId, 0);
}

// ---- jewel transform counts ------------------------------------------------------------------

TEST(JewelTransform, CountButtonsAndRefusals) {
    // The rules hold the count held, the silver and the price for one. The maximum is the smallest
    // of 99, the count held and silver divided by price rounded down: 75 / 10 gives 7. A price of
    // 0 leaves the silver out, which also avoids dividing by zero.
    struct Case {
        const char* what;
        JewelTransformCount rules;
        int max;
    } cases[] = {
        {"150 held, ample silver", {150, 1'000'000, 10}, 99},
        {"silver below one price", {150, 5, 10}, 0},
        {"silver for 7", {150, 75, 10}, 7},
        {"held bounds it", {4, 1'000'000, 10}, 4},
        {"a price of 0 sets no silver limit", {20, 0, 0}, 20},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rules.maxCount(), c.max) << c.what;

    const JewelTransformCount rules{5, 30, 10};
    EXPECT_EQ(rules.plus(2), 3);
    EXPECT_EQ(rules.plus(3), 3) << "the silver pays for 3";
    // The count stays at 5 and is not pulled down to the 3 that the silver covers.
    EXPECT_EQ(rules.plus(5), 5) << "at what is held: nothing";
    // One is the lowest count the button reaches.
    EXPECT_EQ(rules.minus(1), 1);
    EXPECT_EQ(rules.minus(3), 2);

    EXPECT_EQ(jewelTransformRefusal(0, 1, 5, rules), "Jewel_Transform_Select_Tip");
    EXPECT_EQ(jewelTransformRefusal(701, 0, 5, rules), "Jewel_Transform_Count_Invalid");
    // Six would also cost 60 with only 30 silver, so this shows that the count is checked before
    // the silver.
    EXPECT_EQ(jewelTransformRefusal(701, 6, 5, rules), "Jewel_Transform_Count_Invalid") << "more than the stack";
    EXPECT_EQ(jewelTransformRefusal(701, 4, 5, rules), "Jewel_Transform_Silver_Short");
    // Three cost exactly the 30 silver held, and an exact match is accepted.
    EXPECT_EQ(jewelTransformRefusal(701, 3, 5, rules), std::nullopt);
    EXPECT_EQ(jewelTransformRefusal(701, 5, 5, {5, 0, 0}), std::nullopt) << "no price";
}

}  // namespace
