// Springs and scroll views: the spring formulas, SpringPosition, and a list scrolled through
// real touches on its rows: drag, fling with momentum, spring back, click suppression.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/drag_forwarder.h"
#include "gui/event_listener.h"
#include "gui/scroll_view.h"
#include "gui/spring.h"
#include "input_fixture.h"

using namespace engine;
using namespace gui;

namespace guitest {
namespace {

TEST(SpringTest, LerpAndDampenAreExactExponentials) {
    EXPECT_FLOAT_EQ(springLerpFactor(20, 0.1), 1 - std::exp(-2.0f));
    EXPECT_FLOAT_EQ(springLerpFactor(20, 0), 0);
    // Two half steps land where one whole step does.
    float once = springLerp(0.0f, 100.0f, 20, 0.1);
    float twice = springLerp(springLerp(0.0f, 100.0f, 20, 0.05), 100.0f, 20, 0.05);
    EXPECT_NEAR(once, twice, 1e-4f);

    Vec3 v{10, 0, 0};
    Vec3 moved = springDampen(v, 9, 0.1);
    EXPECT_NEAR(moved.x, 10 * 60 * (1 - std::exp(-0.9f)) / 9, 1e-4f);  // 39.562
    EXPECT_NEAR(v.x, 10 * std::exp(-0.9f), 1e-5f);
    Vec3 a{10, 0, 0};
    Vec3 halves = springDampen(a, 9, 0.05);
    halves += springDampen(a, 9, 0.05);
    EXPECT_NEAR(halves.x, moved.x, 1e-4f);
    EXPECT_NEAR(a.x, v.x, 1e-5f);
}

class SpringPositionTest : public ::testing::Test {
public:
    LogCapture log;
    World world;
};

TEST_F(SpringPositionTest, GlidesLandsAndFinishesOnce) {
    GameObject* go = GameObject::create("Go");
    SpringPosition* sp = SpringPosition::Begin(*go, {100, 0, 0}, 13);
    int finished = 0;
    sp->onFinished.add([&] {
        ++finished;
        EXPECT_EQ(SpringPosition::current(), sp);
    });
    for (int k = 1; k <= 3; ++k) {
        world.step(0.1);
        EXPECT_NEAR(go->transform().localPosition().x, 100 * (1 - std::exp(-1.3f * k)), 1e-3f);
    }
    world.runFrames(10, 0.1);
    EXPECT_EQ(go->transform().localPosition().x, 100);
    EXPECT_FALSE(sp->enabled());
    EXPECT_EQ(finished, 1);

    // On scaled time it stands still while the game is paused.
    sp = SpringPosition::Begin(*go, {0, 0, 0}, 13);
    sp->setIgnoreTimeScale(false);
    world.time().setTimeScale(0);
    world.runFrames(3, 0.1);
    EXPECT_EQ(go->transform().localPosition().x, 100);
}

// A 200 x 300 clipped window over ten rows of 100 (1000 in all), the first row's top at the
// window's top; every row forwards its touches to the scroll view.
class ScrollViewTest : public InteractionTest {
public:
    ScrollViewTest() {
        panel->setClipping(Clipping::SoftClip);
        panel->setBaseClipRegion({0, 0, 200, 300});
        panel->setClipSoftness({0, 0});
        view = panelGo->addComponent<UIScrollView>();
        view->onDragStarted.add([this] { ++dragStarted; });
        view->onDragFinished.add([this] { ++dragFinished; });
        view->onStoppedMoving.add([this] { ++stopped; });
        for (int i = 0; i < 10; ++i) {
            GameObject* row = widget("Row" + std::to_string(i), panelGo,
                                     {0, 100.0f - 100.0f * static_cast<float>(i), 0}, 200, 100);
            row->addComponent<UIDragScrollView>();
            rows.push_back(row);
        }
    }
    float scrolled() const { return panelGo->transform().localPosition().y; }
    // The panel moves and its clip offset moves back: their sum stays put.
    void expectWindowInPlace() {
        EXPECT_NEAR(panelGo->transform().localPosition().y + panel->clipOffset().y, 0, 1e-3f);
        EXPECT_NEAR(panelGo->transform().localPosition().x + panel->clipOffset().x, 0, 1e-3f);
    }

    UIScrollView* view;
    std::vector<GameObject*> rows;
    int dragStarted = 0, dragFinished = 0, stopped = 0;
};

TEST_F(ScrollViewTest, FlingCoastsOnMomentumAndStops) {
    // Rows 1 (centre y 0) is under the window's centre; drag the list up 60 px in 3 steps.
    ASSERT_TRUE(drag(*rows[1], {0, 60}, 3));
    frames(4);  // down, then three moves of 20
    EXPECT_FLOAT_EQ(scrolled(), 60);
    EXPECT_EQ(dragStarted, 1);
    // Each step: m = lerp(m, m + 20 * 0.35, 0.67) = m + 4.69; each frame decays it by e^-0.9.
    const float decay = std::exp(-0.9f);
    float m = 0;
    for (int i = 0; i < 3; ++i) m = (m + 4.69f) * decay;
    EXPECT_NEAR(view->momentum().y, m, 1e-4f);  // 2.99726

    // Released: coasting covers m * 60 / 9 * (1 - e^(-9 t)) after t seconds.
    const float release = view->momentum().y;
    for (int k = 1; k <= 5; ++k) {
        frame();
        EXPECT_NEAR(scrolled(), 60 + release * 60 / 9 * (1 - std::pow(decay, k)), 1e-3f)
            << "frame " << k;
    }
    EXPECT_EQ(dragFinished, 1);
    EXPECT_EQ(stopped, 0);
    frames(15);
    EXPECT_NEAR(scrolled(), 60 + release * 60 / 9, 1e-2f);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(view->momentum(), Vec3::zero());
    expectWindowInPlace();
}

TEST_F(ScrollViewTest, PullingPastTheTopSpringsBackOrIsHeldByTheEffect) {
    struct Case {
        UIScrollView::DragEffect effect;
        float duringDrag;
    };
    const Case cases[] = {{UIScrollView::DragEffect::MomentumAndSpring, -60},
                          {UIScrollView::DragEffect::Momentum, 0},
                          {UIScrollView::DragEffect::None, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        view->resetPosition();
        view->setDragEffect(c.effect);
        ASSERT_TRUE(drag(*rows[1], {0, -60}, 3));
        frames(4);
        EXPECT_FLOAT_EQ(scrolled(), c.duringDrag);
        // The spring starts with the release and pulls back by e^(-1.3) a frame, the release
        // frame included.
        for (int k = 1; k <= 3; ++k) {
            frame();
            if (c.effect == UIScrollView::DragEffect::MomentumAndSpring) {
                EXPECT_NEAR(scrolled(), -60 * std::exp(-1.3f * k), 1e-3f) << "frame " << k;
            }
        }
        frames(10);
        EXPECT_EQ(scrolled(), 0);
        expectWindowInPlace();
        EXPECT_FALSE(panelGo->getComponent<SpringPanel>() &&
                     panelGo->getComponent<SpringPanel>()->enabled());
    }
}

TEST_F(ScrollViewTest, ARowClicksWhenTappedButNotAfterADrag) {
    int clicks = 0;
    UIEventListener::Get(*rows[1])->setOnClick([&](GameObject&) { ++clicks; });
    ASSERT_TRUE(drag(*rows[1], {0, 30}, 3));
    frames(6);
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(tap(*rows[1]));
    frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, PressFalseReleasesAndDisabledViewsIgnoreInput) {
    view->press(true);
    view->drag({0, 40});
    EXPECT_TRUE(view->isPressed());
    EXPECT_TRUE(view->isDragging());
    view->press(false);
    EXPECT_FALSE(view->isPressed());
    EXPECT_EQ(dragStarted, 1);
    EXPECT_EQ(dragFinished, 1);
    EXPECT_FLOAT_EQ(scrolled(), 40);

    // A drag without a press moves nothing.
    view->drag({0, 40});
    EXPECT_FLOAT_EQ(scrolled(), 40);

    view->setEnabled(false);
    ASSERT_TRUE(drag(*rows[1], {0, 60}, 3));
    frames(6);
    EXPECT_FLOAT_EQ(scrolled(), 40);
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotDragWhenAsked) {
    for (size_t i = 2; i < rows.size(); ++i) rows[i]->setActive(false);
    view->setDisableDragIfFits(true);
    EXPECT_FALSE(view->shouldMove());
    ASSERT_TRUE(drag(*rows[1], {0, 60}, 3));
    frames(6);
    EXPECT_FLOAT_EQ(scrolled(), 0);
    EXPECT_EQ(dragStarted, 0);
}

TEST_F(ScrollViewTest, HorizontalViewsDropTheOtherAxis) {
    view->setMovement(UIScrollView::Movement::Horizontal);
    view->setRestrictWithinPanel(false);
    view->press(true);
    view->drag({15, 40});
    view->press(false);
    EXPECT_FLOAT_EQ(panelGo->transform().localPosition().x, 15);
    EXPECT_FLOAT_EQ(scrolled(), 0);
}

TEST_F(ScrollViewTest, TheWheelScrollsItsFactorAndResetComesBackToTheTop) {
    view->moveRelative({0, 300, 0});
    input().scroll(1, screenOf(rows[3]));
    frames(60);
    // One unit of wheel coasts 50 units; the list comes down.
    EXPECT_NEAR(scrolled(), 250, 1e-2f);
    view->resetPosition();
    EXPECT_FLOAT_EQ(scrolled(), 0);
    expectWindowInPlace();
}

TEST_F(ScrollViewTest, TheForwarderFindsTheNearestViewAbove) {
    auto* fwd = rows[0]->getComponent<UIDragScrollView>();
    EXPECT_EQ(fwd->scrollView(), view);
    // A row outside any scroll view forwards nothing and does not fail.
    GameObject* loose = widget("Loose", root, {0, 0, 0}, 10, 10);
    auto* lost = loose->addComponent<UIDragScrollView>();
    EXPECT_EQ(lost->scrollView(), nullptr);
    deliver(*loose, Message::press(true));
    deliver(*loose, Message::drag({0, 5}));
}

}  // namespace
}  // namespace guitest
