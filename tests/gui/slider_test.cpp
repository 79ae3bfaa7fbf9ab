// Progress bars and sliders: clamping and steps, the foreground sized or filled, change
// callbacks, and a slider following a touch along its bar.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/slider.h"
#include "gui/sprite.h"
#include "input_fixture.h"

using namespace engine;
using namespace gui;

namespace guitest {
namespace {

// The foreground hangs by its left edge at x = -100, the bar's left end, so its width alone shows
// the value: 0.25 makes it 50 wide. The callback gets no argument and reads the value through
// UIProgressBar::current().
class SliderTest : public InteractionTest {
public:
    SliderTest() {
        go = widget("Slider", panelGo, {0, 0, 0}, 200, 40);
        GameObject* fgGo = GameObject::create("Foreground", go);
        fgGo->transform().setLocalPosition({-100, 0, 0});
        fg = fgGo->addComponent<UIWidget>();
        fg->setPivot(Pivot::Left);
        fg->setDimensions(200, 20);
        slider = go->addComponent<UISlider>();
        slider->setForeground(fg);
        slider->onChange.add([this] { seen.push_back(UIProgressBar::current()->value()); });
    }
    GameObject* go;
    UIWidget* fg;
    UISlider* slider;
    std::vector<float> seen;
};

TEST_F(SliderTest, ValuesClampSnapAndNotifyOnChangeOnly) {
    struct Case {
        int steps;
        float in;
        float out;
    };
    // N steps leave N - 1 intervals, and the value rounds to the nearest. With 5 steps 0.37 * 4 =
    // 1.48 goes to 1, so 0.25, while 0.38 * 4 = 1.52 goes to 2, so 0.5.
    const Case cases[] = {{0, 0.37f, 0.37f}, {0, -2, 0},       {0, 7, 1},
                          {5, 0.37f, 0.25f}, {5, 0.38f, 0.5f}, {2, 0.49f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps, " + std::to_string(c.in));
        slider->setNumberOfSteps(c.steps);
        slider->setValue(c.in);
        EXPECT_FLOAT_EQ(slider->value(), c.out);
        // A size below the foreground's minimum width cannot be shown as a width, so the
        // foreground is switched off instead, as at value 0; its width is compared only while it
        // is on.
        int size = static_cast<int>(std::lround(200 * c.out));
        EXPECT_EQ(fg->enabled(), size >= fg->minWidth());
        if (fg->enabled()) {
            EXPECT_EQ(fg->width(), size);
        }
    }
    seen.clear();
    slider->setValue(slider->value());
    EXPECT_TRUE(seen.empty());
    slider->setValue(NAN);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "NaN")) << log.text();
    EXPECT_TRUE(seen.empty());
}

TEST_F(SliderTest, AFilledSpriteTakesTheValueAsItsFill) {
    GameObject* barGo = GameObject::create("Bar", panelGo);
    auto* sprite = barGo->addComponent<UISprite>();
    sprite->setType(UISprite::Type::Filled);
    sprite->setDimensions(100, 10);
    auto* bar = barGo->addComponent<UIProgressBar>();
    // A vertical fill grows from the bottom, so top to bottom becomes vertical plus invert. The
    // fill carries the value and the sprite keeps its full width.
    bar->setFillDirection(UIProgressBar::FillDirection::TopToBottom);
    bar->setForeground(sprite);
    bar->setValue(0.3f);
    EXPECT_FLOAT_EQ(sprite->fillAmount(), 0.3f);
    EXPECT_EQ(sprite->fillDirection(), UISprite::FillDirection::Vertical);
    EXPECT_TRUE(sprite->invert());
    EXPECT_EQ(sprite->width(), 100);
}

TEST_F(SliderTest, PressAndDragFollowTheTouch) {
    slider->setNumberOfSteps(5);
    slider->setValue(0);
    // Forgets what the setup calls reported, so the list compared below holds only values made by
    // the touch.
    seen.clear();
    // A quarter along the bar from its left end (x = -100).
    Vec2 quarter = screenOf(Vec3{0, 0, 0}) + Vec2{-50, 0};
    input().touchDown(0, quarter);
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    input().touchMove(0, quarter + Vec2{40, 0});
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);  // 0.45 snaps to 0.5
    // The move and the release arrive in one frame, and the move must still count: 450 of 200
    // units is 2.25, clamped to 1, and reported once.
    input().touchMove(0, quarter + Vec2{400, 0});
    input().touchUp(0, quarter + Vec2{400, 0});
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 1}));

    // Right to left reads the bar from the other end.
    slider->setFillDirection(UIProgressBar::FillDirection::RightToLeft);
    // x = -50 lies 150 units from the right end, and 150 / 200 = 0.75.
    EXPECT_FLOAT_EQ(slider->valueAt(go->transform().transformPoint({-50, 0, 0})), 0.75f);
}

}  // namespace
}  // namespace guitest
