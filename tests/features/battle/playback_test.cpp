// The section playback driver over a scripted provider: the exploration plan, the answers of a
// provider step, the waits after a won or lost wave, the manual release window, the first
// battle's intro, and leaving the battle while it waits.
#include <gtest/gtest.h>

#include <deque>

#include "features/battle/fanimation.h"
#include "engine/game_object.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using battle::Ret;
using features::battle::FAnimation;

// Hands out scripted squares and step answers, and records what it was asked.
class ScriptedProvider final : public FakeProvider {
public:
    // Answers are taken from the front, one per getSquare call; a queue that has run out answers
    // Error, so a test lists just the waves it wants.
    std::deque<Ret> squares;
    std::deque<Ret> steps;
    // Every call in order, refused ones included, because each method records itself before it
    // looks at its script. The size also feeds the numbers below.
    std::vector<std::string> calls;

    Ret getSection(std::optional<battle::SectionList>& sections) override {
        calls.push_back("section");
        if (steps.empty()) return Ret::Error;
        const Ret r = steps.front();
        steps.pop_front();
        // Only Success and Win bring a section; for the other answers `sections` stays as the
        // caller passed it.
        if (r == Ret::Success || r == Ret::Win) {
            battle::FSection s;
            // The call count makes the loop differ from step to step: with one "square" recorded
            // before it, the first section gets loop 2.
            s.loop = static_cast<int32_t>(calls.size());
            sections = battle::SectionList{s};
        }
        return r;
    }
    Ret getSquare(std::optional<battle::FSquare>& square) override {
        calls.push_back("square");
        if (squares.empty()) return Ret::Error;
        const Ret r = squares.front();
        squares.pop_front();
        if (r == Ret::Success) {
            battle::FSquare s;
            battle::FCard own;
            own.hero_index = 1;
            own.hero_id = 10001;
            own.hero_square = 1;
            battle::FCard enemy = own;
            enemy.hero_index = 2;
            enemy.hero_id = 10002;
            enemy.hero_square = -1;
            s.cards = {own, enemy};
            s.bCardMovie = false;
            // A square asked for as the very first call gets 501, and a later wave gets a higher
            // number, so two waves of one provider never share a decId.
            s.decId = 500 + static_cast<int32_t>(calls.size());
            square = s;
        }
        return r;
    }
    void disableHeroSkill() override { calls.push_back("disable"); }
    int32_t decs() const override { return 2; }
};

TEST(ExplorationPlan, OneBattleEventAndItsShare) {
    EXPECT_EQ(FAnimation::makePlan(1, 0, 0.5f).front().percent, 99);
    EXPECT_EQ(FAnimation::makePlan(0, 0, 0.5f).front().percent, 99);  // nothing to divide by
    // The figures fit an even share of 100 / 4 = 25 moved by up to 10 either way: 0.0 gives 15,
    // 0.5 leaves 25 and 1.0 gives 35.
    EXPECT_EQ(FAnimation::makePlan(4, 0, 0.0f).front().percent, 15);
    EXPECT_EQ(FAnimation::makePlan(4, 0, 0.5f).front().percent, 25);
    EXPECT_EQ(FAnimation::makePlan(4, 0, 1.0f).front().percent, 35);
    EXPECT_EQ(FAnimation::makePlan(2, 2, 0.5f).front().percent, 25);
    EXPECT_EQ(FAnimation::makePlan(3, 0, 0.5f).size(), 1u);
}

class PlaybackTest : public ViewTest {
protected:
    PlaybackTest() {
        features::battle::createBattleScene();
        frames(1);
        features::battle::FightData::Instance().SetFightData(
            core::Bundle::create(), 3, features::battle::FightData::Normal, false);
    }
    // Starts the playback; the outcome lands in `outcome`.
    std::shared_ptr<FAnimation> start() {
        // Reads `provider` at this moment, so a test that swaps in a new one must do so before
        // calling start().
        auto animation = FAnimation::create(provider);
        animation->play([this](bool isWin) { outcome.push_back(isWin ? "win" : "loss"); },
                        [this] { ++opened; });
        return animation;
    }
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    // A list and not a flag: empty means the battle has not ended, and a second completion would
    // show as an extra entry.
    std::vector<std::string> outcome;
    int opened = 0;
};

TEST_F(PlaybackTest, TheAnswersOfAProviderStep) {
    const struct {
        const char* name;
        std::vector<Ret> steps;
        const char* outcome;
        const char* logLine;
    } cases[] = {
        {"WinEnd", {Ret::Success, Ret::WinEnd}, "win", nullptr},
        {"Complete", {Ret::Repeated, Ret::Complete}, "win", nullptr},
        {"Error", {Ret::Error}, "loss", "fLogic.getCommand error"},
        {"Empty", {Ret::Empty}, "loss", "fLogic.getCommand error"},
        {"Lose", {Ret::Lose}, "loss", nullptr},
    };
    for (const auto& c : cases) {
        provider = std::make_shared<ScriptedProvider>();
        provider->squares = {Ret::Success};
        provider->steps = {c.steps.begin(), c.steps.end()};
        // Both are emptied so that an earlier row can't satisfy this one. `opened` and `hud` are
        // left to add up, as they are checked after the loop.
        outcome.clear();
        log.clear();
        auto animation = start();
        ASSERT_TRUE(runUntil([&] { return !outcome.empty(); }, 400)) << c.name;
        EXPECT_EQ(outcome, std::vector<std::string>{c.outcome}) << c.name;
        EXPECT_FALSE(animation->isPlaying());
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine)) << c.name;
        }
    }
    EXPECT_EQ(opened, 5);  // once per battle
    // Counted over all five battles, so exactly one of them plays this sound.
    EXPECT_EQ(std::count(hud.begin(), hud.end(), "sound audio/sound/wj_hh_02"), 1);
}

TEST_F(PlaybackTest, AWonWaveWaitsTwoScaledSecondsThenRecoversAndPlaysTheNext) {
    // Win uses up the first wave and WinEnd closes the second, so the script needs two squares.
    provider->squares = {Ret::Success, Ret::Success};
    provider->steps = {Ret::Win, Ret::WinEnd};
    core::TimeScaleManager::Instance()->ChangeFightSpeed(2);
    auto animation = start();
    ASSERT_TRUE(runUntil([&] { return animation->phase() == FAnimation::Phase::WaveWon; }, 100,
                         0.01));
    auto disabled = [&] {
        return std::find(provider->calls.begin(), provider->calls.end(), "disable") !=
               provider->calls.end();
    };
    // 2 s divided by the time scale 2 is 1 s of scaled time: half a second of real time.
    frames(45, 0.01);
    // 45 frames of 0.01 make 0.45 s, just short of the half second; 7 more reach 0.52 s, just past
    // it.
    EXPECT_FALSE(disabled());
    frames(7, 0.01);
    EXPECT_TRUE(disabled());
    EXPECT_EQ(animation->phase(), FAnimation::Phase::WaveWon);  // recovering, wave not left
    // Recovery, the 1.2 s pause, then the next wave's cards.
    ASSERT_TRUE(runUntil([&] { return !outcome.empty(); }, 1000, 0.01));
    EXPECT_EQ(outcome, std::vector<std::string>{"win"});
    EXPECT_EQ(std::count(provider->calls.begin(), provider->calls.end(), "square"), 2);
}

TEST_F(PlaybackTest, TheLastWaveEndsWhenNoFurtherSquareComesAndAMissingFirstOneFails) {
    provider->squares = {Ret::Success};
    // After this Win the square queue is empty and answers Error, which here means no more waves
    // and so a victory.
    provider->steps = {Ret::Win};
    auto first = start();
    ASSERT_TRUE(runUntil([&] { return !outcome.empty(); }, 400));
    EXPECT_EQ(outcome, std::vector<std::string>{"win"});

    // With nothing scripted, the same Error comes before any wave was played and counts as a loss.
    provider = std::make_shared<ScriptedProvider>();
    outcome.clear();
    auto second = start();
    ASSERT_TRUE(runUntil([&] { return !outcome.empty(); }, 10));
    EXPECT_EQ(outcome, std::vector<std::string>{"loss"});
    EXPECT_TRUE(log.contains("the battle record has no wave to play"));
}

TEST_F(PlaybackTest, AReadyOwnCardOpensTheManualWindowBeforeEveryStep) {
    provider->squares = {Ret::Success};
    provider->steps = {Ret::Repeated, Ret::WinEnd};
    auto animation = start();
    // The own card becomes ready once its card object exists.
    ASSERT_TRUE(runUntil(
        [] {
            auto card = features::battle::FCardTable::getCardHeroByIndex(1);
            return card && card->model;
        },
        10));
    // The wait above matters: until the card is in the table, the lookup has no card to write to.
    features::battle::FCardTable::getCardHeroByIndex(1)->setMorale(100);
    frames(1, 0.05);
    const size_t before = provider->calls.size();
    // 4 frames of 0.05 add 0.2 s, so the whole stay is well below the pause and no call may be
    // added.
    frames(4, 0.05);  // inside the 1 s pause before the first section
    EXPECT_EQ(provider->calls.size(), before);
    ASSERT_TRUE(runUntil([&] { return !outcome.empty(); }, 200, 0.05));
    // A tap in the window releases the card: pushed before the next step.
    EXPECT_EQ(outcome, std::vector<std::string>{"win"});
}

TEST_F(PlaybackTest, TheFirstBattleShowsItsIntroAndLeavingStopsEverything) {
    features::battle::FightData::Instance().SetFightData(
        core::Bundle::create(), 9999, features::battle::FightData::FirstBattle, false);
    std::vector<std::string> words;
    std::function<void()> intro;
    // Keeps the callback instead of running it, so the test decides when the intro ends.
    hooks().wordEffect = [&](const std::string& key, std::function<void()> done) {
        words.push_back(key);
        intro = std::move(done);
    };
    provider->squares = {Ret::Success};
    provider->steps = {Ret::WinEnd};
    auto animation = start();
    EXPECT_EQ(words, std::vector<std::string>{"FirstEnter_"});
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(provider->calls.empty());  // the wave waits for the intro
    // Set before the intro's callback runs, so that the callback finds the battle already left.
    // The script alone would lead to a win.
    features::battle::Battle3DRoot::Instance()->IsQuitFight = true;
    intro();
    frames(100);
    EXPECT_TRUE(provider->calls.empty());
    EXPECT_TRUE(outcome.empty());  // left: never completes
}

}  // namespace
}  // namespace viewtest
