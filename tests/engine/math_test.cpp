/*
 * Pins down the conventions of the engine's math types with small cases that can be worked out by
 * hand: rotation order, angle ranges, ray distances and JSON forms.
 */
#include "engine/math.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

TEST(Math, EulerAppliesZThenXThenY) {
    // 90 about z takes +x to +y; then 90 about x takes +y to +z.
    Quat q = Quat::euler(90, 0, 90);
    EXPECT_TRUE(approx(q * Vec3{1, 0, 0}, Vec3{0, 0, 1})) << toString(q * Vec3{1, 0, 0});
    EXPECT_TRUE(approx(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 180, 0}, {45, 270, 300}, {0, 0, 359}};
    for (Vec3 e : cases) {
        Quat q = Quat::euler(e);
        Vec3 back = q.eulerAngles();
        // Compares rotations, not angles, because different Euler triples can describe the same
        // rotation.
        EXPECT_TRUE(approx(Quat::euler(back), q)) << toString(e) << " -> " << toString(back);
    }
    EXPECT_TRUE(approx(Quat::euler(10, 20, 30).eulerAngles(), Vec3{10, 20, 30}, 1e-3f));
    // Angles come back wrapped into positive degrees, so -10 reads as 350.
    EXPECT_TRUE(approx(Quat::euler(-10, 0, 0).eulerAngles(), Vec3{350, 0, 0}, 1e-3f));
}

TEST(Math, MatrixInverseAndTrs) {
    // Scale, then rotate, then translate: (1,0,0) becomes (2,0,0), then (0,0,-2), then (1,2,1).
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(0, 90, 0), {2, 2, 2});
    Vec3 p = m.multiplyPoint3x4({1, 0, 0});
    EXPECT_TRUE(approx(p, Vec3{1, 2, 1})) << toString(p);
    EXPECT_TRUE(approx(m.inverse().multiplyPoint3x4(p), Vec3{1, 0, 0}));
}

TEST(Math, RayMeetsBoxAndPlane) {
    Ray ray{{0, 0, -10}, {0, 0, 1}};
    float d = 0;
    EXPECT_TRUE(intersectRayBounds(ray, Bounds{{0, 0, 0}, {2, 2, 2}}, d));
    // The box reaches from -1 to 1 on z, so the ray from -10 enters after 9.
    EXPECT_FLOAT_EQ(d, 9);
    EXPECT_FALSE(intersectRayBounds(ray, Bounds{{5, 0, 0}, {2, 2, 2}}, d));
    Plane plane({0, 0, -1}, {0, 0, 5});
    EXPECT_TRUE(plane.raycast(ray, d));
    EXPECT_FLOAT_EQ(d, 15);
}

TEST(Math, JsonFormsAndBadInput) {
    nlohmann::json j = Vec3{1, 2, 3};
    EXPECT_EQ(j.dump(), "[1.0,2.0,3.0]");
    EXPECT_EQ(nlohmann::json::parse("[0.5,0.25]").get<Vec2>(), (Vec2{0.5f, 0.25f}));
    EXPECT_TRUE(approx(nlohmann::json("ff0000").get<Color>(), Color{1, 0, 0, 1}));
    // Malformed values raise the JSON library's own exception type.
    EXPECT_THROW(nlohmann::json("zz").get<Color>(), nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse("[1,\"a\",3]").get<Vec3>(), nlohmann::json::exception);
    Color c;
    EXPECT_TRUE(Color::fromHex("00ff0c", c));
    EXPECT_EQ(c.toHex(), "00ff0c");
}

TEST(Math, AngleHelpers) {
    // Takes the short way round through 360, with a sign for direction.
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
    // 3 runs up to 2 and one back, giving 1.
    EXPECT_FLOAT_EQ(pingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(repeat(-1, 4), 3);
}
