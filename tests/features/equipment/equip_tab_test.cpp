// The equipment tab's rules and the popups' models: wear-all's picks (locked, full, nothing
// free, the best piece by colour and then level, empty login entries not counted as worn),
// upgrade-all's check, the slot widget's states, stars and evolution mark, the upgrade view's price and critical
// steps,
// the detail popup's opening view and its steps over the worn pieces, and the upgrade-all
// result's rows and resonance progress.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/language_util.h"
#include "engine/log.h"
#include "features/equipment/equip_change_popup.h"
#include "features/equipment/equip_resonate_popup.h"
#include "features/equipment/equip_tab_rules.h"
#include "features/equipment/tp_equip.h"
#include "features/equipment/equip_detail_popup.h"
#include "features/equipment/equip_upgrate.h"
#include "features/equipment/equipment_net.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"
#include "features/equipment/equips_up_popup.h"

namespace {

using namespace features::equipment;
using Plan = EquipTabRules::WearAll;

// The first number of a pair is the equipment part and the second the bag position of the piece
// worn there. A bag position of 0 marks an empty part.
module_hero::PBHeroPropsPosList listOf(const std::vector<std::pair<int, int>>& entries) {
    module_hero::PBHeroPropsPosList list;
    for (auto [index, pos] : entries) {
        module_hero::PBHeroPropsPos* e = list.add_props_list();
        e->set_props_index(index);
        e->set_props_pos(pos);
    }
    return list;
}

// For part 1, piece 13 wins: colour 4 beats colour 1 although the white piece has level 30, and
// among the two of colour 4 level 5 beats level 1.
TEST(EquipTabRules, WearAllPicksTheBestFreePieceForEachEmptyPart) {
    // Part 1: a white level-30 piece, an orange level-1 piece and an orange level-5 piece;
    // part 3: one piece; parts 2 and 4: none.
    auto freeOf = [](int part) -> std::vector<EquipPiece> {
        if (part == 1) return {{11, 61001, 1, 30}, {12, 61005, 4, 1}, {13, 61005, 4, 5}};
        if (part == 3) return {{21, 61003, 2, 1}};
        return {};
    };
    // The picks are written like the worn pairs, part first and then bag position, so {1, 13}
    // means piece 13 goes on part 1.
    struct Case {
        const char* what;
        bool locked;
        std::vector<std::pair<int, int>> worn;
        Plan outcome;
        std::vector<std::pair<int, int>> picks;
    };
    // NoneFree needs every empty part to be without a piece. With nothing worn, parts 2 and 4 have
    // no candidates, yet the outcome is Send with the picks for parts 1 and 3.
    const Case cases[] = {
        {"locked", true, {}, Plan::Locked, {}},
        {"all four worn", false, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, Plan::Full, {}},
        {"nothing free for the empty parts", false, {{1, 1}, {3, 3}}, Plan::NoneFree, {}},
        {"colour first, then level", false, {}, Plan::Send, {{1, 13}, {3, 21}}},
        {"a worn part is skipped", false, {{1, 7}}, Plan::Send, {{3, 21}}},
        // A login entry with position 0 is an empty part: counted neither as worn nor as full.
        {"empty entries", false, {{1, 0}, {2, 2}, {3, 0}, {4, 4}}, Plan::Send, {{1, 13}, {3, 21}}},
    };
    for (const Case& c : cases) {
        const module_hero::PBHeroPropsPosList list = listOf(c.worn);
        // The list goes in by address and the free pieces through a callback, so the rule runs
        // here without a bag or a server.
        const EquipTabRules::WearAllPlan plan = EquipTabRules::planWearAll(c.locked, &list, freeOf);
        EXPECT_EQ(plan.outcome, c.outcome) << c.what;
        std::vector<std::pair<int, int>> picks;
        for (const auto& p : plan.picks) picks.emplace_back(p.props_index(), p.props_pos());
        EXPECT_EQ(picks, c.picks) << c.what;
    }
}

// The answer is 1 when something can be upgraded, 0 when the pieces are at the player's level and
// -1 when there is nothing to go by. The entries are taken in order and the first decisive one
// ends the check, so the order of the list matters.
TEST(EquipTabRules, UpgradeAllChecksForAPieceBelowThePlayersLevel) {
    const std::map<int, int> levels = {{1, 12}, {2, 8}, {3, 12}};
    // An empty result stands for a bag position with no piece in it, which is different from a
    // piece of a low level.
    auto levelOf = [&](int pos) -> std::optional<int> {
        auto it = levels.find(pos);
        return it == levels.end() ? std::nullopt : std::optional<int>(it->second);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> worn;
        int expected;
    };
    const Case cases[] = {
        {"nothing worn", {}, -1},
        {"only empty entries", {{1, 0}}, -1},
        {"a piece below the level", {{1, 1}, {2, 2}}, 1},
        {"all at the level", {{1, 1}, {3, 3}}, 0},
        {"a missing grid before a piece below", {{1, 9}, {2, 2}}, -1},
        {"a missing grid after a piece below", {{2, 2}, {1, 9}}, 1},
    };
    // At player level 12, {1,9},{2,2} meets the missing position 9 first and gives -1. In reverse,
    // the piece at position 2 has level 8, below 12, and the answer is 1 before position 9 is
    // looked at.
    for (const Case& c : cases) {
        const module_hero::PBHeroPropsPosList list = listOf(c.worn);
        EXPECT_EQ(EquipTabRules::onCheckCanUp(&list, 12, levelOf), c.expected) << c.what;
    }
    EXPECT_EQ(EquipTabRules::onCheckCanUp(nullptr, 12, levelOf), -1) << "no list";
}

// The arguments are the player's level, the level that opens the slot, the worn piece's bag
// position (0 for none) and whether a free piece exists. They are judged in that order: 4 against
// 5 is locked even with piece 12 worn, and 5 against 5 is open.
TEST(EquipTabRules, SlotStatesAndSourceIds) {
    using S = EquipTabRules::SlotState;
    EXPECT_EQ(EquipTabRules::slotState(4, 5, 0, true), S::Locked);
    EXPECT_EQ(EquipTabRules::slotState(4, 5, 12, true), S::Locked) << "the lock comes first";
    EXPECT_EQ(EquipTabRules::slotState(5, 5, 0, true), S::EmptyFree);
    EXPECT_EQ(EquipTabRules::slotState(5, 5, 0, false), S::EmptyNone);
    EXPECT_EQ(EquipTabRules::slotState(5, 5, 12, false), S::Worn);
    // The source ids step by 1000 per part from 10200: part 1 gives 11200 and part 4 gives 14200.
    EXPECT_EQ((std::vector<int>{EquipTabRules::sourceIdOf(1), EquipTabRules::sourceIdOf(2),
                                EquipTabRules::sourceIdOf(3), EquipTabRules::sourceIdOf(4)}),
              (std::vector<int>{11200, 12200, 13200, 14200}));
}

// std::sort needs a strict order, so for two different pieces exactly one direction may be true.
// Pieces a and c agree in colour, level and item id, which leaves the bag position to decide
// between them.
TEST(EquipTabRules, SortsAreStrict) {
    const EquipPiece a{1, 0, 4, 1}, b{2, 0, 2, 30}, c{3, 0, 4, 1};
    EXPECT_TRUE(EquipSortbyColor(a, b));
    EXPECT_FALSE(EquipSortbyColor(b, a));
    EXPECT_TRUE(EquipSortbyLevel(b, a));
    EXPECT_TRUE(EquipSortbyColor(a, c) != EquipSortbyColor(c, a)) << "ties end on the bag position";
}

// The glow needs a valid cost, at least that much silver and a level below the player's. Equal
// silver is enough here, 900 against 900, unlike the evolution view, where the silver has to
// exceed the cost.
TEST(EquipUpgrate, PriceAndGlow) {
    struct Case {
        const char* what;
        int cost;
        std::int64_t silver;
        int level, playerLevel;
        const char* price;
        bool glow;
    };
    // Long prices are cut to whole ten-thousands, not rounded: 1234567 becomes "123w", while 1200
    // is shown in full. A negative cost means there is no price and shows "-", whether it is -1 or
    // has been multiplied to -2.
    const Case cases[] = {
        {"affordable", 900, 900, 9, 12, "900", true},
        {"short of silver", 900, 899, 9, 12, "900", false},
        {"at the player's level: shown, no glow", 1200, 5000, 12, 12, "1200", false},
        {"a long price is compressed", 1234567, 9999999, 9, 12, "123w", true},
        {"no cost row", -1, 5000, 9, 12, "-", false},
        {"a factor turned the missing row to -2", -2, 5000, 9, 12, "-", false},
    };
    core::LanguageUtil::clearInstance();  // another test may have loaded its own texts
    core::LanguageUtil::Init("Common_NumUnit1 = {0}w\n");
    for (const Case& c : cases) {
        const EquipPriceView view = EquipUpgrate::priceView(c.cost, c.silver, c.level, c.playerLevel);
        EXPECT_EQ(view.price, c.price) << c.what;
        EXPECT_EQ(view.glow, c.glow) << c.what;
    }
}

// The critical results of one reply are played one after another: current shows the step to play
// and done moves past it. When the last is done the list empties itself, so the next reply starts
// from a clean count.
TEST(EquipUpgrate, StepsPlayTheirCritsInOrderAndLeavingDropsTheRest) {
    EquipUpSteps steps;
    steps.append({0, 1, 0});
    std::vector<int> crits;
    // Reading current does not advance. Without the call to done this loop would see the first
    // value forever.
    while (std::optional<int> c = steps.current()) {
        crits.push_back(*c);
        steps.done();
    }
    EXPECT_EQ(crits, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(steps.crits().empty()) << "cleared after the last step";

    // Leaving after the first of two steps: the step still scheduled finds nothing to play; the
    // next reply's steps are counted from the end of the list.
    steps.append({2, 0});
    // One of the two steps has been played, so the 0 is still to come when stop drops it.
    steps.done();
    steps.stop();
    EXPECT_FALSE(steps.current()) << "a dropped step does nothing";
    // The dropped steps must not come back or shift the count: the first value after the new reply
    // is its own 3, not the old 0.
    steps.append({3});
    ASSERT_TRUE(steps.current());
    EXPECT_EQ(*steps.current(), 3);
    steps.done();
    // Finishing the only new step returns the count to 0, the same state as after a reply played
    // to its end.
    EXPECT_EQ(steps.upCount(), 0);
}

// Five stars are drawn as one sun, so 7 becomes a sun and two single stars, and 0 gives no sprites
// at all.
TEST(EquiPLevelShow, StarsAndTheEvolutionMark) {
    EXPECT_TRUE(EquiPLevelShow::starSprites(0).empty());
    EXPECT_EQ(EquiPLevelShow::starSprites(7), (std::vector<std::string>{"icon_sun1", "icon_xin1", "icon_xin1"}))
        << "one sun and two stars";
    // An empty result hides the mark, while a result holding 0 shows it in grey. The first two
    // checks ask whether there is a value and the last two what it is, so grey cannot pass for
    // hidden.
    EXPECT_FALSE(EquiPLevelShow::evoSaturation(-1)) << "no evolution: hidden";
    EXPECT_FALSE(EquiPLevelShow::evoSaturation(0)) << "the first material missing: hidden";
    EXPECT_EQ(EquiPLevelShow::evoSaturation(1), 0.f) << "a material short: grey";
    EXPECT_EQ(EquiPLevelShow::evoSaturation(2), 1.f) << "all held: full colour";
}

// The kinds 0 to 2 all open the upgrade view; 3 opens evolution and 4 refining.
TEST(EquipDetailPopup, OpeningViewAndStepsOverWornPieces) {
    EXPECT_EQ(EquipDetailPopup::openedView(0), EquipPartType::Upgrade);
    EXPECT_EQ(EquipDetailPopup::openedView(1), EquipPartType::Upgrade);
    EXPECT_EQ(EquipDetailPopup::openedView(2), EquipPartType::Upgrade);
    EXPECT_EQ(EquipDetailPopup::openedView(3), EquipPartType::Evolution);
    EXPECT_EQ(EquipDetailPopup::openedView(4), EquipPartType::JingLian);

    // This overload takes the worn list itself, not a vector of positions. The number passed in
    // and returned is the part, here 2, and not the bag position 5.
    const auto one = listOf({{2, 5}});
    EXPECT_EQ(EquipDetailPopup::stepIndex(&one, 2, 1), 2) << "one worn piece: no movement";
    const auto wrap = listOf({{1, 5}, {4, 6}});
    EXPECT_EQ(EquipDetailPopup::stepIndex(&wrap, 4, 1), 1) << "wraps from 4 to 1";
    EXPECT_EQ(EquipDetailPopup::stepIndex(&wrap, 1, -1), 4) << "and back";
    // Part 2 has bag position 0 and so counts as empty, and the step from 1 goes on to 3.
    const auto gaps = listOf({{1, 5}, {2, 0}, {3, 7}});
    EXPECT_EQ(EquipDetailPopup::stepIndex(&gaps, 1, 1), 3) << "empty positions skipped";
    // Without a list there is nothing to step over, so the part stays the same.
    EXPECT_EQ(EquipDetailPopup::stepIndex(nullptr, 3, 1), 3);
}

TEST(EquipsUpData, RowsOfRisenPiecesAndTheResonanceProgress) {
    // A threshold pairs a resonance level with the equipment level that the lowest of the four
    // pieces must reach.
    const std::vector<EquipsUpData::Threshold> thresholds = {{1, 10}, {2, 20}, {3, 30}};
    std::map<int, EquipsUpData::Piece> bag;
    // The bag is captured by reference, so assigning new contents to it below changes what the
    // same lookup returns.
    auto pieceAt = [&](int pos) -> std::optional<EquipsUpData::Piece> {
        auto it = bag.find(pos);
        return it == bag.end() ? std::nullopt : std::optional<EquipsUpData::Piece>(it->second);
    };
    // The extra entry for part 3 with bag position 0 must be passed over. If it took up a place,
    // the old level 15 would be paired with it and the later levels with the wrong pieces.
    const auto list = listOf({{1, 1}, {2, 2}, {3, 0}, {3, 3}, {4, 4}});

    // 10, 12, 15, 20 rose to 12, 12, 17, 20: two rows.
    bag = {{1, {61001, 12}}, {2, {61002, 12}}, {3, {61003, 17}}, {4, {61004, 20}}};
    // The old levels are matched to the worn pieces in list order. A row is made only where the
    // level went up, so the pieces that stayed at 12 and 20 have none.
    std::optional<EquipsUpData> data = EquipsUpData::build(&list, {10, 12, 15, 20}, pieceAt, thresholds);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->rows.size(), 2u);
    EXPECT_EQ(data->rows[0].itemId, 61001);
    EXPECT_EQ(data->rows[0].oldLevel, 10);
    EXPECT_EQ(data->rows[0].newLevel, 12);
    EXPECT_EQ(data->rows[1].itemId, 61003);
    // Lowest 12: resonance 1, toward level 2 at 20: T = 80, P = 12 + 12 + 17 + 20.
    EXPECT_EQ(data->nextLevel, 2);
    // The target is four times the next threshold, 4 × 20. The progress adds the four levels, none
    // of them above 20 here.
    EXPECT_EQ(data->target, 80);
    EXPECT_EQ(data->progress, 61);
    EXPECT_FALSE(data->max);

    // Threshold 20 with 18, 20, 25, 30: T = 80, P = 78.
    bag = {{1, {61001, 18}}, {2, {61002, 20}}, {3, {61003, 25}}, {4, {61004, 30}}};
    data = EquipsUpData::build(&list, {17, 20, 25, 30}, pieceAt, thresholds);
    // A piece counts only up to the threshold, or one strong piece could hide a weak one: 18 + 20
    // + 20 + 20 is 78, while the plain sum would be 93.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->target, 80);
    EXPECT_EQ(data->progress, 78);

    // At the top: the last row twice, the "Max" label.
    bag = {{1, {61001, 31}}, {2, {61002, 31}}, {3, {61003, 35}}, {4, {61004, 40}}};
    // The lowest piece is at 31, above the last threshold of 30, so no further level exists. The
    // last row then serves as the target, 4 × 30 = 120.
    data = EquipsUpData::build(&list, {30, 31, 35, 40}, pieceAt, thresholds);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->max);
    EXPECT_EQ(data->nextLevel, 3);
    EXPECT_EQ(data->target, 120);

    // Closed silently: nothing rose (with its log line), a count mismatch, a missing piece.
    engine::LogCapture log;
    // The old levels equal the present ones, so there is no row to show and no result is built.
    EXPECT_FALSE(EquipsUpData::build(&list, {31, 31, 35, 40}, pieceAt, thresholds));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "the equips have not changed !"));
    // Three old levels cannot be matched to four worn pieces, so the build gives up instead of
    // pairing some of them.
    EXPECT_FALSE(EquipsUpData::build(&list, {30, 31, 35}, pieceAt, thresholds));
    // The worn list still names bag position 4, which now holds nothing.
    bag.erase(4);
    EXPECT_FALSE(EquipsUpData::build(&list, {30, 31, 35, 40}, pieceAt, thresholds));

    // Fewer than four pieces: the lowest counts as 1, toward the first row.
    const auto two = listOf({{1, 1}, {2, 2}});
    bag = {{1, {61001, 12}}, {2, {61002, 9}}};
    // The target stays four times the threshold, 4 × 10, even with two pieces worn. The first
    // piece has level 12 but counts as 10, so the progress is 19.
    data = EquipsUpData::build(&two, {10, 9}, pieceAt, thresholds);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->nextLevel, 1);
    EXPECT_EQ(data->target, 40);
    EXPECT_EQ(data->progress, 10 + 9);
}

}  // namespace

namespace {

using namespace features::equipment;

// Being worn elsewhere outweighs quality: the piece of colour 5 and level 20 comes last because
// slot 2 wears it. Among the unworn ones, piece 6 leads by level 12, pieces 5 and 4 tie and the
// higher item id goes first, and the white piece follows.
TEST(EquipChangePopup, LeavesOutTheSlotsOwnPiecesAndOrdersTheRest) {
    // {packPos, itemId, color, level, wearer}
    const std::vector<EquipChangeRow> candidates = {
        {1, 61001, 5, 20, 2},   // an orange piece worn by slot 2
        {2, 61002, 1, 1, -1},   // a white unworn piece
        {3, 61003, 3, 10, 0},   // worn by this slot: left out
        {4, 61004, 3, 10, -1},  // equal colour and level: higher id first
        {5, 61005, 3, 10, -1},
        {6, 61002, 3, 12, -1},
    };
    std::vector<int> order;
    for (const EquipChangeRow& r : EquipChangePopup::rowsFor(0, candidates)) order.push_back(r.packPos);
    EXPECT_EQ(order, (std::vector<int>{6, 5, 4, 2, 1})) << "unworn first, then colour, level and id";
}

// A row holds the attribute, its present value and its next value. The attribute and the number of
// rows come from the next level, so an attribute that appears only there gets 0 as its present
// value.
TEST(EquipResonance, ValueRowsPairTheNextLevelsAttributesByPlace) {
    EquipResonance r;
    r.current = EquipResonance::Record{10, {{1, 100}, {2, 20}}};
    r.next = EquipResonance::Record{20, {{1, 250}, {2, 50}, {3, 5}}};
    using V = EquipResonance::Value;
    EXPECT_EQ(r.values(), (std::vector<V>{{1, 100, 250}, {2, 20, 50}, {3, 0, 5}}))
        << "the third attribute has no current value";
    // Matched by place, not by attribute: a reordered next row pairs with what stands there.
    r.next = EquipResonance::Record{20, {{2, 50}, {1, 250}}};
    // The first place now holds attribute 2 with 50 and is paired with the 100 that stands first
    // in the current row, although that value belongs to attribute 1.
    EXPECT_EQ(r.values(), (std::vector<V>{{2, 100, 50}, {1, 20, 250}}));
    // At the top level there is no next record, and the list is empty even though the current
    // record is still set.
    r.next.reset();
    EXPECT_TRUE(r.values().empty()) << "no next level, no value rows";
}

// Percentage values are in hundredths and lose their trailing zeros, so 1230 reads "12.3%" and
// 1200 "12%". A plain attribute keeps its number, so the same 250 that would be 2.5% is shown as
// "250".
TEST(ResonateValues, ValueTextsOfPercentagesAndPlainAttributes) {
    core::LanguageUtil::clearInstance();
    core::LanguageUtil::Init("EquipProps_PropsValue0 = {0}%\n");
    struct Case {
        bool percentage;
        int value;
        const char* text;
    };
    const Case cases[] = {
        {true, 1234, "12.34%"}, {true, 1230, "12.3%"}, {true, 1200, "12%"},
        {true, 0, "0%"},        {false, 250, "250"},   {false, 0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResonateValues::valueText(c.percentage, c.value), c.text) << c.value;
}

}  // namespace

namespace {

using namespace features::equipment;

// Adds one worn entry in the server's form, with the level as first parameter. The second
// parameter means stars only for equipment; a keepsake's stars are in the extension.
void addEntry(module_hero::PBHeroPropsInfoList* list, int type, int itemId, int level, int param2,
              std::optional<int> xinwuStar = std::nullopt) {
    module_hero::PBHeroPropsInfo* e = list->add_props_info();
    e->set_type(type);
    e->mutable_props_info()->set_props_info_id(itemId);
    e->mutable_props_info()->set_props_param1(level);
    e->mutable_props_info()->set_props_param2(param2);
    // Asking for the mutable extension creates it, so it is touched only when a star count was
    // given. Otherwise the entry would no longer be one without an extension.
    if (xinwuStar) e->mutable_extend_info()->set_xinwu_star(*xinwuStar);
}

// Equipment is filed under its own type and a keepsake under its type plus 4, so keepsake types 1
// and 2 become keys 5 and 6. A keepsake of type 0 would replace the equipment at key 4 and is left
// out with a log line.
TEST(UserEquips, FilesEquipmentAndKeepsakesByKey) {
    module_hero::PBHeroDetailInfo info;
    EXPECT_TRUE(UserEquips::fileEntries(info).empty()) << "an empty hero";
    addEntry(info.mutable_equip_list(), 1, 61001, 12, 3);
    addEntry(info.mutable_equip_list(), 4, 61004, 9, 0);
    addEntry(info.mutable_xinwu_list(), 1, 80001, 5, 7, 2);
    addEntry(info.mutable_xinwu_list(), 2, 80002, 6, 7);     // no extension: no stars
    addEntry(info.mutable_xinwu_list(), 2, 80003, 8, 0, 4);  // the same slot again: replaces
    addEntry(info.mutable_xinwu_list(), 0, 80004, 1, 0, 1);  // type 0 would land on key 4
    engine::LogCapture log;
    const std::map<int, UserEquipEntry> entries = UserEquips::fileEntries(info);
    EXPECT_TRUE(log.contains("keepsake entry of type 0 left out"));
    // Six entries make four keys, 1, 4, 5 and 6: one is left out and two share key 6, where the
    // later one stays.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at(1).stars, 3) << "equipment stars from the second parameter";
    EXPECT_EQ(entries.at(4).itemId, 61004) << "key 4 keeps its equipment";
    EXPECT_EQ(entries.at(5).stars, 2);
    EXPECT_EQ(entries.at(6).itemId, 80003);
    EXPECT_EQ(entries.at(6).stars, 4);

    // In the first hero the keepsake without an extension was replaced, so its stars could not be
    // seen. Alone in a new hero it gives 0, which also shows that its second parameter, 7, is not
    // taken for stars.
    module_hero::PBHeroDetailInfo bare;
    addEntry(bare.mutable_xinwu_list(), 2, 80002, 6, 7);
    EXPECT_EQ(UserEquips::fileEntries(bare).at(6).stars, 0) << "a keepsake without its extension";
}

}  // namespace

namespace {

// The request keeps the order in which the items were picked, not the order of their ids: 40003
// comes before 40002, and 40001 with its count of 0 is dropped.
TEST(EquipRefineRequest, OnlyPicksOfAtLeastOneAreSentInPickOrder) {
    using features::equipment::EquipRequests;
    const module_drop::PBDropList list = EquipRequests::makeRefineList({{40003, 2}, {40001, 0}, {40002, 5}});
    ASSERT_EQ(list.props_list_size(), 2);
    EXPECT_EQ(list.props_list(0).props_info_id(), 40003);
    EXPECT_EQ(list.props_list(0).props_type(), 2);
    EXPECT_EQ(list.props_list(0).props_num(), 2);
    EXPECT_EQ(list.props_list(1).props_info_id(), 40002);
    // Nothing picked (or every pick returned): refused before the guard, nothing sent.
    net::PendingRequest guard;
    engine::LogCapture log;
    // A single pick with count 0 makes an empty list, which is the state after a player has
    // returned everything. The guard must stay free, since no reply will come to release it.
    EXPECT_FALSE(EquipRequests::EquipAddExp(0, 1, EquipRequests::makeRefineList({{40001, 0}}), guard));
    EXPECT_FALSE(guard.pending());
    EXPECT_TRUE(log.contains("refining with no material picked: nothing sent"));
}

}  // namespace
