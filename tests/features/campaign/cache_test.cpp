// The progress cache: first-insertion order with whole replacement, records dropped without a
// table row or a battle map, the kind filters, and the unclaimed-award search.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "protocol/module_battle.pb.h"

namespace campaigntest {
namespace {

namespace mb = module_battle;
using features::campaign::BattleType;
using features::campaign::PlayerFbData;
using features::campaign::StageInfoPtr;

// Builds a record with status 1 and, unless told otherwise, no stars. The shared pointer lets a
// test keep the record and compare it with what the cache returns.
StageInfoPtr stage(int32_t id, int32_t kind, int32_t star = 0) {
    auto s = std::make_shared<mb::PBStageInfo>();
    s->set_id(id);
    s->set_battle_type(kind);
    s->set_star(star);
    s->set_status(1);
    return s;
}
features::campaign::BattleInfoPtr battle(int32_t id, int32_t star = 0) {
    auto b = std::make_shared<mb::PBBattleInfo>();
    b->set_id(id);
    b->set_star(star);
    return b;
}

// The tests work on the one shared PlayerFbData and not on an object of their own, so each relies
// on the base fixture clearing it between tests.
class Cache : public CampaignTest {
protected:
    PlayerFbData& cache() { return features::campaign::playerFbData(); }
};

TEST_F(Cache, KeepsFirstInsertionOrderAndReplacesWhole) {
    cache().setStages(stage(2, 1));
    cache().setStages(stage(1, 1));
    // Stage 2 arrives again after stage 1. The list must still read 2, 1, with this very object in
    // the first place, so replacing a record neither moves it nor merges it into the old one.
    auto replacement = stage(2, 1, 3);
    cache().setStages(replacement);
    auto list = cache().getStageInfoList(BattleType::Normal);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], replacement);
    EXPECT_EQ(list[1]->id(), 1);
    EXPECT_EQ(cache().getStageInfoByStageId(2)->star(), 3);
}

TEST_F(Cache, DropsBattlesWithoutARowOrAStageMap) {
    cache().setBattles(std::vector<features::campaign::BattleInfoPtr>{battle(10101)});
    EXPECT_EQ(cache().getBattleInfoByBattleId(10101), nullptr) << "no battle map yet";
    cache().setStages(stage(1, 1));
    // The ids are out of numeric order on purpose. 4242 has no table row and is dropped, which
    // leaves 10102 and then 10101, in the order given.
    cache().setBattles({battle(10102), battle(10101), battle(4242)}, 1);
    auto info = cache().getStageBattleInfo(1);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->battle_info_size(), 2);
    EXPECT_EQ(info->battle_info(0).id(), 10102);
    // The type lookup for the dropped id 4242 falls back to Normal.
    EXPECT_EQ(cache().getBattleTypeByBattleId(4242), BattleType::Normal);
    // The cache holds the records it was handed.
    auto held = cache().getBattleInfoByBattleId(10101);
    // The stage's information is asked for again after this change, and its second entry, 10101,
    // must show the 2 stars set here through the held pointer.
    held->set_star(2);
    EXPECT_EQ(cache().getStageBattleInfo(1)->battle_info(1).star(), 2);
}

// Stage 9 has kind 0, neither Normal (1) nor Elite (2). Activity and Tower both ask for that
// remaining kind, so both find it.
TEST_F(Cache, FiltersByKindWithOtherKindsSelectingZero) {
    cache().setStages(stage(1, 1));
    cache().setStages(stage(5, 2));
    cache().setStages(stage(9, 0));
    EXPECT_EQ(cache().getStageInfoList(BattleType::Elite).size(), 1u);
    ASSERT_EQ(cache().getStageInfoList(BattleType::Activity).size(), 1u);
    EXPECT_EQ(cache().getStageInfoList(BattleType::Tower)[0]->id(), 9);
}

TEST_F(Cache, TheUnclaimedAwardSearch) {
    // Adds one star award and, if received, lists its threshold among the claimed ones. It returns
    // the stage so that the table below can build each case in one expression.
    auto award = [](StageInfoPtr s, int32_t threshold, bool received) {
        auto* a = s->mutable_star_award_list()->add_award_list();
        a->set_star(threshold);
        if (received) s->mutable_star_award_list()->add_rece_star_award(threshold);
        return s;
    };
    // The stages given a box have 0 stars and no awards, so the box status alone decides: 1 makes
    // the stage qualify and 3 does not.
    auto box = [](StageInfoPtr s, int32_t status) {
        auto* b = s->add_stage_box_info();
        b->set_stage_box_id(1);
        b->set_status(status);
        return s;
    };
    // The expected value is a stage id, or -1 when nothing qualifies. In the last case stages 4
    // and 2 both qualify, and 4 wins because it comes first in the list, not because of its id.
    struct Case {
        const char* name;
        std::vector<StageInfoPtr> list;
        int32_t expected;
    } cases[] = {
        {"empty", {}, -1},
        {"threshold equal to the stars counts", {award(stage(1, 1, 3), 3, false)}, 1},
        {"threshold above the stars", {award(stage(1, 1, 2), 3, false)}, -1},
        {"already received", {award(stage(1, 1, 3), 3, true)}, -1},
        {"no award list", {stage(1, 1, 9)}, -1},
        {"a visible box", {stage(1, 1), box(stage(2, 1), 1)}, 2},
        {"an opened box", {box(stage(2, 1), 3)}, -1},
        {"first qualifying stage in order", {award(stage(4, 1, 3), 3, false), box(stage(2, 1), 1)},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerFbData::UnGetStageAwardId(c.list), c.expected);
    }
}

TEST_F(Cache, TheCheckPrefersNormalStagesAndPostsOnlyWhenFound) {
    int posts = 0;
    m_subs += core::MsgManager::Instance().subscribe(
        core::MsgID::MAINMENU_UNGETSTAGEAWARDNOTIFY,
        [&posts](int32_t, const core::BundlePtr&) { ++posts; });
    // On an empty cache the stored id stays 0 and no message goes out, so the search's -1 does not
    // end up in the field.
    cache().CheckUnGetStageAward();
    EXPECT_EQ(cache().unGetAwardStageId, 0);
    EXPECT_EQ(posts, 0);
    // The elite stage qualifies by itself, with 3 stars for a threshold of 3, and goes in first.
    // The result must still be normal stage 1, so neither insertion order nor a lack of elite
    // candidates explains it.
    auto elite = stage(5, 2, 3);
    elite->mutable_star_award_list()->add_award_list()->set_star(3);
    cache().setStages(elite);
    auto normal = stage(1, 1);
    normal->add_stage_box_info()->set_status(1);
    cache().setStages(normal);
    cache().CheckUnGetStageAward();
    EXPECT_EQ(cache().unGetAwardStageId, 1);
    EXPECT_EQ(posts, 1);
}

}  // namespace
}  // namespace campaigntest
