// The battle driver: waves over formations built once, end reports, totals, the verification
// block and its digest, and the handling of inconsistent reports.
#include <gtest/gtest.h>

#include "battle/logic/fight_manager.h"
#include "battle/logic/fight_md5.h"
#include "battle/logic/square.h"
#include "engine/log.h"
#include "test_kit.h"

namespace {

using battle::Ret;
using kit::Hero;
using kit::ReportBuilder;
using kit::Square;
namespace ids = kit::ids;
namespace pb = module_fight;

// The first two are the well-known MD5 answers for the empty text and "abc", in upper case. The
// third is the verification text that the two-wave battle below must produce, so a mismatch there
// can be told apart: digest right but text wrong, or the other way round.
TEST(Digest, KnownAnswers) {
    EXPECT_EQ(battle::md5UpperHex(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(battle::md5UpperHex("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(battle::md5UpperHex("abc;123456;1700000000;1001:2002:;true;8;42"),
              "687C588F81D620CDC83E9473FED03115");
}

// An enemy that dies in `rounds` rounds to a source fighter that strikes first each round.
Square enemy(int32_t owner, int32_t rounds) {
    // Life is 100 for each round and the source does 100 a turn, so 3 rounds mean 300. Both owners
    // used here, 1001 and 2002, are multiples of 7, so both get the number 10.
    return Square{Hero(0, 10 + owner % 7).life(100 * rounds).atk(1).skills(ids::kCommon)}.withOwner(
        owner);
}

// A battle of two waves with known results: 3 rounds and 5 rounds, both won. The report is kept as
// a member so that a test can start the same battle again on the same driver. The "abc" given to
// the engine is the agreed word that opens the verification text.
struct TwoWaves {
    kit::Engine e{kit::canonicalLines(), "abc"};
    pb::PBFightReport report;
    TwoWaves(int32_t verifyType, int32_t sendKey) {
        // With draws falling back to 0 the hits don't depend on chance, and the number of rounds
        // is fixed.
        e.random.setFallback(0);
        // Source strikes 100 a turn first; wave 1 needs 3 rounds, wave 2 (target reached in
        // round 5 by the last turn, lower power) 5 rounds.
        report =
            ReportBuilder()
                .src(Square{Hero(0, 1).life(100000).atk(100).skills(ids::kCommon)}.withPower(5))
                .dec(enemy(1001, 3).withPower(1))
                .dec(enemy(2002, 5).withPower(1))
                .wave(0, 0)
                .wave(0, 1, true)
                .verify(verifyType, 1700000000, 42, sendKey)
                .build();
        // Becomes the second field of the verification text, after the agreed word.
        e.roleId = 123456;
        e.manager->InitFightMsg(report);
    }
    // Plays waves for as long as InitFight finds another one and returns the result of the last.
    // If no wave starts, the result stays Error, so a test can't mistake that for a win.
    Ret playAll() {
        pb::PBClientSquareAll all;
        int32_t s = 0, d = 0;
        Ret last = Ret::Error;
        while (e.manager->InitFight(all, s, d) == 0) e.runWave(&last);
        return last;
    }
};

TEST(Verify, TwoWavesGiveTheTargetTextAndTheRoundTotal) {
    TwoWaves t(1, 1);
    ASSERT_EQ(t.playAll(), Ret::Win);
    EXPECT_EQ(t.e.manager->verify().targetList(), (std::vector<int32_t>{1001, 2002}));
    pb::PBFightVerify v;
    t.e.manager->GetFightVerifyPB(v);
    // The index is the total of the rounds over both waves, 3 + 5 = 8, and it reappears in the
    // text before the closing 42.
    EXPECT_EQ(v.index(), 8);
    EXPECT_EQ(v.fight_result(), 1);
    EXPECT_EQ(v.key_string(), "abc;123456;1700000000;1001:2002:;true;8;42");
    EXPECT_EQ(v.key(), "687C588F81D620CDC83E9473FED03115");
    EXPECT_FALSE(v.has_fight_num());
    EXPECT_FALSE(v.has_src_die());
    EXPECT_EQ(t.e.manager->endReports().size(), 2u);
}

TEST(Verify, ThePlainTextIsLoggedWithoutTheAgreedWord) {
    TwoWaves t(1, 0);
    t.playAll();
    // Created only after the battle, so it holds just what building the verification block logs.
    engine::LogCapture capture;
    pb::PBFightVerify v;
    t.e.manager->GetFightVerifyPB(v);
    EXPECT_TRUE(capture.contains("fight verify text : ***;123456;1700000000;1001:2002:;true;8;42"));
    EXPECT_FALSE(capture.contains("abc;"));
    // With sendKey 0 the text isn't sent, but the digest still is: 32 hexadecimal digits.
    EXPECT_FALSE(v.has_key_string());
    EXPECT_EQ(v.key().size(), 32u);
}

TEST(Verify, NoDigestUnlessAskedFor) {
    TwoWaves t(0, 1);
    t.playAll();
    pb::PBFightVerify v;
    t.e.manager->GetFightVerifyPB(v);
    // The field is set but empty, which is different from leaving it out. The round total and the
    // result are filled in all the same.
    EXPECT_TRUE(v.has_key());
    EXPECT_EQ(v.key(), "");
    EXPECT_EQ(v.key_string(), "");
    EXPECT_EQ(v.index(), 8);
    EXPECT_EQ(v.fight_result(), 1);
}

TEST(Verify, SteppingAnEndedWaveRecordsNothingMore) {
    TwoWaves t(1, 1);
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    ASSERT_EQ(t.e.manager->InitFight(all, s, d), 0);
    Ret r{};
    t.e.runWave(&r);
    ASSERT_EQ(r, Ret::Win);
    // Remembered to show that the extra steps below strike nobody.
    const auto lifeAfter = t.e.manager->logic().GetHeroByIndex(1)->CurArmy();
    // A skip pressed in the pause after the wave steps again.
    for (int i = 0; i < 3; ++i) {
        pb::PBCmdAct again;
        // An ended wave answers with its old result and an empty command list.
        EXPECT_EQ(t.e.manager->RequestCommand(again), Ret::Win);
        EXPECT_TRUE(again.cmd_list().empty());
    }
    EXPECT_EQ(t.e.manager->verify().targetList().size(), 1u);
    // Still the 3 rounds of the first wave. Had the extra steps counted, the round total in the
    // digest text would be wrong.
    EXPECT_EQ(t.e.manager->verify().loop(), 3);
    EXPECT_EQ(t.e.manager->endReports().size(), 1u);
    EXPECT_EQ(t.e.manager->endReports()[0].command().all_cmd_list().all_cmd_list_size(), 6);
    EXPECT_EQ(t.e.manager->logic().GetHeroByIndex(1)->CurArmy(), lifeAfter);
}

TEST(Driver, AReportWithoutWavesIsAFailure) {
    kit::Engine e;
    engine::LogCapture capture;
    const auto report = ReportBuilder().src(Square{Hero(0, 1)}).dec(Square{Hero(0, 2)}).build();
    e.manager->InitFightMsg(report);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "no waves"));
    pb::PBClientSquareAll all;
    // Values other than 0, so that the reset of s by the failing call can be seen.
    int32_t s = 5, d = 5;
    EXPECT_EQ(e.manager->InitFight(all, s, d), -1);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e.manager->CurIndex(), -1);
    pb::PBCmdAct step;
    // Stepping without a started wave is answered with Error, and the verification block then
    // reports 0, not a win.
    EXPECT_EQ(e.manager->RequestCommand(step), Ret::Error);
    pb::PBFightVerify v;
    e.manager->GetFightVerifyPB(v);
    EXPECT_EQ(v.fight_result(), 0);
}

TEST(Driver, InconsistentControlsEndTheBattleWithADiagnostic) {
    kit::Engine e;
    e.random.setFallback(0);
    const auto report = ReportBuilder()
                            .src(Square{Hero(0, 1)})
                            .dec(Square{Hero(0, 2)})
                            .wave(0, 3)
                            .dropLists(0)
                            .build();
    e.manager->InitFightMsg(report);
    // Created after InitFightMsg, so the diagnostic must come from starting the wave: wave 0 asks
    // for target formation 3 and the report has only formation 0.
    engine::LogCapture capture;
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    EXPECT_EQ(e.manager->InitFight(all, s, d), -1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "wave 0 names formations 0 and 3"));
    // The failed start leaves no current wave behind.
    EXPECT_EQ(e.manager->CurIndex(), -1);
}

TEST(Driver, EmptyTargetListIsLoggedAndDropListsFollowTheWaves) {
    kit::Engine e;
    engine::LogCapture capture;
    e.manager->InitFightMsg(ReportBuilder().src(Square{Hero(0, 1)}).wave(0, 0).build());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "dec square is empty"));

    // Two waves but a drop list for the first one only. Attack 1000 against a life of 10 gets
    // through the first wave quickly.
    kit::Engine f;
    f.random.setFallback(0);
    const auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(100000).atk(1000).skills(ids::kCommon)}.withPower(9))
            .dec(Square{Hero(0, 2).life(10)})
            .dec(Square{Hero(0, 3).life(10)})
            .wave(0, 0)
            .wave(0, 1)
            .dropLists(1)
            .build();
    f.manager->InitFightMsg(report);
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    ASSERT_EQ(f.manager->InitFight(all, s, d), 0);
    EXPECT_TRUE(all.has_drop_list());
    f.runWave();
    // Leaves only the messages of the second start to be checked.
    capture.clear();
    ASSERT_EQ(f.manager->InitFight(all, s, d), 0);
    // The same message object held the first wave's list, so InitFight must also clear what an
    // earlier call put there.
    EXPECT_FALSE(all.has_drop_list());
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "wave 1 has no drop list"));

    // Without drop lists in the report the field is left unset as well.
    kit::Engine g;
    g.manager->InitFightMsg(
        ReportBuilder().src(Square{Hero(0, 1)}).dec(Square{Hero(0, 2)}).wave(0, 0).build());
    ASSERT_EQ(g.manager->InitFight(all, s, d), 0);
    EXPECT_FALSE(all.has_drop_list());
}

TEST(Driver, AFighterOutsideThePointsStopsTheFormationBeforePowerAndOwner) {
    kit::Engine e;
    engine::LogCapture capture;
    const auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1), Hero(7, 2), Hero(2, 3)}.withPower(44).withOwner(9))
            .dec(Square{Hero(0, 4)})
            .wave(0, 0)
            .build();
    e.manager->InitFightMsg(report);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "point 7"));
    const battle::CSquare& src = *e.manager->srcSquares()[0];
    EXPECT_NE(src.GetSquareHero(0), nullptr);
    // The fighter at point 2 is fine in itself, but it comes after the one at point 7 and is no
    // longer read. The one before, at point 0, stays.
    EXPECT_EQ(src.GetSquareHero(2), nullptr);
    // Power and owner would be 44 and 9; they are read after the fighters, so they keep 0.
    EXPECT_EQ(src.power, 0);
    EXPECT_EQ(src.OwnerID(), 0);
    // The count comes from the report's list and not from the fighters placed: three were listed,
    // one stands.
    EXPECT_EQ(e.manager->fight_result.SrcNum(), 3);
}

TEST(Driver, AFormationUsedTwiceKeepsLifeAndAnger) {
    kit::Engine e;
    e.random.setFallback(0);
    const auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1)
                            .life(1000)
                            .atk(100)
                            .skills(ids::kCommon)
                            .attr(pb::EM_BE_DAMAGE_ANGER_BACK, 5)}
                     .withPower(1))
            .dec(Square{Hero(0, 2).life(200).atk(100).skills(ids::kCommon)}.withPower(9))
            .dec(Square{Hero(0, 3).life(100).atk(100).skills(ids::kCommon)}.withPower(9))
            .wave(0, 0)
            .wave(0, 1)
            .build();
    e.manager->InitFightMsg(report);
    pb::PBClientSquareAll all;
    int32_t s = 0, d = 0;
    ASSERT_EQ(e.manager->InitFight(all, s, d), 0);
    Ret r{};
    // The enemy has the higher power and strikes first. Its 200 life lasts two source turns, so it
    // gets two hits in, not one.
    e.runWave(&r);
    ASSERT_EQ(r, Ret::Win);
    const battle::CSquareHero* hero = e.manager->srcSquares()[0]->GetSquareHero(0);
    // Two hits of 100 on a maximum of 1000: 2000 > 1000, so 2 * 5 anger each.
    EXPECT_EQ(hero->CurArmy(), 800);
    EXPECT_EQ(hero->Anger(), 20);
    ASSERT_EQ(e.manager->InitFight(all, s, d), 0);
    ASSERT_EQ(all.src().herolist_size(), 1);
    // The second wave starts from the formation as the first one left it, not from the report's
    // 1000.
    EXPECT_EQ(all.src().herolist(0).armycount(), 800);
    EXPECT_EQ(all.src().herolist(0).anger(), 20);
    EXPECT_EQ(d, 0);  // the second target formation has no owner id
}

TEST(Driver, DamageTotalsSplitAtTheSourceCount) {
    battle::CFightResult result;
    // The split is inclusive: index 3 is still a source fighter and index 4 is the first target.
    result.src_num = 3;
    result.SetResult(3, pb::Hurt, 100);
    result.SetResult(4, pb::Hurt, 50);
    // A cure must not enter either damage total, however large it is.
    result.SetResult(1, pb::Cure, 999);
    EXPECT_EQ(result.SrcGetDamage(), 100);
    EXPECT_EQ(result.SrcKillDamage(), 50);
}

TEST(Driver, ANewBattleForgetsTheLastOne) {
    TwoWaves t(1, 1);
    t.playAll();
    // The same report again on the same driver gives the same verification block.
    pb::PBFightVerify first;
    t.e.manager->GetFightVerifyPB(first);
    // The driver isn't cleared by hand in between; InitFightMsg has to drop the old targets,
    // rounds and reports.
    t.e.manager->InitFightMsg(t.report);
    t.playAll();
    pb::PBFightVerify second;
    t.e.manager->GetFightVerifyPB(second);
    EXPECT_EQ(first.SerializeAsString().size(), second.SerializeAsString().size());
    EXPECT_EQ(first.key(), second.key());
    EXPECT_EQ(first.index(), second.index());
    pb::PBFightEndReportList list;
    int32_t srcDie = -1, decDie = -1;
    t.e.manager->RequestFightReport(list, srcDie, decDie);
    // Two, not four: the reports of the first battle are gone.
    EXPECT_EQ(list.end_report_size(), 2);
    // One enemy falls in each wave. Both counters started at -1, so the 0 was written by the call.
    EXPECT_EQ(srcDie, 0);
    EXPECT_EQ(decDie, 2);
}

}  // namespace
