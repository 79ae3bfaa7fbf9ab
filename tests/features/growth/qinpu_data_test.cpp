// The music score cache and replies: the server list with a missing list and duplicates, the
// readiness table behind the home's dot, the paragraph cache read once, the replies that add a
// poem, and the information and open replies opening their screens only when asked for.
#include <gtest/gtest.h>

#include "config/db_proto_manager.h"
#include "config/proto_manager.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/log.h"
#include "features/growth/growth_net.h"
#include "features/growth/official_rank.h"
#include "features/growth/qinpu_data.h"
#include "features/tasks/task_list.h"
#include "net/pending_request.h"
#include "protocol/module_government.pb.h"

#include "scheme_fixture.h"

namespace {

using namespace features::growth;
using namespace features::tasks;

// Paragraphs keep the order of the pairs, so a test can read them back by index: poem(1, {{11,
// 1}}) has paragraph 11 at level 1 as paragraphs(0). An empty list gives a poem with an id and no
// paragraphs, for tests where only the id counts.
module_guqin::PBPoem poem(int id, std::vector<std::pair<int, int>> paragraphs) {
    module_guqin::PBPoem p;
    p.set_poem_id(id);
    for (auto [pid, lvl] : paragraphs) {
        auto* par = p.add_paragraphs();
        par->set_paragraph_id(pid);
        par->set_paragraph_level(lvl);
    }
    return p;
}

class QinpuDataTest : public schemetest::SchemeTest {
protected:
    // googletest constructs the fixture before it runs SetUp, so the handlers are installed before
    // the base connects to the server.
    QinpuDataTest() { installGrowthHandlers(); }
    // Asks for the instance at each call instead of keeping a reference, because the base's
    // TearDown clears it after each test.
    QinpuData& data() { return QinpuData::Instance(); }
};

TEST_F(QinpuDataTest, ServerListsKeepTheFirstOfADuplicateAndAMissingListLocksAll) {
    engine::LogCapture log;
    module_guqin::PBGuqinData list;
    *list.add_poems() = poem(1, {{11, 1}});
    *list.add_poems() = poem(1, {{11, 2}});
    *list.add_poems() = poem(1, {{11, 3}});
    *list.add_poems() = poem(9, {});
    data().SetGuqinData(&list);
    // Three rows carry id 1: the first goes in and each of the two others logs once, hence 2.
    EXPECT_EQ(log.count("From server data has the same key : 1"), 2);
    ASSERT_TRUE(data().IsUnlocked(1));
    // The duplicates differ only in their level (1, 2, 3), so level 1 here proves that the first
    // row was kept.
    EXPECT_EQ(data().poem(1)->paragraphs(0).paragraph_level(), 1);
    EXPECT_EQ(data().Poems().size(), 2u) << "a poem without a table row stays cached";
    // A null list replaces the cache with nothing; it does not leave the former poems in place.
    data().SetGuqinData(nullptr);
    EXPECT_TRUE(data().Poems().empty());
    module_guqin::PBGuqinData empty;
    data().SetGuqinData(&empty);
    EXPECT_FALSE(data().IsUnlocked(1));
}

TEST_F(QinpuDataTest, ReadinessByUnlockItemAndFirstMaterial) {
    // Poem 1: paragraphs 11 (level 1 needs 2 of 40001, level 2 is the last) and 12 (needs 5);
    // poem 2 has no unlock item; poem 9 has no table row.
    struct Case {
        const char* why;
        // The poems the server lists as open; a poem that is not in it counts as locked.
        std::vector<module_guqin::PBPoem> open;
        std::vector<std::pair<int, int>> bag;
        // Poem id to 1 for each ready poem. A poem that is not ready has no entry at all, so the
        // comparison below also fails on an entry with value 0.
        std::map<int, int> ready;
    };
    // One sufficient paragraph makes an open poem ready: with 2 of 40001 paragraph 11 can rise
    // although paragraph 12 needs 5. With 1 neither can. At level 2 paragraph 11 has no next
    // level, so even 99 pieces change nothing.
    const Case cases[] = {
        {"locked without the item", {}, {}, {}},
        {"locked with the item", {}, {{40002, 1}}, {{1, 1}}},
        {"open with enough of the first material", {poem(1, {{11, 1}, {12, 1}})}, {{40001, 2}}, {{1, 1}}},
        {"open, too little", {poem(1, {{11, 1}, {12, 1}})}, {{40001, 1}}, {}},
        {"all at the last level", {poem(1, {{11, 2}})}, {{40001, 99}}, {}},
        {"a paragraph without a row", {poem(1, {{77, 1}})}, {{40001, 99}}, {}},
        {"a poem without a table row", {poem(9, {{11, 1}})}, {{40001, 99}}, {}},
    };
    for (const Case& c : cases) {
        module_guqin::PBGuqinData list;
        for (const auto& p : c.open) *list.add_poems() = p;
        // Both the list and the bag are set anew in each round, since a leftover of the round
        // before would change the result: the two pieces of the third case would make the fourth
        // one ready.
        data().SetGuqinData(&list);
        bag(c.bag);
        EXPECT_EQ(data().GetPoemStatus(), c.ready) << c.why;
    }
    bag({{40002, 1}});
    data().SetGuqinData(nullptr);
    // The form without an id asks about the whole table; here poem 1 alone, with its key 40002 in
    // the bag, makes it true.
    EXPECT_TRUE(data().CanUnlockPoem());
    EXPECT_TRUE(data().CanUnlockPoem(1));
    EXPECT_FALSE(data().CanUnlockPoem(2)) << "unlock item 0 is never held";
    EXPECT_FALSE(data().CanUnlockPoem(5)) << "no row";
}

TEST_F(QinpuDataTest, ParagraphRowsAreReadOnceByThePair) {
    auto nodes = config::ProtoManager::Instance().getProto<QinquNodeConfig>();
    ASSERT_NE(nodes, nullptr);
    auto first = nodes->GetQinquNode(11, 2);
    ASSERT_NE(first, nullptr);
    // Compares pointers, not contents: the same object shows that the second call took the row
    // from the cache.
    EXPECT_EQ(nodes->GetQinquNode(11, 2), first);
    // Level 1 needs 2 and level 2 needs 3, so a cache keyed by the paragraph alone would fail
    // here.
    EXPECT_EQ(nodes->GetQinquNode(11, 1)->matnum1(), 2);
    EXPECT_EQ(nodes->GetQinquNode(11, 9), nullptr);
}

TEST_F(QinpuDataTest, RepliesAddPoemsAndOpenScreensOnlyWhenAsked) {
    int upgraded = 0, unlocked = 0;
    // Declared after the counters, which the handlers capture by reference, so it is destroyed
    // before them.
    engine::Subscriptions subs;
    subs += core::MsgManager::Instance().subscribe(core::MsgID::QINPU_UPGRADE_RES,
                                                   [&](int32_t, const core::BundlePtr&) { ++upgraded; });
    subs += core::MsgManager::Instance().subscribe(core::MsgID::QINPU_UNLOCK_RES,
                                                   [&](int32_t, const core::BundlePtr&) { ++unlocked; });
    // A reply nobody asked for only fills the cache.
    module_guqin::PBMsgGuqinInfoRes info;
    *info.mutable_guqin_info()->add_poems() = poem(2, {{21, 1}});
    server.send(module_guqin::ID_S2C_GUQIN_INFO_RES, info);
    ASSERT_TRUE(pumpUntil([&] { return data().IsUnlocked(2); }));
    // The poem is already cached at this point, so a screen change caused by the reply would be in
    // the queue by now.
    EXPECT_EQ(manager().pendingChangeCount(), 0u);

    module_guqin::PBMsgGuqinUpgradeRes up;
    *up.mutable_poem() = poem(1, {{11, 2}});
    server.send(module_guqin::ID_S2C_GUQIN_UPGRADE_RES, up);
    module_guqin::PBMsgOpenNotify notice;
    *notice.mutable_poem() = poem(3, {});
    server.send(module_guqin::ID_S2C_GUQIN_POEM_OPENED_NOTIFY, notice);
    // Waits for both messages at once. Poem 3 comes only with the notice, and the counter only
    // with the upgrade reply.
    ASSERT_TRUE(pumpUntil([&] { return upgraded == 1 && data().IsUnlocked(3); }));
    EXPECT_TRUE(data().IsUnlocked(1)) << "an upgrade for an uncached poem adds it";

    // An open the player asked for plays the poem.
    net::PendingRequest guard({core::MsgID::QINPU_UNLOCK_RES});
    ASSERT_TRUE(QinpuRequests::GuqinOpenPoemReq(5, guard));
    EXPECT_FALSE(QinpuRequests::GuqinOpenPoemReq(5, guard)) << "one in flight";
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_guqin::ID_C2S_GUQIN_OPEN_POEM_REQ) == 1; }));
    EXPECT_EQ(last<module_guqin::PBMsgGuqinOpenPoemReq>(module_guqin::ID_C2S_GUQIN_OPEN_POEM_REQ)->poem_id(), 5);
    module_guqin::PBMsgGuqinOpenPoemRes open;
    *open.mutable_poem() = poem(5, {});
    server.send(module_guqin::ID_S2C_GUQIN_OPEN_POEM_RES, open);
    ASSERT_TRUE(pumpUntil([&] { return unlocked == 1; }));
    // The guard was built on QINPU_UNLOCK_RES, so the message that raised the counter has also
    // ended its wait.
    EXPECT_FALSE(guard.pending());
    EXPECT_TRUE(data().IsUnlocked(5));
}

TEST_F(QinpuDataTest, TheEntryToastsBelowTheLevelAndOtherwiseAsks) {
    // Overrides the level 40 the base gives the player. Both calls depend on the level at the
    // moment of the call.
    app::PlayerData::Instance().level = 1;
    QinpuRequests::ShowQinpuPanel();
    frames(3);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Opens at 100"}) << "no unlock table: level 100";
    // Exactly the required level is enough: 100 against 100 sends the request.
    app::PlayerData::Instance().level = 100;
    QinpuRequests::ShowQinpuPanel();
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_guqin::ID_C2S_GUQIN_INFO_REQ) == 1; }));
}

TEST_F(QinpuDataTest, SalaryReplyShowsTheGainedItemsAndARankRiseIsFlagged) {
    module_government::PBMsgGetGovermentClassSalaryRes res;
    auto* item = res.mutable_goverment_salary_drop()->add_props_list();
    item->set_props_info_id(2);
    item->set_props_num(200);
    ASSERT_TRUE(OfficialRank::GetGovernmentClassSalary());
    // The request must have reached the server before the reply goes out, so that the reply
    // answers a salary the player asked for.
    ASSERT_TRUE(server.waitUntil([&] { return sent(module_government::ID_MODULE_GOVERNMENT_CLASS_SALARY_GET_REQ) == 1; }));
    server.send(module_government::ID_MODULE_GOVERNMENT_CLASS_SALARY_GET_RES, res);
    ASSERT_TRUE(pumpUntil([&] { return manager().mCurPopupPath() == "panels/GainPropPopup"; }));

    // The name is the class name followed by the part for the gender: "Court " and "Lady". The
    // space belongs to the table's class name; the code under test is not expected to add one.
    EXPECT_EQ(OfficialRank::getGovernmentClassName(2, OfficialRank::kFemale), "Court Lady");
    EXPECT_EQ(OfficialRank::getGovernmentClassName(2, 1), "Court Lord");
    // Only kFemale picks the female part; 0 gives the male one, just as 1 does.
    EXPECT_EQ(OfficialRank::getGovernmentClassName(2, 0), "Court Lord");
    // The table has ranks 1 and 2 only, and a rank without a row gives an empty name.
    EXPECT_EQ(OfficialRank::getGovernmentClassName(7, 2), "");
    EXPECT_FALSE(OfficialRank::checkGovernmentLevelUp());
    CachedTaskData::Instance().governmentUp = true;
    // Reading the flag also clears it, so a rise is reported once; the next line checks the
    // cleared field.
    EXPECT_TRUE(OfficialRank::checkGovernmentLevelUp());
    EXPECT_FALSE(CachedTaskData::Instance().governmentUp);
}

}  // namespace
