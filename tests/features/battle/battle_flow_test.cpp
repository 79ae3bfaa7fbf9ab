// Whole battles through the hand-over: a live battle the test server starts, played frame by
// frame to its end and its campaign result checked by the server; the same battle skipped, also
// in the pause after a won wave; a replay of a finished report; auto, speed and pause; and
// records that cannot be played.
#include <gtest/gtest.h>

#include "features/battle/fanimation.h"
#include "core/msg_id.h"
#include "engine/services.h"
#include "net/net_game_receive.h"
#include "net/net_manager.h"
#include "net/net_services.h"
#include "protocol/module_battle.pb.h"
#include "protocol/module_core.pb.h"
#include "testing/server/net_connect.h"
#include "testing/server/test_server.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using features::battle::Fight;
using features::battle::FightData;
using kit::Hero;
using kit::Square;

// Three waves, six against two or three; anger never fills, so every run of the report draws the
// same commands (the skip, the playback and an independent engine agree step for step).
module_fight::PBFightReport threeWaves() {
    // Lambda parameters are position, hero index, life and attack; the rest of the set-up is the
    // same for both sides.
    auto hero = [](int32_t point, int32_t index, int32_t life, int32_t atk) {
        return Hero(point, index).life(life).atk(atk).skills(kit::ids::kCommon).anger(0, 1000000);
    };
    Square own;
    for (int p = 0; p < 6; ++p) own.heroes.push_back(hero(p, 1 + p, 3000, 400));
    kit::ReportBuilder builder;
    builder.src(own.withOwner(123456));
    // Hero indices run on from the six own heroes (1 to 6) and are not reset between waves, so no
    // two heroes in the report share one: the waves get 7-8, 9-11 and 12-13.
    int32_t index = 7;
    for (int w = 0; w < 3; ++w) {
        Square enemies;
        // 2 + w % 2 gives waves of 2, 3 and 2 enemies.
        for (int p = 0; p < 2 + w % 2; ++p) enemies.heroes.push_back(hero(p, index++, 700, 150));
        // The last argument is false for the first wave and true for the two that follow it; the
        // owners are 900, 901 and 902.
        builder.dec(enemies.withOwner(900 + w)).wave(0, w, w > 0);
    }
    return builder.verify(1, 77, 42, 5).build();
}

// Fixture with two engines that must agree: `playing` is installed as the live engine and is
// stepped by the battle under test, while `reference` works out the same report on its own to give
// the expected digest and death counts. Results reach the tests through `results`, `stars` and the
// counters in `handOver`.
class BattleFlowTest : public ViewTest {
protected:
    BattleFlowTest() {
        // The network manager, its handlers and its services are process-wide, so they are cleared
        // before this test sets its own, or state from an earlier test would carry over.
        net::NetManager::clearInstance();
        net::NetGameReceive::clearInstalledHandlers();
        net::resetNetServices();
        net::netServices().isProtoInited = [] { return true; };
        net::netServices().isIconInited = [] { return true; };
        // Both engines get the same fallback for their random source; with different values their
        // digests could part even on the same report.
        playing.random.setFallback(0);
        reference.random.setFallback(0);
        features::battle::setLiveEngine(playing.manager.get());
        features::battle::installBattlePresentation();
        installCampaignRoute();
        // The handler is registered by address, so `handOver` has to be a member that lives as
        // long as the fixture and not a local.
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::FIGHT_START, &handOver);
        core::MsgManager::Instance().AddMsgHandler(core::MsgID::FIGHT_END, &handOver);
    }
    // The body runs before the members are destroyed, so the services are reset while the engines,
    // the server and `handOver` still exist.
    ~BattleFlowTest() override {
        engine::resetAllServices();
        engine::Log::setConsoleOutput(true);
    }

    // The start-up component's part: FIGHT_START and FIGHT_END to the hand-over.
    struct HandOver : core::IMsgHandler {
        // Whatever is not FIGHT_START is taken as an end, which holds because the constructor
        // registers this handler for just these two ids. The counter goes up before the call, so
        // it counts messages received, whatever the hand-over makes of them.
        void HandleMessage(int32_t id, const core::BundlePtr& bundle) override {
            if (id == core::MsgID::FIGHT_START) {
                ++starts;
                app::StartFight(bundle);
            } else {
                ++ends;
                app::EndFight(bundle);
            }
        }
        int starts = 0;
        int ends = 0;
    } handOver;

    // A campaign result as the campaign's route sends it: returncode, stars, the reports and
    // the engine's verification block.
    void installCampaignRoute() {
        // The route is set for the Normal type alone. A battle of another type leaves `results`
        // and `stars` empty, which the replay test relies on.
        FightData::Instance().setEndRoute(FightData::Normal, [this](const FightData::EndContext& c) {
            module_battle::PBMsgPassBattle pass;
            pass.set_returncode(c.isWin ? 0 : -1);
            pass.set_result_star(c.star);
            // Without a report the list stays empty, and the check in expectPassBattle then
            // answers "no reports".
            if (c.report) *pass.mutable_report_list() = *c.report;
            // The digest is read from the live engine at the moment the battle ends, so it
            // reflects the steps the playback or the skip really took.
            features::battle::liveEngine().GetFightVerifyPB(*pass.mutable_fight_verify());
            net::NetManager::Instance().SendPbNetMessage(module_battle::ID_C2S_PASS_BATTLE, pass);
            // The outcome is recorded before the end is posted, so whatever that call sets off
            // already finds `results` filled. A wait on `results` may therefore finish before the
            // scene is torn down.
            results.push_back(c.isWin ? "win" : "loss");
            stars.push_back(c.star);
            features::battle::postFightEndNow();
        });
    }

    // A failed ASSERT returns from this helper only, not from the test that called it; callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop there. The same goes for startLive.
    void connect() {
        ASSERT_TRUE(testserver::connectNetManager(server));
        net::NetManager::Instance().Update(kDt);
    }
    // One frame of the client: the network, then the world.
    void pump(double dt = kDt) {
        // The network goes first so that a message handled in this frame can already affect the
        // world's step in the same frame.
        net::NetManager::Instance().Update(dt);
        world.runFrames(1, dt);
    }
    // `waitMs`: how long each frame may wait for the server's bytes.
    bool pumpUntil(const std::function<bool()>& pred, int limit = 30000, double dt = kDt,
                   int waitMs = 0) {
        // The predicate is tested before each frame, so a condition that already holds costs no
        // frame. N frames mean N + 1 calls, which matters to predicates that count.
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            // The server answers in real time while frames run as fast as the machine allows.
            // Without this wait a limit of 400 frames could be used up before the bytes arrive;
            // with 10 ms a frame it stretches to about four seconds.
            if (waitMs > 0) net::NetManager::Instance().socket().waitReadable(waitMs);
            pump(dt);
        }
        // One last test, so that a condition met by the final allowed frame still counts.
        return pred();
    }
    // What an independent engine computes for the report: the digest and the outcome.
    module_fight::PBFightVerify expectedVerify(const module_fight::PBFightReport& report,
                                               module_fight::PBFightEndReportList* list = nullptr) {
        // The provider is bound to the reference engine, so working out the expectation leaves the
        // playing one untouched.
        battle::FightReportProvider provider(report, std::nullopt, *reference.manager);
        module_fight::PBFightEndReportList ends;
        battle::FightReportReader::read(provider, ends);
        if (list) *list = ends;
        module_fight::PBFightVerify verify;
        // The verification block is taken after the read has gone through the report. The engine
        // also keeps its death counts from this run, which the skip test compares later.
        reference.manager->GetFightVerifyPB(verify);
        return verify;
    }
    // Sends the debug fight and pumps until the playback runs (or until `until` holds).
    void startLive(const module_fight::PBFightReport& report,
                   std::function<bool()> until = nullptr) {
        module_fight::PBMsgRoleFightWithNPC res;
        *res.mutable_fight_report() = report;
        server.send(module_core::ID_ROLE_FIGHT_WITH_NPC_DEBUG, res);
        // By default the wait ends once a fight exists and has its animation. A record that never
        // gets that far needs its own condition, as the test for unplayable records passes.
        if (!until) until = [] { return Fight::current() && Fight::current()->animation(); };
        ASSERT_TRUE(pumpUntil(until, 400, kDt, 10))
            << "starts " << handOver.starts << " root "
            << (features::battle::Battle3DRoot::Instance() != nullptr) << " level "
            << world.levels().currentLevel();
    }
    // The server checks the campaign result against its own computation.
    void expectPassBattle(const module_fight::PBFightVerify& verify, int32_t returncode) {
        // Register this before the battle can end. The lambda copies `verify` and `returncode`
        // because it runs when the frame arrives, long after this function has returned. An empty
        // string means the frame is accepted; other text is the reason it is not.
        server.expect(module_battle::ID_C2S_PASS_BATTLE,
                      [verify, returncode](const testserver::ClientFrame& frame) -> std::string {
                          auto pass = frame.as<module_battle::PBMsgPassBattle>();
                          if (!pass) return "PassBattle did not decode";
                          if (pass->returncode() != returncode) return "wrong returncode";
                          if (pass->fight_verify().key() != verify.key() ||
                              pass->fight_verify().key_string() != verify.key_string())
                              return "digest differs: " + pass->fight_verify().key() + " vs " +
                                     verify.key();
                          if (pass->report_list().end_report_size() == 0) return "no reports";
                          return {};
                      });
    }
    FightData& data() { return FightData::Instance(); }

    kit::Engine playing;
    kit::Engine reference;
    testserver::TestServer server;
    std::vector<std::string> results;
    std::vector<int32_t> stars;
};

TEST_F(BattleFlowTest, ALiveBattlePlaysFrameByFrameToItsEndAndReportsTheDigest) {
    const auto report = threeWaves();
    const module_fight::PBFightVerify verify = expectedVerify(report);
    // If the expected digest were empty, an empty one from the playback would match it and the
    // comparison would prove nothing.
    ASSERT_FALSE(verify.key().empty());
    server.awaitConnection();
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(startLive(report));
    expectPassBattle(verify, 0);
    EXPECT_EQ(data().battleId, 0);
    EXPECT_EQ(data().fightType, FightData::Normal);

    // Gathers the distinct opponent ids seen while fighting; a set, since the same id comes up on
    // frame after frame. Three waves must leave three entries.
    std::set<int32_t> waves;
    int frames = 0;
    ASSERT_TRUE(pumpUntil([&] {
        ++frames;
        if (data().IsFighting) waves.insert(data().decId);
        return !results.empty();
    }));
    EXPECT_EQ(results, std::vector<std::string>{"win"});
    EXPECT_EQ(waves.size(), 3u);
    EXPECT_GT(frames, 600) << "every section is animated";
    // rfind with position 0 matches only at the start of the line, so this counts the HUD lines
    // that begin with "loop".
    EXPECT_GT(std::count_if(hud.begin(), hud.end(),
                            [](const std::string& l) { return l.rfind("loop", 0) == 0; }),
              10);
    // The hand-over tears the battle scene down.
    ASSERT_TRUE(
        pumpUntil([] { return features::battle::Battle3DRoot::Instance() == nullptr; }, 100));
    EXPECT_EQ(handOver.ends, 1);
    EXPECT_EQ(data().battleId, -1);
    // The check of the result runs as the server handles the frame, so wait for it to be idle
    // before reading its failures.
    ASSERT_TRUE(server.waitIdle());
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(server.failures().empty()) << server.failures().front();
}

TEST_F(BattleFlowTest, TheSameBattleSkippedEndsInTheSameFrameWithTheSameDigest) {
    const auto report = threeWaves();
    const module_fight::PBFightVerify verify = expectedVerify(report);
    server.awaitConnection();
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(startLive(report));
    expectPassBattle(verify, 0);
    // Wait until the playback is in its sections, so that the skip cuts into a running battle and
    // not into its opening.
    ASSERT_TRUE(pumpUntil(
        [] {
            return Fight::current()->animation()->phase() ==
                   features::battle::FAnimation::Phase::Sections;
        },
        2000));
    Fight::current()->setSkipFight(true);
    // No frame is pumped between the skip and this check: setSkipFight has to work out the rest
    // and run the end route before it returns.
    EXPECT_EQ(results, std::vector<std::string>{"win"});
    EXPECT_EQ(Fight::current()->animation(), nullptr);
    EXPECT_DOUBLE_EQ(world.time().timeScale(), 1.0);
    // A late outcome of the dropped playback changes nothing.
    for (int i = 0; i < 200; ++i) pump();
    EXPECT_EQ(results.size(), 1u);
    ASSERT_TRUE(server.waitIdle());
    EXPECT_TRUE(server.failures().empty()) << server.failures().front();
}

TEST_F(BattleFlowTest, ASkipInThePauseAfterAWonWaveNeverStepsThatWaveAgain) {
    const auto report = threeWaves();
    module_fight::PBFightEndReportList ends;
    const module_fight::PBFightVerify verify = expectedVerify(report, &ends);
    server.awaitConnection();
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_NO_FATAL_FAILURE(startLive(report));
    expectPassBattle(verify, 0);
    // In this phase the wave's outcome is already in the engine. Stepping the wave again would
    // count its deaths twice and change the digest.
    ASSERT_TRUE(pumpUntil([] {
        return Fight::current()->animation()->phase() ==
               features::battle::FAnimation::Phase::WaveWon;
    }));
    Fight::current()->setSkipFight(true);
    EXPECT_EQ(results, std::vector<std::string>{"win"});
    // Deaths are counted once: the playing engine agrees with the independent one.
    EXPECT_EQ(playing.manager->srcHeroDieCount(), reference.manager->srcHeroDieCount());
    EXPECT_EQ(playing.manager->decHeroDieCount(), reference.manager->decHeroDieCount());
    // The stars sent by the route must match those worked out from the reference engine's own-side
    // deaths.
    EXPECT_EQ(stars, std::vector<int32_t>{
                         FightData::starsFor(true, reference.manager->srcHeroDieCount(), 0)});
    ASSERT_TRUE(server.waitIdle());
    EXPECT_TRUE(server.failures().empty()) << server.failures().front();
}

TEST_F(BattleFlowTest, AReplayOfAFinishedReportEndsWithoutAResultRequest) {
    const auto report = threeWaves();
    module_fight::PBFightEndReportList ends;
    // Only the list of end reports is wanted here; the returned digest is not used.
    expectedVerify(report, &ends);
    // Guards the end_report(0) below, which needs at least one entry.
    ASSERT_GE(ends.end_report_size(), 1);
    server.awaitConnection();
    ASSERT_NO_FATAL_FAILURE(connect());
    module_fight::PBMsgS2CLoadFightReport res;
    res.set_report_id(5);
    *res.mutable_report() = ends.end_report(0);
    server.send(module_core::ID_S2C_LOAD_FIGHT_REPORT2, res);
    ASSERT_TRUE(pumpUntil([] { return Fight::current() && Fight::current()->animation(); }, 400,
                          kDt, 10));
    EXPECT_TRUE(data().isBattleReplay);
    EXPECT_EQ(data().fightType, FightData::ServerFight);
    // Waits on the end message and not on `results`, which stays empty for this fight type.
    ASSERT_TRUE(pumpUntil([this] { return handOver.ends == 1; }));
    EXPECT_TRUE(results.empty());  // no campaign route for a server report
    EXPECT_GT(std::count(hud.begin(), hud.end(), "loop 1"), 0);
    // A few more frames give a wrongly sent result the chance to reach the server before its
    // frames are searched.
    for (int i = 0; i < 10; ++i) pump();
    for (const auto& frame : server.frames())
        EXPECT_NE(frame.id, module_battle::ID_C2S_PASS_BATTLE);
}

// Counts how long a replay takes at a speed, with a pause in the middle.
TEST_F(BattleFlowTest, SpeedAndPause) {
    const auto report = threeWaves();
    module_fight::PBFightEndReportList ends;
    expectedVerify(report, &ends);
    // Plays the first end report once through a new provider and returns the frames needed to
    // reach the end. Frames spent starting, reaching the pause point and pausing are not in the
    // count.
    auto framesToEnd = [&](double speed, int pauseFrames) {
        auto provider = std::make_shared<battle::FightReportReplayProvider>(ends.end_report(0));
        core::MsgManager::Instance().SendMsg(
            core::MsgID::FIGHT_START,
            features::battle::startBundle(provider, -1, FightData::ServerFight, true));
        EXPECT_TRUE(pumpUntil([] { return Fight::current() && Fight::current()->animation(); }, 400));
        core::TimeScaleManager::Instance()->ChangeFightSpeed(speed);
        // `handOver.ends` keeps growing over the runs, so the end is recognised as a rise above
        // this value: 0 before the first run, 1 before the second.
        const int before = handOver.ends;
        int count = 0;
        if (pauseFrames > 0) {
            EXPECT_TRUE(pumpUntil([] {
                return Fight::current()->animation()->phase() ==
                       features::battle::FAnimation::Phase::Sections;
            }));
            const size_t seen = hud.size();
            // Frames are still pumped at scale 0, so an unchanged HUD shows that the battle stood
            // still, not that the loop did.
            core::TimeScaleManager::Instance()->ChangeTimeScale(0);
            for (int i = 0; i < pauseFrames; ++i) pump();
            EXPECT_EQ(hud.size(), seen);  // nothing moves while paused
            core::TimeScaleManager::Instance()->ResetToFightSpeed();
        }
        EXPECT_TRUE(pumpUntil([&] {
            ++count;
            return handOver.ends > before;
        }));
        // The end message comes before the scene is gone. Waiting here lets the next call start
        // without the old battle in its way.
        EXPECT_TRUE(
            pumpUntil([] { return features::battle::Battle3DRoot::Instance() == nullptr; }, 100));
        return count;
    };
    const int normal = framesToEnd(1, 0);
    const int fast = framesToEnd(2, 0);
    // Half the frames would be ideal, but some may not scale, so the bound is looser: for 1000
    // normal frames the fast run must stay under 750. The product is formed first, which keeps the
    // integer division from rounding 3 / 4 to 0.
    EXPECT_LT(fast, normal * 3 / 4);
    EXPECT_GT(framesToEnd(1, 300), 0);
}

TEST_F(BattleFlowTest, AutoReachesTheProviderAndArenaForcesIt) {
    const auto report = threeWaves();
    auto provider = std::make_shared<battle::FightReportProvider>(report, std::nullopt,
                                                                  *playing.manager);
    // The type has to be set before InitFightData, since that is the call after which the forced
    // auto is expected.
    data().fightType = FightData::Arena;
    features::battle::createBattleScene();
    frames(1);
    bool ready = false;
    Fight::current()->InitFightData(provider, [&ready] { ready = true; });
    EXPECT_TRUE(features::battle::BattleView::Instance().autoFight);  // forced for the scripts
    EXPECT_FALSE(Fight::current()->getAuto());             // the player's choice stays
    Fight::current()->setAuto(true);
    EXPECT_TRUE(Fight::current()->getAuto());
    // An explicit switch-off by the player also clears the view's flag, even in the arena.
    Fight::current()->setAuto(false);
    EXPECT_FALSE(features::battle::BattleView::Instance().autoFight);
    // The ready callback must have run by now although no frame was pumped after InitFightData.
    EXPECT_TRUE(ready);
}

TEST_F(BattleFlowTest, RecordsThatCannotBePlayedEndAsFailures) {
    // No waves at all.
    module_fight::PBFightReport empty = kit::ReportBuilder().src(Square{Hero(0, 1)}).build();
    server.awaitConnection();
    ASSERT_NO_FATAL_FAILURE(connect());
    // No animation is expected for this record, so the wait is for the result of the end route
    // instead.
    ASSERT_NO_FATAL_FAILURE(startLive(empty, [this] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<std::string>{"loss"});
    EXPECT_TRUE(log.contains("the battle record has no wave to play"));

    // Skipping one computes nothing and ends as a failure too.
    results.clear();
    // The scene of the first failure must be gone before another is created below.
    ASSERT_TRUE(
        pumpUntil([] { return features::battle::Battle3DRoot::Instance() == nullptr; }, 100));
    features::battle::createBattleScene();
    frames(1);
    auto provider = std::make_shared<battle::FightReportProvider>(empty, std::nullopt,
                                                                  *playing.manager);
    // Sets the type back to Normal so that the end goes through the campaign route and shows up in
    // `results`.
    data().SetFightData(core::Bundle::create(), 1, FightData::Normal, false);
    Fight::current()->InitFightData(provider, nullptr);
    Fight::current()->setSkipFight(true);
    EXPECT_EQ(results, std::vector<std::string>{"loss"});
    Fight::current()->setSkipFight(true);  // a second skip after the end sends nothing more
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace viewtest
