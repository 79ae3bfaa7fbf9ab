#include "world_fixture.h"

using namespace engine;
using enginetest::WorldTest;

namespace {

class TransformTest : public WorldTest {};

::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace

TEST_F(TransformTest, WorldAndLocalRoundTripUnderRotationAndScale) {
    Transform& parent = GameObject::create("Parent")->transform();
    Transform& child = GameObject::create("Child", parent.gameObject())->transform();
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalEulerAngles({0, 0, 90});  // +x turns to +y
    parent.setLocalScale({2, 2, 2});
    child.setLocalPosition({1, 0, 0});

    EXPECT_TRUE(near(child.position(), {10, 2, 0}));
    EXPECT_TRUE(near(parent.transformPoint({1, 0, 0}), {10, 2, 0}));
    EXPECT_TRUE(near(parent.inverseTransformPoint({10, 2, 0}), {1, 0, 0}));
    EXPECT_TRUE(near(parent.transformDirection({1, 0, 0}), {0, 1, 0}));
    EXPECT_TRUE(near(parent.inverseTransformDirection({0, 1, 0}), {1, 0, 0}));
    EXPECT_TRUE(near(parent.transformVector({1, 0, 0}), {0, 2, 0}));
    EXPECT_TRUE(near(child.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(approx(child.rotation(), Quat::euler(0, 0, 90)));

    child.setPosition({4, 6, 8});
    EXPECT_TRUE(near(child.position(), {4, 6, 8}));
    EXPECT_TRUE(near(child.localPosition(), {3, 3, 4}));
    child.setRotation(Quat::euler(0, 90, 0));
    EXPECT_TRUE(approx(child.rotation(), Quat::euler(0, 90, 0)));

    // The matrices agree with the point conversions and invert each other.
    Mat4 roundTrip = child.localToWorldMatrix() * child.worldToLocalMatrix();
    EXPECT_TRUE(near(roundTrip.multiplyPoint3x4({5, -3, 2}), {5, -3, 2}));
    EXPECT_TRUE(near(child.localToWorldMatrix().multiplyPoint3x4({0, 0, 0}), child.position()));

    // A moved parent carries the cached child along.
    parent.setLocalPosition({0, 0, 0});
    EXPECT_TRUE(near(child.position(), {-6, 6, 8}));
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
    Transform& holder = GameObject::create("Holder")->transform();
    holder.setPosition({5, 5, 0});
    holder.setEulerAngles({0, 90, 0});
    holder.setLocalScale({2, 2, 2});
    Transform& item = GameObject::create("Item")->transform();
    item.setPosition({1, 2, 3});
    item.setEulerAngles({0, 45, 0});
    item.setLocalScale({4, 4, 4});

    item.setParent(&holder);
    EXPECT_EQ(item.parent(), &holder);
    EXPECT_TRUE(near(item.position(), {1, 2, 3}));
    EXPECT_TRUE(approx(item.rotation(), Quat::euler(0, 45, 0)));
    EXPECT_TRUE(near(item.lossyScale(), {4, 4, 4}, 1e-3f));

    item.setParent(nullptr);
    EXPECT_TRUE(near(item.position(), {1, 2, 3}));
    EXPECT_TRUE(near(item.localScale(), {4, 4, 4}, 1e-3f));

    // Without keeping, the local values stay and the world pose follows the new parent.
    item.setLocalPosition({1, 0, 0});
    item.setLocalRotation(Quat::identity());
    item.setLocalScale({1, 1, 1});
    item.setParent(&holder, false);
    EXPECT_TRUE(near(item.localPosition(), {1, 0, 0}));
    EXPECT_TRUE(near(item.position(), holder.transformPoint({1, 0, 0})));
    EXPECT_TRUE(near(item.position(), {5, 5, -2}));
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndOrientation) {
    Transform& t = GameObject::create("Camera")->transform();
    t.setPosition({2, 1, 0});
    t.rotateAround({1, 0, 0}, {0, 1, 0}, 90);  // about the vertical axis through (1, 0, 0)
    EXPECT_TRUE(near(t.position(), {1, 1, -1}));
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t.eulerAngles(), {0, 90, 0}));
    t.rotateAround({1, 0, 0}, {0, 1, 0}, -90);
    EXPECT_TRUE(near(t.position(), {2, 1, 0}));
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
}

TEST_F(TransformTest, AxesEulerAnglesAndLookAt) {
    Transform& t = GameObject::create("T")->transform();
    t.setLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(near(t.localEulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(t.right(), {-1, 0, 0}));
    EXPECT_TRUE(near(t.up(), {0, 1, 0}));

    // Keep x and z while y turns, as a drum does.
    t.setLocalEulerAngles({10, 30, 20});
    Vec3 e = t.localEulerAngles();
    t.setLocalEulerAngles({e.x, e.y + 15, e.z});
    EXPECT_TRUE(near(t.localEulerAngles(), {10, 45, 20}, 1e-3f));

    t.setForward({1, 0, 0});
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    t.setPosition({0, 0, 0});
    t.lookAt(Vec3{0, 0, -5});
    EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
    t.translate({0, 0, 2}, false);  // along its own forward
    EXPECT_TRUE(near(t.position(), {0, 0, -2}));
    t.rotate({0, 90, 0});
    EXPECT_TRUE(near(t.forward(), {-1, 0, 0}));
}

TEST_F(TransformTest, ZeroScaleAndNegativeScale) {
    Transform& parent = GameObject::create("P")->transform();
    Transform& child = GameObject::create("C", parent.gameObject())->transform();
    child.setLocalPosition({3, 0, 0});
    parent.setLocalScale({-1, 1, 1});
    EXPECT_TRUE(near(child.position(), {-3, 0, 0}));
    EXPECT_TRUE(near(child.lossyScale(), {-1, 1, 1}));
    parent.setLocalScale({0, 0, 0});  // hidden at scale zero
    EXPECT_TRUE(near(child.position(), {0, 0, 0}));
    EXPECT_TRUE(near(parent.inverseTransformPoint({1, 1, 1}), {0, 0, 0}));
}
