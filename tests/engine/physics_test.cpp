// Box colliders, raycasts and trigger enter and leave between bodies.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"

using namespace engine;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { Layers::reset(); }
    ~PhysicsTest() override { Layers::reset(); }

    BoxCollider* box(const char* name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
        GameObject* go = GameObject::create(name, parent);
        go->transform().setLocalPosition(position);
        BoxCollider* c = go->addComponent<BoxCollider>();
        c->setSize(size);
        return c;
    }

    LogCapture log;
    World world;
};

// A ray from z = -10 straight along +z through (x, y).
Ray forwardRay(float x, float y) {
    return {{x, y, -10}, {0, 0, 1}};
}

TEST_F(PhysicsTest, WorldBoundsFollowTheTransformAndZeroScaleEmptiesTheBox) {
    BoxCollider* c = box("A", {10, 0, 0}, {2, 4, 0});
    c->setCenter({1, 0, 0});
    c->transform().setLocalScale({2, 1, 1});
    Bounds b;
    ASSERT_TRUE(c->worldBounds(b));
    EXPECT_TRUE(approx(b.center, {12, 0, 0}));
    EXPECT_TRUE(approx(b.size, {4, 4, 0}));

    // Turned a quarter about z, the box's width lies along y.
    c->transform().setLocalScale({1, 1, 1});
    c->transform().setLocalEulerAngles({0, 0, 90});
    ASSERT_TRUE(c->worldBounds(b));
    EXPECT_TRUE(approx(b.size, {4, 2, 0}, 1e-3f));

    // Zero scale on the parent chain: empty, nothing hits it.
    GameObject* parent = GameObject::create("Parent");
    c->gameObject()->setParent(parent, false);
    parent->transform().setLocalScale({1, 0, 1});
    EXPECT_TRUE(c->isEmpty());
    EXPECT_FALSE(c->worldBounds(b));
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(forwardRay(10, 0), hit));
}

TEST_F(PhysicsTest, ZeroScaleUnderATurnedParentIsEmptyToo) {
    GameObject* parent = GameObject::create("Parent");
    parent->transform().setLocalScale({0, 1, 1});
    BoxCollider* c = box("A", {}, {2, 2, 2}, parent);
    // The child's axes are both turned into the parent's flat plane: no column is zero.
    c->transform().setLocalEulerAngles({0, 0, 45});
    EXPECT_TRUE(c->isEmpty());
}

TEST_F(PhysicsTest, RaycastTakesTheNearestLiveCollider) {
    BoxCollider* back = box("Back", {0, 0, 5}, {10, 10, 0});
    BoxCollider* front = box("Front", {0, 0, 1}, {2, 2, 0});
    RaycastHit hit;

    ASSERT_TRUE(Physics::raycast(forwardRay(0, 0), hit));
    EXPECT_EQ(hit.collider, front);
    EXPECT_FLOAT_EQ(hit.distance, 11);
    EXPECT_TRUE(approx(hit.point, {0, 0, 1}));

    // Outside the small box only the large one is met.
    ASSERT_TRUE(Physics::raycast(forwardRay(3, 0), hit));
    EXPECT_EQ(hit.collider, back);

    // A disabled collider or an inactive object blocks nothing.
    front->setEnabled(false);
    ASSERT_TRUE(Physics::raycast(forwardRay(0, 0), hit));
    EXPECT_EQ(hit.collider, back);
    front->setEnabled(true);
    front->gameObject()->setActive(false);
    ASSERT_TRUE(Physics::raycast(forwardRay(0, 0), hit));
    EXPECT_EQ(hit.collider, back);
    front->gameObject()->setActive(true);

    // By layer mask, and within a distance.
    front->gameObject()->setLayer(5);
    ASSERT_TRUE(Physics::raycast(forwardRay(0, 0), hit, Physics::kInfinity, 1 << 0));
    EXPECT_EQ(hit.collider, back);
    EXPECT_FALSE(Physics::raycast(forwardRay(0, 0), hit, 10.5f));

    auto all = Physics::raycastAll(forwardRay(0, 0));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, front);
    EXPECT_EQ(all[1].collider, back);

    // Behind the ray's origin does not count.
    EXPECT_FALSE(Physics::raycast({{0, 0, 10}, {0, 0, 1}}, hit));
}

TEST_F(PhysicsTest, RaycastHitsTurnedBoxesAsBoxes) {
    BoxCollider* c = box("Diamond", {}, {2, 2, 2});
    c->transform().setLocalEulerAngles({0, 0, 45});
    RaycastHit hit;
    // (0.9, 0.9) lies in the axis-aligned square but outside the turned one (|x|+|y| > 1.414).
    EXPECT_FALSE(Physics::raycast(forwardRay(0.9f, 0.9f), hit));
    // (1.3, 0) lies outside the square but inside the diamond.
    EXPECT_TRUE(Physics::raycast(forwardRay(1.3f, 0), hit));
}

TEST_F(PhysicsTest, RaycastThroughACameraUsesItsCullingMask) {
    GameObject* camGo = GameObject::create("Camera");
    camGo->transform().setPosition({0, 0, -10});
    Camera* cam = camGo->addComponent<Camera>();
    cam->setOrthographic(true);
    cam->setOrthographicSize(1);

    BoxCollider* c = box("Button", {0.5f, 0.5f, 0}, {0.2f, 0.2f, 0});
    Vec3 screen = cam->worldToScreenPoint({0.5f, 0.5f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(*cam, {screen.x, screen.y}, hit));
    EXPECT_EQ(hit.collider, c);

    c->gameObject()->setLayer(5);
    cam->setCullingMask(1 << 0);
    EXPECT_FALSE(Physics::raycast(*cam, {screen.x, screen.y}, hit));
}

// Writes "<name>.enter(<other>)" and "<name>.exit(<other>)".
class TriggerLog : public Behaviour, public TriggerListener {
public:
    TriggerLog(std::vector<std::string>& out, std::string name)
        : m_out(out), m_name(std::move(name)) {}
    void onTriggerEnter(BoxCollider& other) override {
        m_out.push_back(m_name + ".enter(" + other.gameObject()->name() + ")");
    }
    void onTriggerExit(BoxCollider& other) override {
        m_out.push_back(m_name + ".exit(" + other.gameObject()->name() + ")");
    }

private:
    std::vector<std::string>& m_out;
    std::string m_name;
};

class Throwing : public Behaviour, public TriggerListener {
public:
    void onTriggerEnter(BoxCollider&) override { throw std::runtime_error("boom"); }
};

// Instance ids count down, so within a pair the collider made later hears first.
class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() {
        slot = box("Slot", {0, 0, 0}, {2, 2, 2});
        slot->setIsTrigger(true);
        slot->gameObject()->addComponent<TriggerLog>(events, "slot");
        card = box("Card", {5, 0, 0}, {1, 1, 8});
        card->gameObject()->addComponent<Rigidbody>()->setIsKinematic(true);
        card->gameObject()->addComponent<TriggerLog>(events, "card");
    }
    void moveCard(float x) { card->transform().setLocalPosition({x, 0, 0}); }

    std::vector<std::string> events;
    BoxCollider* slot;
    BoxCollider* card;
};

TEST_F(TriggerTest, EnterOnceWhileOverlappingThenExit) {
    world.step(0.1);
    EXPECT_TRUE(events.empty());

    moveCard(1.4f);  // touching edges (1.5 - 0.5 = 1) overlap
    world.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"card.enter(Slot)", "slot.enter(Card)"}));
    EXPECT_EQ(Physics::overlappingPairCount(world), 1);

    events.clear();
    moveCard(0.5f);
    world.runFrames(3, 0.1);
    EXPECT_TRUE(events.empty());

    moveCard(3);
    world.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"card.exit(Slot)", "slot.exit(Card)"}));
    EXPECT_EQ(Physics::overlappingPairCount(world), 0);
}

TEST_F(TriggerTest, DisablingDeactivatingOrZeroScaleEndsThePairWithAnExit) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider&)> end;
        std::function<void(BoxCollider&)> undo;
    };
    std::vector<Case> cases = {
        {"disabled", [](BoxCollider& c) { c.setEnabled(false); },
         [](BoxCollider& c) { c.setEnabled(true); }},
        {"zero scale",
         [](BoxCollider& c) {
             c.transform().setLocalScale({0, 0, 0});
         },
         [](BoxCollider& c) {
             c.transform().setLocalScale({1, 1, 1});
         }},
    };
    moveCard(0);
    world.step(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        c.end(*card);
        world.step(0.1);
        EXPECT_EQ(events, (std::vector<std::string>{"card.exit(Slot)", "slot.exit(Card)"}));
        events.clear();
        c.undo(*card);
        world.step(0.1);
        EXPECT_EQ(events, (std::vector<std::string>{"card.enter(Slot)", "slot.enter(Card)"}));
    }
    // A deactivated object's own listeners hear nothing; the other side hears the exit.
    events.clear();
    card->gameObject()->setActive(false);
    world.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"slot.exit(Card)"}));
}

TEST_F(TriggerTest, ADestroyedColliderEndsItsPairSilently) {
    moveCard(0);
    world.step(0.1);
    events.clear();
    destroy(card->gameObject());
    world.runFrames(2, 0.1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Physics::overlappingPairCount(world), 0);
}

TEST_F(TriggerTest, PairsNeedATriggerAndABody) {
    moveCard(0);
    // Neither a trigger: no pair.
    slot->setIsTrigger(false);
    world.step(0.1);
    EXPECT_TRUE(events.empty());
    // A trigger but no body on either: no pair.
    slot->setIsTrigger(true);
    destroyNow(card->gameObject()->getComponent<Rigidbody>());
    world.step(0.1);
    EXPECT_TRUE(events.empty());
}

// Moves its object to a new x on each fixed step.
class StepMover : public Behaviour {
public:
    std::vector<float> xs;
    void fixedUpdate() override {
        if (m_next < xs.size()) transform().setLocalPosition({xs[m_next++], 0, 0});
    }

private:
    size_t m_next = 0;
};

TEST_F(TriggerTest, PairsAreCheckedOnceAFrameWhateverTheFixedSteps) {
    // A frame shorter than the fixed step runs no fixed step and is still checked.
    world.time().setFixedDeltaTime(1.0);
    moveCard(0);
    world.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"card.enter(Slot)", "slot.enter(Card)"}));

    // Within one frame the fixed steps move the card out and back in: the check ran once, ahead
    // of the steps, so neither the card's leaving nor its return is heard.
    events.clear();
    world.time().setFixedDeltaTime(0.1);
    StepMover* mover = card->gameObject()->addComponent<StepMover>();
    world.step(0.01);  // the mover starts
    mover->xs = {5, 0, 0, 0, 0};
    world.step(0.35);
    world.step(0.01);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Physics::overlappingPairCount(world), 1);
}

TEST_F(TriggerTest, AColliderThatStopsBeingATriggerEndsItsPairsAndCanComeBack) {
    moveCard(0);
    world.step(0.1);
    events.clear();
    slot->setIsTrigger(false);
    world.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"card.exit(Slot)", "slot.exit(Card)"}));
    events.clear();
    slot->setIsTrigger(true);
    world.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"card.enter(Slot)", "slot.enter(Card)"}));
}

TEST_F(TriggerTest, ExitsComeBeforeEntersAndAThrowingListenerIsLogged) {
    BoxCollider* other = box("Other", {10, 0, 0}, {2, 2, 2});
    other->setIsTrigger(true);
    other->gameObject()->addComponent<Throwing>();
    other->gameObject()->addComponent<TriggerLog>(events, "other");
    moveCard(0);
    world.step(0.1);
    events.clear();

    // In one frame the card leaves the slot and enters the other trigger.
    moveCard(10);
    world.step(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"card.exit(Slot)", "slot.exit(Card)",
                                                "other.enter(Card)", "card.enter(Other)"}));
    EXPECT_TRUE(log.contains(LogLevel::Error, "boom")) << log.text();
}

TEST_F(PhysicsTest, ANewWorldStartsWithoutThePairsOfTheLastOne) {
    {
        World inner;
        BoxCollider* a = box("A", {}, {2, 2, 2});
        a->setIsTrigger(true);
        BoxCollider* b = box("B", {}, {2, 2, 2});
        b->gameObject()->addComponent<Rigidbody>();
        inner.step(0.1);
        EXPECT_EQ(Physics::overlappingPairCount(inner), 1);
    }
    World next;
    EXPECT_EQ(Physics::overlappingPairCount(next), 0);
}

}  // namespace
