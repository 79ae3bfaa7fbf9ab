/*
 * Plays action scripts on game objects in a small test world and checks what happens on which
 * frame. Playing a script parses it and runs the first steps inside the call; steps with a
 * duration leave tweens on the object, and stepping the world with frames() moves those on until
 * the finish callback runs. Sounds, shakes, masks and effects go through static hooks, which a
 * recorder turns into text or stored values to compare. Later tests stop, fail, restart or destroy
 * a player midway and check what remains.
 */
#include "script/action_player.h"

#include "script/action_script_analysis.h"
#include "script/recording_action_hooks.h"
#include "script/tweeners.h"
#include "script_fixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vec3;
using namespace script;

namespace {

// Gives a test its world with one object, Card, and that object's player. The random seed is
// static rather than part of a player, so the fixture saves it and puts it back at the end;
// otherwise a test that sets the seed would change the draws of tests run after it.
class Player : public scripttest::WorldTest {
protected:
    Player() : card(make("Card")), player(ActionPlayer::Get(card)) {}
    ~Player() override { ReversePolish::setRandomSeed(m_seed); }

    std::string pos() const {
        Vec3 p = card.transform().localPosition();
        return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
    }

    RecordingActionHooks hooks;
    GameObject& card;
    ActionPlayer& player;
    int32_t m_seed = ReversePolish::randomSeed();
};

// Receives named messages, for SendMessage steps.
class Listener final : public engine::Component {
public:
    std::vector<std::string> heard;
    void onMessage(std::string_view name, const engine::MessageArg& arg) override {
        std::string text(name);
        if (auto* s = std::get_if<std::string>(&arg)) text += "(" + *s + ")";
        heard.push_back(text);
    }
};

// One script mixes instant steps, parallel tweens, a repeat and hook steps, and the result is
// written as one line of text per frame. A step that starts too early or late then shows up as a
// difference in a numbered frame.
TEST_F(Player, WholeTreeFrameByFrame) {
    std::vector<std::string> journal;
    player.registerFunction("tick",
                            [&](const std::string& a) { hooks.calls.push_back("tick " + a); });
    player.registerFunction("done", [&] { hooks.calls.push_back("done"); });
    // Hook calls join the journal in the order they happen.
    auto sync = [&] {
        for (auto& c : hooks.calls) journal.push_back(c);
        hooks.calls.clear();
    };
    int finished = 0;
    player.playAction(
        "Sequence(PlaySound(hit), ShowMask(0.5, 10, 0.8),"
        " Spawn(MoveTo(10, 0, 0, 0.1), ScaleTo(2, 2, 2, 0.2)),"
        " RotateByZ(90, 0.1),"
        " Repeat(2, Sequence(CallFunc(tick, a), Delay(0.1))),"
        " BezierMove(0,0,0, 0,3,0, 0,3,0, 4,0,0, 0.1),"
        " Shake(1, 0, 0, 0.3), EarthQuake(1, 2, 3, 0.5), PlayEffect(1001, 2, 45),"
        " CloseMask(0.25), CallFunc(done))",
        [&](ActionPlayer& p) {
            // The player is already idle when the finish callback runs, which is what lets such a
            // callback start another tree.
            EXPECT_FALSE(p.isPlaying());
            ++finished;
        });
    sync();
    EXPECT_EQ(journal, (std::vector<std::string>{"sound hit", "showMask 0.5 10 0.8"}));
    journal.clear();

    std::vector<std::string> seen;
    // At 0.05 s a frame the 0.1 s move reaches x = 5 and then 10, while the scale gains 0.25 a
    // frame. The spawn ends with its longer child in frame 4, so the rotation first shows in frame
    // 5. Frame 13 checks that nothing follows the end.
    for (int frame = 1; frame <= 13; ++frame) {
        frames(1, 0.05);
        sync();
        std::string line =
            fmt::format("{}: pos={} scale={:.2f} rotZ={:.1f}", frame, pos(),
                        card.transform().localScale().x, card.transform().localEulerAngles().z);
        for (auto& j : journal) line += " | " + j;
        journal.clear();
        seen.push_back(line);
    }
    // The move takes two frames and the scale four; each following step starts its tween in
    // the frame after the one that finished the step before.
    const std::vector<std::string> expected = {
        "1: pos=(5.00, 0.00, 0.00) scale=1.25 rotZ=0.0",
        "2: pos=(10.00, 0.00, 0.00) scale=1.50 rotZ=0.0",
        "3: pos=(10.00, 0.00, 0.00) scale=1.75 rotZ=0.0",
        "4: pos=(10.00, 0.00, 0.00) scale=2.00 rotZ=0.0",
        "5: pos=(10.00, 0.00, 0.00) scale=2.00 rotZ=45.0",
        "6: pos=(10.00, 0.00, 0.00) scale=2.00 rotZ=90.0 | tick a",
        "7: pos=(10.00, 0.00, 0.00) scale=2.00 rotZ=90.0",
        "8: pos=(10.00, 0.00, 0.00) scale=2.00 rotZ=90.0 | tick a",
        "9: pos=(10.00, 0.00, 0.00) scale=2.00 rotZ=90.0",
        "10: pos=(10.00, 0.00, 0.00) scale=2.00 rotZ=90.0",
        "11: pos=(2.00, 2.25, 0.00) scale=2.00 rotZ=90.0",
        "12: pos=(4.00, 0.00, 0.00) scale=2.00 rotZ=90.0 | shake Card (1, 0, 0) 0.3 | quake (1, "
        "2, 3) 0.5 | effect 1001 Card (0, 0, 2) (0, 0, 45) | closeMask 0.25 | done",
        "13: pos=(4.00, 0.00, 0.00) scale=2.00 rotZ=90.0",
    };
    // Frame 11 is the curve at t = 0.5. The handles are offsets from their ends, so the control
    // points are (0,3,0) and (4,3,0): x = 0.375 * 4 + 0.125 * 4 = 2 and y = 0.375 * 3 + 0.375 * 3
    // = 2.25.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player.isPlaying());
}

// No step here takes time, Delay(0) included, so the tree ends and the finish callback runs before
// playAction returns, with no frame stepped.
TEST_F(Player, InstantTreeFinishesInsidePlayAction) {
    std::vector<std::string> calls;
    player.registerFunction("a", [&] { calls.push_back("a"); });
    player.registerFunction("b", [&](GameObject& go, const std::string& x) {
        calls.push_back("b " + go.name() + " " + x);
    });
    bool finished = false;
    player.playAction("Sequence(CallFunc(a), Spawn(CallFunc(b, 1), CallFunc(a)), Delay(0))",
                      [&](ActionPlayer&) { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b Card 1", "a"}));
}

// If instant steps started one another by nested calls, 10000 passes of two steps would pile up on
// the stack. At 1000 passes a frame the work takes the call plus nine frames, so 20 are enough.
TEST_F(Player, LongRunsOfInstantStepsDoNotDeepenTheStack) {
    int calls = 0;
    player.registerFunction("f", [&] { ++calls; });
    player.playAction("Sequence(Repeat(10000, Sequence(CallFunc(f), Delay(0))))");
    frames(20);
    EXPECT_EQ(calls, 10000);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(Player, ARepeatOfInstantPassesGivesTheFrameBack) {
    int calls = 0;
    player.registerFunction("f", [&] { ++calls; });
    bool finished = false;
    // The 2500 passes split into 1000 inside playAction, 1000 in the first frame and 500 in the
    // second, where the tree also finishes.
    player.playAction("Repeat(2500, CallFunc(f))", [&](ActionPlayer&) { finished = true; });
    EXPECT_EQ(calls, 1000);
    EXPECT_TRUE(player.isPlaying());
    frames(1);
    EXPECT_EQ(calls, 2000);
    frames(1);
    EXPECT_EQ(calls, 2500);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(player.isPlaying());
}

// The cap on instant passes holds for the whole tree: repeats inside repeats, and repeats side
// by side in a sequence or a spawn, draw on one budget of 1,000 passes a frame (a pass of an
// outer repeat counting once besides the inner passes it ran), so a script can neither hold a
// frame by nesting counts nor stall: every frame moves it on.
TEST_F(Player, InstantPassesShareOneBudgetAFrameAcrossTheTree) {
    // Passes and calls differ in the first row: 1000 outer passes of 99 + 1 make 100000 passes, or
    // 100 frames of 1000, but just 990 calls a frame. In the second row 10000 calls fill ten
    // frames of 1000, so the outer passes there use up no budget.
    struct Case {
        const char* script;
        int total;           // calls of f when the tree is done
        int framesToFinish;  // frames with calls, the one that started the tree included
        int mostInAFrame;
    };
    const Case cases[] = {
        // Ten outer passes of 99 + 1 a frame.
        {"Repeat(1000,Repeat(99,CallFunc(f)))", 99000, 100, 990},
        // The inner repeat's wait for the next frame carries the outer one with it.
        {"Repeat(4,Repeat(2500,CallFunc(f)))", 10000, 10, 1000},
        {"Sequence(Repeat(1500,CallFunc(f)),Repeat(1500,CallFunc(f)))", 3000, 3, 1000},
        {"Spawn(Repeat(1500,CallFunc(f)),Repeat(1500,CallFunc(f)))", 3000, 3, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        int calls = 0;
        // Registering f again replaces the callback of the previous case, which refers to a
        // counter that no longer exists.
        player.registerFunction("f", [&] { ++calls; });
        bool finished = false;
        player.playAction(c.script, [&](ActionPlayer&) { finished = true; });
        std::vector<int> perFrame{calls};
        // The bound ends the loop if a tree stalls, so the test fails instead of hanging.
        while (!finished && perFrame.size() < 2000) {
            const int before = calls;
            frames(1);
            perFrame.push_back(calls - before);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(calls, c.total);
        EXPECT_EQ(static_cast<int>(perFrame.size()), c.framesToFinish);
        EXPECT_EQ(*std::max_element(perFrame.begin(), perFrame.end()), c.mostInAFrame);
        EXPECT_GT(*std::min_element(perFrame.begin(), perFrame.end()), 0);
        // Leaves the player idle even when a case did not finish; otherwise the next playAction
        // would throw "already playing".
        player.stop();
    }
}

TEST_F(Player, ARepeatCountBeyondTheLimitIsRefusedByTheParser) {
    int calls = 0;
    player.registerFunction("f", [&] { ++calls; });
    try {
        player.playAction("Repeat(2002100,CallFunc(f))");
        ADD_FAILURE() << "the count was taken";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "Repeat count 2002100 is beyond the limit of 10000");
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(Player, StarPulsesAfterARandomWaitUntilStopped) {
    ReversePolish::setRandomSeed(0);
    // Works out the first wait from the same seed the script will draw from. The frame numbers
    // below depend on it: 1.7262 s at 0.01 s a frame is first covered after 173 frames, or 1.73 s.
    const double firstWait = 1 + ReversePolish::subtractiveFirstSample(0);  // about 1.73 s
    player.playAction(
        "Sequence(Repeat(10000,Sequence(Delay(rand*1+1),ScaleTo(0.9,0.9,0.9,0.1),"
        "ScaleTo(1.1,1.1,1.1,0.12),ScaleTo(1,1,1,0.5,easeOutElastic))))");
    // At 100 frames a second the wait of about 1.726 s ends in frame 173; each tween then
    // steps from the frame after the one that started it.
    ASSERT_NEAR(firstWait, 1.7262, 1e-4);
    // Steps forward to the given frame and reads the scale. Time cannot run back, so frames must
    // be asked for in rising order.
    auto scaleAt = [&](int64_t frame) {
        while (world.time().frameCount() < frame) frames(1, 0.01);
        return card.transform().localScale().x;
    };
    // From frame 173, ten frames of shrinking lead to 183, twelve of growing to 195 and fifty of
    // settling to 245. Frame 174 is a tenth of the way from 1 to 0.9, hence 0.99.
    EXPECT_FLOAT_EQ(scaleAt(173), 1);
    EXPECT_NEAR(scaleAt(174), 0.99f, 1e-5);
    EXPECT_NEAR(scaleAt(183), 0.9f, 1e-5);     // 0.1 s down
    EXPECT_NEAR(scaleAt(195), 1.1f, 1e-5);     // 0.12 s up
    EXPECT_NEAR(scaleAt(205), 0.9875f, 1e-5);  // the elastic swing past the rest
    EXPECT_NEAR(scaleAt(245), 1.0f, 1e-5);     // 0.5 s to rest
    // The next pulse waits a fresh random time drawn from the next seed.
    EXPECT_EQ(ReversePolish::randomSeed(), 2);
    // A draw moves the seed on by one, so the 2 above means that the second wait has begun and is
    // pending when stop is called.
    EXPECT_TRUE(player.isPlaying());
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    const Vec3 still = card.transform().localScale();
    frames(300, 0.01);
    EXPECT_EQ(card.transform().localScale(), still);
    EXPECT_EQ(card.getComponent<TweenerBase>(), nullptr);
}

// A zero duration applies the end value inside playAction and starts the next step there. That
// step takes its start value when it begins, so it runs from 8, and a third of the way to 1 is 8 -
// 7 / 3.
TEST_F(Player, ZeroLengthStepJumpsAndCompletesAtOnce) {
    player.playAction("Sequence(ScaleTo(8, 8, 8, 0), ScaleTo(1, 1, 1, 0.3))");
    EXPECT_EQ(card.transform().localScale(), Vec3(8, 8, 8));
    frames(1, 0.1);
    EXPECT_NEAR(card.transform().localScale().x, 8 - 7.0f / 3, 1e-4);
    frames(2, 0.1);
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 1);
    EXPECT_FALSE(player.isPlaying());
}

// Both moves drive x, so the later one takes over and the earlier one stops moving the object, on
// y as well. The spawn still waits out the replaced move's full second: at the default step of
// about 1/30 s, frame 29 is too early and frame 30 ends it.
TEST_F(Player, FightingMoveIsReplacedButStillCompletesOnTime) {
    bool finished = false;
    player.playAction("Spawn(MoveTo(10, 10, 0, 1), MoveToX(5, 0.5))",
                      [&](ActionPlayer&) { finished = true; });
    frames(15);
    EXPECT_NEAR(card.transform().localPosition().x, 5, 1e-4);
    EXPECT_EQ(card.transform().localPosition().y, 0);  // the whole move lost its motion
    frames(14);
    EXPECT_FALSE(finished);
    frames(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(card.transform().localPosition().y, 0);

    // Moves on different axes both run.
    player.playAction("Spawn(MoveToX(1, 0.5), MoveToY(2, 0.5))");
    frames(15);
    EXPECT_TRUE(engine::approx(card.transform().localPosition(), {1, 2, 0}));
}

TEST_F(Player, RepeatCountComesFromTheGetter) {
    player.variableGetterFunction = [](const std::string& name) {
        return name == "t" ? 3.0 : std::nan("");
    };
    std::vector<int64_t> ticks;
    player.registerFunction("tick", [&] { ticks.push_back(world.time().frameCount()); });
    player.playAction("Repeat(t, Sequence(Delay(0.05), CallFunc(tick)))");
    // A pass takes two frames of 0.025 s, so ticks fall in frames 2, 4 and 6; the frames left over
    // would show a fourth pass in frame 8.
    frames(10, 0.025);
    EXPECT_EQ(ticks, (std::vector<int64_t>{2, 4, 6}));
}

TEST_F(Player, VariableMapsReachTheSteps) {
    player.setVariables(FloatVariableMaps{{{"x0", 4.0f}}, {{"d", 0.1f}}});
    player.playAction("MoveTo(x0, x0 * 2, 0, d)");
    frames(2, 0.05);
    EXPECT_TRUE(engine::approx(card.transform().localPosition(), {4, 8, 0}));
    player.setVariables(DoubleVariableMaps{{{"x0", 1.0}}});
    player.playAction("MoveToZ(x0, 0)");
    EXPECT_FLOAT_EQ(card.transform().localPosition().z, 1);
    player.clearVariables();
    EXPECT_THROW(player.playAction("MoveToZ(x0, 0)"), ScriptError);
}

TEST_F(Player, OnFinishMayStartTheNextTree) {
    int second = 0;
    player.registerFunction("second", [&] { ++second; });
    player.playAction("Delay(0.1)", [&](ActionPlayer& p) { p.playAction("CallFunc(second)"); });
    frames(3, 0.05);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(player.isPlaying());

    std::vector<int> got;
    player.playAction<int>(
        "Delay(0.05)", [&](ActionPlayer&, int v) { got.push_back(v); }, 7);
    frames(2, 0.05);
    EXPECT_EQ(got, (std::vector<int>{7}));
}

// Stopping must remove the pending delay tween as well as the tree, or the delay's end would go on
// to CallFunc(after). The finish callback stays silent, since it reports a tree that ran to its
// end, not one that was stopped.
TEST_F(Player, StopDuringADelayEndsEverything) {
    int after = 0;
    bool finished = false;
    player.registerFunction("after", [&] { ++after; });
    player.playAction("Sequence(Delay(0.5), CallFunc(after))",
                      [&](ActionPlayer&) { finished = true; });
    frames(3);
    ASSERT_NE(card.getComponent<TweenerDelay>(), nullptr);
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(card.getComponent<TweenerDelay>(), nullptr);
    frames(30);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(finished);
    player.stop();  // idle: nothing
}

// The callback replaces the tree that is calling it. When it returns, control is back inside the
// old sequence, which must notice the stop and not run its next step; otherwise old would be
// called at once and the old delay would run beside the new one.
TEST_F(Player, StopAndReplayFromACallbackLeaveNoTraceOfTheOldTree) {
    int old = 0;
    int fresh = 0;
    player.registerFunction("old", [&] { ++old; });
    player.registerFunction("fresh", [&] { ++fresh; });
    player.registerFunction("restart", [&] {
        player.stop();
        player.playAction("Sequence(Delay(0.1), CallFunc(fresh))");
    });
    bool oldFinished = false;
    player.playAction("Sequence(CallFunc(restart), CallFunc(old), Delay(0.1), CallFunc(old))",
                      [&](ActionPlayer&) { oldFinished = true; });
    frames(6, 0.05);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 1);
    EXPECT_FALSE(oldFinished);
}

// Callbacks are keyed by name and text argument count, such as "hit,2"; a leading GameObject
// parameter is not counted. One name can hold several callbacks, but a second one with the same
// count replaces the first, hence "later xyz" and not "three xyz".
TEST_F(Player, CallbacksAreFoundByNameAndArgumentCount) {
    std::vector<std::string> calls;
    player.registerFunction("hit", [&](const std::string& a, const std::string& b) {
        calls.push_back("two " + a + b);
    });
    player.registerFunction("hit",
                            [&](const std::string& a, const std::string& b, const std::string& c) {
                                calls.push_back("three " + a + b + c);
                            });
    player.registerFunction("hit",
                            [&](const std::string& a, const std::string& b, const std::string& c) {
                                calls.push_back("later " + a + b + c);
                            });
    player.registerFunction(
        "all", [&](GameObject& go, const std::string& a, const std::string& b, const std::string& c,
                   const std::string& d,
                   const std::string& e) { calls.push_back(go.name() + a + b + c + d + e); });
    EXPECT_TRUE(player.hasFunction("hit,2"));
    // The last two calls find no callback. That is logged as an error but does not stop the
    // sequence, as the message for nobody, which comes after the failed hit, shows.
    player.playAction(
        "Sequence(CallFunc(hit, x, y, z), CallFunc(hit, 1, 2), CallFunc(all, 1, 2, 3, 4, 5),"
        " CallFunc(hit), CallFunc(nobody, 1))");
    EXPECT_EQ(calls, (std::vector<std::string>{"later xyz", "two 12", "Card12345"}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "function 'hit' with 0 params not found.   key : hit,0"));
    EXPECT_TRUE(log.contains("function 'nobody' with 1 params not found.   key : nobody,1"));
    player.clearRegisteredFunctions();
    EXPECT_FALSE(player.hasFunction("hit,2"));
}

TEST_F(Player, SendMessageReachesEveryComponentWithoutAReceiver) {
    auto* a = card.addComponent<Listener>();
    auto* b = card.addComponent<Listener>();
    player.playAction("Sequence(SendMessage(OnHit), SendMessage(OnHeal, 5))");
    EXPECT_EQ(a->heard, (std::vector<std::string>{"OnHit", "OnHeal(5)"}));
    EXPECT_EQ(b->heard, a->heard);
    auto& lonely = make("Lonely");
    bool finished = false;
    ActionPlayer::Get(lonely).playAction("SendMessage(Nobody)",
                                         [&](ActionPlayer&) { finished = true; });
    EXPECT_TRUE(finished);
}

// The level counts the object itself as 1: on Child, level 1 shakes Child, and level 3 would go
// past Root but stops there. The default of 0 shakes the object too, as Card shows in the first
// test.
TEST_F(Player, ShakeClimbsParentLevelsAndStopsAtTheRoot) {
    auto& root = make("Root");
    auto& child = make("Child", &root);
    auto& p = ActionPlayer::Get(child);
    p.playAction(
        "Sequence(Shake(1, 0, 0, 0.3, 3), Shake(1, 0, 0, 0.3, 1), Shake(1, 0, 0, 0.3, 2.9))");
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{"shake Root (1, 0, 0) 0.3", "shake Child (1, 0, 0) 0.3",
                                        "shake Root (1, 0, 0) 0.3"}));

    // The level is read once per step, so a level that draws rand takes one seed.
    hooks.calls.clear();
    // One draw takes the seed from 100 to 101; reading the level twice would leave 102.
    ReversePolish::setRandomSeed(100);
    p.playAction("Shake(1, 0, 0, 0.3, 3 + rand * 0)");
    EXPECT_EQ(ReversePolish::randomSeed(), 101);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"shake Root (1, 0, 0) 0.3"}));
}

// A hook step counts as complete even if its hook is empty or throws, or its own expression fails.
// Moves differ: there an unknown variable stops the tree. The text thrown by a hook does not reach
// the log.
TEST_F(Player, HookStepsWithoutHooksAndFailingHooksStillComplete) {
    {
        // No hooks installed: the steps do nothing and complete.
        ActionPlayer::play_sound = nullptr;
        ActionPlayer::show_scene_effect = nullptr;
        bool finished = false;
        player.playAction("Sequence(PlaySound(a), PlayEffect(1), ShowMask(1, 2, 3))",
                          [&](ActionPlayer&) { finished = true; });
        EXPECT_TRUE(finished);
    }
    ActionPlayer::play_earth_quake = [](Vec3, float) { throw ScriptError("quake broke"); };
    bool finished = false;
    // An expression error inside a mask step is dropped as well.
    player.playAction("Sequence(EarthQuake(1, 1, 1, 1), CloseMask(nothing))",
                      [&](ActionPlayer&) { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(log.contains("quake broke"));
}

// Static effects go to the object's parent at the object's position plus the offset, (10,0,0) +
// (1,2,3); common ones hang on the object itself; screen ones go to the parent at the offset
// alone.
TEST_F(Player, EffectsArePlacedByKind) {
    auto& stage = make("Stage");
    auto& mover = make("Mover", &stage);
    mover.transform().setLocalPosition({10, 0, 0});
    auto& p = ActionPlayer::Get(mover);
    p.playAction(
        "Spawn(PlayEffectStatic(7, 1, 2, 3), PlayEffect(8, 5), PlayEffectScreen(9, 1, 1, 0, 30),"
        " MoveToX(100, 1))");
    ASSERT_EQ(hooks.effects.size(), 3u);
    EXPECT_EQ(hooks.effects[0].parent.get(), &stage);
    EXPECT_EQ(hooks.effects[0].position, Vec3(11, 2, 3));  // beside the object, left behind
    EXPECT_EQ(hooks.effects[1].parent.get(), &mover);
    EXPECT_EQ(hooks.effects[1].position, Vec3(0, 0, 5));
    EXPECT_EQ(hooks.effects[2].parent.get(), &stage);
    EXPECT_EQ(hooks.effects[2].position, Vec3(1, 1, 0));
    EXPECT_EQ(hooks.effects[2].rotation, Vec3(0, 0, 30));

    // With converters the offsets go through script space.
    p.stop();
    p.positionInvert = [](Vec3 v) { return v * 2; };
    p.positionRevert = [](Vec3 v) { return v / 2; };
    mover.transform().setLocalPosition({10, 0, 0});
    hooks.effects.clear();
    // Here revert halves (10,0,0) to (5,0,0), the offset makes it (6,2,3) and invert doubles that
    // to (12,4,6). A screen effect has no object position to add, so its offset is just inverted.
    p.playAction("Sequence(PlayEffectStatic(7, 1, 2, 3), PlayEffectScreen(9, 1, 1, 0))");
    EXPECT_EQ(hooks.effects[0].position, Vec3(12, 4, 6));  // invert(revert(10,0,0) + (1,2,3))
    EXPECT_EQ(hooks.effects[1].position, Vec3(2, 2, 0));
}

TEST_F(Player, ConvertersApplyOnlyWhenBothAreSet) {
    card.transform().setLocalPosition({2, 2, 2});
    player.positionInvert = [](Vec3 v) { return v * 2; };
    player.playAction("MoveTo(5, 5, 5, 0)");
    EXPECT_EQ(card.transform().localPosition(), Vec3(5, 5, 5));

    player.positionRevert = [](Vec3 v) { return v / 2; };
    struct Case {
        const char* script;
        Vec3 expected;
    };
    const Case cases[] = {
        {"MoveTo(5, 6, 7, 0)", {10, 12, 14}},
        // invert(by + revert(local)) = 2 * ((1, 1, 1) + (1, 1, 1)).
        {"MoveBy(1, 1, 1, 0)", {4, 4, 4}},
        {"MoveToX(3, 0)", {6, 2, 2}},
        // invert((local.x + by, ...)).x: the local position is not reverted first.
        {"MoveByX(1, 0)", {6, 2, 2}},
        {"MoveByY(1, 0)", {2, 6, 2}},
        {"MoveToZ(-1, 0)", {2, 2, -2}},
        {"ScaleTo(3, 3, 3, 0)", {2, 2, 2}},  // scale steps are never converted
    };
    // The durations are 0, so the position is final when playAction returns and the player is idle
    // for the next case. The position is reset each time because the relative moves depend on it.
    for (const Case& c : cases) {
        card.transform().setLocalPosition({2, 2, 2});
        player.playAction(c.script);
        EXPECT_EQ(card.transform().localPosition(), c.expected) << c.script;
    }
    // A curve: start and end inverted, handles converted through their control points.
    player.playAction("BezierMove(1,0,0, 0,1,0, 0,1,0, 3,0,0, 1)");
    // The curve runs for a second, so its tween is still on the card to be inspected. The handle
    // (0,1,0) at start (1,0,0) means the point (1,1,0); that inverts to (2,2,0), and less the
    // inverted start (2,0,0) leaves the offset (0,2,0).
    auto* bez = TweenerBase::findExact<TweenerBezier>(card);
    ASSERT_NE(bez, nullptr);
    EXPECT_EQ(bez->bezier.p0, Vec3(2, 0, 0));
    EXPECT_EQ(bez->bezier.p1, Vec3(0, 2, 0));
    EXPECT_EQ(bez->bezier.p2, Vec3(0, 2, 0));
    EXPECT_EQ(bez->bezier.p3, Vec3(6, 0, 0));
}

// The refused call must not touch the running tree. 30 frames end Delay(1) but not Delay(2), so an
// idle player afterwards shows that the first tree went on.
TEST_F(Player, AlreadyPlayingIsRefusedAndTheTreeGoesOn) {
    player.playAction("Delay(1)");
    try {
        player.playAction("Delay(2)");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "already playing");
    }
    EXPECT_TRUE(player.isPlaying());
    frames(30);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(Player, ParseErrorLeavesBeforeAnythingHappens) {
    EXPECT_THROW(player.playAction("Sequence(Delay(1)"), ScriptError);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_THROW(player.playAction(""), ScriptError);
    EXPECT_FALSE(player.isPlaying());
}

// The spawn starts MoveToX before MoveToY fails on its unknown variable. The error goes to the
// caller, who is still inside playAction, and the started move must be removed too, or x would
// reach 5 during the 30 frames.
TEST_F(Player, ErrorWhileTheFirstStepsStartReachesTheCallerAndStops) {
    try {
        player.playAction("Spawn(MoveToX(5, 1), MoveToY(missing, 1))");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "variable not found ...  missing");
    }
    EXPECT_FALSE(player.isPlaying());
    frames(30);
    EXPECT_EQ(card.transform().localPosition().x, 0);  // the started move went with the stop
    player.playAction("Delay(0)");                     // the player can be used again
}

// Here the failing step starts from a frame, outside the playAction call, so the error is logged
// with the object's name and the player stops without running the finish callback. An exception of
// another type from a callback takes the same path.
TEST_F(Player, ErrorInALaterStepIsLoggedAndStopsThePlayer) {
    int after = 0;
    bool finished = false;
    player.registerFunction("after", [&] { ++after; });
    player.registerFunction("boom", [] { throw std::runtime_error("boom in callback"); });
    player.playAction("Sequence(Delay(0.1), MoveToX(missing, 0.1), CallFunc(after))",
                      [&](ActionPlayer&) { finished = true; });
    frames(5, 0.05);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Exception in action step of ActionPlayer on 'Card': variable not "
                             "found ...  missing"))
        << log.text();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(finished);

    player.playAction("Sequence(Delay(0.1), CallFunc(boom), CallFunc(after))");
    frames(3, 0.05);
    EXPECT_TRUE(log.contains("boom in callback"));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(after, 0);
}

// The delay ends in frame 2 with its player gone. Its completion must be dropped without a call or
// a log line.
TEST_F(Player, DestroyedPlayerDropsItsPendingCompletions) {
    int after = 0;
    player.registerFunction("after", [&] { ++after; });
    auto& other = make("Other");
    auto& p = ActionPlayer::Get(other);
    p.registerFunction("after", [&] { ++after; });
    p.playAction("Sequence(Delay(0.1), CallFunc(after))");
    engine::destroy(&p);  // the player alone; its delay tween stays on the object
    frames(5, 0.05);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(Player, ScriptPlayerLoopsItsTemplateScript) {
    auto& star = make("Star");
    auto* sp = star.addComponent<ActionScriptPlayer>();
    sp->script = "Sequence(Delay(0.1), CallFunc(beat))";
    sp->repeat = true;
    int beats = 0;
    // ActionScriptPlayer plays through the object's own ActionPlayer, so callbacks registered
    // there are the ones its script calls.
    ActionPlayer::Get(star).registerFunction("beat", [&] { ++beats; });
    frames(1, 0.05);  // starts and plays
    frames(8, 0.05);
    EXPECT_GE(beats, 3);

    // A script that ends at once loops one round a frame, not forever inside one call.
    auto& fast = make("Fast");
    auto* fp = fast.addComponent<ActionScriptPlayer>();
    fp->script = "CallFunc(beat)";
    fp->repeat = true;
    int quick = 0;
    ActionPlayer::Get(fast).registerFunction("beat", [&] { ++quick; });
    frames(5, 0.05);
    EXPECT_EQ(quick, 5);
}

}  // namespace
