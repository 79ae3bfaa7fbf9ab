// The battle scene's small movements on a driven clock: deaths and revives with their timing
// curves and sounds, breathing, bullet trails, the shake's fixed-rate moves and quadrant rule,
// the card entries' delays and ring, and the walk steps with their fades and enemy portrait.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "assets/effects/image_effects.h"
#include "assets/effects/scene_effects.h"
#include "features/battle/battle_deaths.h"
#include "features/battle/battle_entries.h"
#include "features/battle/battle_motion.h"
#include "features/battle/battle_root.h"
#include "features/battle/battle_shake.h"
#include "features/battle/military_control_move.h"
#include "features/battle/fanimation.h"
#include "features/battle/ftween.h"
#include "config/db_configs.pb.h"
#include "config/npc_config.h"
#include "config/npc_hero_config.h"
#include "config/proto_manager.h"
#include "engine/animation.h"
#include "engine/services.h"
#include "app/hero_data/hero_res_config.h"
#include "gui/label.h"
#include "gui/texture_widget.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using engine::GameObject;
using engine::Vec3;
using features::battle::BattleCardDead;
using features::battle::BattleCardDeadCurve;
using features::battle::DeathType;
using features::battle::FAnimation;
using features::battle::FShake;

// Timing is measured on the fixture's own clock, so a test steps the world and reads game time
// instead of sleeping. Sounds and other outward calls collect in `hud` as text lines, which the
// tests count.
class MotionTest : public ViewTest {
protected:
    // The effect hook is static and outlives the test, while the lambdas put into it capture
    // locals of a test body by reference. Left in place, it would call into a finished stack frame
    // in a later test.
    ~MotionTest() override { script::ActionPlayer::show_scene_effect = nullptr; }
    // Seconds of game time until `pred` holds, stepping `dt`; -1 when it never does.
    double timeUntil(const std::function<bool()>& pred, double dt = 0.01, int limit = 2000) {
        // The result is relative to this call, not to the start of the test. Tests that chain two
        // waits therefore add the first result to the second, as in 0.2 s to the sound plus 0.7 s
        // to the end giving 0.9 s.
        const double start = world.time().time();
        for (int i = 0; i < limit; ++i) {
            // The condition is checked before the first step, so something already true returns 0
            // and leaves the clock alone. With the defaults the wait gives up after 2000 steps of
            // 0.01 s, which is 20 s.
            if (pred()) return world.time().time() - start;
            world.runFrames(1, dt);
        }
        return pred() ? world.time().time() - start : -1;
    }
    // Entries are compared whole, so the path must match exactly. The count runs from the start of
    // the test or from the last `hud.clear()`.
    int sounds(const std::string& path) const {
        return static_cast<int>(std::count(hud.begin(), hud.end(), "sound " + path));
    }
};

// ---- deaths ----

TEST(DeathDurations, ByTypeCurvesAndRevive) {
    BattleCardDeadCurve curves;
    // The curve set matters for the time as well as the shape: a boss takes 0.9 s with curves but
    // falls back to 0.6 s without them. A revive takes 0.12 s, a fifth of the normal 0.6 s.
    const struct {
        const char* name;
        const BattleCardDeadCurve* curves;
        DeathType type;
        bool revive;
        float duration;
    } cases[] = {
        {"NormalWithCurves", &curves, DeathType::Normal, false, 0.6f},
        {"NormalRevive", &curves, DeathType::Normal, true, 0.12f},
        {"BossWithCurves", &curves, DeathType::Boss, false, 0.9f},
        {"FinalWithCurves", &curves, DeathType::Final, false, 1.2f},
        {"BossWithoutCurves", nullptr, DeathType::Boss, false, 0.6f},
        {"UnknownTypeKeepsTheDefault", &curves, static_cast<DeathType>(7), false, 0.6f},
    };
    for (const auto& c : cases) {
        // Reset for each case, so a pointer left by the previous one cannot make the curve check
        // pass.
        const gui::AnimationCurve* curve = nullptr;
        EXPECT_NEAR(BattleCardDead::durationOf(c.curves, c.type, c.revive, &curve), c.duration, 1e-6)
            << c.name;
        // A curve is expected when a set was given and the type's number is at most 2. The unknown
        // type 7 gets none, although it is passed the same set.
        EXPECT_EQ(curve != nullptr, c.curves && static_cast<int>(c.type) <= 2) << c.name;
    }
}

TEST_F(MotionTest, ADeathSoundsAfterAFifthOfASecondAndEndsWithItsClip) {
    GameObject* go = GameObject::create("dead");
    auto* dead = go->addComponent<BattleCardDead>();
    dead->curves = engine::Ref<BattleCardDeadCurve>(go->addComponent<BattleCardDeadCurve>());
    int finished = 0;
    dead->play(nullptr, [&](BattleCardDead&) { ++finished; }, DeathType::Boss, false, false);
    EXPECT_TRUE(dead->played());
    const double sound = timeUntil([&] { return sounds(BattleCardDead::kDeathSound) > 0; });
    EXPECT_NEAR(sound, 0.2, 0.015);
    // The second wait starts at the sound, so the two are added to get the time since play.
    const double end = sound + timeUntil([&] { return finished > 0; });
    EXPECT_NEAR(end, 0.9, 0.02);
    // One more second of frames would show a finish callback that fires twice.
    frames(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sounds(BattleCardDead::kReviveSound), 0);
}

TEST_F(MotionTest, AReviveTakesAFifthEachWayAndSoundsOnTheForwardPlayOnly) {
    GameObject* go = GameObject::create("dead");
    auto* dead = go->addComponent<BattleCardDead>();
    dead->curves = engine::Ref<BattleCardDeadCurve>(go->addComponent<BattleCardDeadCurve>());
    std::vector<std::string> ends;
    // The way back is started from inside the finish callback of the way forward, on the same
    // component. `play` must therefore have finished with its own state before it calls out, or
    // the nested call would be overwritten.
    dead->play(nullptr, [&](BattleCardDead& d) {
        ends.push_back("forward");
        d.play(nullptr, [&](BattleCardDead&) { ends.push_back("back"); }, DeathType::Normal, true, true);
    }, DeathType::Normal, false, true);
    const double sound = timeUntil([&] { return sounds(BattleCardDead::kReviveSound) > 0; });
    EXPECT_NEAR(sound, 0.02, 0.011);
    // Two plays of 0.12 s each make 0.24 s. The tolerance is wider than for a single play because
    // each one may overrun by part of a frame.
    const double both = sound + timeUntil([&] { return ends.size() == 2; });
    EXPECT_NEAR(both, 0.24, 0.03);
    EXPECT_EQ(ends, (std::vector<std::string>{"forward", "back"}));
    EXPECT_TRUE(dead->lastReversed());
    frames(30);
    // The backward play is also a revive, so a count of one shows that it stayed silent.
    EXPECT_EQ(sounds(BattleCardDead::kReviveSound), 1);
    EXPECT_EQ(sounds(BattleCardDead::kDeathSound), 0);
}

TEST_F(MotionTest, ADeathWithAParameterHandsItOn) {
    GameObject* go = GameObject::create("dead");
    auto* dead = go->addComponent<BattleCardDead>();
    std::string got;
    // This form carries a value to the callback, so the caller needs no capture for it. The string
    // is a temporary here and must still be intact when the callback runs at the end of the clip.
    dead->play<std::string>(nullptr, [&](BattleCardDead&, const std::string& p) { got = p; },
                            std::string("card 7"), DeathType::Final);
    // Without curves every type takes the default time.
    EXPECT_NEAR(dead->lastDuration(), BattleCardDead::kDefaultDuration, 1e-6);
    frames(30);
    EXPECT_EQ(got, "card 7");
}

TEST_F(MotionTest, APlayedDeathBreaksTheCardApartThenHidesItOrBringsItBack) {
    // A revive plays out and back, so its card returns after 2 x 0.12 = 0.24 s, while a death
    // hides its card after the normal 0.6 s.
    const struct {
        const char* name;
        bool revive;
        double hidden;  // when the card is hidden (death) or shown again (revive)
    } cases[] = {{"Death", false, 0.6}, {"Revive", true, 0.24}};
    for (const auto& c : cases) {
        // Both cases run in one test and the scene root is a single instance, so the scene of the
        // previous case has to go before a new one is staged. The frame after `destroy` lets the
        // removal happen.
        if (auto* old = features::battle::Battle3DRoot::Instance()) {
            engine::destroy(old->gameObject());
            frames(1);
        }
        stage({fighter(1, 1, 0), fighter(2, -1, 0)});
        // Cleared for each case, so the sound count at the end of the loop belongs to this case
        // alone.
        hud.clear();
        battle::FSection s;
        s.loop = 1;
        s.addDeath(2, false, c.revive, 300);
        auto tween = features::battle::FTween::create(std::vector<battle::FSection>{s});
        tween->play([] {});
        auto card = features::battle::FCardTable::getCardHeroByIndex(2);
        // Looked up from the root on every call, because the pieces come and go while the test
        // runs and a stored list would go stale.
        auto pieces = [] {
            return features::battle::Battle3DRoot::Instance()
                ->gameObject()
                ->getComponentsInChildren<BattleCardDead>(true)
                .size();
        };
        EXPECT_EQ(pieces(), 1u) << c.name;
        EXPECT_FALSE(modelOf(card)->nameShown()) << c.name;
        // The death stands in the card's place under it; the card itself is hidden.
        BattleCardDead* attached = modelOf(card)->cardDead();
        ASSERT_NE(attached, nullptr) << c.name;
        EXPECT_EQ(attached->gameObject()->parent(), card->model->gameObject()) << c.name;
        EXPECT_EQ(attached->transform().localPosition(), Vec3(0, 0, 0)) << c.name;
        EXPECT_FALSE(modelOf(card)->visible()) << c.name;
        // The two endings show in different places: a revive clears the card's `isDeath`, while a
        // death switches off the model's game object.
        const double t = timeUntil([&] {
            return c.revive ? !card->isDeath : !card->model->gameObject()->activeSelf();
        });
        EXPECT_NEAR(t, c.hidden, 0.03) << c.name;
        // The card's state changes first and the pieces are looked for two frames later, which
        // leaves time for their removal to take effect.
        frames(2);
        EXPECT_EQ(pieces(), 0u) << c.name << ": the pieces go";
        EXPECT_EQ(card->model->gameObject()->activeSelf(), c.revive) << c.name;
        EXPECT_EQ(modelOf(card)->cardDead(), nullptr) << c.name;
        // `visible` is separate from the active state of the game object. It is restored after a
        // death too, so a dead card is hidden by its inactive object alone.
        EXPECT_TRUE(modelOf(card)->visible()) << c.name << ": shown again for a revive";
        EXPECT_EQ(sounds(c.revive ? BattleCardDead::kReviveSound : BattleCardDead::kDeathSound), 1)
            << c.name;
    }
}

// ---- breathing ----

TEST_F(MotionTest, BreathingKeepsItsFirstStartAndReturnsToRest) {
    GameObject* go = GameObject::create("card");
    go->transform().setLocalPosition(Vec3(1, 2, 3));
    auto* breath = go->addComponent<features::battle::FBreath>();
    breath->StartBreath();
    // The delay is not a fixed number, so the test checks its range and later derives its own
    // waiting time from it.
    const float delay = breath->startDelay();
    EXPECT_GE(delay, 0.0f);
    EXPECT_LE(delay, 3.0f);
    // The card is moved before the second start on purpose. If that start took the rest position
    // again, the rest would become (9, 9, 9) and the card would later settle in the wrong place.
    go->transform().setLocalPosition(Vec3(9, 9, 9));
    breath->StartBreath();  // already breathing: nothing changes
    EXPECT_EQ(breath->startDelay(), delay);
    EXPECT_EQ(breath->restPosition(), Vec3(1, 2, 3));
    go->transform().setLocalPosition(Vec3(1, 2, 3));
    // Runs past the delay and 1.5 s into the breathing. With a delay of 1 s that is 2.5 / 0.05,
    // about 50 frames, and the two extra make up for the cast cutting off the fraction.
    world.runFrames(static_cast<int>((delay + 1.5f) / 0.05f) + 2, 0.05);
    EXPECT_NE(go->transform().localPosition(), Vec3(1, 2, 3));
    // The card sways at most 0.05 from its rest along z; the small extra term absorbs float
    // rounding.
    EXPECT_NEAR(go->transform().localPosition().z, 3.0f, 0.05f + 1e-4f);
    // Stopping puts the card back at once, without waiting for a frame. The two seconds that
    // follow show that no leftover motion moves it again.
    features::battle::FBreath::Breath(go, false);
    EXPECT_FALSE(breath->isBreathing());
    EXPECT_EQ(go->transform().localPosition(), Vec3(1, 2, 3));
    frames(60);
    EXPECT_EQ(go->transform().localPosition(), Vec3(1, 2, 3));
}

// ---- trails ----

TEST_F(MotionTest, ATrailLeavesOnePieceAFrameOnceItsTimeHasPassed) {
    std::vector<std::pair<int32_t, std::string>> pieces;
    // Stands in for the real effect player and records what was asked for. It returns null, so the
    // trail has to manage without an effect object.
    script::ActionPlayer::show_scene_effect = [&](int32_t id, GameObject* parent, Vec3, Vec3) {
        pieces.emplace_back(id, parent ? parent->name() : "");
        return nullptr;
    };
    // The names matter: the trail is ready when it sits below both a bullet and a card root. Its
    // pieces are parented to the card root, so they do not travel with the bullet.
    GameObject* root = GameObject::create("CardRoot");
    GameObject* bullet = GameObject::create("bullet", root);
    bullet->transform().setLocalPosition(Vec3(5, 6, 0));
    GameObject* effect = GameObject::create("effect", bullet);

    auto* off = effect->addComponent<features::battle::FTailEffect>();
    off->SetData("0");
    frames(5, 0.05);
    EXPECT_TRUE(pieces.empty()) << "an id of 0 makes no pieces";
    // The switched-off trail is removed and a frame is run before another is added to the same
    // object, so the counts below come from one trail.
    engine::destroy(off);
    frames(1);

    auto* tail = effect->addComponent<features::battle::FTailEffect>();
    tail->SetData("5");
    EXPECT_TRUE(tail->ready());
    // 0.015 s is still short of the 0.02 s interval. The time has to add up over frames, since
    // neither of these two short frames would be enough alone.
    frames(1, 0.015);
    EXPECT_TRUE(pieces.empty());
    frames(1, 0.015);  // 0.03 s: past the 0.02 s between pieces
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0], std::make_pair(5, std::string("CardRoot")));
    // Half a second covers 25 intervals, yet the missed ones are not made up. The number of pieces
    // is therefore bounded by the number of frames.
    frames(1, 0.5);  // a long frame still makes one piece
    EXPECT_EQ(pieces.size(), 2u);

    // Without both named ancestors nothing is made.
    GameObject* loose = GameObject::create("loose");
    auto* lost = loose->addComponent<features::battle::FTailEffect>();
    lost->SetData("5");
    EXPECT_FALSE(lost->ready());
    // Two pieces exist already and the first trail adds one in each of these three frames, which
    // gives five. A sixth would have come from the trail without ancestors.
    frames(3, 0.05);
    EXPECT_EQ(pieces.size(), 5u);  // the first trail's three frames alone
}

TEST_F(MotionTest, TheTrailFunctionAttachesToTheBulletsEffectHalfASecondLater) {
    auto tween = features::battle::FTween::create(std::nullopt);
    GameObject* bullet = GameObject::create("bullet");
    GameObject* effect = GameObject::create("effect", bullet);
    // Keeps the effect from removing itself while the test waits for the delayed attachment.
    effect->addComponent<assets::BaseEffect>()->_autoRemove = false;
    tween->playTailEffect(*bullet, "7");
    // The checks sit on both sides of the half second: 14 frames at 30 a second are 0.47 s, and 16
    // are 0.53 s.
    frames(14);  // 0.47 s
    EXPECT_EQ(effect->getComponent<features::battle::FTailEffect>(), nullptr);
    frames(2);
    ASSERT_NE(effect->getComponent<features::battle::FTailEffect>(), nullptr);
    EXPECT_EQ(effect->getComponent<features::battle::FTailEffect>()->effectId(), 7);
    // The request for effect 8 is made while the trail for 7 is present, and must not add a second
    // component beside it.
    tween->playTailEffect(*bullet, "8");  // one trail is enough
    frames(20);
    EXPECT_EQ(bullet->getComponentsInChildren<features::battle::FTailEffect>().size(), 1u);

    // A bullet without a base effect gets a single log line instead of a trail, and the call must
    // not fail.
    GameObject* bare = GameObject::create("bare");
    tween->playTailEffect(*bare, "7");
    frames(20);
    EXPECT_EQ(log.count("can not find BaseEffct!!!!"), 1);
}

// ---- the shake ----

TEST(ShakeQuadrants, NeverTheSameQuarterTwiceRunning) {
    // 0 stands for a shake that has not moved yet, so it is allowed as the previous quarter but
    // not as a result.
    for (int32_t q = 0; q <= 4; ++q) {
        for (int32_t draw = 1; draw <= 3; ++draw) {
            // The draw is added to the last quarter and the sum wraps after 4. From quarter 2 a
            // draw of 3 gives 5, which becomes 1. Draws of 1 to 3 can never go a full round, so
            // the same quarter cannot come up again.
            const int32_t next = FShake::nextQuadrant(q, draw);
            EXPECT_GE(next, 1);
            EXPECT_LE(next, 4);
            EXPECT_NE(next, q) << q << " + " << draw;
        }
    }
    EXPECT_EQ(FShake::nextQuadrant(2, 3), 1);
    EXPECT_EQ(FShake::nextQuadrant(4, 1), 1);
}

TEST_F(MotionTest, AShakeMovesOnFixedStepsAroundItsRestAndEnds) {
    // At 0.02 s a step, a shake of 0.2 s spans ten fixed steps. That gives about ten moves at rate
    // 1 and about five at rate 2; the ranges allow one more or less at the edges.
    world.time().setFixedDeltaTime(0.02);
    const struct {
        const char* name;
        int32_t rate;
        int movesMin, movesMax;
    } cases[] = {{"EveryStep", 1, 9, 11}, {"EverySecondStep", 2, 4, 6}, {"RateZeroIsEveryStep", 0, 9, 11}};
    for (const auto& c : cases) {
        GameObject* go = GameObject::create(c.name);
        go->transform().setLocalPosition(Vec3(100, 50, 0));
        FShake::Shake(*go, Vec3(10, 10, 1), 0.2f);
        FShake* shake = go->getComponent<FShake>();
        ASSERT_NE(shake, nullptr);
        // Set before any frame has run, so the rate holds from the first fixed step.
        shake->setShakeRate(c.rate);
        std::set<int32_t> quadrants;
        int32_t last = 0;
        int steps = 0;
        int moves = 0;
        // The shake removes its own component when it ends, and that is the signal to stop. The
        // limit of 100 steps keeps a shake that never ends from hanging the test.
        while (go->getComponent<FShake>() && steps < 100) {
            world.runFrames(1, 0.02);
            ++steps;
            // Fetched again after the frame because the component may have been removed during it,
            // and the old pointer must not be used then. `moves` thus keeps the last count read
            // while the shake was still there.
            FShake* now = go->getComponent<FShake>();
            if (!now) break;
            moves = now->moves();
            const Vec3 p = go->transform().localPosition();
            // The offset is measured from the rest position (100, 50), not from the previous
            // place, so the moves cannot add up into a drift.
            EXPECT_LE(std::hypot(p.x - 100, p.y - 50), 10 * FShake::kAttenuation + 1e-3) << c.name;
            if (now->quadrant() != last) {
                EXPECT_NE(now->quadrant(), last);
                last = now->quadrant();
                quadrants.insert(last);
            }
        }
        EXPECT_GE(moves, c.movesMin) << c.name;
        EXPECT_LE(moves, c.movesMax) << c.name;
        // The tolerance is a little over two fixed steps, for the first partial step and the
        // removal at the end.
        EXPECT_NEAR(steps * 0.02, 0.2, 0.045) << c.name;
        EXPECT_EQ(go->transform().localPosition(), Vec3(100, 50, 0)) << c.name;
        EXPECT_EQ(go->getComponent<FShake>(), nullptr) << c.name;
    }
}

TEST_F(MotionTest, ASecondShakeKeepsTheFirstRestAndTakesTheNewStrength) {
    world.time().setFixedDeltaTime(0.02);
    GameObject* go = GameObject::create("card");
    go->transform().setLocalPosition(Vec3(1, 1, 0));
    FShake::Shake(*go, Vec3(10, 10, 1), 0.2f);
    // Three steps in, the card is away from its rest. A second shake that took the current place
    // as its rest would leave the card shifted for good, so the first rest has to be kept while
    // strength and duration are replaced.
    frames(3, 0.02);
    FShake::Shake(*go, Vec3(2, 2, 0), 0.4f);
    FShake* shake = go->getComponent<FShake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->restPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(shake->amplitude(), Vec3(2, 2, 0));
    EXPECT_NEAR(shake->duration(), 0.4f, 1e-6);
    // 30 steps are 0.6 s, enough for the new duration of 0.4 s.
    frames(30, 0.02);
    EXPECT_EQ(go->getComponent<FShake>(), nullptr);
    EXPECT_EQ(go->transform().localPosition(), Vec3(1, 1, 0));
    // Without a battle scene the earthquake does nothing.
    FShake::EarthQuake(Vec3(5, 5, 0), 0.2f);
}

// ---- entries ----

features::battle::BattleCardPtr entryCard(int32_t index, bool boss, bool adviser) {
    // The card has data but no model on a stage. That is enough for the entry plans, which are
    // worked out from the data, and it also serves as a card that has nothing to animate.
    battle::FCard card;
    card.hero_index = index;
    card.isBoss = boss;
    if (adviser) card.square_hero_type = module_fight::SQUARE_HERO_ADVISER;
    return std::make_shared<features::battle::BattleCard>(card);
}

TEST(CardEntries, BossesComeLastAndAdvisersPlayNothing) {
    // The plan keeps the order of the cards given, while the delays put the bosses last. The two
    // plain enemies get 1 x 0.05 and 2 x 0.05 s, and the boss, although first in the list, gets 3
    // x 0.05 = 0.15 s.
    const features::battle::FEnemyShowIn enemies(
        {entryCard(1, true, false), entryCard(2, false, false), entryCard(3, false, false)});
    const auto plan = enemies.plan();
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].script, features::battle::FEnemyShowIn::kBossScript);
    EXPECT_NEAR(plan[0].delay, 0.15f, 1e-6);
    EXPECT_EQ(plan[1].script, features::battle::FEnemyShowIn::kLineScript);
    EXPECT_NEAR(plan[1].delay, 0.05f, 1e-6);
    EXPECT_NEAR(plan[2].delay, 0.10f, 1e-6);

    const features::battle::FCardShowIn own({entryCard(1, false, false), entryCard(2, false, true),
                                             entryCard(3, false, false),
                                             entryCard(4, false, false)});
    const auto line = own.plan();
    ASSERT_EQ(line.size(), 4u);
    // Script 0 means that nothing is played. The adviser still uses up its turn, so the fourth
    // card waits 4 x 0.05 = 0.20 s and not 0.15 s.
    EXPECT_EQ(line[1].script, 0);
    EXPECT_NEAR(line[3].delay, 0.20f, 1e-6);
}

TEST(CardEntries, RingPositionsStartAtTheTableAngle) {
    const Vec3 c(320, 300, 0);
    // The first angle depends on the number of cards, and the rest follow at equal distances. Two
    // cards start at 180 degrees, which puts them at (200, 300) and (440, 300); four start at 270
    // degrees, with the first at (320, 180).
    const struct {
        int32_t num;
        float startDegrees;
    } cases[] = {{1, 0}, {2, 180}, {3, 270}, {4, 270}, {5, 270}, {6, 180}, {8, 270}};
    for (const auto& k : cases) {
        const auto ring = features::battle::FCardShowIn::getHeroInPositions(k.num, c, 120);
        ASSERT_EQ(ring.size(), static_cast<size_t>(k.num));
        for (int32_t i = 0; i < k.num; ++i) {
            const double a = (k.startDegrees + i * 360.0 / k.num) * M_PI / 180.0;
            EXPECT_NEAR(ring[i].x, 320 + 120 * std::cos(a), 1e-3) << k.num << "/" << i;
            EXPECT_NEAR(ring[i].y, 300 + 120 * std::sin(a), 1e-3) << k.num << "/" << i;
        }
    }
    // No cards give an empty ring, so the division of the circle by the count must not be reached.
    EXPECT_TRUE(features::battle::FCardShowIn::getHeroInPositions(0, c, 120).empty());
}

TEST_F(MotionTest, AnEntryCallsBackOnceWhenTheLastCardIsInPlace) {
    stage({fighter(1, 1, 1), fighter(2, 1, 2), fighter(3, 1, 6), fighter(4, 1, 3),
           fighter(5, -1, 1), fighter(6, -1, 2)});
    // The flag is set on the staged card before the entry is made, because the choice of script
    // and delay depends on it.
    features::battle::FCardTable::getCardHeroByIndex(5)->isBoss = true;
    // Read before the entry moves the card away, to show later that it comes to rest exactly where
    // the stage had put it.
    const Vec3 place =
        features::battle::FCardTable::getCardHeroByIndex(4)->model->transform().localPosition();
    int own = 0;
    int enemies = 0;
    features::battle::FCardShowIn().play([&] { ++own; });
    // With cards to move, the callback must not come from inside `play`.
    EXPECT_EQ(own, 0);
    const double t = timeUntil([&] { return own > 0; });
    // The fourth fighter waits 0.2 s, then moves for 0.25 s.
    EXPECT_NEAR(t, 0.45, 0.05);
    EXPECT_EQ(
        features::battle::FCardTable::getCardHeroByIndex(4)->model->transform().localPosition(),
        place);
    features::battle::FEnemyShowIn().play([&] { ++enemies; });
    const double boss = timeUntil([&] { return enemies > 0; });
    // The boss waits (2 - 0) * 0.05 s and moves for 0.4 s (its jolt runs on by itself).
    EXPECT_NEAR(boss, 0.5, 0.05);
    // Two more seconds let every remaining motion end, the boss's jolt included, and would show a
    // second callback.
    frames(60);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(enemies, 1);

    // Cards without their script still arrive: the wave goes on.
    features::battle::FCardShowIn({entryCard(9, false, false)}).play([&] { ++own; });
    // With nothing to animate the callback comes inside `play` itself. Code that starts an entry
    // must therefore be ready to go on before the call returns.
    EXPECT_EQ(own, 2);
}

// ---- walking ----

class WalkTest : public MotionTest {
protected:
    WalkTest() {
        // The scene has to exist before `rig()` or `camera()` is used. The frame after it gives
        // the new components their first update.
        features::battle::createBattleScene();
        frames(1);
    }
    // Both helpers dereference the scene's instances without a check, so they must not be called
    // once a test has destroyed the scene.
    features::battle::FMoveControl& rig() { return *features::battle::FMoveControl::Instance(); }
    engine::Camera& camera() { return *features::battle::Battle3DRoot::Instance()->battleCamera; }
};

TEST_F(WalkTest, BackToTheWalkingViewUnderAFade) {
    ASSERT_NE(features::battle::FMoveControl::Instance(), nullptr);
    EXPECT_EQ(features::battle::FMoveControl::Instance(), &rig()) << "one rig per scene";
    // In the walking view already: only the delay.
    int done = 0;
    // With no delay and no turn to make, the callback runs before the call returns.
    features::battle::FWalk::play5(0, [&] { ++done; });
    EXPECT_EQ(done, 1);
    features::battle::FWalk::play5(0.3f, [&] { ++done; });
    EXPECT_NEAR(timeUntil([&] { return done == 2; }), 0.3, 0.015);

    // From the battle view: the camera turns back half way through the 1.5 s fade.
    rig().StartPlayCamera({});
    EXPECT_TRUE(rig().cameraDone());
    // The delay counts from the turn of the camera, not from the call: 0.75 s to the turn and 0.2
    // s more make 0.95 s. The callback thus comes while the 1.5 s fade is still running.
    features::battle::FWalk::play5(0.2f, [&] { ++done; });
    auto* black = camera().getComponent<assets::BlendColor>();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->_maskTween, assets::BlendColor::OPEN_AND_CLOSE);
    EXPECT_NEAR(black->playTime(), 1.5f, 1e-6);
    EXPECT_NEAR(timeUntil([&] { return !rig().cameraDone(); }), 0.75, 0.015);
    EXPECT_NEAR(timeUntil([&] { return done == 3; }), 0.2, 0.015);
}

TEST_F(WalkTest, TheWalkToTheNextEnemyEndsInTheBattleViewWithTheViewBlack) {
    const double clip = features::battle::FMoveControl::kWalkClipLength;
    std::vector<bool> views;
    // The hook is told true for walking and false for the battle view. A single false in the list
    // shows that the change was announced once.
    rig().onWalkBattleChange = [&](bool walk) { views.push_back(walk); };
    int done = 0;
    // No enemy to show (battle id below 1): the walk ends with its clip.
    features::battle::FWalk::play4(0, 2, 5.0f, [&] { ++done; });
    EXPECT_EQ(rig().clipNameWalk, "walk2");
    // At most 1000 steps of 0.01 s, so the walk has 10 s before the wait returns -1 and the check
    // fails.
    const double t = timeUntil([&] { return done > 0; }, 0.01, 1000);
    EXPECT_NEAR(t, clip + features::battle::FWalk::kArriveWait, 0.03);
    EXPECT_TRUE(rig().cameraDone());
    EXPECT_EQ(views, std::vector<bool>{false});
    EXPECT_EQ(rig().buffWalkTime(), 0);
    EXPECT_EQ(rig().transform().localPosition(), Vec3(10.7f, 12, -1.5f));
    auto* black = camera().getComponent<assets::BlendColor>();
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->_maskTween, assets::BlendColor::OPEN_MASK);
    EXPECT_NEAR(black->currentAlpha(), 1.0f, 1e-3) << "the view stays black";
    // The black does not lift by itself after the walk. It stays until this call turns the same
    // component to its closing fade.
    features::battle::FWalk::clearBlack(0.5f);
    EXPECT_EQ(black->_maskTween, assets::BlendColor::CLOSE_MASK);
    frames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(WalkTest, AnEnemyWithoutRecordsLetsTheWalkGoOnAtOnce) {
    int done = 0;
    // No record exists for this id, so the portrait has nothing to show. It must still report
    // back, or the walk would wait for it forever; the total is the clip's length with no added
    // wait.
    features::battle::FWalk::play2(9999, 1, 0, [&] { ++done; });
    const double t = timeUntil([&] { return done > 0; }, 0.01, 1000);
    EXPECT_NEAR(t, features::battle::FMoveControl::kWalkClipLength, 0.03);
    EXPECT_TRUE(camera()
                    .gameObject()
                    ->getComponentsInChildren<features::battle::MoveEnemyShow>(true)
                    .empty())
        << "the portrait removed itself";
    // A portrait shown without a battle id logs and completes at once.
    features::battle::MoveEnemyShow& portrait =
        features::battle::MoveEnemyShow::create(camera().gameObject());
    // Set before `EnemyShow`, because without a battle id the callback runs inside that call.
    portrait.callback = [&] { ++done; };
    portrait.EnemyShow();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log.contains("battle decId is : -1"));
}

TEST_F(WalkTest, TheAnimatedCameraTakesItsClipForwardAndSevenTenthsBack) {
    int done = 0;
    rig().playCamera(false, [&] { ++done; });
    EXPECT_NEAR(timeUntil([&] { return done == 1; }),
                features::battle::FMoveControl::kCameraClipLength, 0.03);
    EXPECT_NEAR(rig().cameraRoot->transform().localPosition().z, rig().cameraRootZ, 1e-4);
    // The way back is played faster, in 0.7 of the clip's length. The camera root moves between z
    // = 0 and `cameraRootZ`, and each direction must end exactly on its own end.
    rig().playCamera(true, [&] { ++done; });
    EXPECT_NEAR(timeUntil([&] { return done == 2; }),
                0.7 * features::battle::FMoveControl::kCameraClipLength, 0.03);
    EXPECT_NEAR(rig().cameraRoot->transform().localPosition().z, 0, 1e-4);
}

TEST_F(WalkTest, TheSkyBoxAndTheRigWithoutAScene) {
    // The argument is inverted: false switches the sky box on and true switches it off.
    rig().IsInvalidSkyBox(false);
    EXPECT_TRUE(rig().skyBoxEnabled());
    rig().IsInvalidSkyBox(true);
    EXPECT_FALSE(rig().skyBoxEnabled());
    // The rig goes with its scene, and the frame lets the removal take effect. From here on
    // `rig()` must not be used.
    engine::destroy(features::battle::Battle3DRoot::Instance()->gameObject());
    frames(1);
    EXPECT_EQ(features::battle::FMoveControl::Instance(), nullptr);
    int done = 0;
    // The steps drop their callbacks when there is no scene, so a caller that waits for one would
    // not be woken.
    features::battle::FWalk::play5(0, [&] { ++done; });
    features::battle::FWalk::play4(1, 1, 0, [&] { ++done; });
    features::battle::FFogMask::play(0.1f, [&] { ++done; });
    frames(30);
    EXPECT_EQ(done, 0) << "without the battle scene the steps do nothing";
}

TEST_F(WalkTest, TheFogShowsItsEffectUnderTheCameraForItsTime) {
    std::vector<int32_t> effects;
    script::ActionPlayer::show_scene_effect = [&](int32_t id, GameObject*, Vec3, Vec3) {
        effects.push_back(id);
        return nullptr;
    };
    int done = 0;
    features::battle::FFogMask::play(0.5f, [&] { ++done; });
    // Checked before any frame has run: the effect is asked for inside `play`, and only the
    // callback waits.
    EXPECT_EQ(effects, std::vector<int32_t>{features::battle::FFogMask::kEffectId});
    EXPECT_NEAR(timeUntil([&] { return done > 0; }), 0.5, 0.015);
    EXPECT_TRUE(log.contains(">>>>FFogMask"));
}

TEST_F(WalkTest, TheSteppingBobGoesDownAndBackWithItsSound) {
    GameObject* card =
        GameObject::create("card", features::battle::Battle3DRoot::Instance()->gameObject());
    // Placed before the first frame, in which the component takes the card's position as its rest.
    card->transform().setLocalPosition(Vec3(3, 4, 0));
    auto* bob = card->addComponent<features::battle::CradMoveEffect>();
    bob->delayTime = 0.2f;
    frames(1, 0.01);
    EXPECT_EQ(bob->restPosition(), Vec3(3, 4, 0));
    // The first step starts after its delay and lasts down 0.25 s and up 0.25 s.
    const double t =
        timeUntil([&] { return sounds(features::battle::CradMoveEffect::kSound) > 0; });
    // 0.2 s of delay, 0.25 s down and 0.25 s up make 0.7 s, so the sound belongs to the end of a
    // step and not to its start.
    EXPECT_NEAR(t, 0.7, 0.05);
    EXPECT_EQ(bob->steps(), 1);
    frames(12, 0.02);  // half way down the next step
    EXPECT_GT(card->transform().localPosition().z, 0.1f);
    // Removed in the middle of a step on purpose, since a card must not stay sunk when its bob is
    // taken away.
    engine::destroy(bob);
    frames(1);
    EXPECT_EQ(card->transform().localPosition(), Vec3(3, 4, 0)) << "back at rest when it goes";
}


// ---- the walk and the entries inside the playback ----

struct ViewTestAccess : ViewTest {
    using ViewTest::fighter;
};

// Two walking waves with entries; the first wave is won, the second ends the battle.
class WalkingProvider final : public FakeProvider {
public:
    // Two waves, then an error. The count is raised before it is used, so the first wave has enemy
    // 3 and battle id 601, and the second has enemy 4 as a boss and id 602. Own card 1 is in both,
    // which lets it step from one wave to the next.
    battle::Ret getSquare(std::optional<battle::FSquare>& square) override {
        if (given >= 2) return battle::Ret::Error;
        ++given;
        battle::FSquare s;
        battle::FCard own = ViewTestAccess::fighter(1, 1, 1);
        battle::FCard enemy = ViewTestAccess::fighter(2 + given, -1, 1);
        enemy.isBoss = given == 2;
        s.cards = {own, enemy};
        s.bWalk = true;
        s.bCardMovie = true;
        s.decId = 600 + given;
        square = s;
        return battle::Ret::Success;
    }
    // The first call wins its wave with one section that holds no actions; the next call ends the
    // battle and leaves `sections` untouched. The steps are counted over the whole battle, not per
    // wave.
    battle::Ret getSection(std::optional<battle::SectionList>& sections) override {
        ++steps;
        if (steps == 1) {
            battle::FSection section;
            section.loop = 1;
            sections = battle::SectionList{section};
            return battle::Ret::Win;
        }
        return battle::Ret::WinEnd;
    }
    int given = 0;
    int steps = 0;
};

TEST_F(WalkTest, ThePlaybackWalksToItsFirstWaveAndTheCardsStepToTheNext) {
    // The fight data is filled in before the playback is created, so it is in place when the walk
    // begins.
    features::battle::FightData::Instance().SetFightData(
        core::Bundle::create(), 3, features::battle::FightData::Normal, false);
    // The test keeps its own share of the provider, to read afterwards how many waves were taken.
    auto provider = std::make_shared<WalkingProvider>();
    auto animation = FAnimation::create(provider);
    std::vector<std::string> outcome;
    animation->play([&](bool win) { outcome.push_back(win ? "win" : "loss"); }, {});
    // Walking: the sky box is on and no card of the wave exists yet.
    frames(30);
    EXPECT_EQ(animation->phase(), FAnimation::Phase::Entering);
    EXPECT_TRUE(rig().skyBoxEnabled());
    EXPECT_TRUE(features::battle::FCardTable::getAllCardHeros().empty());
    // The walk clip, the arrival, then both entries.
    // (The scripted steps take no time: the wave is won in the frame its sections start.)
    auto black = [&] { return camera().getComponent<assets::BlendColor>(); };
    // The 1 is the second already spent in the 30 frames above. The black component does not exist
    // during the walk, so its appearance marks the end of the clip.
    const double dark = 1 + timeUntil([&] { return black() != nullptr; });
    EXPECT_NEAR(dark, features::battle::FMoveControl::kWalkClipLength, 0.05)
        << "black at the walk's end";
    const double sections =
        dark + timeUntil([&] { return animation->phase() != FAnimation::Phase::Entering; });
    // The 0.6 s stands for both entries together, and the tolerance covers the frames lost between
    // the stages.
    EXPECT_NEAR(sections,
                features::battle::FMoveControl::kWalkClipLength +
                    features::battle::FWalk::kArriveWait + 0.6,
                0.1);
    EXPECT_FALSE(rig().skyBoxEnabled());
    EXPECT_TRUE(rig().cameraDone());
    EXPECT_EQ(black(), nullptr) << "the black faded away during the entries";
    // The next wave: the own card steps along while the background slides.
    auto ownModel = [] { return features::battle::FCardTable::getCardHeroByIndex(1)->model; };
    // The model is looked up on each check and may be null between the waves, so it is tested
    // before its game object is used.
    ASSERT_TRUE(runUntil(
        [&] {
            return ownModel() &&
                   ownModel()->gameObject()->getComponent<features::battle::CradMoveEffect>();
        },
        300));
    ASSERT_TRUE(runUntil([&] { return !outcome.empty(); }, 600));
    EXPECT_EQ(outcome, std::vector<std::string>{"win"});
    EXPECT_EQ(provider->given, 2);
    // The bob must be gone once the battle has ended, or the card would go on stepping.
    EXPECT_EQ(ownModel()->gameObject()->getComponent<features::battle::CradMoveEffect>(), nullptr);
}

// ---- the enemy portrait and the skill banner, with their records ----

class PortraitTest : public WalkTest {
protected:
    // The three records form a chain: team 601 names hero 2003 as its boss, and that hero points
    // to picture 1003. The portrait has to follow all three links, so one missing record would
    // leave it empty.
    PortraitTest() {
        config::ConfigPackageBuilder builder;
        db_configs::npc_config team;
        team.set_npcid(601);
        team.set_name("the boss's team");
        team.set_bigboss(2003);
        builder.add(config::ConfigFile::npc_config, team);
        db_configs::npc_hero_config boss;
        boss.set_npcheroid(2003);
        boss.set_name("Boss Lady");
        boss.set_resid(1003);
        builder.add(config::ConfigFile::npc_hero_config, boss);
        db_configs::hero_res_config picture;
        picture.set_resid(1003);
        picture.set_imgname("boss");
        picture.set_battleimg("boss_battle");
        builder.add(config::ConfigFile::hero_res_config, picture);
        // The old instances are dropped before the new package is written and loaded, so that no
        // table read earlier is used again. The registry reference below is taken after this,
        // since one taken earlier would refer to a destroyed object.
        config::DBProtoManager::clearInstance();
        config::ProtoManager::clearInstance();
        writePackage(builder.build());
        load();
        config::ProtoManager& registry = config::ProtoManager::Instance();
        registry.setProto(std::make_shared<config::NPCConfig>(), true);
        registry.setProto(std::make_shared<config::NPCHeroConfig>(), true);
        registry.setProto(std::make_shared<app::hero_data::HeroResConfig>(), true);
        features::battle::FightData::Instance().decId = 601;
        features::battle::FightData::Instance().mAudioId = 42;
        hooks().playMusic = [this](int32_t id) { hud.push_back("music " + std::to_string(id)); };
        // Answers the story question at once with `storyShows`, so a test chooses the outcome by
        // setting that field before the walk.
        hooks().storyTrigger = [this](int32_t trigger, int32_t id, std::function<void(bool)> done) {
            hud.push_back("story " + std::to_string(trigger) + " " + std::to_string(id));
            if (done) done(storyShows);
        };
    }
    std::vector<features::battle::MoveEnemyShow*> portraits() {
        return camera().gameObject()->getComponentsInChildren<features::battle::MoveEnemyShow>(
            true);
    }
    bool storyShows = false;
};

TEST_F(PortraitTest, TheEnemyShowsThenItsStoryDecidesWhenTheWalkGoesOn) {
    // Both rounds share one scene. The round without a story leaves its portrait standing, so
    // leftovers are destroyed at the top before the next count.
    for (bool story : {false, true}) {
        storyShows = story;
        hud.clear();
        for (auto* p : portraits()) engine::destroy(p->gameObject());
        frames(1);
        int done = 0;
        features::battle::FWalk::play2(601, 1, 0, [&] { ++done; });
        // One frame more than the clip at 30 frames a second, so the portrait has just come up
        // when it is looked for.
        frames(static_cast<int>(features::battle::FMoveControl::kWalkClipLength * 30) + 1);
        auto shown = portraits();
        ASSERT_EQ(shown.size(), 1u) << story;
        // The name comes from the hero's record and not from the team's, which is called "the
        // boss's team".
        EXPECT_EQ(shown[0]->shownName(), "Boss Lady");
        GameObject* label = shown[0]->enemyNameGo->findChild("Label");
        EXPECT_EQ(label->getComponent<gui::UILabel>()->text(), "Boss Lady");
        EXPECT_TRUE(shown[0]->enemyNameGo->findChild("Sprite")->activeSelf());
        // The walk has ended, but its callback is held back until the story question has been
        // answered.
        EXPECT_EQ(done, 0);
        frames(6);  // 0.2 s
        EXPECT_EQ(sounds(features::battle::MoveEnemyShow::kSound), 1);
        // The portrait is still fading in at this point, hence the wide tolerance.
        EXPECT_NEAR(shown[0]->enemyImage->alpha(), 1.0f, 0.35f);
        frames(30);  // the story check a second after the portrait showed
        EXPECT_EQ(done, 1) << story;
        EXPECT_EQ(std::count(hud.begin(), hud.end(), "story 5 601"), 1) << story;
        // The battle music is started again after a story alone; without one, no music call is
        // expected.
        EXPECT_EQ(std::count(hud.begin(), hud.end(), "music 42"), story ? 1 : 0);
        frames(1);
        // A story took the portrait away; without one it stays until the walk removes it.
        EXPECT_EQ(portraits().size(), story ? 0u : 1u) << story;
    }
}

TEST_F(PortraitTest, TheSkillBannerShowsOnlyWithItsRecordAndPicture) {
    const struct {
        const char* name;
        int32_t resId;
        bool texture;
        bool plays;
    } cases[] = {{"WithRecord", 1003, true, true},
                 {"WithoutRecord", 4242, true, false},
                 {"WithoutHeroTexture", 1003, false, false}};
    for (const auto& c : cases) {
        GameObject* banner = GameObject::create(c.name);
        // The banner decides whether to play when it becomes active. It stays inactive until its
        // record id and texture are set, or it would decide with empty fields.
        banner->setActive(false);
        auto* animation = banner->addComponent<engine::Animation>();
        // Without this the clip could start by itself, and `isPlaying` would say nothing about the
        // banner's decision.
        animation->setPlayAutomatically(false);
        auto clip = std::make_shared<engine::AnimationClip>("banner", 1.5);
        animation->setClip(clip);
        auto* effect = banner->addComponent<features::battle::SkillUIEffect>();
        effect->ResId = c.resId;
        if (c.texture) {
            GameObject* hero = GameObject::create("TexHero", banner);
            effect->TexHero = engine::Ref<gui::UITexture>(hero->addComponent<gui::UITexture>());
        }
        banner->setActive(true);
        frames(1);
        EXPECT_EQ(animation->isPlaying(), c.plays) << c.name;
    }
}

}  // namespace
}  // namespace viewtest

namespace viewtest {
namespace {

// The military exam's march walks with the battle's pieces: one fifth of its clip per step, and
// the opponent's portrait under the battle camera, shown when the step ends.
TEST_F(WalkTest, TheMilitaryMarchWalksOneFifthOfItsClipAndThenShowsTheOpponent) {
    features::battle::Battle3DRoot* root = features::battle::Battle3DRoot::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(features::battle::MilitaryControlMove::Instance(), nullptr)
        << "a battle scene has no march";
    engine::GameObject* marchGo = engine::GameObject::create("March", root->gameObject());
    auto* walk = marchGo->addComponent<engine::Animation>();
    walk->setPlayAutomatically(false);
    // A clip of 5 s makes each of the five steps exactly 1 s, which keeps the numbers below easy
    // to follow.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->setLength(5.0);
    walk->addClip(clip, "march");
    auto* march = marchGo->addComponent<features::battle::MilitaryControlMove>();
    march->animWalk = engine::Ref<engine::Animation>(walk);
    // Must be the name under which the clip was added, since the step length is read from that
    // clip.
    march->clipNameShakeWalk = "march";
    ASSERT_EQ(features::battle::MilitaryControlMove::Instance(), march);
    EXPECT_DOUBLE_EQ(march->stepLength(), 1.0);

    // Places the march at the end of three steps by sampling the clip at 3 x 1.0 = 3.0 s, without
    // starting it.
    march->InitStepPos(3);
    EXPECT_EQ(walk->state("march")->lastSampledTime(), std::optional<double>(3.0));
    EXPECT_FALSE(walk->isPlaying());

    // An opponent without records: its portrait removes itself and the march goes on.
    march->InitEnemyInfo(9999, -1, 0, "Rival", true, false);
    EXPECT_EQ(march->mShowName, "Rival");
    EXPECT_TRUE(march->mIsNpc);
    EXPECT_FALSE(march->mes);

    int done = 0;
    march->StartMove(2, [&] { ++done; });
    EXPECT_TRUE(walk->isPlaying("march"));
    // The step ends after 1 s although the clip has 5 s, so the march has to stop the animation
    // itself. The callback arrives as well, which shows that an opponent without records does not
    // hold it up.
    EXPECT_NEAR(timeUntil([&] { return done == 1; }, 0.01, 300), 1.0, 0.03);
    EXPECT_FALSE(walk->isPlaying());
    EXPECT_FALSE(march->walking());
    // Called when the portrait has already removed itself, so it must cope with having nothing
    // left to take away.
    march->EnemyShowOff();
    frames(1);
    EXPECT_TRUE(camera()
                    .gameObject()
                    ->getComponentsInChildren<features::battle::MoveEnemyShow>(true)
                    .empty());
}

}  // namespace
}  // namespace viewtest
