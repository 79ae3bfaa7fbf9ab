// The jewel data: the jewel package notice applied to the package and the team's slots, the
// resonance level of a lowest jewel level, the compose selection kept after a compose, and the
// convert reply's message.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "app/player_data.h"
#include "config/db_configs.pb.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "features/base/layer_services.h"
#include "features/items/items_services.h"
#include "features/jewels/jewel_compose_popup.h"
#include "features/jewels/jewel_net.h"
#include "features/jewels/token_net.h"
#include "features/jewels/jewel_resonance.h"
#include "features/jewels/tp_jewel.h"
#include "features/jewels/jewel_resonate_config.h"
#include "features/jewels/jewel_resonate_popup.h"
#include "config/properity_config.h"
#include "core/language_util.h"
#include "protocol/module_define.pb.h"
#include "protocol/module_hero.pb.h"
#include "protocol/module_jewel.pb.h"
#include "../../config/config_fixture.h"

namespace {

using features::jewels::JewelReceive;

// Builds one package cell as the notices and the bag carry it: the position on the grid itself,
// and the item id, the level (in props_param1) and a count of 1 in the nested props info. stack()
// below starts from this cell and overwrites the count.
module_props::PBPropsGrid2 jewelGrid(int pos, int id, int level) {
    module_props::PBPropsGrid2 grid;
    grid.set_pos(pos);
    grid.mutable_props()->mutable_props_info()->set_props_info_id(id);
    grid.mutable_props()->mutable_props_info()->set_props_param1(level);
    grid.mutable_props()->mutable_props_info()->set_props_num(1);
    return grid;
}

// Copies the grid into a new entry of the notice, so a temporary from jewelGrid can be passed. A
// delete entry is recognised by its position alone: the first test passes id 0 and level 0 and
// still expects the record to go.
void addEntry(module_jewel::PBJewelPackNotify& notice, module_define::E_NOTIFY_TYPE type,
              const module_props::PBPropsGrid2& grid) {
    module_props::PBMsgPropsNotifyInfo* entry = notice.add_pack_props();
    entry->set_type(type);
    *entry->mutable_props() = grid;
}

// Adds one slot assignment. The slot and the package position sit in an inner message of the added
// element, and a position of 0 stands for a slot that has been emptied.
void addSlot(module_jewel::PBJewelPackNotify& notice, int slot, int pos) {
    module_jewel::PBTeamPropsIndex* index = notice.add_props_index()->mutable_props_index();
    index->set_props_index(slot);
    index->set_props_pos(pos);
}

// Records what a jewel notice sets off through three separate ways out: the team hook fills slots,
// the bag dot service raises bagDots, and the refresh message raises changes. Each test starts
// from an empty jewel package, so package contents can be checked exactly.
class JewelPackageNotice : public ::testing::Test {
protected:
    JewelPackageNotice() {
        // The package and the hooks are global, so both are cleared before this fixture installs
        // its own. The reset has to come first, since it puts installed services back to their
        // defaults.
        features::base::services().reset();
        app::PlayerData::Instance().jewelPackage.clear();
        features::jewels::jewelTeamHooks().onSetJewel =
            [this](int teamPos, const module_hero::PBHeroPropsPos& e) {
                slots.push_back({teamPos, e.props_index(), e.props_pos()});
            };
        features::items::itemsServices().dots.onBagChangeRefreshJewel = [this] { ++bagDots; };
        // The subscription is kept in a member so that it lasts for the whole test rather than
        // ending with the constructor.
        sub = core::MsgManager::Instance().subscribe(core::MsgID::JEWEL_CHANGE_REFRESH,
                                                     [this](int32_t, const core::BundlePtr&) { ++changes; });
    }
    // The callbacks installed by the constructor capture this fixture. They must be gone before
    // the fixture is, or a later notice would write into counters that no longer exist.
    ~JewelPackageNotice() override {
        features::base::services().reset();
        features::items::resetItemsServices();
        app::PlayerData::Instance().jewelPackage.clear();
    }
    std::vector<std::vector<int>> slots;  // team position, slot, package position
    // Counts JEWEL_CHANGE_REFRESH messages, which are expected once a notice and not once an
    // entry.
    int changes = 0;
    int bagDots = 0;
    engine::Subscription sub;
};

// One notice mixes an add on a held position, an add on a free one, a modify of an unknown one and
// a delete, followed by two slot assignments. The outcome is checked on the package, on the slot
// hook and on the two counters.
TEST_F(JewelPackageNotice, AppliesEntriesInPlaceThenSlotsThenOneMessage) {
    auto& package = app::PlayerData::Instance().jewelPackage;
    package.emplace(1, jewelGrid(1, 70001, 1));
    package.emplace(2, jewelGrid(2, 70001, 1));
    // The address is taken before the notice runs. Other code may hold on to such a record, so an
    // add for a held position has to overwrite the object; erasing and inserting it again would
    // leave this pointer dangling.
    const module_props::PBPropsGrid2* held = &package.at(1);

    module_jewel::PBJewelPackNotify notice;
    notice.set_team_pos(3);
    addEntry(notice, module_define::E_NOTIFY_ADD, jewelGrid(1, 70002, 2));     // held: in place
    addEntry(notice, module_define::E_NOTIFY_ADD, jewelGrid(5, 70001, 1));     // new
    addEntry(notice, module_define::E_NOTIFY_MODIFY, jewelGrid(9, 70002, 2));  // unknown: ignored
    addEntry(notice, module_define::E_NOTIFY_DELETE, jewelGrid(2, 0, 0));
    addSlot(notice, 1, 1);
    addSlot(notice, 4, 0);  // emptied slot
    // The notice is applied within this call: the checks below follow at once, with no frame or
    // message pump in between.
    JewelReceive::ResolveJewelData(&notice);

    ASSERT_EQ(package.count(1), 1u);
    EXPECT_EQ(&package.at(1), held) << "the held record stays the same object";
    EXPECT_EQ(held->props().props_info().props_info_id(), 70002);
    EXPECT_EQ(held->props().props_info().props_param1(), 2);
    EXPECT_EQ(package.count(5), 1u);
    EXPECT_EQ(package.count(9), 0u) << "modify of an unknown position adds nothing";
    EXPECT_EQ(package.count(2), 0u);
    // Each slot reaches the hook with the notice's team position 3, in the order of the notice.
    // The emptied slot 4 is passed on with position 0 instead of being skipped, as the team would
    // otherwise keep its old jewel.
    EXPECT_EQ(slots, (std::vector<std::vector<int>>{{3, 1, 1}, {3, 4, 0}}));
    // Four entries and two slots still give a single message and a single dot refresh.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bagDots, 1);
}

// Covers both ways a notice can be absent: a null pointer handed to the resolver, and a reply
// whose notice field was never set. Neither may clear the package, touch a slot or post the
// refresh message.
TEST_F(JewelPackageNotice, AMissingNoticeChangesNothing) {
    app::PlayerData::Instance().jewelPackage.emplace(1, jewelGrid(1, 70001, 1));
    JewelReceive::ResolveJewelData(nullptr);
    auto res = std::make_shared<module_jewel::PBMsgDemountJewelRes>();  // no notice inside
    JewelReceive::onRemoveJewel(module_jewel::ID_DEMOUNT_JEWEL_RES, res);
    EXPECT_EQ(app::PlayerData::Instance().jewelPackage.size(), 1u);
    EXPECT_TRUE(slots.empty());
    EXPECT_EQ(changes, 0);
}

// Both replies refresh the dots, but only the inlay reply updates the resonance, so the pair goes
// from (1, 1) to (2, 1) when the removal arrives.
TEST_F(JewelPackageNotice, InlayReplyRefreshesDotsAndResonanceRemovalOnlyDots) {
    int dots = 0, resonance = 0;
    features::jewels::jewelTeamHooks().onRefreshJewel = [&] { ++dots; };
    features::jewels::jewelTeamHooks().onUpdateJewelResonate = [&] { ++resonance; };
    auto inlay = std::make_shared<module_jewel::PBMsgInlayJewelRes>();
    addEntry(*inlay->mutable_jewel_notify(), module_define::E_NOTIFY_ADD, jewelGrid(4, 70001, 1));
    JewelReceive::onInlayJewel(module_jewel::ID_INLAY_JEWEL_RES, inlay);
    EXPECT_EQ(std::pair(dots, resonance), std::pair(1, 1));
    // This reply carries no notice, and the dots are refreshed all the same: the refresh hangs on
    // the reply, not on a package change.
    JewelReceive::onRemoveJewel(module_jewel::ID_DEMOUNT_JEWEL_RES,
                                std::make_shared<module_jewel::PBMsgDemountJewelRes>());
    EXPECT_EQ(std::pair(dots, resonance), std::pair(2, 1));
}

// The message is posted for a refusal as well as for a success, so a listener has to read the code
// to tell them apart. The first reply gives 7; the second never sets a code, which reads as 0.
TEST_F(JewelPackageNotice, ConvertReplyPostsItsCodeWhateverItHolds) {
    std::vector<int> codes;
    // The -99 marks a message that came without a bundle, so a missing bundle shows up as a wrong
    // code instead of a null access.
    engine::Subscription s = core::MsgManager::Instance().subscribe(
        core::MsgID::JEWEL_TRANSFORM_SUCCESS,
        [&](int32_t, const core::BundlePtr& b) { codes.push_back(b ? b->getValue<int>("code") : -99); });
    auto refused = std::make_shared<module_jewel::PBMsgJewelConvertRes>();
    refused->set_code(7);
    JewelReceive::JewelTransformRes(module_jewel::ID_JEWEL_CONVERT_RES, refused);
    auto empty = std::make_shared<module_jewel::PBMsgJewelConvertRes>();
    empty->mutable_drop_list();  // a drop list without entries opens nothing
    JewelReceive::JewelTransformRes(module_jewel::ID_JEWEL_CONVERT_RES, empty);
    EXPECT_EQ(codes, (std::vector<int>{7, 0}));
}

// A wear reply can list several kinds of team props. Entries of type 2 go to the token hook with
// their own team position, and the type 1 entry is passed over.
TEST_F(JewelPackageNotice, KeepsakeWearReplyAppliesOnlyKeepsakeEntries) {
    std::vector<std::vector<int>> tokens;
    int refreshes = 0, dots = 0;
    features::jewels::jewelTeamHooks().onSetToken = [&](int teamPos,
                                                        const module_hero::PBHeroPropsPos& e) {
        tokens.push_back({teamPos, e.props_index(), e.props_pos()});
    };
    features::jewels::jewelTeamHooks().afterWearKeepsake = [&] { ++dots; };
    engine::Subscription s = core::MsgManager::Instance().subscribe(
        core::MsgID::TEAM_TOKEN_REFRESH, [&](int32_t, const core::BundlePtr&) { ++refreshes; });
    auto res = std::make_shared<module_hero::PBMsgWearKeepsakeRes>();
    // Appends one entry to the reply. The type decides whether the handler applies it, and a
    // position of 0 empties the slot.
    auto add = [&](int teamPos, int type, int index, int pos) {
        module_hero::PBTeamProps* props = res->add_team_props_list();
        props->set_team_pos(teamPos);
        props->set_props_type(type);
        props->mutable_hero_props()->set_props_index(index);
        props->mutable_hero_props()->set_props_pos(pos);
    };
    add(1, 2, 1, 40);
    add(1, 1, 2, 41);  // equipment: not this reply's business
    add(2, 2, 2, 0);   // a slot emptied
    features::jewels::TokenReceive::onTokenWear(module_hero::ID_WEAR_KEEPSAKE_RES, res);
    EXPECT_EQ(tokens, (std::vector<std::vector<int>>{{1, 1, 40}, {2, 2, 0}}));
    // Two tokens were applied, yet the refresh message and the dots hook each ran once: they
    // belong to the whole reply.
    EXPECT_EQ(std::pair(refreshes, dots), std::pair(1, 1));
}

// Writes a config package made for the test, loads it through the config store and builds the
// resonance table from it. The table stays null until that is done, so a test loads its rows
// before it looks anything up.
class JewelResonance : public configtest::ConfigTest {
protected:
    // Takes pairs of resonance level and the jewel level it needs. Each row grants attribute 2 at
    // 20 times its resonance level, so {2, 5} becomes level 2 at jewel level 5 with a value of 40;
    // the second bonus is left unset. The asserts only leave this function, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    void load(std::vector<std::pair<int, int>> rows) {
        config::ConfigPackageBuilder builder;
        for (auto [level, jewelLevel] : rows) {
            db_configs::jewel_resonate_config row;
            row.set_resonatelevel(level);
            row.set_jewellevel(jewelLevel);
            row.set_property1(2);
            row.set_value1(20 * level);
            builder.add(config::ConfigFile::jewel_resonate_config, row);
        }
        ASSERT_NO_FATAL_FAILURE(writePackage(builder.build()));
        // The package must be written before this call reads it. The base class has to be named,
        // because the load declared here hides the inherited one.
        ConfigTest::load();
        ASSERT_TRUE(store().isLoaded()) << store().failureReason();
        table = std::make_shared<features::jewels::JewelResonateConfig>();
    }
    // Adds a row with both bonuses given freely. It only fills the builder: the test that uses it
    // still has to write the package, load it and create the table or register it.
    static void addRow(config::ConfigPackageBuilder& builder, int level, int jewelLevel, int p1, int v1, int p2,
                       int v2) {
        db_configs::jewel_resonate_config row;
        row.set_resonatelevel(level);
        row.set_jewellevel(jewelLevel);
        row.set_property1(p1);
        row.set_value1(v1);
        row.set_property2(p2);
        row.set_value2(v2);
        builder.add(config::ConfigFile::jewel_resonate_config, row);
    }
    std::shared_ptr<features::jewels::JewelResonateConfig> table;
};

// The level found is that of the highest row whose jewel level does not exceed the lowest jewel.
// With rows at 3, 5 and 8, a lowest level of 4 gives 1, 5 gives 2 exactly on the border, 12 stays
// at 3, and 2 lies below the first row and gives 0.
TEST_F(JewelResonance, LevelOfTheLowestJewelLevel) {
    ASSERT_NO_FATAL_FAILURE(load({{1, 3}, {2, 5}, {3, 8}}));
    EXPECT_EQ(table->getMinResonateLevel(), 1) << "as the first look-up";
    for (auto [lowest, level] : {std::pair{2, 0}, {3, 1}, {4, 1}, {5, 2}, {8, 3}, {12, 3}})
        EXPECT_EQ(table->getResonateLevel(lowest), level) << "lowest level " << lowest;
    // Rows are looked up by resonance level, and equipLevel holds the jewel level the row needs. A
    // level without a row gives null, so callers have to check the result.
    auto two = table->GetJewelResonateData(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(std::pair(two->equipLevel, two->value1), std::pair(5, 40));
    EXPECT_EQ(table->GetJewelResonateData(4), nullptr);
}

TEST_F(JewelResonance, ThePopupsLevelsThresholdsAndBonusRows) {
    // Rows {1 at 3, 2 at 5}, each with attribute 2 at 20 a level.
    ASSERT_NO_FATAL_FAILURE(load({{1, 3}, {2, 5}}));
    using Jewel = features::jewels::JewelResonateState::Jewel;
    using Bonus = features::jewels::JewelResonateState::Bonus;
    // One set of jewels and the state it should build. An empty optional stands for a slot entry
    // whose package record is missing; it takes no part in the lowest level.
    struct Case {
        const char* what;
        std::vector<std::optional<Jewel>> jewels;
        // center is the lowest jewel level, or 0 when there is no record. next is level plus one
        // even at the highest row, so it may name a row that does not exist and max has to be
        // asked first.
        int center, level, next;
        bool hasCurrent, max;
        // threshold is the jewel level of the current row, 0 without one. rowThreshold is what
        // each jewel is measured against: the next row's level, or the current row's once nothing
        // comes next.
        int threshold, rowThreshold;
        std::vector<Bonus> bonuses;
    };
    // In the first case the lowest of 6, 4, 9 and 5 is 4, which reaches the row at 3 but not the
    // one at 5. So threshold is 3, rowThreshold is 5, and the bonus reads attribute 2, 20 now, 40
    // next.
    const Case cases[] = {
        {"jewels at 6, 4, 9 and 5", {Jewel{70001, 6}, Jewel{70002, 4}, Jewel{70012, 9}, Jewel{70022, 5}},
         4, 1, 2, true, false, 3, 5, {{2, 20, 40}}},
        {"below the first row: the first level is next", {Jewel{70001, 2}, Jewel{70002, 4}},
         2, 0, 1, false, false, 0, 3, {{2, 0, 20}}},
        // The highest row: the jewels stand against its own level and nothing comes next.
        {"at the highest row", {Jewel{70001, 9}, Jewel{70002, 7}}, 7, 2, 3, true, true, 5, 5, {{2, 40, 0}}},
        {"a jewel without its record is left out", {Jewel{70001, 6}, std::nullopt, Jewel{70012, 5}},
         5, 2, 3, true, true, 5, 5, {{2, 40, 0}}},
        {"no record at all", {std::nullopt}, 0, 0, 1, false, false, 0, 3, {{2, 0, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const features::jewels::JewelResonateState s =
            features::jewels::JewelResonateState::build(c.jewels, 7, *table);
        EXPECT_EQ(s.mCenterLevel, c.center);
        EXPECT_EQ(s.mResoLevel, c.level);
        EXPECT_EQ(s.mNextResoLevel, c.next);
        EXPECT_EQ(s.hasCurrent, c.hasCurrent);
        EXPECT_EQ(s.mIsMax, c.max);
        EXPECT_EQ(s.threshold, c.threshold);
        EXPECT_EQ(s.rowThreshold(), c.rowThreshold);
        EXPECT_EQ(s.bonuses, c.bonuses);
    }
    // Rows keep their place in the slot list as their index.
    const features::jewels::JewelResonateState s = features::jewels::JewelResonateState::build(
        {Jewel{70001, 6}, std::nullopt, Jewel{70012, 5}}, 7, *table);
    // The missing record leaves a gap: the list holds two rows, but the second keeps index 3, its
    // place in the slot list counted from 1. The 7 passed to build comes back as the hero position
    // of the row.
    ASSERT_EQ(s.mListDatas.size(), 2u);
    EXPECT_EQ(std::tuple(s.mListDatas[1].mIndex, s.mListDatas[1].equipId, s.mListDatas[1].level, s.mListDatas[1].heroPos),
              std::tuple(3, 70012, 5, 7));
}

// The current row decides how many bonuses are listed and which ids they show, and the next row's
// values are matched to them by place, not by id. Only when no row is current do the next row's
// own ids appear.
TEST_F(JewelResonance, BonusRowsFollowTheCurrentRowsBonuses) {
    config::ConfigPackageBuilder builder;
    auto resonance = [&](int level, int jewelLevel, int p1, int v1, int p2, int v2) {
        addRow(builder, level, jewelLevel, p1, v1, p2, v2);
    };
    resonance(1, 3, 2, 20, 1, 100);  // two bonuses now
    resonance(2, 5, 12, 0, 0, 0);    // one next, its value 0 taken as it is
    resonance(3, 8, 5, 250, 6, 300);
    ASSERT_NO_FATAL_FAILURE(writePackage(builder.build()));
    ConfigTest::load();
    ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    table = std::make_shared<features::jewels::JewelResonateConfig>();
    using Jewel = features::jewels::JewelResonateState::Jewel;
    using Bonus = features::jewels::JewelResonateState::Bonus;
    // With a single jewel its level is also the lowest level, so the argument picks the row
    // directly.
    auto bonusesAt = [&](int level) {
        return features::jewels::JewelResonateState::build({Jewel{1, level}}, 0, *table).bonuses;
    };
    EXPECT_EQ(bonusesAt(3), (std::vector<Bonus>{{2, 20, 0}, {1, 100, 0}})) << "the current count, the current ids";
    // The current row is {12 at 0} and the next begins with attribute 5 at 250. The 250 lands
    // beside id 12 because both are first in their rows. The id 0 in second place ends up as no
    // entry at all, while a value of 0 does not drop one.
    EXPECT_EQ(bonusesAt(5), (std::vector<Bonus>{{12, 0, 250}})) << "property 12 at 0 is still listed";
    EXPECT_EQ(bonusesAt(1), (std::vector<Bonus>{{2, 0, 20}, {1, 0, 100}})) << "none now: the next row's";
}

// A package without resonance rows still loads, and both look-ups answer 0 instead of failing on a
// missing first row.
TEST_F(JewelResonance, AnEmptyTableGivesZero) {
    ASSERT_NO_FATAL_FAILURE(load({}));
    EXPECT_EQ(table->getResonateLevel(5), 0);
    EXPECT_EQ(table->getMinResonateLevel(), 0);
}

// The summary names only bonuses that have both a value and a known attribute. The number of parts
// left over then picks the text: two use the second tip, one uses the first, and none gives the
// null text.
TEST_F(JewelResonance, SummaryTakesBonusesWithAnAttributeAndAValue) {
    config::ConfigPackageBuilder builder;
    auto resonance = [&](int level, int jewelLevel, int p1, int v1, int p2, int v2) {
        addRow(builder, level, jewelLevel, p1, v1, p2, v2);
    };
    resonance(1, 3, 2, 250, 1, 100);   // a percentage and a plain bonus
    resonance(2, 5, 12, 0, 2, 205);    // a value of 0 gives no part
    resonance(3, 8, 2, 300, 99, 10);   // an attribute without a row gives no part
    resonance(4, 9, 12, 0, 0, 0);      // nothing
    // Attribute 99 is left out on purpose so that row 3 refers to an attribute without a name.
    // Only attribute 2 is marked as a percentage.
    for (auto [id, name, percent] : {std::tuple{1, "Health", 0}, {2, "Crit", 1}, {12, "Speed", 0}}) {
        db_configs::properity_config row;
        row.set_properityid(id);
        row.set_properityname(name);
        row.set_percentage(percent);
        builder.add(config::ConfigFile::properity_config, row);
    }
    ASSERT_NO_FATAL_FAILURE(writePackage(builder.build()));
    ConfigTest::load();
    ASSERT_TRUE(store().isLoaded()) << store().failureReason();
    // onCalResonateProperty takes just a level and finds its tables through the manager, so they
    // are registered there; the fixture's own table member would not be seen.
    config::ProtoManager::Instance().setProto(
        std::make_shared<features::jewels::JewelResonateConfig>(), true);
    config::ProtoManager::Instance().setProto(std::make_shared<config::ProperityConfig>(), true);
    core::LanguageUtil::Init("HeroTeamPopup_Jewel_JewelResonateTip1 = R{0}: {1}\n"
                             "HeroTeamPopup_Jewel_JewelResonateTip2 = R{0}: {1}, {2}\n"
                             "JewelResonatePopup_ResonateNull = none\n");
    // A percentage attribute is held in hundredths of a percent, so 250 shows as 2.5%, while the
    // plain 100 is shown as it is.
    EXPECT_EQ(features::jewels::onCalResonateProperty(1), "R1: Crit+2.5%, Health+100");
    // The first bonus of this row has the value 0 and drops out, so the second becomes the only
    // part and the text for one bonus is used.
    EXPECT_EQ(features::jewels::onCalResonateProperty(2), "R2: Crit+2.05%");
    EXPECT_EQ(features::jewels::onCalResonateProperty(3), "R3: Crit+3%");
    EXPECT_EQ(features::jewels::onCalResonateProperty(4), "none");
    EXPECT_EQ(features::jewels::onCalResonateProperty(-1), "none") << "no jewels at all";
}

// The percent text is the value divided by 100 with trailing zeros removed, and the point goes too
// when nothing follows it: 1230 gives 12.3% and 1200 gives 12%. The zero inside 2.05% has to stay.
TEST(JewelResonanceRules, PercentFormAndTheOwnViewsLowestLevel) {
    for (auto [value, text] : {std::pair{1234, "12.34%"}, {1230, "12.3%"}, {1200, "12%"}, {250, "2.5%"},
                               {205, "2.05%"}, {300, "3%"}})
        EXPECT_EQ(features::jewels::jewelPercentText(value), text) << value;
    using features::jewels::ownJewelResonanceLowest;
    // The first argument is the number of slot entries, the second the levels that were found for
    // them. The rule of four looks at the entries, so four entries with three known levels still
    // resonate, at the lowest known one.
    EXPECT_EQ(ownJewelResonanceLowest(4, {6, 4, 9, 5}), 4);
    EXPECT_EQ(ownJewelResonanceLowest(4, {6, 9, 5}), 5) << "an entry missing from the package is skipped";
    EXPECT_EQ(ownJewelResonanceLowest(3, {6, 4, 9}), 0) << "three jewels resonate at nothing";
    EXPECT_EQ(ownJewelResonanceLowest(0, {}), -1) << "no entries: no resonance level at all";
}

// Makes a bag stack of level 1 jewels with the given count, in the shared pointer form the compose
// selection takes.
features::items::GridPtr stack(int pos, int id, int count) {
    auto grid = std::make_shared<module_props::PBPropsGrid2>(jewelGrid(pos, id, 1));
    grid->mutable_props()->mutable_props_info()->set_props_num(count);
    return grid;
}

// The answer is an index into the list, or -1 for no selection. In the first list the chosen 70001
// is at index 1 with four pieces and is kept, although index 2 would also be ready. In the second
// it has only two left, and the search from the end passes the single piece at index 3 and stops
// at index 2.
TEST(JewelComposeSelection, KeptByJewelIdElseTheLastReadyElseNone) {
    using features::jewels::composeSelectionAfter;
    // The selected jewel moved to another list position: it stays selected.
    EXPECT_EQ(composeSelectionAfter({stack(1, 70002, 3), stack(2, 70001, 4), stack(3, 70003, 5)}, 70001), 1);
    // The selected stack fell to 2: the last stack holding 3 or more, searched from the end.
    EXPECT_EQ(composeSelectionAfter({stack(1, 70003, 3), stack(2, 70001, 2), stack(3, 70004, 6), stack(4, 70005, 1)},
                                    70001),
              2);
    // A refilled list whose cell at the old position shows another jewel does not keep it.
    EXPECT_EQ(composeSelectionAfter({stack(1, 70002, 1), stack(2, 70009, 3)}, 70001), 1);
    // No stack reaches three, and the jewel chosen before is no exception: its stack of two cannot
    // stay selected.
    EXPECT_EQ(composeSelectionAfter({stack(1, 70001, 2), stack(2, 70002, 1)}, 70001), -1);
    EXPECT_EQ(composeSelectionAfter({}, 70001), -1);
}

// Another player's jewels are kept by kind, and the lowest level is then taken over that map. One
// locked slot brings the result down to 0, and an empty map gives -1, which stays distinct from 0.
TEST(UserJewels, LowestLevelOfAnotherPlayersJewels) {
    // The last argument is written to is_unlock, and a value of true is what onCalJewels treats as
    // still locked. Keep that direction in mind when adding entries.
    auto entry = [](int type, int level, bool locked) {
        module_hero::PBHeroPropsInfo e;
        e.set_type(type);
        e.mutable_props_info()->set_props_param1(level);
        e.set_is_unlock(locked);
        return e;
    };
    module_hero::PBHeroDetailInfo info;
    // Kind 2 appears twice, at levels 4 and 5. The later one wins, so the lowest of 6, 5 and 9 is
    // 5; had the first been kept, the answer would be 4.
    for (auto e : {entry(1, 6, false), entry(2, 4, false), entry(3, 9, false), entry(2, 5, false)})
        *info.mutable_jewel_list()->add_props_info() = e;
    features::jewels::UserJewels view;
    view.InitInfos(info);
    ASSERT_EQ(view.jewels().size(), 3u) << "the later kind-2 entry replaced the earlier";
    EXPECT_EQ(features::jewels::UserJewels::onCalJewels(view.jewels()), 5);
    std::map<int, module_hero::PBHeroPropsInfo> locked{{1, entry(1, 6, false)}, {2, entry(2, 8, true)}};
    EXPECT_EQ(features::jewels::UserJewels::onCalJewels(locked), 0) << "a slot still locked";
    EXPECT_EQ(features::jewels::UserJewels::onCalJewels({}), -1);
}

}  // namespace
