// The military exam against the exam world: the entry fills the cache from the world's record,
// a fight's end reports both sides' hit points from the battle's end report and the world moves
// to the next fight, a lap of five ends on its boss and earns its chest, the chest is taken
// once, cure counts are sold for gold up to the day's limit, and the world refuses a claim of
// more hit points than it sent or a fight it never handed out.
#include <gtest/gtest.h>

#include "battle/logic/report_provider.h"
#include "challenge_fixture.h"
#include "features/activities/active_handlers.h"
#include "features/battle/fight_data.h"
#include "features/challenges/challenge_requests.h"
#include "features/challenges/military_info.h"
#include "protocol/err_code.pb.h"
#include "protocol/module_fight.pb.h"
#include "protocol/module_kungfuexam.pb.h"
#include "protocol/module_props.pb.h"
#include "testing/server/world/kungfu_world.h"
#include "testing/server/world/player_state.h"

namespace challengetest {
namespace {

namespace mk = module_kungfuexam;
using core::MsgID;
using features::battle::FightData;
using features::challenges::MilitaryInfo;
namespace rules = features::challenges::military_rules;

class KungfuWorldTest : public ChallengeServerTest {
protected:
    KungfuWorldTest() {
        gameWorld = testserver::GameWorld::create(server);
        gameWorld->addAccount(testserver::sampleAccount("exam", "Exam Taker", kRoleId));
        gameWorld->bindNextConnection("exam");
        auto module = std::make_unique<testserver::KungfuWorld>(*gameWorld);
        exam = module.get();
        gameWorld->addModule(std::move(module));
        // The resets left are the exam activity's count, which the activity notices carry.
        features::activities::installActiveHandlers();
        connect();
        recordPosts({MsgID::FIGHT_START, MsgID::MILITARY_REFELASH, MsgID::MILITARY_OBTAIN_BOX_AWARD,
                     MsgID::ON_SERVER_ERROR});
        // The stand-in exam panel does not adopt the new records; the test does.
        m_subs += core::MsgManager::Instance().subscribe(
            MsgID::MILITARY_REFELASH, [](int32_t, const core::BundlePtr& b) {
                if (auto info = b->getValue<std::shared_ptr<mk::PBKungfuInfo>>("info"))
                    MilitaryInfo::Instance().KungfuInfo = info;
            });
    }
    // Plays the fight the world hands out: the player's hero ends with `ownHp`, the opponent's
    // with `enemyHp`, through the exam's battle end.
    void fight(int32_t ownHp, int32_t enemyHp, bool win) {
        features::challenges::challenge_request::startFightReq();
        settle();
        module_fight::PBFightEndReportList reports;
        auto* report = reports.add_end_report();
        auto* mine = report->mutable_src_client()->add_herolist();
        mine->set_heroid(1001);
        mine->set_armycount(ownHp);
        mine->set_squarepoint(0);
        auto* theirs = report->mutable_dec_client()->add_herolist();
        theirs->set_heroid(1002001);
        theirs->set_armycount(enemyHp);
        FightData::Instance().SetFightData(core::Bundle::create(), 0, FightData::Military, false);
        FightData::Instance().FightEnd(win, &reports, 0, 0);
        settle();
    }
    std::vector<testserver::Refusal> refusals() const { return gameWorld->refusals(); }

    std::shared_ptr<testserver::GameWorld> gameWorld;
    testserver::KungfuWorld* exam = nullptr;
};

TEST_F(KungfuWorldTest, ALapOfFiveEndsOnItsBossAndItsChestIsTakenOnce) {
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_NE(MilitaryInfo::Instance().KungfuInfo, nullptr);
    EXPECT_EQ(MilitaryInfo::Instance().KungfuInfo->cur_battle_num(), 1);
    EXPECT_EQ(MilitaryInfo::Instance().dropList.size(), 3u);
    // The opponent is a non-player team whose face is its team record.
    const auto& enemy = MilitaryInfo::Instance().KungfuInfo->enemy();
    EXPECT_TRUE(enemy.role_display().is_npc());
    EXPECT_EQ(enemy.role_display().face_id(), enemy.role().role_id());

    // Hit points carry over: each fight costs the hero 100.
    int32_t hp = 1000;
    for (int32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rules::isBoss(n), n == 5);
        hp -= 100;
        fight(hp, 0, true);
        ASSERT_TRUE(refusals().empty()) << refusals().back().why;
        ASSERT_EQ(MilitaryInfo::Instance().KungfuInfo->cur_battle_num(), n + 1);
        EXPECT_EQ(MilitaryInfo::Instance().KungfuInfo->player().hero_list().hero_list(0).hp(), hp);
    }
    EXPECT_EQ(exam->exam("exam").won, 5);
    EXPECT_EQ(rules::boxState(*MilitaryInfo::Instance().KungfuInfo, 5), 1u) << "the boss earned it";
    EXPECT_EQ(rules::marchScene(6), "map_yhy_01") << "the second lap marches elsewhere";

    features::challenges::challenge_request::militaryObtainBox(rules::chestFightNumber(0));
    settle();
    EXPECT_EQ(rules::boxState(*MilitaryInfo::Instance().KungfuInfo, 5), 2u);
    features::challenges::challenge_request::militaryObtainBox(5);
    settle();
    ASSERT_EQ(refusals().size(), 1u) << "a chest is taken once";
}

TEST_F(KungfuWorldTest, TheWorldRefusesMoreHitPointsThanItSentAndFightsItNeverHandedOut) {
    features::challenges::challenge_request::enterKungfu();
    settle();
    fight(900, 0, true);
    ASSERT_TRUE(refusals().empty());

    // A result with no fight handed out.
    features::challenges::challenge_request::militaryFightResultReq(1, mk::PBKungfuHpList{},
                                                                    mk::PBKungfuHpList{}, 3002);
    settle();
    ASSERT_EQ(refusals().size(), 1u);
    EXPECT_EQ(refusals()[0].code, err_code::ERR_KUNGFU_FIGHT_INDEX_ERROR);

    // A claim that the hero came out stronger than it went in.
    fight(950, 0, true);
    ASSERT_EQ(refusals().size(), 2u);
    EXPECT_EQ(refusals()[1].code, err_code::ERR_INVALID_PARAME);
    EXPECT_EQ(exam->exam("exam").fight, 2) << "the claim changed nothing";

}

TEST_F(KungfuWorldTest, AWinTheOpponentsHitPointsContradictIsALoss) {
    features::challenges::challenge_request::enterKungfu();
    settle();
    fight(800, 120, true);
    ASSERT_TRUE(refusals().empty());
    EXPECT_EQ(exam->exam("exam").fight, 1);
    EXPECT_EQ(MilitaryInfo::Instance().KungfuInfo->enemy().hero_list().hero_list(0).hp(), 120)
        << "the opponent keeps what it had left";
    EXPECT_TRUE(isOpen("panels/BattleLosePopup"));
}

TEST_F(KungfuWorldTest, AResetIsSoldOnlyWhenNoneIsLeftWhilePurchasesLastForItsPrice) {
    namespace mp = module_props;
    auto gold = [this] { return gameWorld->account("exam")->values[mp::NUMERICAL_GOLD]; };
    // The exam activity counts for a player of its level.
    app::PlayerData::Instance().level = 100;
    features::challenges::challenge_request::enterKungfu();
    settle();
    const int64_t before = gold();
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.left_buy_reset_num, 1);
    EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.buy_reset_num_cost, 30);

    struct Step {
        const char* what;
        bool resetFirst;           // spend the reset left before buying
        std::int32_t refusedWith;  // 0: sold
    };
    const Step steps[] = {
        {"a reset is still left", false, err_code::ERR_INVALID_PARAME},
        {"none left, one purchase left", true, 0},
        {"none left, no purchase left", true, err_code::ERR_KUNGFU_RESET_NOT_ENOUGH},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.resetFirst) {
            features::challenges::challenge_request::resetMilitaryInfo();
            settle();
        }
        const size_t refused = refusals().size();
        const auto resets = exam->exam("exam").resets;
        features::challenges::challenge_request::militaryBuyResetNum();
        settle();
        if (step.refusedWith != 0) {
            ASSERT_EQ(refusals().size(), refused + 1);
            EXPECT_EQ(refusals().back().code, step.refusedWith);
            EXPECT_EQ(exam->exam("exam").resets, resets) << "a refusal changes nothing";
        } else {
            ASSERT_EQ(refusals().size(), refused) << refusals().back().why;
            EXPECT_EQ(exam->exam("exam").resets, 1);
            EXPECT_EQ(gold(), before - 30);
            // The reply's counters, and the resets left as the exam activity's count.
            EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.remain_reset_num2, 1);
            EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.left_buy_reset_num, 0);
            EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.remain_reset_num(), 1);
        }
    }
    EXPECT_EQ(gold(), before - 30) << "paid once";
}

TEST_F(KungfuWorldTest, CureCountsAreSoldForGoldUpToTheDaysLimit) {
    namespace mp = module_props;
    const testserver::KungfuWorldSettings settings;
    auto gold = [this] { return gameWorld->account("exam")->values[mp::NUMERICAL_GOLD]; };
    auto setGold = [this](int64_t amount) {
        gameWorld->editAccount("exam", [&](testserver::PlayerState& p) { p.values[mp::NUMERICAL_GOLD] = amount; });
    };
    features::challenges::challenge_request::enterKungfu();
    settle();
    ASSERT_EQ(MilitaryInfo::Instance().BaseInfo.remain_cure_num, settings.cures);

    struct Step {
        const char* what;
        int64_t goldHeld;
        std::int32_t refusedWith;  // 0: sold
    };
    const Step steps[] = {
        {"too little gold", settings.cureBuyPrice - 1, err_code::ERR_GOLD_NOT_ENOUGH},
        {"the first count", settings.cureBuyPrice, 0},
        {"the second count", settings.cureBuyPrice + 5, 0},
        {"past the day's limit", 1000, err_code::ERR_KUNGFU_BUY_CURE_NUM_NOT_ENOUGH},
    };
    std::int32_t bought = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        setGold(step.goldHeld);
        const size_t refused = refusals().size();
        const auto cures = exam->exam("exam").cures;
        const auto cachedCures = MilitaryInfo::Instance().BaseInfo.remain_cure_num;
        features::challenges::challenge_request::militaryBuyCure();
        settle();
        if (step.refusedWith != 0) {
            ASSERT_EQ(refusals().size(), refused + 1);
            EXPECT_EQ(refusals().back().code, step.refusedWith);
            EXPECT_EQ(exam->exam("exam").cures, cures) << "a refusal changes nothing";
            EXPECT_EQ(exam->exam("exam").curesBought, bought);
            EXPECT_EQ(gold(), step.goldHeld);
            EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.remain_cure_num, cachedCures);
        } else {
            ASSERT_EQ(refusals().size(), refused) << refusals().back().why;
            ++bought;
            EXPECT_EQ(exam->exam("exam").cures, cures + 1);
            EXPECT_EQ(gold(), step.goldHeld - settings.cureBuyPrice);
            EXPECT_EQ(MilitaryInfo::Instance().BaseInfo.remain_cure_num, cures + 1)
                << "the reply's cures left reach the cache";
        }
    }

    // A reset starts the ladder again but not the day: the counts bought stay bought.
    app::PlayerData::Instance().level = 100;
    features::challenges::challenge_request::resetMilitaryInfo();
    settle();
    EXPECT_EQ(exam->exam("exam").curesBought, settings.cureBuys);
}

}  // namespace
}  // namespace challengetest
