// The lantern drum's angle model (rubber-band ends, the facing stage, the faces shown, the
// BackOut snap, a flick braked to a stop or stopped at an end) and the boss award tip (slots
// with gaps, at most six, above or below the touch, a show cancelled before its layout).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "campaign_fixture.h"
#include "features/campaign/boss_tips.h"
#include "features/campaign/map_lantern.h"
#include "features/guild/guild_boss_award_config.h"

namespace campaigntest {
namespace {

using features::campaign::LanternInertia;
using features::campaign::MapLantern;

// Steps a running snap to its end. The limit of 30 steps, one second, lets a snap that does not
// finish fail in the caller's checks instead of hanging the test.
void settle(MapLantern& lantern) {
    for (int i = 0; i < 30 && lantern.snapping(); ++i) lantern.step(1.0 / 30);
}

TEST(Lantern, DragsPastEitherEndGiveLessThanThirtyDegreesAndSnapBack) {
    MapLantern lantern;
    // Stages stand 60 degrees apart, so four of them span 0 to 180 degrees.
    lantern.setAmount(4);
    std::vector<int32_t> corrections;
    lantern.onRotationCorrect = [&](int32_t d) { corrections.push_back(d); };
    // Dragging right turns the angle below 0: before the first face.
    float shown = 0;
    // The drags add up to 1000 degrees, yet the shown angle stays above -30. Close to that limit a
    // step can become too small for a float, hence the small tolerance in the comparison.
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(lantern.rotate(20));
        EXPECT_LT(lantern.shownAngle(), shown + 1e-4f) << "the band only gives way";
        shown = lantern.shownAngle();
        EXPECT_GT(shown, -30.0f);
    }
    EXPECT_EQ(lantern.currentIndex(), 0);
    lantern.tweenBack();
    // BackOut overshoots past the face before settling on it.
    bool overshot = false;
    // Ten steps, a third of a second, must be enough for the whole snap, since snapping is
    // expected to be over after the loop.
    for (int i = 0; i < 10 && lantern.snapping(); ++i) {
        lantern.step(1.0 / 30);
        overshot = overshot || lantern.shownAngle() > 0.01f;
    }
    EXPECT_TRUE(overshot);
    EXPECT_FALSE(lantern.snapping());
    EXPECT_FLOAT_EQ(lantern.shownAngle(), 0);
    // The correction callback fires twice in the whole snap, with 1 and then with 0.
    EXPECT_EQ(corrections, (std::vector<int32_t>{1, 0}));

    // Past the last face (stage 3 at 180 degrees).
    for (int i = 0; i < 60; ++i) lantern.rotate(-20);
    // A negative turn leads to later stages. However far the drag goes on, the index stays at the
    // last stage, 3, and the shown angle between 180 and 210.
    EXPECT_EQ(lantern.currentIndex(), 3);
    EXPECT_LT(lantern.shownAngle(), 180.0f + 30.0f);
    EXPECT_GT(lantern.shownAngle(), 180.0f);
    lantern.tweenBack();
    settle(lantern);
    EXPECT_FLOAT_EQ(lantern.shownAngle(), 180);
}

TEST(Lantern, TheFacingStageRoundsHalvesToEvenAndOnlyNeighboursShow) {
    MapLantern lantern;
    // Eight stages share six face positions, since 6 x 60 degrees is a full turn. Stage 6
    // therefore lands on the position of stage 0, as checked below.
    lantern.setAmount(8);
    std::vector<int32_t> changes;
    lantern.onIndexChange = [&](int32_t i) { changes.push_back(i); };
    // Here rotate returns false because the angle is still between the first and the last stage;
    // true reports a turn past an end.
    EXPECT_FALSE(lantern.rotate(-90));  // 1.5 faces: the even neighbour, 2
    EXPECT_EQ(lantern.currentIndex(), 2);
    // The angle falls from 90 to 30 degrees, half a stage. Rounding halves away from zero would
    // give 1 here.
    lantern.rotate(60);  // 0.5: 0
    EXPECT_EQ(lantern.currentIndex(), 0);
    EXPECT_EQ(changes, (std::vector<int32_t>{2, 0}));
    lantern.setCurrentIndex(6);
    EXPECT_EQ(lantern.shownFaces(), (std::set<int32_t>{5, 6, 7}));
    EXPECT_EQ(lantern.getTextureIndex(6), lantern.getTextureIndex(0)) << "one face position";
    lantern.setCurrentIndex(9);  // out of range: ignored
    EXPECT_EQ(lantern.currentIndex(), 6);
    lantern.next();
    lantern.next();  // on the last stage: nothing
    EXPECT_EQ(lantern.currentIndex(), 7);
    lantern.toStage(-1);
    EXPECT_EQ(lantern.currentIndex(), 7);
    // The angle is brought into one full turn: -30 + 360 = 330.
    EXPECT_FLOAT_EQ(MapLantern::clampAngle(-30, 0), 330);

    MapLantern one;
    one.setAmount(1);
    // With one stage both ends lie at 0 degrees, so the turn to -5 and the one back across to +5
    // are both past an end.
    EXPECT_TRUE(one.rotate(5));
    EXPECT_TRUE(one.rotate(-10));
}

TEST(Lantern, TheFacesAroundTheViewerDarkenWithTheEndsAndLocks) {
    MapLantern lantern;
    lantern.setAmount(3);
    auto t = lantern.colouring();
    // The values run from 0 for a face left bright to 1 for a fully darkened one. At rest on a
    // stage the current face has 0, and a neighbour a whole stage away has 1.
    EXPECT_FLOAT_EQ(t.current, 0);
    EXPECT_FLOAT_EQ(t.previous, 1) << "the first stage darkens its outer neighbour";
    EXPECT_FLOAT_EQ(t.next, 1);
    // 30 of 60 degrees is half the way, so the current face and the next one share the darkening
    // equally.
    lantern.rotate(-30);  // half a stage towards stage 1
    t = lantern.colouring();
    EXPECT_NEAR(t.current, 0.5f, 1e-4);
    EXPECT_NEAR(t.next, 0.5f, 1e-4);
    // A locked stage stays fully dark: its value is 1 again although the angle is still half way.
    lantern.setLockedIndices({1});
    EXPECT_FLOAT_EQ(lantern.colouring().next, 1);
}

TEST(Lantern, AFlickBrakesToAStopOrStopsAtAnEndAndSnaps) {
    MapLantern lantern;
    lantern.setAmount(6);
    LanternInertia inertia;
    // The factor is 180 divided by the height, in degrees per pixel: 180 / 960 = 0.1875. A flick
    // of -2000 pixels a second thus starts at -375 degrees a second.
    const float factor = LanternInertia::factorFor(960);
    EXPECT_FLOAT_EQ(LanternInertia::factorFor(0), 180.0f) << "a zero height counts as one";
    inertia.flick(-2000, factor);  // a leftward flick turns towards later stages
    EXPECT_FLOAT_EQ(inertia.speed(), -2000 * factor);
    // The counter ends the loop after 300 updates, ten seconds, if the inertia does not stop by
    // itself.
    int frames = 0;
    while (inertia.running() && frames++ < 300) inertia.update(lantern, 1.0 / 30);
    EXPECT_FALSE(inertia.running());
    EXPECT_TRUE(lantern.snapping()) << "braked to a stop, then snapped";
    settle(lantern);
    EXPECT_FLOAT_EQ(lantern.shownAngle(), lantern.currentIndex() * 60.0f);
    EXPECT_GT(lantern.currentIndex(), 0);

    // Unlimited, this flick would start at -18750 degrees a second; the speed is cut to _maxSpeed
    // with its sign kept.
    inertia.flick(-100000, factor);
    EXPECT_FLOAT_EQ(inertia.speed(), -inertia._maxSpeed);
    frames = 0;
    while (inertia.running() && frames++ < 300) inertia.update(lantern, 1.0 / 30);
    EXPECT_EQ(lantern.currentIndex(), 5) << "stopped at the last stage";
    settle(lantern);
    EXPECT_FLOAT_EQ(lantern.shownAngle(), 300);
}

TEST(LanternController, ADragAndAFlickThroughTheControllerSnapToAStage) {
    features::campaign::MapLanternController controller;
    // The constructor registers the controller as the instance, and the destructor clears it
    // again, as a later test checks.
    EXPECT_EQ(features::campaign::MapLanternController::Instance(), &controller);
    std::vector<std::string> sounds;
    controller.playSound = [&](const std::string& path) { sounds.push_back(path); };
    MapLantern& lantern = controller.currentLantern();
    lantern.setAmount(6);
    // 960 px high: 0.1875 degrees per pixel; a 200 px leftward drag turns 37.5 degrees, past
    // half a stage, so the release snaps to stage 1.
    controller.press(960);
    EXPECT_FLOAT_EQ(controller.factor(), 0.1875f);
    controller.drag(-200);
    EXPECT_EQ(lantern.currentIndex(), 1);
    controller.release();
    // Ten updates, a third of a second, cover the snap that release starts.
    for (int i = 0; i < 10; ++i) controller.update(1.0 / 30);
    EXPECT_TRUE(lantern.settled());
    EXPECT_FLOAT_EQ(lantern.shownAngle(), 60);
    EXPECT_TRUE(sounds.empty()) << "a drag makes no sound";

    // A flick of 3000 px/s turns at 562.5 deg/s, braked by 1080 deg/s^2 to a stop after about
    // 146 degrees, then snaps to a whole stage.
    controller.press(960);
    // Starting at stage 1, 60 degrees, about 146 more end near 206, which is 3.4 stages and snaps
    // to 3. That is short of the last stage at 300, so it is the brake that stops this flick, not
    // the end.
    controller.flick(-3000);
    EXPECT_EQ(sounds, std::vector<std::string>{"audio/sound/h_denglong"});
    int frames = 0;
    while (controller.inertiaRunning() && frames++ < 300) controller.update(1.0 / 30);
    for (int i = 0; i < 10; ++i) controller.update(1.0 / 30);
    EXPECT_TRUE(lantern.settled());
    EXPECT_GE(lantern.currentIndex(), 3);
    EXPECT_FLOAT_EQ(lantern.shownAngle(), lantern.currentIndex() * 60.0f);

    // A press stops a running flick where it is.
    controller.flick(3000);
    // One update leaves the flick running, so the press that follows has something to stop.
    controller.update(1.0 / 30);
    controller.press(960);
    EXPECT_FALSE(controller.inertiaRunning());
}

TEST(LanternController, GuidesBlockDragsAndFlicksAndClicksNeedAHandler) {
    features::campaign::MapLanternController controller;
    std::vector<std::string> sounds;
    controller.playSound = [&](const std::string& path) { sounds.push_back(path); };
    controller.isGuiding = [] { return true; };
    controller.currentLantern().setAmount(4);
    controller.press(960);
    // Unblocked, 400 pixels would turn 75 degrees and reach stage 1, so index 0 shows that the
    // drag was ignored.
    controller.drag(-400);
    controller.flick(-3000);
    EXPECT_EQ(controller.currentLantern().currentIndex(), 0);
    EXPECT_FALSE(controller.inertiaRunning());
    controller.click();
    EXPECT_TRUE(sounds.empty()) << "no click handler, no sound";
    int clicks = 0;
    controller.onLanternClick = [&] { ++clicks; };
    // The guide still reports true here: it holds back drags and flicks, but not clicks.
    controller.click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"audio/sound/dj_anniu"});
}

TEST(LanternController, ASwitchSlidesOutRefillsAndSlidesInAndIgnoresASecondRequest) {
    std::vector<std::string> order;
    {
        features::campaign::MapLanternController controller;
        // With no lantern there is nothing to slide, so both callbacks run inside the call, and no
        // lantern is created on the way.
        controller.switchLantern(true, [&] { order.push_back("ready"); },
                                 [&] { order.push_back("done"); });
        EXPECT_EQ(order, (std::vector<std::string>{"ready", "done"})) << "no copy yet: at once";
        EXPECT_FALSE(controller.hasLantern());
        order.clear();

        MapLantern& lantern = controller.currentLantern();
        lantern.setAmount(5);
        // Starting from stage 3 makes the reset to 0 visible later.
        lantern.setCurrentIndex(3);
        controller.switchLantern(true, [&] { order.push_back("ready"); },
                                 [&] { order.push_back("done"); });
        // A switch is already running, so this request is dropped and neither of its callbacks
        // runs; "second" must not appear in order.
        controller.switchLantern(false, [&] { order.push_back("second"); },
                                 [&] { order.push_back("second"); });
        EXPECT_TRUE(controller.switching());
        // The whole switch takes 0.5 seconds: 0.2 to slide out by 640, 0.1 of delay, and 0.2 to
        // slide in. The callback ready runs when the lantern is out of view, done when it is back
        // in place.
        controller.update(0.1);
        EXPECT_FLOAT_EQ(controller.lanternPosition().x, -320) << "half way out to the left";
        controller.update(0.1);
        EXPECT_EQ(order, std::vector<std::string>{"ready"});
        EXPECT_EQ(lantern.currentIndex(), 0) << "reset for the driver to refill";
        EXPECT_FLOAT_EQ(controller.lanternPosition().x, 640) << "in from the right";
        controller.update(0.1);  // the delay before sliding in
        EXPECT_FLOAT_EQ(controller.lanternPosition().x, 640);
        controller.update(0.1);
        EXPECT_FLOAT_EQ(controller.lanternPosition().x, 320);
        controller.update(0.1);
        EXPECT_EQ(order, (std::vector<std::string>{"ready", "done"}));
        EXPECT_FALSE(controller.switching());
        EXPECT_EQ(controller.lanternPosition(),
                  features::campaign::MapLanternController::Position{});
    }
    EXPECT_EQ(features::campaign::MapLanternController::Instance(), nullptr)
        << "cleared when destroyed";
}

TEST(LanternSurface, APortraitLoadsWhileShownAndALateOneIsReleasedWithoutItsCallback) {
    using features::campaign::LanternSurface;
    std::vector<std::pair<std::string, std::function<void(LanternSurface::TexturePtr)>>> queue;
    std::vector<std::string> released;
    LanternSurface face;
    // The loads are queued, not carried out, so the test decides when each portrait arrives and
    // what happens before it does.
    face.loadQueue = [&](const std::string& name, auto done) { queue.emplace_back(name, done); };
    face.releaseTexture = [&](const LanternSurface::TexturePtr& t) { released.push_back(t->name); };
    face.measureText = [](const std::string&) { return 20.4f; };
    face._nameBgHeightOffset = 10;
    face._nameBgMinHeight = 24;
    face.setStageName("Stage");
    EXPECT_TRUE(face.nameShown());
    EXPECT_EQ(face.nameBackgroundHeight(), 31) << "20.4 + 10, up to the next whole number";
    face.setStageName("");
    EXPECT_FALSE(face.nameShown());

    int finished = 0;
    face.setHero("hero_a", {0, 0, 128, 64}, [&](LanternSurface&) { ++finished; });
    EXPECT_EQ(finished, 1) << "hidden: finished at once, the load waits";
    EXPECT_TRUE(queue.empty());
    // Showing the face starts the load that setHero had put off.
    face.setShown(true);
    ASSERT_EQ(queue.size(), 1u);
    queue[0].second(std::make_shared<LanternSurface::Texture>(LanternSurface::Texture{"hero_a", 256, 256}));
    ASSERT_TRUE(face.texture());
    // The rectangle is divided by the 256 pixel texture size: width 128 / 256 = 0.5, height 64 /
    // 256 = 0.25. Its y is counted from the bottom, so a rectangle at the top gets 1 - 64 / 256 =
    // 0.75.
    EXPECT_EQ(face.heroUV(), (LanternSurface::Rect{0, 0.75f, 0.5f, 0.25f}));

    // Hidden: released at once; a portrait arriving afterwards is released, no callback.
    face.setHero("hero_b", {0, 0, 64, 64}, [&](LanternSurface&) { ++finished; });
    ASSERT_EQ(queue.size(), 2u);
    // This hides the face between the request for hero_b and its arrival: hero_a, still on
    // display, is given back now, hero_b as soon as it comes.
    face.setShown(false);
    EXPECT_EQ(released, std::vector<std::string>{"hero_a"});
    EXPECT_FALSE(face.texture());
    queue[1].second(std::make_shared<LanternSurface::Texture>(LanternSurface::Texture{"hero_b", 64, 64}));
    EXPECT_EQ(released, (std::vector<std::string>{"hero_a", "hero_b"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(face.texture());

    face.setShown(true);  // shown again: loads again
    ASSERT_EQ(queue.size(), 3u);
    face.destroy();
    queue[2].second(std::make_shared<LanternSurface::Texture>(LanternSurface::Texture{"hero_b", 64, 64}));
    EXPECT_EQ(released.size(), 3u) << "arrived after the face was destroyed";
}

// The face's view deletes the face with its node; a portrait still on its way is given back
// without touching the deleted face.
TEST(LanternSurface, APortraitArrivingAfterTheFaceIsDeletedIsReleased) {
    using features::campaign::LanternSurface;
    std::vector<std::function<void(LanternSurface::TexturePtr)>> queue;
    std::vector<std::string> released;
    auto face = std::make_unique<LanternSurface>();
    face->loadQueue = [&](const std::string&, auto done) { queue.push_back(done); };
    face->releaseTexture = [&](const LanternSurface::TexturePtr& t) { released.push_back(t->name); };
    // Shown before the hero is set, so this time the load is requested at once.
    face->setShown(true);
    face->setHero("hero_a", {0, 0, 64, 64}, nullptr);
    ASSERT_EQ(queue.size(), 1u);
    // The queued callback outlives the face, so it must notice the deletion and reach the release
    // function without going through the face.
    face.reset();
    queue[0](std::make_shared<LanternSurface::Texture>(LanternSurface::Texture{"hero_a", 64, 64}));
    EXPECT_EQ(released, std::vector<std::string>{"hero_a"});
}

class BossTipsTest : public CampaignTest {};

TEST_F(BossTipsTest, TheTipPlacesBelowNearTheTopAndAboveElsewhere) {
    // c 960, background 200: below once 200 + d > 940, that is a touch above 740 of 960 px.
    EXPECT_FLOAT_EQ(features::campaign::BossTips::placeY(300, 200, 960, 900, 960), 300 - 200 - 20);
    EXPECT_FLOAT_EQ(features::campaign::BossTips::placeY(-100, 200, 960, 400, 960), -100 + 20);
    EXPECT_FLOAT_EQ(features::campaign::BossTips::placeY(0, 200, 960, 900, 0), -220)
        << "height 0 as 1";
    // Six slots, 90 apart and centred on 0: slot i lies at -225 + 90 x i.
    EXPECT_EQ(features::campaign::BossTips::slotX(),
              (std::array<float, 6>{-225, -135, -45, 45, 135, 225}));
}

TEST_F(BossTipsTest, UnknownAwardsLeaveGapsOnlySixShowAndOnCloseKeepsItHidden) {
    config::ProtoManager::Instance().setProto(
        std::make_shared<features::guild::GuildBossAwardConfig>(), true);
    engine::GameObject* go = engine::GameObject::create("BossTips");
    engine::GameObject* icons = engine::GameObject::create("Icons", go);
    engine::GameObject* item = engine::GameObject::create("Item", go);
    item->addComponent<features::campaign::BossTipsItem>();
    // This item is the template that the slots are filled from; inactive, it does not show up
    // itself.
    item->setActive(false);
    (void)icons;
    auto* tips = go->addComponent<features::campaign::BossTips>();
    // The sample table holds award 1 (an item, 50 of it); 7 and 8 have no record.
    tips->setData({7, 1, 8, 1, 1, 1, 1, 1}, "Boss", "drops", {100, 100});
    ASSERT_EQ(tips->items().size(), 4u) << "slots 0 and 2 empty, the seventh and eighth never";
    // An unknown award keeps its slot empty instead of moving the others up: the items shown first
    // and second come from slots 1 and 3, hence -135 and 45.
    EXPECT_FLOAT_EQ(tips->items()[0]->transform().localPosition().x, -135);
    EXPECT_FLOAT_EQ(tips->items()[1]->transform().localPosition().x, 45);
    EXPECT_EQ(tips->items()[0]->itemId, 10002);
    EXPECT_EQ(tips->items()[0]->count, 50);

    // Closing before the delayed layout has run cancels the show, so the frames that follow must
    // not fade the tip in.
    tips->OnClose();
    frames(3);
    EXPECT_EQ(tips->showState(), -1);
    EXPECT_FLOAT_EQ(tips->alpha(), 0) << "never faded in";

    // A new setData after the close starts a fresh show: state 1 while it waits for the layout,
    // then -1 with full alpha once it has faded in.
    tips->setData({1}, "Boss", "drops", {100, 100});
    frames(1);
    EXPECT_EQ(tips->showState(), 1) << "waits for the second update";
    frames(6);
    EXPECT_EQ(tips->showState(), -1);
    EXPECT_FLOAT_EQ(tips->alpha(), 1);
    EXPECT_GT(go->transform().localPosition().y, -480.0f + 20 - 1) << "above a low touch";
}

}  // namespace
}  // namespace campaigntest
