// Injected input: the queue and its frame breaks, per-frame touch and key state, dispatch
// order, and the tap, drag and hold helpers aimed through cameras and colliders.
#include "engine/input.h"
#include "engine/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"

using namespace engine;

namespace {

// The g format drops trailing zeros, so whole coordinates print as "(10, 20)", which the expected
// strings below rely on.
std::string point(Vec2 v) {
    return fmt::format("({:g}, {:g})", v.x, v.y);
}

std::string describeEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::TouchDown:
            return "down" + std::to_string(e.touchId) + point(e.position);
        case InputEvent::Kind::TouchMove:
            return "move" + std::to_string(e.touchId) + point(e.position);
        case InputEvent::Kind::TouchUp:
            return "up" + std::to_string(e.touchId) + point(e.position);
        case InputEvent::Kind::KeyDown:
            return "keydown " + e.key;
        case InputEvent::Kind::KeyUp:
            return "keyup " + e.key;
        case InputEvent::Kind::Scroll:
            return "scroll " + std::to_string(e.scrollDelta);
    }
    // Reached only for a kind outside the cases above. It keeps every path returning a string.
    return "?";
}

// Records what Input dispatches as one text line per frame, such as "f1: down3(10, 20)", for tests
// to compare whole. The members are built before the constructor body and destroyed after the
// destructor body, so both service resets run while the world is alive.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        resetAllServices();
        input.addDispatcher([this](const std::vector<InputEvent>& events) {
            std::string line = "f" + std::to_string(world.time().frameCount()) + ":";
            for (const InputEvent& e : events) line += " " + describeEvent(e);
            // Idle frames add no line, so a gap in the f numbers shows frames in which nothing was
            // dispatched.
            if (!events.empty()) frames.push_back(line);
        });
    }
    ~InputTest() override { resetAllServices(); }

    LogCapture log;
    World world;
    // Bound from the world, so it must stay declared after it: members are initialised in
    // declaration order.
    Input& input = Input::of(world);
    std::vector<std::string> frames;
};

TEST_F(InputTest, TouchStateFollowsTheFrames) {
    input.touchDown(3, {10, 20});
    input.frameBreak();
    input.touchMove(3, {15, 20});
    input.touchMove(3, {18, 24});
    input.frameBreak();
    input.touchUp(3, {18, 24});

    world.step(0.1);
    // ASSERT rather than EXPECT, so that a failure stops the test before touch(0) is read from an
    // empty list.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).fingerId, 3);

    // Two moves in one frame sum into one delta.
    world.step(0.1);
    // findTouch looks up by finger id, while touch(0) above takes a position in the list. Finger 3
    // is at index 0 here.
    const Touch* t = input.findTouch(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Moved);
    EXPECT_EQ(t->position, Vec2(18, 24));
    // Measured from where the finger stood a frame earlier: (18, 24) - (10, 20), which is (5, 0)
    // from the first move plus (3, 4) from the second.
    EXPECT_EQ(t->deltaPosition, Vec2(8, 4));

    // The lifted finger is listed Ended for its frame, then gone.
    world.step(0.1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    world.step(0.1);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.pendingCount(), 0);

    EXPECT_EQ(frames,
              (std::vector<std::string>{"f1: down3(10, 20)", "f2: move3(15, 20) move3(18, 24)",
                                        "f3: up3(18, 24)"}));
}

// With no frameBreak between them, one step drains all three events in queue order. The count is 2
// because finger 0, already lifted, stays listed for this frame next to finger 1.
TEST_F(InputTest, TouchesWithoutABreakShareAFrameInOrder) {
    input.touchDown(0, {1, 1});
    input.touchUp(0, {1, 1});
    input.touchDown(1, {2, 2});
    world.step(0.1);
    EXPECT_EQ(frames, (std::vector<std::string>{"f1: down0(1, 1) up0(1, 1) down1(2, 2)"}));
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(InputTest, KeysAreDownForOneFrameAndCompareWithoutCase) {
    // One call supplies both the press and the release: the key is down in the first frame, up in
    // the second, and the third shows neither. No keyUp is needed, unlike with keyDown below.
    input.pressBack();
    world.step(0.1);
    EXPECT_TRUE(input.backKeyDown());
    EXPECT_TRUE(input.getKeyDown("escape"));
    EXPECT_TRUE(input.getKey("ESCAPE"));
    EXPECT_TRUE(input.anyKeyDown());
    world.step(0.1);
    EXPECT_FALSE(input.getKeyDown("Escape"));
    EXPECT_FALSE(input.getKey("Escape"));
    EXPECT_TRUE(input.getKeyUp("Escape"));
    world.step(0.1);
    EXPECT_FALSE(input.getKeyUp("Escape"));

    // Held across frames until released.
    input.keyDown("K");
    // Three frames take the test past the frame of the press. getKeyDown holds for that frame
    // alone, while getKey stays true until a release arrives.
    world.runFrames(3, 0.1);
    EXPECT_TRUE(input.getKey("k"));
    EXPECT_FALSE(input.getKeyDown("k"));
}

TEST_F(InputTest, ScrollDeltaIsPerFrame) {
    input.scroll(1.5f, {100, 200});
    input.scroll(0.5f, {100, 200});
    world.step(0.1);
    // Scrolls in one frame add up, 1.5 + 0.5 = 2.0, and the event's position also becomes the
    // pointer position. The next step starts again from zero.
    EXPECT_FLOAT_EQ(input.scrollDelta(), 2.0f);
    EXPECT_EQ(input.pointerPosition(), Vec2(100, 200));
    world.step(0.1);
    EXPECT_FLOAT_EQ(input.scrollDelta(), 0.0f);
}

TEST_F(InputTest, WaitsHoldTheQueueForUnscaledTime) {
    // Scaled time stands still at scale 0, so a wait counted in it would never end and the release
    // in f4 would not come.
    world.time().setTimeScale(0);
    input.touchDown(0, {5, 5});
    input.waitSeconds(0.3);
    input.touchUp(0, {5, 5});
    world.runFrames(5, 0.1);
    // Down in frame 1 at 0.1 s, up in the first frame at 0.4 s or later.
    EXPECT_EQ(frames, (std::vector<std::string>{"f1: down0(5, 5)", "f4: up0(5, 5)"}));
}

// All four events are handled in one frame, and just the first touchDown of finger 1 takes effect.
// The second one, at (9, 9), must not move the touch from (1, 1).
TEST_F(InputTest, BadTouchEventsAreReportedAndChangeNothing) {
    input.touchMove(7, {1, 1});
    input.touchUp(8, {1, 1});
    input.touchDown(1, {1, 1});
    input.touchDown(1, {9, 9});
    world.step(0.1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "touch 7 is not down")) << log.text();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "touch 8 is not down"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "touch 1 went down while already down"));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).position, Vec2(1, 1));
    // Dropped events are not dispatched.
    EXPECT_EQ(frames, (std::vector<std::string>{"f1: down1(1, 1)"}));
}

TEST_F(InputTest, FeedersRunBeforeTheQueueIsReadAndHooksCanBeRemoved) {
    // The touch is queued during the step itself and still shows up in f1, so feeders have to run
    // before the queue is drained. The returned id is what removeHook takes.
    int fed = input.addFeeder([this] { input.touchDown(0, {4, 4}); });
    world.step(0.1);
    input.removeHook(fed);
    world.step(0.1);
    EXPECT_EQ(frames, (std::vector<std::string>{"f1: down0(4, 4)"}));
}

TEST_F(InputTest, EachWorldHasItsOwnInput) {
    input.touchDown(0, {1, 1});
    {
        World other;
        EXPECT_EQ(Input::of(other).pendingCount(), 0);
        EXPECT_NE(&Input::of(other), &input);
    }
    // Checked after the second world is gone, so neither its creation nor its end may touch this
    // queue.
    EXPECT_EQ(input.pendingCount(), 1);
}

// Adds a camera and a button with known pixel positions. The orthographic size is half the view
// height, so 2 units span 960 pixels, or 480 pixels per unit, and the button at (0.5, -0.25) lands
// on (560, 360).
class InputHelperTest : public InputTest {
protected:
    InputHelperTest() {
        GameObject* camGo = GameObject::create("UICamera");
        camGo->transform().setPosition({0, 0, -10});
        camera = camGo->addComponent<Camera>();
        camera->setOrthographic(true);
        camera->setOrthographicSize(1);
        // Bit 5 matches the button's layer 5 below. If one changes without the other, the helpers
        // find no camera and return false.
        camera->setCullingMask(1 << 5);
        camera->setDepth(1);

        button = GameObject::create("Button");
        button->setLayer(5);
        button->transform().setPosition({0.5f, -0.25f, 0});
        button->addComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0});
    }
    Camera* camera;
    GameObject* button;
};

TEST_F(InputHelperTest, TapAimsAtTheColliderCentreThroughTheCameraOfItsLayer) {
    // A deeper camera that does not see layer 5 is passed over.
    GameObject* other = GameObject::create("Other");
    // Depth 5 beats the UI camera's 1, so a choice by depth alone would take this camera. The mask
    // has to be tested as well.
    other->addComponent<Camera>()->setDepth(5);
    other->getComponent<Camera>()->setCullingMask(1 << 0);

    // The helper only queues the press and the release, with a break between them, so nothing is
    // dispatched until the world steps. The third frame shows that nothing follows.
    ASSERT_TRUE(tap(*button));
    world.runFrames(3, 0.1);
    // 640 x 960: x = 320 + 0.5 * 480, y = 480 - 0.25 * 480.
    EXPECT_EQ(frames, (std::vector<std::string>{"f1: down0(560, 360)", "f2: up0(560, 360)"}));
}

TEST_F(InputHelperTest, DragSpreadsTheDeltaOverItsSteps) {
    // The delta is in screen pixels and split evenly: 30 / 3 = 10 and -12 / 3 = -4 a step. Each
    // move has a frame of its own, and the release comes one frame later at the last position.
    ASSERT_TRUE(drag(*button, {30, -12}, 3));
    world.runFrames(6, 0.1);
    EXPECT_EQ(frames, (std::vector<std::string>{"f1: down0(560, 360)", "f2: move0(570, 356)",
                                                "f3: move0(580, 352)", "f4: move0(590, 348)",
                                                "f5: up0(590, 348)"}));
}

TEST_F(InputHelperTest, HoldKeepsTheFingerDownForTheTime) {
    // Down in frame 1 at 0.1 s, so the release is due at 0.8 s, which is frame 8.
    ASSERT_TRUE(hold(*button, 0.7));
    world.runFrames(10, 0.1);
    EXPECT_EQ(frames, (std::vector<std::string>{"f1: down0(560, 360)", "f8: up0(560, 360)"}));
}

TEST_F(InputHelperTest, HelpersRefuseWhatCannotBeTouched) {
    GameObject* bare = GameObject::create("Bare");
    EXPECT_FALSE(tap(*bare));
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Bare' has no box collider")) << log.text();

    // The camera's mask holds bit 5 alone, so on layer 3 the button has a collider but no camera
    // to aim through.
    button->setLayer(3);
    EXPECT_FALSE(tap(*button));
    EXPECT_TRUE(log.contains(LogLevel::Error, "no enabled camera sees layer 3"));

    // Back on the visible layer, so the disabled camera is the one reason left for the refusal.
    button->setLayer(5);
    camera->setEnabled(false);
    EXPECT_FALSE(hold(*button, 1));
    // No step has run in this test, so an event queued by any of the three refused calls would
    // still be counted here.
    EXPECT_EQ(input.pendingCount(), 0);
}

}  // namespace
