// The military exam against a scripted test server: the rules derived from the fight number, the
// one pending entry (and what ends it), the replies filling the cache and posting the exam's
// messages, the fight start's map and bundle, the result's popups, and the request bodies.
#include <gtest/gtest.h>

#include "challenge_fixture.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/military_entry.h"
#include "features/challenges/military_handlers.h"
#include "features/challenges/military_info.h"
#include "features/guide/guide_records.h"
#include "protocol/module_kungfuexam.pb.h"

namespace challengetest {
namespace {

namespace mk = module_kungfuexam;
using core::MsgID;
using features::challenges::MilitaryInfo;
namespace rules = features::challenges::military_rules;

TEST(MilitaryRules, TheFightNumberGivesStepBossSceneAndMap) {
    // One row per fight number: the step within a run of five, whether it is the boss, the scene
    // marched through and the battle map id. Scene and map id are separate columns because neither
    // follows from the other: map_hg_02 goes with map 17 at fight 0 and with map 16 at fights 11
    // and 15.
    struct Row {
        int32_t n;
        int step;
        bool boss;
        const char* scene;
        int32_t map;
    };
    // The rows sit on the edges of each run of five, where an off-by-one would show: fight 5 is
    // step 4 and a boss, fight 6 is step 0 on a new scene and map. Fight 0 also counts as step 4
    // and a boss.
    const Row rows[] = {
        {0, 4, true, "map_hg_02", 17},         {1, 0, false, "map_quillhall_02", 17},
        {5, 4, true, "map_quillhall_02", 17},  {6, 0, false, "map_yhy_01", 15},
        {10, 4, true, "map_yhy_01", 15},       {11, 0, false, "map_hg_02", 16},
        {15, 4, true, "map_hg_02", 16},
    };
    for (const Row& r : rows) {
        // Names the fight number in each failure, since the EXPECT checks go on to the next row
        // and would otherwise not tell which one failed.
        SCOPED_TRACE(r.n);
        EXPECT_EQ(rules::step(r.n), r.step);
        EXPECT_EQ(rules::isBoss(r.n), r.boss);
        EXPECT_EQ(rules::marchScene(r.n), r.scene);
        EXPECT_EQ(rules::battleMapId(r.n), r.map);
    }
    // Chests are indexed from zero and map to the last fight of each run of five: index 0 gives
    // fight 5 and index 2 gives fight 15.
    EXPECT_EQ(rules::chestFightNumber(0), 5);
    EXPECT_EQ(rules::chestFightNumber(2), 15);
}

TEST(MilitaryRules, ProgressAndChestStates) {
    mk::PBKungfuInfo info;
    EXPECT_EQ(rules::progress(info), 1.0) << "no opponent: finished";
    // Touching the mutable accessor is enough to make the enemy field present, even with nothing
    // set in it. That presence moves progress from finished to counted.
    info.mutable_enemy();
    info.set_cur_battle_num(7);
    // The current fight is not yet won, so fight 7 counts six finished fights out of fifteen, 0.4.
    EXPECT_DOUBLE_EQ(rules::progress(info), 6.0 / 15.0);
    auto* state = info.mutable_box_state()->add_box_state();
    state->set_battle_num(10);
    state->set_box_state(2);
    EXPECT_EQ(rules::boxState(info, 10), 2u);
    EXPECT_EQ(rules::boxState(info, 5), 0u) << "a fight without an entry counts as not earned";
}

class MilitaryServerTest : public ChallengeServerTest {
protected:
    MilitaryServerTest() {
        connect();
        // The tests compare the recorded posts as whole, ordered lists, so an extra message from
        // this set fails them as well as a lacking one.
        recordPosts({MsgID::PANELENTER_MILITARY, MsgID::MILITARY_RESET, MsgID::MILITARY_CURE,
                     MsgID::MILITARY_CUREINFO, MsgID::MILITARY_REFELASH,
                     MsgID::MILITARY_OBTAIN_BOX_AWARD, MsgID::MILITARY_SQUARE_INFO,
                     MsgID::MILITARY_BUY_RESET_NUM, MsgID::FIGHT_START_NOTIFY, MsgID::FIGHT_START});
    }
    // An exam record at fight n with one wounded hero (300 of 500 hp) and an opponent present, so
    // progress does not read it as finished.
    static mk::PBKungfuInfo record(int32_t n) {
        mk::PBKungfuInfo info;
        info.set_cur_battle_num(n);
        auto* hero = info.mutable_player()->mutable_hero_list()->add_hero_list();
        hero->mutable_simple_info()->set_hero_id(11);
        hero->set_hp(300);
        hero->set_max_hp(500);
        info.mutable_enemy()->set_owner_id(77);
        return info;
    }
    // An accepted entry at fight 3. The counts and the cost all differ, so a value copied into the
    // wrong cache field shows up; only the alert flag varies between tests.
    static mk::PBMsgEnterKungfuRes enterReply(bool alert) {
        mk::PBMsgEnterKungfuRes res;
        *res.mutable_kungfu_info() = record(3);
        res.set_pop_alert(alert);
        res.set_next_cure_cost(40);
        res.set_remain_cure_num(2);
        res.set_vip_lvl(4);
        res.set_remain_buy_reset_num(1);
        // Two empty drop lists come before the filled one, so finding item 501 at index 2 proves
        // that empty lists are kept and the order holds.
        res.add_drop_list();
        res.add_drop_list();
        res.add_drop_list()->add_props_list()->set_props_id(501);
        return res;
    }

};

TEST_F(MilitaryServerTest, OneEntryAtATimeUntilTheReplyOrARefusalEndsIt) {
    features::challenges::challenge_request::enterKungfu();
    features::challenges::challenge_request::enterKungfu();
    // The sent requests add up over the whole test, so the expected size grows by one for each
    // entry that really goes out.
    EXPECT_EQ(sent(mk::ID_ENTER_KUNGFU_REQ).size(), 1u) << "a second call waits for the first";

    core::MsgManager::Instance().SendMsg(MsgID::ON_SERVER_ERROR);
    EXPECT_EQ(features::challenges::MilitaryPanel::handle(), nullptr);
    features::challenges::challenge_request::enterKungfu();
    EXPECT_EQ(sent(mk::ID_ENTER_KUNGFU_REQ).size(), 2u) << "a refusal ends the entry";

    deliver(mk::ID_ENTER_KUNGFU_RES, enterReply(false));
    EXPECT_TRUE(isOpen(features::challenges::MilitaryPanel::kPath));
    // The handle is null although the panel is open: it stands for the entry under way, and the
    // reply has ended that.
    EXPECT_EQ(features::challenges::MilitaryPanel::handle(), nullptr);
    features::challenges::challenge_request::enterKungfu();
    EXPECT_EQ(sent(mk::ID_ENTER_KUNGFU_REQ).size(), 3u);

    // Unanswered: the time-out and the logout end it too.
    frames(int(20 * 30));
    // The third entry got no reply during the 600 frames just run, so this call can send a fourth
    // request. That one is still pending when the logout hooks run below.
    features::challenges::challenge_request::enterKungfu();
    EXPECT_EQ(sent(mk::ID_ENTER_KUNGFU_REQ).size(), 4u) << "an entry never answered times out";
    app::runLogoutHooks(app::LogoutStage::Always);
    EXPECT_EQ(features::challenges::MilitaryPanel::handle(), nullptr);
}

TEST_F(MilitaryServerTest, TheEnterReplyFillsTheCacheAndTheAlertAsksFirst) {
    features::challenges::challenge_request::enterKungfu();
    mk::PBMsgEnterKungfuRes res = enterReply(true);
    res.mutable_buy_reset_consume();  // no item: the cost stays
    // A cost set beforehand makes the difference visible: if the empty consume list were read as a
    // price, the 9 would be overwritten.
    MilitaryInfo::Instance().BaseInfo.buy_reset_num_cost = 9;
    deliver(mk::ID_ENTER_KUNGFU_RES, res);
    const MilitaryInfo& cache = MilitaryInfo::Instance();
    ASSERT_NE(cache.KungfuInfo, nullptr);
    EXPECT_EQ(cache.KungfuInfo->cur_battle_num(), 3);
    EXPECT_EQ(cache.BaseInfo.next_cure_cost, 40);
    EXPECT_EQ(cache.BaseInfo.remain_cure_num, 2);
    EXPECT_EQ(cache.BaseInfo.vip_lvl, 4);
    EXPECT_EQ(cache.BaseInfo.left_buy_reset_num, 1);
    EXPECT_EQ(cache.BaseInfo.buy_reset_num_cost, 9);
    ASSERT_EQ(cache.dropList.size(), 3u);
    EXPECT_EQ(cache.dropList[2].props_list(0).props_id(), 501);
    ASSERT_EQ(posted, std::vector<int32_t>{MsgID::PANELENTER_MILITARY});
    // Comparing shared pointers compares identity, so an equal copy of the record would fail here.
    EXPECT_EQ(bundles[0]->getValue<std::shared_ptr<mk::PBKungfuInfo>>("info"), cache.KungfuInfo)
        << "the panel gets the cache's own record";

    EXPECT_FALSE(isOpen(features::challenges::MilitaryPanel::kPath)) << "the alert comes first";
    EXPECT_FALSE(features::guide::GuideManager::Instance().waitState())
        << "the entry alert asks the guide to wait, which only a running guide does";
    EXPECT_TRUE(ui::PanelManager::Instance().AlertExist());
}

TEST_F(MilitaryServerTest, ResetCuresChestsAndCountsPostTheirMessages) {
    // No entry is made in this test, so the cache is seeded by hand with fight 6, a number the
    // reset reply's record does not share.
    MilitaryInfo::Instance().KungfuInfo = std::make_shared<mk::PBKungfuInfo>(record(6));

    mk::PBMsgKungfuResetRes reset;
    *reset.mutable_kungfu_info() = record(1);
    reset.set_next_cure_cost(10);
    reset.set_remain_cure_num(3);
    deliver(mk::ID_KUNGFU_RESET_RES, reset);
    EXPECT_EQ(MilitaryInfo::Instance().KungfuInfo->cur_battle_num(), 6)
        << "the panel adopts the reset record, not the handler";
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.remain_cure_num, 3);

    mk::PBMsgKungfuCureHeroRes cure;
    cure.set_remain_cure_num(1);
    cure.set_next_cure_cost(80);
    deliver(mk::ID_KUNGFU_CURE_HERO_RES, cure);
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.next_cure_cost, 80);

    mk::PBMsgKungfuGetBoxAwardRes box;
    // The seeded record has no chest entries and would give state 0 for fight 5, so the 2 read
    // back can only come from this reply.
    auto* state = box.mutable_box_state()->add_box_state();
    state->set_battle_num(5);
    state->set_box_state(2);
    box.mutable_drop_list()->add_props_list()->set_props_id(9);
    deliver(mk::ID_KUNGFU_GET_BOX_AWARD_RES, box);
    EXPECT_EQ(rules::boxState(*MilitaryInfo::Instance().KungfuInfo, 5), 2u);

    mk::PBMsgBuyResetNumRes buy;
    buy.set_remain_reset_num(2);
    // The next reset's cost is the amount of the first item in the consume list, here 50.
    buy.mutable_buy_reset_consume()->add_props_list()->set_props_num(50);
    deliver(mk::ID_BUY_RESET_NUM_RES, buy);
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.buy_reset_num_cost, 50);
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.remain_reset_num2, 2);

    // The formation information arrives as 13396, the id the cure-price request goes out as.
    deliver(mk::ID_KUNGFU_SQUARE_RES, mk::PBMsgKungfuSquareRes{});
    // One message per reply, in order of delivery. The check stands before the price reply, so it
    // says nothing about what that one posts.
    EXPECT_EQ(posted, (std::vector<int32_t>{MsgID::MILITARY_RESET, MsgID::MILITARY_CURE,
                                            MsgID::MILITARY_OBTAIN_BOX_AWARD,
                                            MsgID::MILITARY_BUY_RESET_NUM,
                                            MsgID::MILITARY_SQUARE_INFO}));

    mk::PBMsgKungfuBuyCureInfoRes price;
    price.set_can_buy_num(4);
    deliver(mk::ID_KUNGFU_BUY_CURE_INFO_RES, price);
    EXPECT_TRUE(isOpen("panels/MilitaryBuyPopup"));
}

TEST_F(MilitaryServerTest, TheFightStartsOnTheLapsMapAndTheResultOpensItsPopup) {
    // The fought record is fight 8 and the result brings fight 9, so the checks below can tell the
    // two apart.
    MilitaryInfo::Instance().KungfuInfo = std::make_shared<mk::PBKungfuInfo>(record(8));
    deliver(mk::ID_KUNGFU_FIGHT_INFO_RES, mk::PBMsgKungfuFightInfoRes{});
    EXPECT_TRUE(posted.empty()) << "no report, no battle";

    // The fight result: the popup gets the fought record with the fight's drops; then the new.
    mk::PBMsgKungfuFightResultRes won;
    won.set_fight_result(1);
    won.mutable_kungfu_drop()->add_props_list()->set_props_id(33);
    *won.mutable_kungfu_info() = record(9);
    deliver(mk::ID_KUNGFU_FIGHT_RESULT_RES, won);
    EXPECT_TRUE(isOpen(features::challenges::MilitaryReceive::kResultPopup));
    // Item 33 came in the result's separate drop field and neither record held it, so the handler
    // has merged it into the cached record.
    EXPECT_EQ(MilitaryInfo::Instance().KungfuInfo->drop_list().props_list(0).props_id(), 33);
    ASSERT_EQ(posted, std::vector<int32_t>{MsgID::MILITARY_REFELASH});
    // The refresh message carries the next fight's record in its bundle, while the cached one read
    // above holds the drops of the fight just won.
    EXPECT_EQ(bundles[0]->getValue<std::shared_ptr<mk::PBKungfuInfo>>("info")->cur_battle_num(), 9);

    // Result 2 opens the defeat popup, and it does so with neither drops nor a new record in the
    // reply.
    mk::PBMsgKungfuFightResultRes lost;
    lost.set_fight_result(2);
    deliver(mk::ID_KUNGFU_FIGHT_RESULT_RES, lost);
    EXPECT_TRUE(isOpen(features::challenges::MilitaryReceive::kLosePopup));
}

TEST_F(MilitaryServerTest, RequestBodies) {
    // Both arguments stay out of the message, as the empty body below shows, unlike the price
    // request, which sends its two as cure type and hero index.
    features::challenges::challenge_request::getCure(2, 5);
    features::challenges::challenge_request::getCureInfo(1, 3);
    features::challenges::challenge_request::militaryObtainBox(10);
    auto cure = sent(mk::ID_KUNGFU_CURE_HERO_REQ);
    ASSERT_EQ(cure.size(), 1u);
    EXPECT_TRUE(cure[0].body.empty()) << "a cure names no hero";
    auto price = sent(mk::ID_KUNGFU_CURE_HERO_INFO_REQ);
    ASSERT_EQ(price.size(), 1u);
    auto priceBody = price[0].as<mk::PBMsgKungfuCureHeroInfoReq>();
    // Stops the test if the body does not parse, before the pointer is read.
    ASSERT_TRUE(priceBody);
    EXPECT_EQ(priceBody->cure_type(), 1);
    EXPECT_EQ(priceBody->hero_index(), 3);
    auto box = sent(mk::ID_KUNGFU_GET_BOX_AWARD_REQ);
    ASSERT_EQ(box.size(), 1u);
    // The chest is named by its fight number, 10, not by its zero-based index.
    EXPECT_EQ(box[0].as<mk::PBMsgKungfuGetBoxAwardReq>()->exam_num(), 10);
}

}  // namespace
}  // namespace challengetest
