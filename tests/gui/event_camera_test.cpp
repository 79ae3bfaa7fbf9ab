// The UI camera: hit order, event order on an object, click versus drag, hover-end, touch
// state during events, multi-touch, the wheel; and the event listener's bindings.
#include <gtest/gtest.h>

#include "gui/event_listener.h"
#include "input_fixture.h"

using namespace engine;
using gui::UICamera;

namespace guitest {
namespace {

using Events = std::vector<std::string>;

// Drives the UI camera with queued touches, drags and wheel steps, then compares what the objects
// heard, in exact order, with an expected list. Logging components and listener callbacks append
// to one shared vector, so the order between them shows as well. Queued input is delivered only as
// frames run, at 0.1 s each, so a test steps enough frames before it checks and clears the vector
// between rounds. Raycast tests ask the camera directly and need no frames. The listener tests
// further down do without a camera and deliver messages straight to an object, and the callback
// list is invoked on its own.
class UICameraTest : public InteractionTest {};

// Three keys rank the hits, each used only when the ones before it tie: the higher panel depth,
// then the collider nearer the camera, which is the one with the smaller z, then the higher widget
// depth. The target sits at z 0 with widget depth 5 in a panel of depth 0, and each row places a
// cover against those numbers.
TEST_F(UICameraTest, HitOrderPanelDepthThenNearestThenWidgetDepth) {
    struct Case {
        const char* what;
        // Builds the cover over the target (100 x 100 at the origin, depth 5, panel depth 0).
        std::function<GameObject*(UICameraTest&, GameObject* target)> cover;
        bool coverWins;
    };
    const Case cases[] = {
        {"a higher panel beats a higher widget depth",
         [](UICameraTest& t, GameObject*) {
             GameObject* p = GameObject::create("High", t.root);
             p->addComponent<gui::UIPanel>()->setDepth(1);
             return t.widget("Cover", p, {0, 0, 0}, 100, 100, -50);
         },
         true},
        {"a lower panel loses to any widget depth",
         [](UICameraTest& t, GameObject*) {
             GameObject* p = GameObject::create("Low", t.root);
             p->addComponent<gui::UIPanel>()->setDepth(-1);
             // The cover leads on both later keys, z -5 against 0 and widget depth 50 against 5,
             // and still loses on panel depth -1 against 0.
             return t.widget("Cover", p, {0, 0, -5}, 100, 100, 50);
         },
         false},
        {"a farther collider loses to a lower widget depth",
         [](UICameraTest& t, GameObject*) {
             return t.widget("Cover", t.panelGo, {0, 0, 5}, 100, 100, 6);
         },
         false},
        {"a touch box moved forward beats a higher widget depth behind it",
         [](UICameraTest& t, GameObject*) {
             return t.widget("Cover", t.panelGo, {0, 0, -8}, 100, 100, 2);
         },
         true},
        {"a tenth of a pixel forward is enough",
         [](UICameraTest& t, GameObject*) {
             // Widget depth 0 against 5 would lose, so the row passes only if a gap of 0.1 in z is
             // not treated as level.
             return t.widget("Cover", t.panelGo, {0, 0, -0.1f}, 100, 100, 0);
         },
         true},
        {"a collider only moved forward in its centre counts too",
         [](UICameraTest& t, GameObject*) {
             GameObject* c = t.widget("Cover", t.panelGo, {0, 0, 0}, 100, 100, 0);
             c->getComponent<BoxCollider>()->setCenter({0, 0, -10});
             return c;
         },
         true},
        {"level colliders in different parents: widget depth decides",
         [](UICameraTest& t, GameObject*) {
             GameObject* holder = GameObject::create("Holder", t.panelGo);
             // Parent and child offsets cancel, -3 + 3 = 0 in z, but positions combined through
             // two transforms can carry rounding. The two colliders must still count as level so
             // that widget depth 6 beats 5. Together with the 0.1 row above, this bounds the
             // tolerance from both sides.
             holder->transform().setLocalPosition({0.3f, 0.7f, -3});
             return t.widget("Cover", holder, {-0.3f, -0.7f, 3}, 100, 100, 6);
         },
         true},
        {"a nearer collider of a lower panel still loses",
         [](UICameraTest& t, GameObject*) {
             GameObject* p = GameObject::create("Low", t.root);
             p->addComponent<gui::UIPanel>()->setDepth(-1);
             return t.widget("Cover", p, {0, 0, -200}, 100, 100, 50);
         },
         false},
        {"equal depths: the nearer wins",
         [](UICameraTest& t, GameObject*) {
             return t.widget("Cover", t.panelGo, {0, 0, -5}, 100, 100, 5);
         },
         true},
        {"equal depths: the farther loses",
         [](UICameraTest& t, GameObject*) {
             return t.widget("Cover", t.panelGo, {0, 0, 5}, 100, 100, 5);
         },
         false},
        {"a zero-scale cover blocks nothing",
         [](UICameraTest& t, GameObject*) {
             GameObject* c = t.widget("Cover", t.panelGo, {0, 0, -5}, 100, 100, 9);
             c->transform().setLocalScale({0, 0, 0});
             return c;
         },
         false},
        {"a cover under a zero-scale parent blocks nothing",
         [](UICameraTest& t, GameObject*) {
             GameObject* hidden = GameObject::create("Hidden", t.panelGo);
             // Zero on one axis of a parent is enough: the collider below it is flattened in y,
             // although its own scale is untouched.
             hidden->transform().setLocalScale({1, 0, 1});
             return t.widget("Cover", hidden, {0, 0, -5}, 100, 100, 9);
         },
         false},
        {"a disabled collider blocks nothing",
         [](UICameraTest& t, GameObject*) {
             GameObject* c = t.widget("Cover", t.panelGo, {0, 0, -5}, 100, 100, 9);
             c->getComponent<BoxCollider>()->setEnabled(false);
             return c;
         },
         false},
        {"an inactive cover blocks nothing",
         [](UICameraTest& t, GameObject*) {
             GameObject* c = t.widget("Cover", t.panelGo, {0, 0, -5}, 100, 100, 9);
             c->setActive(false);
             return c;
         },
         false},
        {"a transparent cover blocks nothing",
         [](UICameraTest& t, GameObject*) {
             GameObject* c = t.widget("Cover", t.panelGo, {0, 0, -5}, 100, 100, 9);
             // The collider stays enabled and nearer with the higher depth, so only the alpha of 0
             // takes the cover out of the contest.
             c->getComponent<gui::UIWidget>()->setAlpha(0);
             return c;
         },
         false},
        {"a collider without a widget takes its lowest child's depth",
         [](UICameraTest& t, GameObject*) {
             // The children have depths 4 and 8. Taking the lowest gives the cover 4, which loses
             // to the target's 5; taking the highest would give 8 and win.
             GameObject* c = GameObject::create("Cover", t.panelGo);
             c->addComponent<BoxCollider>()->setSize({100, 100, 0});
             t.widget("Back", c, {0, 0, 0}, 10, 10, 4)
                 ->getComponent<BoxCollider>()
                 ->setEnabled(false);
             // The children's own colliders are off so that they cannot be hit themselves.
             // Otherwise this one, at depth 8 over the same point, would beat the target and hide
             // which depth the parent was given.
             t.widget("Front", c, {0, 0, 0}, 10, 10, 8)
                 ->getComponent<BoxCollider>()
                 ->setEnabled(false);
             return c;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh target for each row keeps one row's changes from reaching the next.
        GameObject* target = widget("Target", panelGo, {0, 0, 0}, 100, 100, 5);
        GameObject* cover = c.cover(*this, target);
        UICamera::Hit hit;
        ASSERT_TRUE(UICamera::raycast(screenOf(target), hit));
        EXPECT_EQ(hit.object, c.coverWins ? cover : target) << hit.object->path();
        EXPECT_EQ(hit.camera, uiCamera);
        // Remove the cover with everything it brought.
        GameObject* top = cover;
        // Some covers hang under a panel or holder made for the row. Climbing stops at the object
        // directly below the shared panel or the root, so that helper goes too and the shared
        // objects stay.
        while (top->parent() && top->parent() != panelGo && top->parent() != root) {
            top = top->parent();
        }
        // Removal has to be immediate, since the next row casts its ray without a frame in
        // between.
        destroyNow(top);
        destroyNow(target);
    }
}

TEST_F(UICameraTest, RowsOutsideTheirPanelsClipTakeNoTouch) {
    panel->setClipping(gui::Clipping::SoftClip);
    // The region is a centre and a size, so it reaches 100 to each side. Inside covers y 30 to 70
    // and is hit; Outside covers 130 to 170 and is not, although its collider is still enabled.
    panel->setBaseClipRegion({0, 0, 200, 200});
    GameObject* inside = widget("Inside", panelGo, {0, 50, 0}, 100, 40);
    GameObject* outside = widget("Outside", panelGo, {0, 150, 0}, 100, 40);
    UICamera::Hit hit;
    EXPECT_TRUE(UICamera::raycast(screenOf(inside), hit));
    EXPECT_FALSE(UICamera::raycast(screenOf(outside), hit));
}

TEST_F(UICameraTest, EveryComponentAndTheListenerHearPressReleaseClickInOrder) {
    GameObject* button = widget("Button", panelGo, {0, 0, 0}, 100, 100);
    logEvents(button, "A");
    logEvents(button, "B");
    // The listener is added after both loggers, and components hear an event in the order they
    // were added, so it comes third in each group.
    auto* listener = gui::UIEventListener::Get(*button);
    listener->setOnPress(
        [this](GameObject&, bool p) { events.push_back(p ? "L.press(true)" : "L.press(false)"); });
    listener->setOnClick([this](GameObject& go) { events.push_back("L.click " + go.name()); });

    ASSERT_TRUE(tap(*button));
    frame();
    // The first frame delivers only the press; the release, the click and the hover end wait for
    // the second. Every receiver hears one event before any of them hears the next.
    EXPECT_EQ(events, (Events{"A.press(true)", "B.press(true)", "L.press(true)"}));
    events.clear();
    frame();
    EXPECT_EQ(events, (Events{"A.press(false)", "B.press(false)", "L.press(false)", "A.click",
                              "B.click", "L.click Button", "A.hoverEnd", "B.hoverEnd"}));
}

// Path length is what counts. For {30, 0} in 3 steps the path grows 10, 20, 30; 10 does not exceed
// the threshold, so two drags are delivered. For {6, 8} it ends at exactly 10, so there is no drag
// and the click survives. For {0, 12} in 2 steps it grows 6, 12, so only the second step is
// delivered, and the click is lost under BasedOnDelta.
TEST_F(UICameraTest, ClickVersusDragByDistance) {
    struct Case {
        const char* what;
        UICamera::ClickNotification notification;
        Vec2 dragBy;
        int steps;
        Events expect;
    };
    // Threshold 10 px of path: a step is delivered once the path so far exceeds it.
    const Case cases[] = {
        {"a tap clicks",
         UICamera::ClickNotification::Always,
         {0, 0},
         0,
         {"B.press(true)", "B.press(false)", "B.click", "B.hoverEnd"}},
        {"always: a drag still clicks",
         UICamera::ClickNotification::Always,
         {30, 0},
         3,
         {"B.press(true)", "B.drag(10, 0)", "B.drag(10, 0)", "B.press(false)", "B.click",
          "B.hoverEnd"}},
        {"by delta: within the threshold clicks",
         UICamera::ClickNotification::BasedOnDelta,
         {6, 8},
         2,
         {"B.press(true)", "B.press(false)", "B.click", "B.hoverEnd"}},
        {"by delta: past the threshold does not",
         UICamera::ClickNotification::BasedOnDelta,
         {0, 12},
         2,
         {"B.press(true)", "B.drag(0, 6)", "B.press(false)", "B.hoverEnd"}},
        {"none: no click",
         UICamera::ClickNotification::None,
         {0, 0},
         0,
         {"B.press(true)", "B.press(false)", "B.hoverEnd"}},
    };
    GameObject* button = widget("Button", panelGo, {0, 0, 0}, 100, 100);
    EventLog* log = logEvents(button, "B");
    auto* listener = gui::UIEventListener::Get(*button);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // The click rule belongs to the touch, so it is set anew on every press, from inside the
        // event, where currentTouch() is not null. Binding again replaces the callback of the row
        // before.
        listener->setOnPress([&c](GameObject&, bool pressed) {
            if (pressed) UICamera::currentTouch()->clickNotification = c.notification;
        });
        if (c.steps == 0) {
            ASSERT_TRUE(tap(*button));
        } else {
            ASSERT_TRUE(drag(*button, c.dragBy, c.steps));
        }
        // The frames must cover the press, each drag step and the release before the lists are
        // compared, or leftovers would spill into the next row.
        frames(c.steps + 3);
        EXPECT_EQ(events, c.expect);
    }
    (void)log;
}

TEST_F(UICameraTest, LeavingThePressedObjectEndsItsHoverAndLosesTheClick) {
    GameObject* button = widget("Button", panelGo, {0, 0, 0}, 100, 100);
    GameObject* other = widget("Other", panelGo, {200, 0, 0}, 100, 100);
    logEvents(button, "B");
    logEvents(other, "O");
    // The steps land 100 and 200 to the right. The button ends at 50, so the first step is already
    // off it and ends its hover; the second is over the other object, which starts at 150.
    ASSERT_TRUE(drag(*button, {200, 0}, 2));
    frames(5);
    // Drags keep going to the pressed object; the one under the finger at the release only
    // hears its hover end.
    EXPECT_EQ(events, (Events{"B.press(true)", "B.hoverEnd", "B.drag(100, 0)", "B.drag(100, 0)",
                              "B.press(false)", "O.hoverEnd"}));
}

TEST_F(UICameraTest, TouchStateIsReadableDuringEvents) {
    GameObject* button = widget("Button", panelGo, {40, -20, 0}, 100, 100);
    // Outside events currentTouchId() is -1, so starting at -2 tells a handler that never ran from
    // one that read no touch.
    int seenId = -2;
    Vec2 seenPress, seenPosition;
    Vec3 seenHit;
    UICamera* seenCamera = nullptr;
    gui::UIEventListener::Get(*button)->setOnPress([&](GameObject&, bool pressed) {
        if (!pressed) return;
        seenId = UICamera::currentTouchId();
        seenPress = UICamera::currentTouch()->pressPosition;
        seenPosition = UICamera::lastTouchPosition();
        seenHit = UICamera::lastHitPoint();
        seenCamera = UICamera::currentCamera();
    });
    // The finger id is not 0, so the test would notice code that mixes up ids and list positions.
    // The point must fall on the button's centre, because the hit point is later compared with its
    // position.
    input().touchDown(4, {360, 460});
    frame();
    EXPECT_EQ(seenId, 4);
    EXPECT_EQ(seenPress, Vec2(360, 460));
    EXPECT_EQ(seenPosition, Vec2(360, 460));
    EXPECT_TRUE(approx(seenHit, button->transform().position()));
    EXPECT_EQ(seenCamera, uiCamera);
    EXPECT_EQ(UICamera::mainCamera(), uiCamera);
    // Outside events there is no current touch, but the finger's state is kept.
    EXPECT_EQ(UICamera::currentTouch(), nullptr);
    EXPECT_EQ(UICamera::currentTouchId(), -1);
    ASSERT_NE(UICamera::touch(4), nullptr);
    // The pressed object stays recorded for as long as the finger is down, which is how later
    // moves and the release find their receiver.
    EXPECT_EQ(UICamera::touch(4)->pressed.get(), button);
    input().touchMove(4, {370, 460});
    frame();
    EXPECT_FLOAT_EQ(UICamera::touch(4)->dragDistance, 10);
    input().touchUp(4, {370, 460});
    frame();
    EXPECT_EQ(UICamera::touch(4), nullptr);
}

TEST_F(UICameraTest, WithoutMultiTouchASecondFingerIsIgnored) {
    GameObject* a = widget("A", panelGo, {-100, 0, 0}, 100, 100);
    GameObject* b = widget("B", panelGo, {100, 0, 0}, 100, 100);
    logEvents(a, "A");
    logEvents(b, "B");
    UICamera::setAllowMultiTouch(false);
    input().touchDown(0, screenOf(a));
    input().touchDown(1, screenOf(b));
    // This splits the queued input: both presses belong to one frame and both releases to the
    // next.
    input().frameBreak();
    // The ignored finger lifts first. Its release must not be taken for that of the finger being
    // tracked, or A would lose its click or get it early.
    input().touchUp(1, screenOf(b));
    input().touchUp(0, screenOf(a));
    frames(2);
    EXPECT_EQ(events, (Events{"A.press(true)", "A.press(false)", "A.click", "A.hoverEnd"}));

    events.clear();
    // The same two presses now reach both objects within one frame, in the order they were queued.
    UICamera::setAllowMultiTouch(true);
    input().touchDown(0, screenOf(a));
    input().touchDown(1, screenOf(b));
    frame();
    EXPECT_EQ(events, (Events{"A.press(true)", "B.press(true)"}));
}

TEST_F(UICameraTest, ClearedInputReleasesItsFingers) {
    GameObject* a = widget("A", panelGo, {0, 0, 0}, 100, 100);
    logEvents(a, "A");
    // With multi-touch off, a second finger is ignored while one is down, so a finger left behind
    // by the clear could keep the tap from arriving.
    UICamera::setAllowMultiTouch(false);
    input().touchDown(0, screenOf(a));
    frame();
    input().clear();
    ASSERT_TRUE(tap(*a));
    frames(3);
    // There are two presses but one release: clearing drops the held finger without sending the
    // object a release, click or hover end.
    EXPECT_EQ(events, (Events{"A.press(true)", "A.press(true)", "A.press(false)", "A.click",
                              "A.hoverEnd"}));
    EXPECT_EQ(UICamera::activeTouchCount(), 0);
}

TEST_F(UICameraTest, TheWheelGoesToTheObjectUnderThePointer) {
    GameObject* list = widget("List", panelGo, {0, 0, 0}, 300, 300);
    logEvents(list, "L");
    float seen = 0;
    // The value is assigned, not added up, so a second delivery would overwrite the 0.5 checked
    // below.
    gui::UIEventListener::Get(*list)->setOnScroll([&](GameObject&, float d) { seen = d; });
    input().scroll(0.5f, screenOf(list));
    input().scroll(2.0f, {5, 5});  // nothing there
    frame();
    EXPECT_EQ(events, (Events{"L.scroll(0.5)"}));
    EXPECT_FLOAT_EQ(seen, 0.5f);
}

TEST_F(UICameraTest, TwoQuickClicksOnOneObjectMakeADoubleClick) {
    GameObject* a = widget("A", panelGo, {0, 0, 0}, 100, 100);
    GameObject* b = widget("B", panelGo, {200, 0, 0}, 100, 100);
    for (auto [go, tag] : {std::pair{a, "A"}, std::pair{b, "B"}}) {
        auto* listener = gui::UIEventListener::Get(*go);
        // The callbacks outlive this loop pass, so each keeps its own copy of the tag. A named
        // string is needed because C++17 does not let a lambda capture a structured binding.
        std::string t = tag;
        listener->setOnClick([this, t](GameObject&) { events.push_back(t + ".click"); });
        listener->setOnDoubleClick([this, t](GameObject&) { events.push_back(t + ".double"); });
    }
    // Down in one frame, up in the next: each click lands 0.2 s after the one before.
    auto click = [this](GameObject* go) {
        // A failed assertion here returns from the lambda only; the calling step carries on.
        ASSERT_TRUE(tap(*go));
        frames(2);
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        Events expect;
    };
    // The steps run in order on one camera and carry over its memory of the last click, so moving
    // or removing one changes what the next should expect.
    const Step steps[] = {
        {"two clicks",
         [&] {
             click(a);
             click(a);
         },
         {"A.click", "A.click", "A.double"}},
        {"a third click starts a new pair", [&] { click(a); }, {"A.click"}},
        {"which the fourth completes", [&] { click(a); }, {"A.click", "A.double"}},
        {"a click elsewhere breaks the pair",
         [&] {
             click(a);
             click(b);
             click(a);
         },
         {"A.click", "B.click", "A.click"}},
        {"too slow",
         [&] {
             // These two frames add to the two of the previous click, so this one comes 0.4 s
             // after it instead of 0.2 s.
             frames(2);
             click(a);
         },
         {"A.click"}},
        {"the camera's time decides",
         [&] {
             // At 0.15 the usual 0.2 s gap is too long, so the two clicks below stay single.
             uiCamera->setDoubleClickTime(0.15);
             frames(3);
             click(a);
             click(a);
             uiCamera->setDoubleClickTime(0.25);
             // The second of those clicks is still remembered as the start of a pair, so once the
             // limit is 0.25 a third click 0.2 s later completes it.
             click(a);
         },
         {"A.click", "A.click", "A.click", "A.double"}},
        {"unscaled time counts",
         [&] {
             frames(3);
             // At scale 10 the clicks are 2 s apart in scaled time but 0.2 s in unscaled time, and
             // only the latter is within 0.25.
             world.time().setTimeScale(10);
             click(a);
             click(a);
             world.time().setTimeScale(1);
         },
         {"A.click", "A.click", "A.double"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        events.clear();
        step.run();
        EXPECT_EQ(events, step.expect);
    }
}

TEST_F(UICameraTest, AHandlerMayDestroyWhatItWasPressedOn) {
    GameObject* button = widget("Button", panelGo, {0, 0, 0}, 100, 100);
    logEvents(button, "B");
    // The logger was added before the listener, so it hears the press before the object is
    // destroyed. The release, click and hover end then have no receiver and must be dropped
    // without touching the dead object.
    gui::UIEventListener::Get(*button)->setOnPress([](GameObject& go, bool pressed) {
        if (pressed) destroy(&go);
    });
    ASSERT_TRUE(tap(*button));
    frames(3);
    EXPECT_EQ(events, (Events{"B.press(true)"}));
}

TEST_F(UICameraTest, WithoutUICamerasTouchesReachNothing) {
    GameObject* button = widget("Button", panelGo, {0, 0, 0}, 100, 100);
    logEvents(button, "B");
    // Disabling the only camera also takes it out of mainCamera(), so neither the touch path nor a
    // direct query finds it.
    uiCamera->setEnabled(false);
    ASSERT_TRUE(tap(*button));
    frames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(UICamera::mainCamera(), nullptr);
}

TEST(UIEventListenerTest, GetAddsOnceAndANewBindingReplacesTheOld) {
    World world;
    GameObject* go = GameObject::create("Go");
    auto* listener = gui::UIEventListener::Get(*go);
    EXPECT_EQ(gui::UIEventListener::Get(*go), listener);
    EXPECT_EQ(go->getComponents<gui::UIEventListener>().size(), 1u);

    Events seen;
    listener->setOnClick([&](GameObject&) { seen.push_back("first"); });
    listener->setOnClick([&](GameObject&) { seen.push_back("second"); });
    listener->setOnDrag(
        [&](GameObject&, Vec2 d) { seen.push_back(fmt::format("drag {:g}", d.y)); });
    deliver(*go, Message::click());
    deliver(*go, Message::drag({0, 3}));
    // Only the second binding ran, since setOnClick holds one callback. The drag went to its own
    // slot, and {:g} prints 3 without decimals.
    EXPECT_EQ(seen, (Events{"second", "drag 3"}));

    // Unbinding, and a disabled listener, are silent.
    listener->setOnClick(nullptr);
    EXPECT_FALSE(listener->hasOnClick());
    deliver(*go, Message::click());
    listener->setEnabled(false);
    deliver(*go, Message::drag({0, 4}));
    EXPECT_EQ(seen, (Events{"second", "drag 3"}));
}

TEST(UIEventListenerTest, ADoubleClickArrivesByName) {
    World world;
    GameObject* go = GameObject::create("Go");
    auto* listener = gui::UIEventListener::Get(*go);
    int doubles = 0, clicks = 0;
    listener->setOnDoubleClick([&](GameObject&) { ++doubles; });
    listener->setOnClick([&](GameObject&) { ++clicks; });
    EXPECT_TRUE(listener->hasOnDoubleClick());
    // What the tutorial overlay sends to a real control.
    deliver(*go, Message::named(std::string(gui::kDoubleClickMessage)));
    // An unknown name must be ignored: the count stays at 1, and neither name counts as a plain
    // click.
    deliver(*go, Message::named("OnDoubleTap"));
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 0);
    listener->setEnabled(false);
    deliver(*go, Message::named(std::string(gui::kDoubleClickMessage)));
    EXPECT_EQ(doubles, 1);
    // The listener is switched on again first, so the silence that follows comes from clear() and
    // not from the disabled state.
    listener->setEnabled(true);
    listener->clear();
    EXPECT_FALSE(listener->hasOnDoubleClick());
    deliver(*go, Message::named(std::string(gui::kDoubleClickMessage)));
    EXPECT_EQ(doubles, 1);
}

TEST(UIEventListenerTest, ACallbackMayRebindItself) {
    World world;
    GameObject* go = GameObject::create("Go");
    auto* listener = gui::UIEventListener::Get(*go);
    int calls = 0;
    // Rebinding replaces the callback while it is still running, so the call in progress has to
    // survive that. The first click adds 1 and the second runs the replacement and adds 10, giving
    // 11.
    listener->setOnClick([&, listener](GameObject&) {
        ++calls;
        // This inner reference to calls refers to the test's own variable, not to the outer
        // lambda, so it stays valid after that lambda is gone.
        listener->setOnClick([&](GameObject&) { calls += 10; });
    });
    deliver(*go, Message::click());
    deliver(*go, Message::click());
    EXPECT_EQ(calls, 11);
}

TEST(UIEventListenerTest, SubscribedCallbacksSitBesideTheBoundOneAndEndWithTheirHandle) {
    World world;
    GameObject* go = GameObject::create("SharedButton");
    GameObject* screen = GameObject::create("Screen");
    auto* listener = gui::UIEventListener::Get(*go);
    Events seen;
    listener->setOnClick([&](GameObject&) { seen.push_back("bound"); });
    // The subscription lives as long as this handle, so dropping the returned value would end it
    // at once.
    engine::Subscription mine =
        listener->subscribeClick([&](GameObject&) { seen.push_back("mine"); });
    // The second argument ties the subscription to an object as well. The handle is held to the
    // end of the test, so only the destruction of that object can end it.
    engine::Subscription screens =
        listener->subscribeClick([&](GameObject&) { seen.push_back("screen"); }, screen);
    deliver(*go, Message::click());
    EXPECT_EQ(seen, (Events{"bound", "mine", "screen"}));

    mine.reset();
    engine::destroy(screen);  // its subscription is dropped at once, before the memory goes
    seen.clear();
    deliver(*go, Message::click());
    EXPECT_EQ(seen, (Events{"bound"}));

    // The listener going first leaves the handle inert.
    engine::Subscription press = listener->subscribePress([](GameObject&, bool) {});
    engine::destroyNow(go);
    EXPECT_FALSE(press.connected());
}

TEST(CallbackListTest, SubscriptionsAndOneShotsFollowTheWalkRules) {
    gui::CallbackList<int> list;
    std::vector<std::string> seen;
    // Declared before the one-shot so that its lambda can refer to it, and filled only afterwards,
    // which puts the subscription second in the list.
    engine::Subscription removedMidCall;
    list.addOneShot([&](int v) {
        seen.push_back("once " + std::to_string(v));
        list.invoke(v + 1);  // the one-shot is out before it runs: no second call
        removedMidCall.reset();
    });
    removedMidCall = list.subscribe([&](int v) { seen.push_back("sub " + std::to_string(v)); });
    list.add([&](int v) { seen.push_back("kept " + std::to_string(v)); });
    // The one-shot logs "once 1" and invokes the list with 2, which reaches the other two entries.
    // It then removes the subscription, so when the outer walk goes on it must skip that entry and
    // ends with "kept 1".
    list.invoke(1);
    // The nested call reached "sub 2" and "kept 2" before the outer one removed "sub".
    EXPECT_EQ(seen, (std::vector<std::string>{"once 1", "sub 2", "kept 2", "kept 1"}));
    // Only the plain entry remains: the one-shot used itself up and the subscription was reset
    // during the call.
    EXPECT_EQ(list.size(), 1);

    // A copy starts empty; the original keeps its entries.
    gui::CallbackList<int> copy = list;
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(list.size(), 1);
}

}  // namespace
}  // namespace guitest
