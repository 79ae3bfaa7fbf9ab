/*
 * Exercises the drag helpers one at a time: a region that moves a target within limits, an item
 * that hides outside a view band, a component that prepares an object for dragging, a detector for
 * cards over a slot, and a message forwarder. Input handlers are called directly rather than
 * through touches. The world is stepped by hand where a result depends on start-up, time or
 * physics. Callbacks append to lists, so both the order and the number of events can be compared.
 */
#include "ui/widgets/collision_detection.h"
#include "ui/widgets/drag_component.h"
#include "ui/widgets/drag_message.h"
#include "ui/widgets/drag_region.h"
#include "ui/widgets/dragable_item.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DragBehaviours : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::World world;
};

// The limits are distances from the target's starting place, not coordinates: with a start at x =
// 10 and a maximum of 100, the target stops at x = 110.
class RegionTest : public DragBehaviours {
protected:
    RegionTest() {
        auto* go = engine::GameObject::create("region");
        region = go->addComponent<ui::DragRegion>();
        target = engine::GameObject::create("target");
        target->transform().setLocalPosition({10, 120, 0});
        region->_dragTarget = &target->transform();
        region->_maxMoveDis = 100;
        region->_minMoveDis = -50;
        region->_onDragFunc = [this](engine::GameObject&, float step) { steps.push_back(step); };
        region->_onDragFinishFunc = [this] { ++limits; };
        // Must come after the target is placed and assigned, since distances are measured from the
        // place cached here.
        world.step(0.1);  // starts: caches the target's place
    }
    ui::DragRegion* region;
    engine::GameObject* target;
    std::vector<float> steps;
    int limits = 0;
};

TEST_F(RegionTest, StepsStopAtTheLimitReportItOnceAndKeepTheOtherAxis) {
    region->Move(60);
    region->Move(60);  // past the maximum: shortened to 40, then the limit
    EXPECT_EQ(steps, (std::vector<float>{60, 40}));
    EXPECT_EQ(limits, 1);
    EXPECT_EQ(target->transform().localPosition(), (engine::Vec3{110, 120, 0}));
    region->Move(10);  // beyond the same limit: nothing
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(limits, 1);
}

// A fling begins when a step is fast enough and ends at the limit, which also sets the remaining
// acceleration time to 0 and reports the limit once.
TEST_F(RegionTest, FastDragsFlingUntilTheLimit) {
    region->onPress(true);
    region->MoveTo(5);  // same moment as the press: 5 / 0.01 = 500 per second
    // No time has passed since the press, so 0.01 s stands in for the interval and avoids a
    // division by zero. The speed of 500 divided by 30 gives 16.67.
    EXPECT_NEAR(region->accelerationTime(), 500.0 / 30, 1e-3);
    world.runFrames(10, 0.1);  // 5 x 0.1 x 20 per frame: reaches 100 and stops there
    EXPECT_EQ(region->moveDistance(), 100);
    EXPECT_EQ(region->accelerationTime(), 0);
    EXPECT_EQ(limits, 1);

    world.runFrames(10, 0.1);  // a second later a slow step starts nothing
    // After at least a second without a move, 2 units amount to a speed of 2 per second or less,
    // too slow for a fling.
    region->MoveTo(-2);
    EXPECT_EQ(region->accelerationTime(), 0);
}

// With the limits crossed, at 200 and 100, the minimum wins: a step of 5 lands on 200 rather than
// on 100.
TEST_F(RegionTest, MinimumAboveMaximumPinsAtTheMinimum) {
    region->_minMoveDis = 200;
    region->Move(5);
    EXPECT_EQ(region->moveDistance(), 200);
}

TEST_F(DragBehaviours, DragableItemIsActiveWithinTheViewBand) {
    auto* panel = engine::GameObject::create("panel");
    auto* item = engine::GameObject::create("item", panel);
    item->addComponent<engine::BoxCollider>();
    auto* bg = engine::GameObject::create("Background", item)->addComponent<gui::UISprite>();
    bg->setDimensions(100, 100);  // centred
    auto* d = item->addComponent<ui::DragableItem>();
    // The band's y and w are its lower and upper edge. The 100 unit background spans -50 to 50, so
    // it just fits and touching the edges counts as inside; raising the lower edge to -40 cuts off
    // 10 units and hides the item.
    d->SetVisible({0, -50, 0, 50}, panel->transform());
    EXPECT_TRUE(item->activeSelf());
    d->SetVisible({0, -40, 0, 50}, panel->transform());
    EXPECT_FALSE(item->activeSelf());

    auto* bare = engine::GameObject::create("bare")->addComponent<ui::DragableItem>();
    // Without a collider the call logs an error and leaves the active state alone.
    bare->SetVisible({0, -1000, 0, 1000}, panel->transform());
    EXPECT_TRUE(log.contains("Can't found boxcollider"));
    EXPECT_TRUE(bare->gameObject()->activeSelf());
}

// The collider already on the object is kept and no second one is added, while the missing body is
// created as kinematic and without gravity. The scale starts near 0 and has reached 1 after about
// 0.3 s.
TEST_F(DragBehaviours, DragComponentAddsWhatIsMissingAndPopsIn) {
    auto* go = engine::GameObject::create("card");
    auto* own = go->addComponent<engine::BoxCollider>();
    go->addComponent<ui::DragComponent>();
    EXPECT_EQ(go->getComponents<engine::BoxCollider>().size(), 1u);
    EXPECT_EQ(go->getComponent<engine::BoxCollider>(), own);
    auto* body = go->getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    world.step(0.01);
    EXPECT_LT(go->transform().localScale().x, 0.1f);
    world.runFrames(30, 0.01);
    EXPECT_NEAR(go->transform().localScale().x, 1, 1e-4f);
}

// An empty behaviour that serves as the component type the detector looks for.
struct Card : engine::Behaviour {};

// The detector remembers the cards inside the slot, so when the latest one leaves, the one before
// it becomes current again without a second enter event.
TEST_F(DragBehaviours, CollisionDetectionKeepsTheCardStillInside) {
    engine::Physics::install(world);
    auto* slot = engine::GameObject::create("slot");
    slot->addComponent<engine::BoxCollider>()->setIsTrigger(true);
    slot->getComponent<engine::BoxCollider>()->setSize({100, 100, 10});
    auto* det = slot->addComponent<ui::CollisionDetection<Card>>();
    std::vector<std::string> seen;
    det->onCollicionEnter = [&](Card& c) { seen.push_back("enter " + c.gameObject()->name()); };
    det->onCollicionExit = [&](Card& c) { seen.push_back("exit " + c.gameObject()->name()); };
    auto card = [&](const char* name) {
        auto* go = engine::GameObject::create(name);
        // The slot reaches from -50 to 50, so cards start well outside it and cause no event while
        // they pop in.
        go->transform().setPosition({500, 0, 0});
        go->addComponent<Card>();
        go->addComponent<ui::DragComponent>();
        return go;
    };
    auto* a = card("a");
    auto* b = card("b");
    world.runFrames(30, 0.01);  // popped in, outside the slot
    // The streamed front() is evaluated only when the assertion fails, which is when the list has
    // an entry.
    ASSERT_TRUE(seen.empty()) << seen.front();
    a->transform().setPosition({0, 0, 0});
    // One step per move makes the cards enter one after the other, which fixes the order of the
    // events.
    world.step(0.05);
    ASSERT_EQ(seen.size(), 1u);
    b->transform().setPosition({10, 0, 0});
    world.step(0.05);
    EXPECT_EQ(det->Comp(), b->getComponent<Card>());
    b->transform().setPosition({500, 0, 0});
    world.step(0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter a", "enter b", "exit b"}));
    EXPECT_EQ(det->Comp(), a->getComponent<Card>());  // a is still inside
}

TEST_F(DragBehaviours, DragMessageForwardsPressAndDrag) {
    // Writes what it receives to a list owned by the test, so out must be set before a message
    // arrives. The drag distance is cast to int to get "drag 4" instead of a string with decimals.
    struct Journal : engine::Behaviour {
        std::vector<std::string>* out = nullptr;
        void onPress(bool p) override { out->push_back(p ? "press" : "release"); }
        void onDrag(engine::Vec2 d) override { out->push_back("drag " + std::to_string(int(d.x))); }
    };
    std::vector<std::string> got;
    auto* to = engine::GameObject::create("to");
    to->addComponent<Journal>()->out = &got;
    auto* m = engine::GameObject::create("from")->addComponent<ui::DragMessage>();
    m->_messageTarget = to;
    m->onDrag({3, 0});  // not asked to forward drags yet
    // Each kind of message has its own switch. The drag of 3 came before this line and is missing
    // from the result.
    m->_msgDrag = m->_msgPress = true;
    m->onPress(true);
    m->onDrag({4, 0});
    EXPECT_EQ(got, (std::vector<std::string>{"press", "drag 4"}));
}

}  // namespace
