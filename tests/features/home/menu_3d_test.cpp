// The rotating home menu: the rubber band beyond its limits, the ease back on release, flings
// that slow down or stop at a limit, the tutorial's turn message, the guide blocking drags and
// the mail tag's turn.
#include <gtest/gtest.h>

#include "assets/mesh/sprite_3d.h"
#include "assets/scenes/menu_3d.h"
#include "core/bundle.h"
#include "core/msg_id.h"
#include "core/msg_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/tweens.h"

namespace {

using assets::Menu3D;

// Builds a menu whose Rotate child is the part that turns, with the mail and mall tags beside it,
// on a 640 by 960 screen. The tests turn degrees into pixels with that height, so the size and
// their factor 960 / 180 belong together.
class Menu3DTest : public ::testing::Test {
protected:
    Menu3DTest() {
        engine::resetAllServices();
        world.setScreenSize(640, 960);
        root = engine::GameObject::create("Menu");
        rotating = engine::GameObject::create("Rotate", root);
        mail = engine::GameObject::create("MailTag", root);
        mall = engine::GameObject::create("MallTag", root);
        menu = root->addComponent<Menu3D>();
        // The references are filled in before the first step. Once that step has run,
        // TagsFollowMailAndFreeDraws expects both tags to be hidden.
        menu->rotateObject = &rotating->transform();
        menu->mailTag = mail->addComponent<assets::Sprite3D>();
        menu->mallTag = mall->addComponent<assets::Sprite3D>();
        step(1);
    }
    ~Menu3DTest() override {
        engine::resetAllServices();
    }
    // A step is 0.1 s by default, so step(6) lets 0.6 s pass.
    void step(int frames, double dt = 0.1) {
        for (int i = 0; i < frames; ++i) world.step(dt);
    }
    // A drag of so many degrees (180 degrees per screen height of 960 pixels).
    void dragDegrees(float degrees) {
        menu->OnPress(true);
        // 30 degrees become a drag of 160 pixels, 150 degrees one of 800.
        menu->OnDrag(degrees * 960.0f / 180.0f);
    }

    engine::LogCapture log;
    engine::World world;
    engine::GameObject *root, *rotating, *mail, *mall;
    Menu3D* menu;
};

struct BandCase {
    const char* name;
    // request is the angle asked for, shown the angle after the band has held it back, and target
    // the request cut to the limits.
    float request, shown, target;
    bool within;
};

class RubberBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(RubberBand, ShowsTheBandedAngle) {
    engine::World world;
    auto* menu = engine::GameObject::create("Menu")->addComponent<Menu3D>();
    const BandCase& c = GetParam();
    // The limit itself still counts as within. currentRotation keeps the raw request, even 9090,
    // while only the shown angle is held back.
    EXPECT_EQ(menu->setRotation(c.request), c.within);
    EXPECT_NEAR(menu->shownRotation(), c.shown, 1e-3);
    EXPECT_FLOAT_EQ(menu->targetRotation(), c.target);
    EXPECT_FLOAT_EQ(menu->currentRotation(), c.request);
}

// The cases fit 90 + 30 - 900 / (x + 30) for x degrees beyond the limit. At x = 0 this gives 90,
// so the band starts without a jump; at x = 9000 it gives 120 - 0.0997 = 119.9003, and 120 is
// never reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, RubberBand,
    ::testing::Values(BandCase{"Within", 45, 45, 45, true},
                      BandCase{"AtTheLimit", 90, 90, 90, true},
                      // 90 + 30 - 900 / 90
                      BandCase{"BeyondMax", 150, 110, 90, false},
                      BandCase{"BeyondMin", -150, -110, -90, false},
                      BandCase{"FarBeyondNearsTheOverflow", 9090, 119.9003f, 90, false}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST_F(Menu3DTest, ReleaseBeyondALimitEasesBack) {
    dragDegrees(150);
    EXPECT_TRUE(menu->overflow());
    EXPECT_NEAR(menu->shownRotation(), 110, 1e-3);
    menu->OnPress(false);
    auto* tween = rotating->getComponent<gui::TweenRotation>();
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->method(), gui::TweenMethod::EaseOut);
    // The menu's own angle is back at the limit at once; only the turned object takes time to
    // follow.
    EXPECT_FLOAT_EQ(menu->currentRotation(), 90);
    step(6);
    EXPECT_NEAR(rotating->transform().localEulerAngles().y, 90, 1e-2);
    // A fling does not start while the overflow of the last drag is set.
    menu->OnSlide(1000);
    EXPECT_EQ(menu->speed(), 0);
}

TEST_F(Menu3DTest, AFlingSlowsDownAndStops) {
    menu->OnPress(true);
    menu->OnSlide(30 * 960.0f / 180.0f);  // 30 degrees per second
    EXPECT_FLOAT_EQ(menu->speed(), 30);
    // The 45 degrees below fit a steady loss of 10 degrees per second every second: 30 falls to 0
    // in 3 s, at an average of 15. Forty steps are 4 s, and the margin of 2 covers the coarse
    // steps.
    step(40);
    EXPECT_EQ(menu->speed(), 0);
    EXPECT_NEAR(menu->currentRotation(), 45, 2.0);
}

TEST_F(Menu3DTest, AFlingThatReachesALimitStopsAndEasesBack) {
    menu->OnPress(true);
    menu->OnSlide(400 * 960.0f / 180.0f);
    // At 400 degrees per second a step covers up to 40 degrees, so the limit of 90 is passed
    // within the first few of these five steps.
    step(5);
    EXPECT_EQ(menu->speed(), 0);
    EXPECT_TRUE(menu->overflow());
    // The angle is set back to the limit, yet overflow stays true after the stop.
    EXPECT_FLOAT_EQ(menu->currentRotation(), 90);
    ASSERT_NE(rotating->getComponent<gui::TweenRotation>(), nullptr);
}

TEST_F(Menu3DTest, TheGuideTurnsTheMenuAndBlocksDrags) {
    core::BundlePtr b = core::Bundle::create();
    b->setValue("rotation", -40.0f);
    b->setValue("duration", 0.3f);
    // Shorter than the five steps below, which take 0.5 s, so the turn has ended when the object's
    // angle is read.
    core::MsgManager::Instance().SendMsg(core::MsgID::MENU_SCENE_ROTATE, b);
    EXPECT_FLOAT_EQ(menu->currentRotation(), -40);
    step(5);
    EXPECT_NEAR(rotating->transform().localEulerAngles().y, 320, 1e-2);  // -40 as an angle
    // Set only after the turn by message; the drag that follows must leave the menu at -40.
    Menu3D::sources().isGuiding = [] { return true; };
    dragDegrees(30);
    EXPECT_FLOAT_EQ(menu->currentRotation(), -40);
}

TEST_F(Menu3DTest, TagsFollowMailAndFreeDraws) {
    // No unread mail, no free draw at start.
    EXPECT_FALSE(mail->activeSelf());
    EXPECT_FALSE(mall->activeSelf());
    Menu3D::sources().hasUnreadMail = [] { return true; };
    Menu3D::sources().freeDrawAvailable = [] { return true; };
    menu->UpdateMailTag();
    menu->UpdateShopTag();
    EXPECT_TRUE(mail->activeSelf());
    EXPECT_TRUE(mall->activeSelf());
    EXPECT_FLOAT_EQ(menu->currentRotation(), 20) << "unread mail turns the menu to 20 degrees";
    // A missing tag must end in a logged error, not a crash.
    menu->mailTag = nullptr;
    menu->UpdateMailTag();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "mailTag is null, please check prefab!!!"));
}

// The first menu is still alive when the second is made, so Instance() follows the latest one
// created.
TEST_F(Menu3DTest, ANewerMenuReplacesTheOlder) {
    EXPECT_EQ(Menu3D::Instance(), menu);
    auto* second = engine::GameObject::create("Menu2")->addComponent<Menu3D>();
    EXPECT_EQ(Menu3D::Instance(), second);
}

}  // namespace
