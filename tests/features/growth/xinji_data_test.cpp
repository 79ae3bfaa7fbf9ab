// The scheme tables, texts and messages: skill values and value texts as tables, the level
// cache keyed by the pair, the slot levels with an index outside, the upgrade cost, the
// candidate's level walk, the three requests as the server reads them and the two replies.
#include <gtest/gtest.h>

#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/growth/growth_net.h"
#include "features/growth/xinji_data.h"
#include "features/items/gain_prop_popup.h"
#include "net/net_services.h"
#include "net/pending_request.h"
#include "protocol/module_drop.pb.h"

#include "scheme_fixture.h"

namespace {

using namespace features::growth;
using namespace features::items;
using SV = XinjiLevelConfig::SkillValueData;

// An entry is a number, a dash and a flag, and entries are separated by commas. "500-1,3-0" gives
// 500 with true and 3 with false. An entry without a dash keeps its number and takes false, as "7"
// shows.
TEST(XinjiSkillValues, ParsesPairsAndLeavesOutWhatIsNoNumber) {
    struct Case {
        const char* text;
        std::vector<SV> values;
    };
    // In "x-1,4-1" the unreadable entry is dropped and the one after it is still read. The result
    // can therefore hold fewer values than the text has entries, and the position of a value need
    // not match that of its entry.
    const Case cases[] = {
        {"", {}},
        {"0-1", {{0, true}}},
        {"500-1,3-0", {{500, true}, {3, false}}},
        {"7", {{7, false}}},
        {"x-1,4-1", {{4, true}}},
    };
    for (const Case& c : cases) EXPECT_EQ(XinjiLevelConfig::analysisSkillValue(c.text), c.values) << c.text;
}

TEST(XinjiValueText, PlainAndPercentagesWithTheDecimalsTheyNeed) {
    // The first member tells whether the value is a percentage. Percentages are stored in
    // hundredths of a percent: 155 is 1.55% and 10000 is 100%. Trailing zeros go, so 1250 gives
    // 12.5% and 100 gives 1%, but 7 keeps the leading zeros it needs, as 0.07%. Plain values are
    // written as they are.
    const std::tuple<bool, int, const char*> cases[] = {
        {false, 7, "7"},        {false, 150, "150"},   {true, 0, "0%"},        {true, 100, "1%"},
        {true, 150, "1.5%"},    {true, 155, "1.55%"},  {true, 10000, "100%"},  {true, 1234, "12.34%"},
        {true, 1250, "12.5%"},  {true, 500, "5%"},     {true, 7, "0.07%"},
    };
    for (auto [pct, value, text] : cases) EXPECT_EQ(xinji::calcValue(pct, value), text) << value;
}

class XinjiDataTest : public schemetest::SchemeTest {
protected:
    // The handlers must be in place before a test lets the server reply, since the reply tests
    // wait for the messages these handlers post.
    XinjiDataTest() { installGrowthHandlers(); }
    std::shared_ptr<XinjiLevelConfig> levels() {
        return config::ProtoManager::Instance().getProto<XinjiLevelConfig>();
    }
};

TEST_F(XinjiDataTest, LevelRecordsAreKeptByThePairAndTextsFollowThem) {
    // The order of the two lookups matters: with a key that ran the digits together, the second
    // lookup would return the record of (12, 3) and the check for 999 would fail.
    auto attr = levels()->getXinjiLevelConfig(12, 3);
    auto other = levels()->getXinjiLevelConfig(1, 23);
    ASSERT_NE(attr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(attr->XinjiValue, 350) << "(12, 3) and (1, 23) share the text key 123";
    EXPECT_EQ(other->XinjiExp, 999);
    // This compares pointers, so a second record with equal contents would not pass.
    EXPECT_EQ(levels()->getXinjiLevelConfig(12, 3), attr) << "kept";
    EXPECT_FALSE(attr->isSkill);
    EXPECT_TRUE(attr->skillValue.empty());
    // A level past the last row gives null, not the nearest level, so a caller has to test the
    // result before using it.
    EXPECT_EQ(levels()->getXinjiLevelConfig(12, 4), nullptr);

    auto skill = levels()->getXinjiLevelConfig(123, 1);
    ASSERT_NE(skill, nullptr);
    EXPECT_TRUE(skill->isSkill);
    // The skill text holds the description with its values filled in; the full description puts
    // the skill's name and a colon before that same text.
    EXPECT_EQ(xinji::skillText(*skill), "Crit +5%, 3 times");
    EXPECT_EQ(xinji::getDescription(*skill), "Strike: Crit +5%, 3 times");
    // The result is an optional holding the name and the value as separate texts, which lets a
    // caller lay them out itself. The value here is a plain number, so it carries no percent sign.
    auto pair = xinji::attributePair(*attr);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, "Attack");
    EXPECT_EQ(pair->second, "350");
    EXPECT_EQ(xinji::getDescription(*other), "Crit +0.05%") << "a percentage attribute";
}

TEST_F(XinjiDataTest, UpgradeCostIsTheExperienceStepAndZeroAtTheLastLevel) {
    // The cost is the next level's experience minus this level's, so the experience column is a
    // running total: 100 and then 200 put level 3 at 300 above level 1. Zero means that there is
    // no next level or no such scheme, not that the upgrade is free.
    EXPECT_EQ(xinji::upgradeCost(12, 1), 100);
    EXPECT_EQ(xinji::upgradeCost(12, 2), 200);
    EXPECT_EQ(xinji::upgradeCost(12, 3), 0);
    EXPECT_EQ(xinji::upgradeCost(99, 1), 0) << "an unknown scheme";
}

TEST_F(XinjiDataTest, SlotLevelsWithAnIndexOutsideLogged) {
    // The capture has to exist before the calls whose lines it is to hold.
    engine::LogCapture log;
    EXPECT_EQ(xinji::unlockLevel(1), 10);
    EXPECT_EQ(xinji::unlockLevel(4), 40);
    // Slots count from 1 to 4, so 0 is as much outside as 5. Both give level 0.
    EXPECT_EQ(xinji::unlockLevel(5), 0);
    EXPECT_EQ(xinji::unlockLevel(0), 0);
    EXPECT_TRUE(log.contains(" the XinJi index is Errow : 5"));
}

TEST_F(XinjiDataTest, TargetLevelWalksTowardTheExperience) {
    // Scheme 7: levels 1..5 at 0, 40, 120, 260, 500; scheme 8: levels 2..3 at 30, 200.
    struct Case {
        int exp, level, target;
        int expected;  // 0: none
        const char* why;
    };
    // Walking up and walking down round differently. With 150 from level 2 of scheme 7 the walk
    // passes 40 and 120 and stops at 260, level 4. With 100 from level 5 it goes down past 500,
    // 260 and 120 to 40, level 2. The result thus depends on the starting level as well: 150 from
    // level 5 would stop at 120, level 3. Scheme 8 has no level 1, so a start there finds nothing.
    const Case cases[] = {
        {120, 3, 7, 3, "equal experience keeps the level"},
        {150, 2, 7, 4, "walking up stops at the first level reaching or passing it"},
        {100, 5, 7, 2, "walking down stops at the first level at or below it"},
        {900, 1, 7, 5, "walking up to the last level"},
        {100, 9, 8, 2, "fewer levels: the search starts at the last, then walks down"},
        {250, 3, 8, 3, "the last level when nothing passes"},
        {10, 1, 8, 0, "no level at or below the start"},
    };
    for (const Case& c : cases) {
        auto r = xinji::getTargetLevel(c.exp, c.level, c.target);
        // No level in these schemes has the number 0, so 0 can stand for an empty result in the
        // table.
        EXPECT_EQ(r ? r->XinjiLevel : 0, c.expected) << c.why;
    }
}

TEST_F(XinjiDataTest, RequestsCarryTheHeroSlotAndKindThroughTheGuard) {
    // No hero notice arrives in this test, so the guard is released by hand between the requests.
    // Without that the reroll and the replace would be refused just as the second upgrade is.
    net::PendingRequest guard({core::MsgID::UPDATE_ROLE_BASE_INFO});
    EXPECT_TRUE(XinjiRequests::XinjiUpgrade(2, 3, guard));
    EXPECT_FALSE(XinjiRequests::XinjiUpgrade(2, 3, guard)) << "one in flight";
    guard.release();
    EXPECT_TRUE(XinjiRequests::XinjiChange(2, 1, module_xinji::E_XILIAN_TYPE_HIGH_GRADE, guard));
    guard.release();
    EXPECT_TRUE(XinjiRequests::XinjiReplace(2, 4, guard));
    // The replace request is the last one sent. Once the server has it, the two before it have
    // arrived as well, so they can be counted without a further wait. One upgrade in the count
    // shows that the refused call sent nothing.
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_xinji::ID_C2S_XINJI_XILIAN_REPLACE_REQ) == 1; }));
    EXPECT_EQ(sent(module_xinji::ID_C2S_XINJI_UPGRADE_REQ), 1);
    auto up = last<module_xinji::PBMsgXinjiUpgradeReq>(module_xinji::ID_C2S_XINJI_UPGRADE_REQ);
    auto roll = last<module_xinji::PBMsgXinjiXilianReq>(module_xinji::ID_C2S_XINJI_XILIAN_REQ);
    auto rep = last<module_xinji::PBMsgXinjiXilianReplaceReq>(module_xinji::ID_C2S_XINJI_XILIAN_REPLACE_REQ);
    // The parsed requests are pointers that can be null, so they are checked before the fields are
    // read.
    ASSERT_TRUE(up && roll && rep);
    EXPECT_EQ(std::tuple(up->hero_pos(), up->xinji_pos()), std::tuple(2, 3));
    EXPECT_EQ(std::tuple(roll->hero_pos(), roll->xinji_pos(), roll->xilian_type()), std::tuple(2, 1, 2));
    EXPECT_EQ(std::tuple(rep->hero_pos(), rep->xinji_pos()), std::tuple(2, 4));
}

TEST_F(XinjiDataTest, RerollResultPostsItsOwnNoticeAndASlotOutsideIsDropped) {
    std::vector<std::pair<int, int>> got;
    int jewel = 0;
    // Declared after the locals that its callbacks capture by reference, so it is destroyed before
    // them.
    engine::Subscriptions subs;
    subs += (core::MsgManager::Instance().subscribe(core::MsgID::XINJI_CHANGE_NOTIFY,
                                                    [&](int32_t, const core::BundlePtr& b) {
                                                        got.emplace_back(b->getValue<int>("index"),
                                                                         b->getValue<int>("targetId"));
                                                    }));
    subs += (core::MsgManager::Instance().subscribe(core::MsgID::JEWEL_COMPOSE_RES,
                                                    [&](int32_t, const core::BundlePtr&) { ++jewel; }));
    engine::LogCapture log;
    // Slot 3 goes first and slot 9 second. When the log line for 9 appears, the reply for 3 has
    // been handled too, so one wait covers both and the single entry in the list proves that 9
    // posted nothing.
    for (int slot : {3, 9}) {
        module_xinji::PBMsgXinjiXilianRes res;
        res.set_xilian_xinji_pos(slot);
        res.set_xilian_xinji_id(8);
        server.send(module_xinji::ID_S2C_XINJI_XILIAN_RES, res);
    }
    ASSERT_TRUE(pumpUntil([&] { return log.contains("slot 9 outside 1 to 4"); }));
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{3, 8}}));
    EXPECT_EQ(jewel, 0) << "the jewel compose result is another message";
    // Writing the candidate into the record is left to the open popup; with no popup here the
    // record keeps 0.
    EXPECT_EQ(hero().xinji().xilian_xinji_id(), 0) << "the handler leaves the hero record alone";
}

TEST_F(XinjiDataTest, ReplaceResultWithoutADropShowsNoPopupAndStillPosts) {
    int replaced = 0;
    std::vector<std::string> shown;
    // The hook only records the path, so no real popup is opened and the test sees just what was
    // asked for.
    net::netServices().showPopup = [&](const std::string& path, core::BundlePtr) { shown.push_back(path); };
    engine::Subscription sub = core::MsgManager::Instance().subscribe(
        core::MsgID::XINJI_REPLACE_NOTIFY, [&](int32_t, const core::BundlePtr&) { ++replaced; });
    server.send(module_xinji::ID_S2C_XINJI_XILIAN_REPLACE_RES, module_xinji::PBMsgXinjiXilianReplaceRes());
    ASSERT_TRUE(pumpUntil([&] { return replaced == 1; }));
    // The notice may come before a popup is asked for. These frames give one time to show up,
    // without which the empty check would prove little.
    frames(2);
    EXPECT_TRUE(shown.empty());
    module_xinji::PBMsgXinjiXilianReplaceRes withDrop;
    auto* item = withDrop.mutable_drop_list()->add_props_list();
    item->set_props_info_id(33);
    item->set_props_num(20);
    server.send(module_xinji::ID_S2C_XINJI_XILIAN_REPLACE_RES, withDrop);
    // The count reaching 2 shows that the notice is posted with a drop as well as without one.
    ASSERT_TRUE(pumpUntil([&] { return replaced == 2; }));
    frames(2);
    EXPECT_EQ(shown, std::vector<std::string>{GainPropPopup::kPath}) << "the gained items";
}

TEST_F(XinjiDataTest, GlyphRepliesAreForwardedUnread) {
    int upgraded = 0, changed = 0;
    engine::Subscriptions subs;
    subs += (core::MsgManager::Instance().subscribe(core::MsgID::GLYPH_UPGRADE_RES,
                                                    [&](int32_t, const core::BundlePtr&) { ++upgraded; }));
    subs += (core::MsgManager::Instance().subscribe(core::MsgID::GLYPH_CHANGE_RES,
                                                    [&](int32_t, const core::BundlePtr&) { ++changed; }));
    server.send(module_hero::ID_UPGRADE_GLYPH_RES, module_hero::PBMsgUpgradeGlyphRes());
    server.send(module_hero::ID_CHANGE_GLYPH_RES, module_hero::PBMsgChangeGlyphRes());
    // Each reply is empty, yet each must post its own message. The condition wants exactly one of
    // both, so a reply that posted the other's message would not meet it.
    ASSERT_TRUE(pumpUntil([&] { return upgraded == 1 && changed == 1; }));
}

}  // namespace
