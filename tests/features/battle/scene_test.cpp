// The scene root's geometry and its inverse, the battle mask, the card places on the canvas, the
// card colour names and the card bars.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "features/battle/progress_bar.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "features/battle/battle_intro.h"
#include "view_fixture.h"

namespace viewtest {
namespace {

using engine::Vec3;
using features::battle::BattleGeometry;

// The design canvas is 640 x 960, an aspect of 2/3. A narrower screen keeps the full viewport and
// moves the camera back: 1080 x 1920 sees 640 * 1920 / 1080 = 1137.78 units of height, so the
// depth grows from 10 to 10 * 1137.78 / 960 = 11.85.
TEST(Geometry, NarrowAndWideScreens) {
    BattleGeometry narrow;
    narrow.init(1080, 1920, 60);
    EXPECT_FLOAT_EQ(narrow.viewportX, 0);
    EXPECT_FLOAT_EQ(narrow.viewportWidth, 1);
    EXPECT_NEAR(narrow.visibleHeight, 1137.78, 0.01);
    EXPECT_NEAR(narrow.currentZ, 11.85, 0.01);

    BattleGeometry wide;
    // An aspect of 0.75 is wider than the design, so the depth stays at 10 and the viewport
    // shrinks to (2/3) / 0.75 = 0.889 of the width, with the remainder split equally between both
    // sides.
    wide.init(1536, 2048, 60);
    EXPECT_FLOAT_EQ(wide.currentZ, 10);
    EXPECT_NEAR(wide.viewportWidth, 0.889, 0.001);
    EXPECT_NEAR(wide.viewportX, (1 - 0.8889) / 2, 0.001);
    // Half the design height over the tangent of half the 60 degree field of view: 480 / tan(30°),
    // about 831.4.
    EXPECT_NEAR(wide.standardZ, 960 / 2 / std::tan(M_PI / 6), 0.01);
}

TEST(Geometry, TheTwoMappingsAreInverseOnTheCanvasPlane) {
    BattleGeometry g;
    g.init(1080, 1920, 45);
    // The offsets shift the camera sideways and in depth, both nearer and farther, because the
    // inverse has to undo the perspective scale as well as the shift.
    for (Vec3 camera : {Vec3(0, 0, 0), Vec3(1.5f, -2, -3), Vec3(-4, 3, 2)}) {
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(320, 480, 0), Vec3(120, 817.14f, 0), Vec3(640, 960, 0)}) {
            const Vec3 back = g.toStandard(g.toCanvas(p, camera), camera);
            EXPECT_NEAR(back.x, p.x, 1e-3) << p.x << "," << p.y;
            EXPECT_NEAR(back.y, p.y, 1e-3) << p.x << "," << p.y;
        }
    }
    // The design centre is the canvas origin; depth moves points away from the camera.
    const Vec3 centre = g.toCanvas(Vec3(320, 480, 0), Vec3(0, 0, 0));
    EXPECT_NEAR(centre.x, 0, 1e-5);
    const Vec3 deep = g.toCanvas(Vec3(420, 480, 2), Vec3(0, 0, 0));
    const Vec3 flat = g.toCanvas(Vec3(420, 480, 0), Vec3(0, 0, 0));
    EXPECT_GT(deep.x, flat.x);
    // k = -1 gives the design centre instead of a division by zero.
    const Vec3 k = g.toStandard(Vec3(5, 5, -g.currentZ / 2), Vec3(0, 0, g.currentZ * 1.5f));
    EXPECT_TRUE(std::isfinite(k.x));
}

// The two sides mirror each other about the middle of the 960 high design: 617.14 + 342.86 and
// 817.14 + 142.86 both give 960. Points 0 to 2 form the row nearer the middle, and points 3 and 5
// stand 200 units farther out in the same columns.
TEST(CardPlaces, PointsAndTheCanvasHeightThresholds) {
    engine::World world;
    const struct {
        int point;
        float x, yTop, yBottom;
    } cases[] = {{0, 120, 617.14f, 342.86f}, {1, 320, 617.14f, 342.86f}, {2, 520, 617.14f, 342.86f},
                 {3, 120, 817.14f, 142.86f}, {5, 520, 817.14f, 142.86f}};
    for (const auto& c : cases) {
        const Vec3 top = features::battle::FCardTable::getHeroPosition(true, c.point, 1, false);
        const Vec3 bottom = features::battle::FCardTable::getHeroPosition(false, c.point, 1, true);
        EXPECT_NEAR(top.x, c.x, 0.01);
        EXPECT_NEAR(top.y, c.yTop, 0.01);
        EXPECT_NEAR(bottom.y, c.yBottom, 0.01);
    }
    // Point 6 lies outside the grid, 45 units in from a corner. The sides use opposite corners, so
    // both axes flip: 640 - 45 = 595 and 960 - 45 = 915.
    const Vec3 enemyAdviser = features::battle::FCardTable::getHeroPosition(true, 6, 2, false);
    const Vec3 ownAdviser = features::battle::FCardTable::getHeroPosition(false, 6, 2, false);
    EXPECT_EQ(enemyAdviser, Vec3(45, 915, 0));
    EXPECT_EQ(ownAdviser, Vec3(595, 45, 0));

    // Between the two thresholds the height is 640 / aspect, so 600 x 1000 gives 640 / 0.6 =
    // 1066.67. From 2/3 upwards it stays at 960. Below 0.5625 it stops growing: 1080 x 2400 would
    // otherwise reach 1422.
    EXPECT_FLOAT_EQ(features::battle::FCardTable::canvasHeight(700, 1000), 960);
    EXPECT_FLOAT_EQ(features::battle::FCardTable::canvasHeight(640, 960), 960);  // exactly 2/3
    EXPECT_NEAR(features::battle::FCardTable::canvasHeight(900, 1600), 1137.78,
                0.01);  // exactly 0.5625
    EXPECT_NEAR(features::battle::FCardTable::canvasHeight(1080, 2400), 1137.78, 0.01);
    EXPECT_NEAR(features::battle::FCardTable::canvasHeight(600, 1000), 1066.67, 0.01);
}

// The level is the index into the expected names. Levels 0, 6 and 7 lie outside the named range of
// 1 to 5 and fall back to White.
TEST(CardColours, ByLevel) {
    const char* expected[] = {"White", "White", "Green", "Blue", "Purple", "Gold", "White", "White"};
    for (int level = 0; level <= 7; ++level)
        EXPECT_STREQ(features::battle::colorString(level), expected[level]);
}

class SceneRootTest : public ViewTest {};

TEST_F(SceneRootTest, OneRootTheMaskHooksAndTheirRemoval) {
    engine::GameObject& first = features::battle::createBattleScene();
    EXPECT_EQ(features::battle::Battle3DRoot::Instance(),
              first.getComponent<features::battle::Battle3DRoot>());
    features::battle::createBattleScene();  // a second root destroys itself
    // Destruction completes with the frame, and the duplicate must not clear or replace the
    // registered instance on its way out.
    frames(1);
    EXPECT_EQ(features::battle::Battle3DRoot::Instance(),
              first.getComponent<features::battle::Battle3DRoot>());
    features::battle::Battle3DRoot& root = *features::battle::Battle3DRoot::Instance();
    // The hook is called directly below, so the test stops here if the root has not installed it.
    ASSERT_TRUE(script::ActionPlayer::show_mask);
    EXPECT_FALSE(root.maskShown());

    // The arguments are the fade time in seconds, the mask's depth and the final alpha.
    script::ActionPlayer::show_mask(0.5f, 3, 0.8f);
    EXPECT_TRUE(root.maskShown());
    EXPECT_EQ(root.battleMask->transform().localPosition(), Vec3(0, 0, 3));
    frames(30, 0.01);  // 0.3 s: on its way
    // The fade is linear: 0.3 / 0.5 * 0.8 = 0.48. One 0.01 s frame changes the alpha by 0.016, so
    // the tolerance allows for nearly two frames of offset.
    EXPECT_NEAR(root.maskAlpha(), 0.48, 0.03);
    script::ActionPlayer::show_mask(0.5f, 9, 0.1f);  // already shown: nothing
    EXPECT_EQ(root.battleMask->transform().localPosition(), Vec3(0, 0, 3));
    frames(30, 0.01);
    // After 0.6 s the fade has ended on the first call's 0.8, which shows that the ignored call
    // did not change the target alpha either.
    EXPECT_FLOAT_EQ(root.maskAlpha(), 0.8f);
    // The mask stays shown while it fades out: at 0.1 s of 0.2 s it is still up, and after 0.22 s
    // it is hidden with its alpha at 0.
    script::ActionPlayer::close_mask(0.2f);
    frames(10, 0.01);
    EXPECT_TRUE(root.maskShown());
    frames(12, 0.01);
    EXPECT_FALSE(root.maskShown());
    EXPECT_FLOAT_EQ(root.maskAlpha(), 0);

    // The hooks are static and outlive the root, so its removal has to empty them; otherwise a
    // later script would call into a destroyed object.
    engine::destroy(&first);
    frames(1);
    EXPECT_EQ(features::battle::Battle3DRoot::Instance(), nullptr);
    EXPECT_FALSE(script::ActionPlayer::show_mask);
    EXPECT_FALSE(script::ActionPlayer::close_mask);
}

// The camera's rectangle follows the same rule as the scene root: 8/9 of the width, starting at (1
// - 8/9) / 2 = 0.0556, on the wide screen, and the whole screen on the tall one. The size is set
// before the component's first frame, which applies it.
TEST_F(SceneRootTest, OtherCamerasFitTheDesignSize) {
    world.setScreenSize(1536, 2048);
    engine::GameObject& go = *engine::GameObject::create("UICamera");
    auto* camera = go.addComponent<engine::Camera>();
    go.addComponent<features::battle::Camera3DConfig>();
    frames(1);
    EXPECT_NEAR(camera->rect().width, 0.889, 0.001);
    EXPECT_NEAR(camera->rect().x, 0.0556, 0.001);
    world.setScreenSize(1080, 1920);
    engine::GameObject& tall = *engine::GameObject::create("TallCamera");
    auto* full = tall.addComponent<engine::Camera>();
    tall.addComponent<features::battle::Camera3DConfig>();
    frames(1);
    EXPECT_EQ(full->rect(), engine::Rect(0, 0, 1, 1));
}

TEST_F(SceneRootTest, CardsFollowTheCamera) {
    stage({fighter(1, 1, 0), fighter(2, -1, 4)});
    features::battle::Battle3DRoot& root = *features::battle::Battle3DRoot::Instance();
    features::battle::BattleCardBase& card =
        *features::battle::FCardTable::getCardHeroByIndex(2)->model;
    // The position before the camera moves is the reference for the check at the end.
    const Vec3 before = card.transform().localPosition();
    EXPECT_NEAR(root.getStandardPositionInCanvas1(before).y, card.position().y, 1e-3);
    root.battleCamera->transform().setLocalPosition(Vec3(1, 2, -5));
    frames(1);
    // On the canvas plane the card stays where it was (z = 0 is not moved by the camera), and
    // its standard position reads back unchanged.
    const Vec3 after = card.transform().localPosition();
    EXPECT_NEAR(root.getStandardPositionInCanvas1(after).x, card.position().x, 1e-3);
    EXPECT_NEAR(after.x, before.x, 1e-3);
}

// The lookup has three outcomes: a row with a background, a row whose background is empty, and no
// row. The last two must both fall back to the scene's own picture.
TEST_F(SceneRootTest, TheBattleRowsBackgroundComesBeforeTheScenes) {
    struct Case {
        const char* name;
        std::optional<std::string> rowBackground;  // none: the battle has no row
        const char* shown;
    };
    const Case cases[] = {
        {"the battle's own background", "bg_snow", "bg_snow"},
        {"a row without one: the scene's", "", "bg_palace"},
        {"no row: the scene's", std::nullopt, "bg_palace"},
    };
    for (const Case& c : cases) {
        features::battle::resetIntroServices();
        // The lookup holds a reference to the current case, so it must be replaced or reset before
        // that case goes away. It answers only for battle 7001, which ties the result to the id
        // set in FightData.
        features::battle::introServices().battleRow =
            [&c](int32_t id) -> std::optional<features::battle::IntroBattleRow> {
            if (id != 7001 || !c.rowBackground) return std::nullopt;
            features::battle::IntroBattleRow row;
            row.backGround = *c.rowBackground;
            return row;
        };
        features::battle::FightData::Instance().battleId = 7001;
        engine::GameObject& scene = features::battle::createBattleScene();
        frames(1);
        auto provider = std::make_shared<FakeProvider>();
        provider->setMapId(11);
        // The battle id, the lookup and the scene root are all in place before the fight data
        // arrives, since the background is read after this call.
        features::battle::Fight::current()->InitFightData(provider, nullptr);
        ASSERT_NE(features::battle::Battle3DRoot::Instance(), nullptr) << c.name;
        EXPECT_EQ(features::battle::Battle3DRoot::Instance()->background(), c.shown) << c.name;
        // The root has to be gone before the next pass, or the new scene's root would be the
        // duplicate and destroy itself.
        engine::destroyNow(&scene);
        frames(1);
    }
    // Drops the last lookup while the cases it refers to still exist.
    features::battle::resetIntroServices();
}

TEST(Bars, TimedChangeAndGuards) {
    // The capture is created before the bars so that it sees the warnings of all three.
    engine::LogCapture log;
    features::battle::ProgressBar bar;
    int calls = 0;
    bar.mCallBack = [&](features::battle::ProgressBar&) { ++calls; };
    bar.setBloodMax(200);
    bar.setBloodCurrent(200);
    bar.update(0.02f);
    bar.update(0.02f);
    // A full bar is 106 wide, so the widths below are 106 * current / maximum.
    EXPECT_FLOAT_EQ(bar.scaleX(), 106);
    bar.setValue(100.0f, 1.0f);
    EXPECT_FLOAT_EQ(bar.BloodCurrent(), 100);  // the target at once
    bar.update(0.5f);                           // draws the start
    bar.update(0.5f);                           // half-way
    // The width runs from 106 to 100 / 200 * 106 = 53, and half-way is (106 + 53) / 2 = 79.5. An
    // update draws the time reached before its own step, hence the extra updates after the full
    // second.
    EXPECT_NEAR(bar.scaleX(), 79.5, 0.01);
    bar.update(0.1f);
    bar.update(0.1f);
    EXPECT_NEAR(bar.scaleX(), 53, 0.01);
    EXPECT_FALSE(bar.changing());
    EXPECT_GT(calls, 3);

    // A change of no length moves nothing; a negative value is refused as 0.
    const float drawn = bar.scaleX();
    // The stored value and the drawn width part here: the value becomes 10, while the width stays
    // at 53 instead of going to 5.3.
    bar.setValue(10.0f, 0.0f);
    bar.update(0.1f);
    EXPECT_FLOAT_EQ(bar.scaleX(), drawn);
    EXPECT_FLOAT_EQ(bar.BloodCurrent(), 10);
    bar.setValue(-5.0f, 0.3f);
    EXPECT_FLOAT_EQ(bar.BloodCurrent(), 0);
    EXPECT_TRUE(log.contains("the CurrentBlood less than 0,Please Check it "));

    // A maximum of 0 draws nothing and warns instead of dividing by zero.
    features::battle::ProgressBar empty;
    empty.setBloodMax(0);
    empty.update(0.001f);
    EXPECT_TRUE(log.contains("make sure your BloodMax"));
    EXPECT_FLOAT_EQ(empty.scaleX(), 0);

    features::battle::ProgressBar limits;
    // Negative limits are stored as 0, for the minimum and the maximum alike.
    limits.setScaleMin(-1);
    limits.setScaleMax(-4);
    EXPECT_FLOAT_EQ(limits.ScaleMin(), 0);
    EXPECT_FLOAT_EQ(limits.ScaleMax(), 0);
    EXPECT_TRUE(log.contains("the ScaleMin less than 0,Please Check it "));
}

}  // namespace
}  // namespace viewtest
