// Battle-record providers: the live provider over the engine, the replay provider over a
// finished report, card models, anger-skill request rules and the headless reader.
#include <gtest/gtest.h>

#include "battle/logic/layer_services.h"

#include "battle/logic/report_provider.h"
#include "engine/log.h"
#include "test_kit.h"

namespace {

using battle::FightReportProvider;
using battle::FightReportReader;
using battle::FightReportReplayProvider;
using battle::FSquare;
using battle::Ret;
using battle::SectionList;
using kit::Hero;
using kit::ReportBuilder;
using kit::Square;
namespace ids = kit::ids;
namespace pb = module_fight;

// Plays small battles through the live provider and finished reports through the replay provider,
// and checks the codes they answer with. In both, getSquare opens a battle and getSection then
// hands out its steps until an end code such as Win, Lose or WinEnd comes. The live tests build a
// kit::Engine first and give its manager to the provider, mostly with a random fallback of 0 that
// keeps the draws fixed. Building cards from a client formation and running a whole battle through
// the reader are checked as well.
pb::PBFightReport twoWaves() {
    // The source formation, owned by 7, meets two target formations: two heroes owned by 1001,
    // then one hero owned by 2002. With life 10 against attack 1000 they all fall, which makes the
    // 2 + 1 = 3 target deaths expected later. The true given to the second wave comes back as
    // bWalk.
    return ReportBuilder()
        .src(Square{Hero(0, 1).life(100000).atk(1000).skills(ids::kCommon)}.withPower(9).withOwner(
            7))
        .dec(Square{Hero(0, 2).life(10).drops(), Hero(1, 3).life(10)}.withOwner(1001))
        .dec(Square{Hero(0, 4).life(10).drops()}.withOwner(2002))
        .wave(0, 0)
        .wave(0, 1, true)
        .build();
}

TEST(LiveProvider, PlaysWaveAfterWaveThenAnswersError) {
    kit::Engine e;
    e.random.setFallback(0);
    FightReportProvider provider(twoWaves(), std::nullopt, *e.manager);
    EXPECT_EQ(provider.decs(), 2);
    EXPECT_TRUE(provider.isWalk());
    EXPECT_EQ(provider.heroIds(), (std::vector<int32_t>{10001, 10001, 10001, 10001}));
    EXPECT_EQ(provider.dropBoxes(), nullptr);
    for (int wave = 0; wave < 2; ++wave) {
        std::optional<FSquare> square;
        ASSERT_EQ(provider.getSquare(square), Ret::Success);
        ASSERT_TRUE(square);
        EXPECT_EQ(square->decId, wave == 0 ? 1001 : 2002);
        EXPECT_EQ(square->srcId, 7);
        EXPECT_EQ(square->bWalk, wave == 1);
        EXPECT_TRUE(square->bCardMovie);
        Ret r = Ret::Success;
        std::optional<SectionList> sections;
        // Repeated marks a step with nothing to show, so the loop goes on past it and expects
        // sections for Success alone. Win leaves the loop but still carries the sections of the
        // deciding step, so a caller must play them before it closes the wave.
        while ((r = provider.getSection(sections)) == Ret::Success || r == Ret::Repeated) {
            if (r == Ret::Success) {
                EXPECT_TRUE(sections);
            }
        }
        EXPECT_EQ(r, Ret::Win);
        EXPECT_TRUE(sections);
    }
    std::optional<FSquare> none;
    EXPECT_EQ(provider.getSquare(none), Ret::Error);
    EXPECT_FALSE(none);
    pb::PBFightEndReportList list;
    int32_t srcDie = -1, decDie = -1;
    EXPECT_EQ(provider.RequestFightReport(list, srcDie, decDie), 0);
    EXPECT_EQ(list.end_report_size(), 2);
    EXPECT_EQ(decDie, 3);
}

TEST(LiveProvider, DropsAreChosenByTheWaveNumber) {
    kit::Engine e;
    e.random.setFallback(0);
    // Wave 1 fights target formation 1 but, as the drops are kept by wave number, its drops are
    // those of target formation 0.
    auto report =
        ReportBuilder()
            .src(Square{Hero(0, 1).life(100000).atk(1000).skills(ids::kCommon)}.withPower(9))
            .dec(Square{Hero(0, 2).life(10).drops()})
            .dec(Square{Hero(0, 4).life(10).drops()})
            .wave(0, 1)
            .build();
    // The capture has to exist before the provider does, because the drop warning is logged while
    // the provider is being constructed.
    engine::LogCapture capture;
    FightReportProvider provider(report, std::vector<module_drop::PBDropList>(2), *e.manager);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "fight 0 hero at 2 drops"));
    ASSERT_NE(provider.dropBoxes(), nullptr);
    EXPECT_EQ(provider.dropBoxes()->size(), 2u);
    EXPECT_EQ(provider.getHeroDrop(2), nullptr);  // before the first wave
    std::optional<FSquare> square;
    ASSERT_EQ(provider.getSquare(square), Ret::Success);
    // Drops can be looked up once getSquare has opened a wave. The pair (0, 1) puts hero 4 on the
    // field, yet a drop is found for hero 2 and none for hero 4, because wave number 0 reads the
    // drops of target formation 0.
    ASSERT_NE(provider.getHeroDrop(2), nullptr);
    EXPECT_EQ(provider.getHeroDrop(2)->props_list(0).props_id(), 2);
    EXPECT_EQ(provider.getHeroDrop(4), nullptr);
}

TEST(LiveProvider, LostAndRepeatedStepsCarryNoSections) {
    auto lines = kit::canonicalLines();
    lines.push_back(kit::skillLine(
        30,
        {kit::group("skill_target_des_one",
                    {kit::action("insert_buff",
                                 {{"buff_id", ids::kStun}, {"loop", 2}, {"possible", 10000}})})}));
    kit::Engine e(lines);
    e.random.setFallback(0);
    auto report = ReportBuilder()
                      .src(Square{Hero(0, 1).life(1000).skills(30)}.withPower(9))
                      .dec(Square{Hero(0, 2).life(1000).skills(ids::kCommon)})
                      .wave(0, 0)
                      .loopMax(3)
                      .build();
    FightReportProvider provider(report, std::nullopt, *e.manager);
    std::optional<FSquare> square;
    ASSERT_EQ(provider.getSquare(square), Ret::Success);
    std::optional<SectionList> sections;
    ASSERT_EQ(provider.getSection(sections), Ret::Success);   // the stun
    EXPECT_EQ(provider.getSection(sections), Ret::Repeated);  // the stunned turn: nothing at all
    // The optional still held the stun's sections from the call before, so this shows that
    // Repeated clears it and leaves no old step to be played twice.
    EXPECT_FALSE(sections);
    // Success and Repeated are both passed over until Lose comes. A Win stops the test at once,
    // since the loop would otherwise go on waiting for a Lose.
    Ret r;
    while ((r = provider.getSection(sections)) != Ret::Lose) ASSERT_NE(r, Ret::Win);
    EXPECT_FALSE(sections);
}

// With auto fight on, both requests tried go through. With it off, the source side (1) needs a
// manual request and the target side (-1) an automatic one; the two opposite combinations queue
// nothing. A new engine for each case keeps the queue count down to the single push made here.
TEST(LiveProvider, AngerSkillRequestRules) {
    struct Case {
        bool autoFight;
        int32_t side;
        bool autoRequest;
        bool passed;
    };
    for (Case c : {Case{true, 1, true, true}, Case{true, -1, false, true},
                   Case{false, -1, true, true}, Case{false, 1, true, false},
                   Case{false, 1, false, true}, Case{false, -1, false, false}}) {
        kit::Engine e;
        e.random.setFallback(0);
        auto report = ReportBuilder()
                          .src(Square{Hero(0, 1).anger(ids::kAngerAll).startAnger(100)})
                          .dec(Square{Hero(0, 2).anger(ids::kAngerAll).startAnger(100)})
                          .wave(0, 0)
                          .build();
        FightReportProvider provider(report, std::nullopt, *e.manager);
        provider.setAutoFight(c.autoFight);
        std::optional<FSquare> square;
        provider.getSquare(square);
        provider.pushHeroForSkill(c.side, c.side > 0 ? 1 : 2, c.autoRequest);
        EXPECT_EQ(e.manager->logic().queuedAngerSkills(), c.passed ? 1u : 0u)
            << c.autoFight << c.side << c.autoRequest;
    }
    kit::Engine e;
    auto report = ReportBuilder()
                      .src(Square{Hero(0, 1).anger(ids::kAngerAll).startAnger(100)})
                      .dec(Square{Hero(0, 2)})
                      .wave(0, 0)
                      .wave(0, 0)
                      .build();
    FightReportProvider provider(report, std::nullopt, *e.manager);
    std::optional<FSquare> square;
    provider.getSquare(square);
    // The block lasts for the current wave: the manual request refused here is queued after the
    // next getSquare. The report therefore has two waves, so that the second call has one to open.
    provider.disableHeroSkill();
    provider.pushHeroForSkill(1, 1, false);
    EXPECT_EQ(e.manager->logic().queuedAngerSkills(), 0u);
    provider.getSquare(square);
    provider.pushHeroForSkill(1, 1, false);
    EXPECT_EQ(e.manager->logic().queuedAngerSkills(), 1u);
}

// Error is also what getSquare answers after the last wave of a played battle, so the code alone
// does not tell the two cases apart; playedAnyWave is false here. The reader turns a battle with
// no wave into a loss.
TEST(LiveProvider, ABattleWithoutWavesIsAFailureNotAWin) {
    kit::Engine e;
    engine::LogCapture capture;
    FightReportProvider provider(
        ReportBuilder().src(Square{Hero(0, 1)}).dec(Square{Hero(0, 2)}).build(), std::nullopt,
        *e.manager);
    std::optional<FSquare> square;
    EXPECT_EQ(provider.getSquare(square), Ret::Error);
    EXPECT_FALSE(provider.playedAnyWave());
    std::optional<SectionList> sections;
    EXPECT_EQ(provider.getSection(sections), Ret::Error);
    EXPECT_TRUE(capture.contains(">>>>getSection_Ret.Error"));
    pb::PBFightEndReportList list;
    EXPECT_EQ(FightReportReader::read(provider, list), module_define::E_FIGHT_LOSE);
}

TEST(CardModels, TablesNamesAndFashions) {
    battle::setCardTables({
        [](int32_t id) -> std::optional<battle::HeroCardRecord> {
            if (id == 404) return std::nullopt;
            return battle::HeroCardRecord{id, "Hero" + std::to_string(id), 3, id + 1, 8};
        },
        [](int32_t id) -> std::optional<battle::NpcHeroCardRecord> {
            return battle::NpcHeroCardRecord{id - 1, 5, "Npc", true, 9};
        },
        [](int32_t fashion) -> std::optional<int32_t> {
            if (fashion == 77) return 7700;
            return std::nullopt;
        },
    });
    pb::PBClientSquare square;
    square.set_name("Player");
    square.set_fashion_id(77);
    square.set_isplayer(true);
    // 999999 and 1000000 lie on either side of the line between the tables: the first is named by
    // the hero lookup, the second by the npc lookup. The hero lookup has no record for 404, whose
    // card is still made, with its id and an empty name.
    for (int32_t id : {300001, 999999, 1000000, 404}) {
        pb::PBClientHeroInfo* h = square.add_herolist();
        h->set_heroid(id);
        h->set_heroindex(square.herolist_size());
        h->set_anger(50);
        h->set_angermax(100);
        h->set_armycount(10);
        h->set_armycountmax(20);
        h->set_square_hero_type(pb::SQUARE_HERO_COMMON);
    }
    std::vector<battle::FCard> cards;
    battle::IFightReportProvider::InitSquareHero(&square, cards, -1);
    ASSERT_EQ(cards.size(), 4u);
    // For 300001 the formation's own name and fashion win over the hero table, which would give
    // Hero300001 and 300002. The next two cards of the same formation keep the values of their
    // tables.
    EXPECT_EQ(cards[0].hero_name, "Player");
    EXPECT_EQ(cards[0].resId, 7700);
    EXPECT_EQ(cards[1].hero_name, "Hero999999");
    EXPECT_EQ(cards[1].resId, 1000000);
    EXPECT_EQ(cards[2].hero_name, "Npc");
    EXPECT_TRUE(cards[2].isBoss);
    EXPECT_EQ(cards[2].mmmmmorientationId, 9);
    EXPECT_EQ(cards[3].hero_name, "");
    EXPECT_EQ(cards[3].hero_id, 404);
    EXPECT_EQ(cards[3].hero_square, -1);
    EXPECT_EQ(cards[3].morale(), 50);
    EXPECT_TRUE(cards[0].IsPlayer);
    EXPECT_TRUE(cards[0].isEnemy());
    // The installed tables are the battle layer's: its reset empties them, and the cards are
    // made with their defaults again.
    battle::services().reset();
    EXPECT_FALSE(battle::cardTables().hero);
    EXPECT_FALSE(battle::cardTables().npcHero);
    EXPECT_FALSE(battle::cardTables().fashionResId);
    cards.clear();
    battle::IFightReportProvider::InitSquareHero(&square, cards, -1);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cards[1].hero_name, "");
    EXPECT_EQ(cards[1].resId, 0);

    engine::LogCapture capture;
    battle::IFightReportProvider::InitSquareHero(nullptr, cards, 1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "PBClientSquare.Herolist is null"));
}

// Builds a finished report with source heroes 1 and 2 and target hero 3. Each inner list of units
// becomes one act, which is what one getSection call hands out. With no steps the command is never
// touched and stays unset.
pb::PBFightEndReport finished(int32_t result, std::vector<std::vector<kit::Unit>> steps) {
    pb::PBFightEndReport r;
    r.set_map_id(15);
    r.set_fight_result(result);
    for (int32_t i : {1, 2}) {
        auto* h = r.mutable_src_client()->add_herolist();
        h->set_heroid(100 + i);
        h->set_heroindex(i);
    }
    auto* d = r.mutable_dec_client()->add_herolist();
    d->set_heroid(200);
    d->set_heroindex(3);
    for (const auto& units : steps) {
        pb::PBCmdAct* act = r.mutable_command()->mutable_all_cmd_list()->add_all_cmd_list();
        for (const kit::Unit& u : units) {
            auto* c = act->add_cmd_list();
            c->set_loop(u.loop);
            c->set_actionid(u.actionId);
            c->set_heroindex(u.heroIndex);
            c->set_param(u.param);
        }
    }
    return r;
}

// Walks the replay twice to fix its order of answers: Complete before any getSquare, Success for
// the two steps, then WinEnd however often it is asked. A second getSquare is refused and puts
// getSection back to Complete; resetData makes the report playable from the start again.
TEST(ReplayProvider, HandsOutStepsThenTheResultForever) {
    FightReportReplayProvider provider(finished(
        1, {{{1, 1, 1, 20001}, {1, 3, 3, 10}}, {{1, 1, 3, 20001}, {1, 4, 1, 0}, {1, 4, 3, 0}}}));
    EXPECT_EQ(provider.mapId(), 15);
    EXPECT_EQ(provider.decs(), 1);
    EXPECT_FALSE(provider.isWalk());
    EXPECT_EQ(provider.heroIds(), (std::vector<int32_t>{101, 102, 200}));
    std::optional<SectionList> sections;
    EXPECT_EQ(provider.getSection(sections), Ret::Complete);
    for (int pass = 0; pass < 2; ++pass) {
        std::optional<FSquare> square;
        ASSERT_EQ(provider.getSquare(square), Ret::Success);
        EXPECT_FALSE(square->bCardMovie);
        EXPECT_FALSE(square->bWalk);
        EXPECT_EQ(square->cards.size(), 3u);
        ASSERT_EQ(provider.getSection(sections), Ret::Success);
        EXPECT_EQ((*sections)[1].damages()[0].value(), 10);
        ASSERT_EQ(provider.getSection(sections), Ret::Success);
        EXPECT_EQ(provider.getSection(sections), Ret::WinEnd);
        EXPECT_TRUE(sections && sections->empty());
        EXPECT_EQ(provider.getSection(sections), Ret::WinEnd);
        EXPECT_EQ(provider.getSquare(square), Ret::Error);
        // The refused call leaves the square of the earlier call in place, so the return code, not
        // the optional, tells whether a square was opened.
        EXPECT_TRUE(square.has_value());
        EXPECT_EQ(provider.getSection(sections), Ret::Complete);
        provider.resetData();
    }
    pb::PBFightEndReportList list;
    int32_t srcDie = -1, decDie = -1;
    provider.RequestFightReport(list, srcDie, decDie);
    EXPECT_EQ(list.end_report_size(), 1);
    // The last step holds an action 4 unit for hero 1 and another for hero 3, one on each side,
    // which gives one death each.
    EXPECT_EQ(srcDie, 1);
    EXPECT_EQ(decDie, 1);
}

// With no step to play, the end code comes from the stored result: 1 gives WinEnd, while 0 and 2
// give Lose. Asking again gives the same answer.
TEST(ReplayProvider, AReportWithoutStepsEndsAtOnce) {
    for (int32_t result : {1, 0, 2}) {
        FightReportReplayProvider provider(finished(result, {}));
        std::optional<FSquare> square;
        ASSERT_EQ(provider.getSquare(square), Ret::Success);
        std::optional<SectionList> sections;
        const Ret expected = result == 1 ? Ret::WinEnd : Ret::Lose;
        EXPECT_EQ(provider.getSection(sections), expected);
        EXPECT_EQ(provider.getSection(sections), expected);
    }
}

// No anger skill is requested by the test itself, so the one found in the report was released by
// the reader's own run. Two hits on the source bring 2 * 50 = 100 anger, so the target has to live
// long enough to strike.
TEST(Reader, RunsALiveBattleAndReleasesFullAngerSkills) {
    kit::Engine e;
    e.random.setFallback(0);
    engine::Log::setConsoleOutput(false);
    // Every hit on the source raises its anger by 50, so its anger skill comes up quickly.
    auto report = ReportBuilder()
                      .src(Square{Hero(0, 1)
                                      .life(100000)
                                      .lifeMax(100000)
                                      .atk(30)
                                      .skills(ids::kCommon)
                                      .anger(ids::kAngerAll, 100)
                                      .attr(pb::EM_BE_DAMAGE_ANGER_BACK, 50)}
                               .withPower(9))
                      .dec(Square{Hero(0, 2).life(1000).atk(6000).skills(ids::kCommon)})
                      .wave(0, 0)
                      .build();
    FightReportProvider provider(report, std::nullopt, *e.manager);
    pb::PBFightEndReportList list;
    EXPECT_EQ(FightReportReader::read(provider, list), module_define::E_FIGHT_WIN);
    // The console switch is shared by the whole process, so it is put back before the ASSERT
    // below, which leaves the test early when it fails.
    engine::Log::setConsoleOutput(true);
    ASSERT_EQ(list.end_report_size(), 1);
    bool usedAngerSkill = false;
    for (const auto& step : list.end_report(0).command().all_cmd_list().all_cmd_list()) {
        for (const auto& u : step.cmd_list())
            usedAngerSkill |= u.param() == ids::kAngerAll && u.actionid() == 1;
    }
    EXPECT_TRUE(usedAngerSkill);
}

}  // namespace
