// The toolkit's button: state colours on its target, the enabled switch through its collider,
// and click callbacks through real touches.
#include <gtest/gtest.h>

#include "gui/button.h"
#include "input_fixture.h"

using namespace engine;
using namespace gui;

namespace guitest {
namespace {

// Checks how a button's state reaches the screen and how clicks get through or are refused. Each
// test starts from a white 120 x 60 widget whose click callback counts and checks that the clicked
// button is the current one. Touches are queued first and take effect as frames run. A frame is
// 0.1 s, so frames(3) outlasts the 0.2 s colour tween before a colour is compared.
class ButtonTest : public InteractionTest {
public:
    ButtonTest() {
        go = widget("Button", panelGo, {0, 0, 0}, 120, 60);
        background = go->getComponent<UIWidget>();
        background->setColor({1, 1, 1, 1});
        button = go->addComponent<UIButton>();
        button->onClicked.add([this] {
            ++clicks;
            EXPECT_EQ(UIButton::current(), button);
        });
    }
    GameObject* go;
    UIWidget* background;
    UIButton* button;
    int clicks = 0;
};

TEST_F(ButtonTest, PressTintsTheTargetAndReleaseRestoresIt) {
    input().touchDown(0, screenOf(go));
    frame();  // the press starts a 0.2 s colour tween; the first update moves it 0.1 s
    EXPECT_EQ(button->state(), UIButton::State::Pressed);
    EXPECT_TRUE(approx(background->color(), Color::lerp(Color::white(), button->pressed(), 0.5f)));
    frame();
    EXPECT_TRUE(approx(background->color(), button->pressed()));
    input().touchUp(0, screenOf(go));
    frames(3);
    EXPECT_EQ(button->state(), UIButton::State::Normal);
    EXPECT_TRUE(approx(background->color(), Color::white()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ADisabledButtonIsGreyAndTakesNoClick) {
    button->setIsEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(go->getComponent<BoxCollider>()->enabled());
    frames(3);
    EXPECT_TRUE(approx(background->color(), button->disabledColor()));
    // The tap reports success although the collider is off, so this assertion says nothing about a
    // hit; the click count after the frames does.
    ASSERT_TRUE(tap(*go));
    frames(3);
    EXPECT_EQ(clicks, 0);
    // Even a click delivered by hand is refused.
    deliver(*go, Message::click());
    EXPECT_EQ(clicks, 0);

    button->setIsEnabled(true);
    frames(3);
    EXPECT_TRUE(approx(background->color(), Color::white()));
    ASSERT_TRUE(tap(*go));
    frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ASeparateTargetShowsTheColours) {
    GameObject* label = widget("Label", go, {0, 0, 0}, 50, 20);
    label->getComponent<BoxCollider>()->setEnabled(false);
    // The blue has to be in place before the button adopts the label, because the target's own
    // colour is what Normal must bring back.
    label->getComponent<UIWidget>()->setColor({0, 0, 1, 1});
    button->setTweenTarget(label);
    // With true the colour is applied at once, so no frame is needed before the check.
    button->setState(UIButton::State::Hover, true);
    EXPECT_TRUE(approx(label->getComponent<UIWidget>()->color(), button->hover()));
    button->setState(UIButton::State::Normal, true);
    EXPECT_TRUE(approx(label->getComponent<UIWidget>()->color(), {0, 0, 1, 1}));
    EXPECT_TRUE(approx(background->color(), Color::white()));
}

TEST_F(ButtonTest, WithoutAColliderTheBehaviourItselfIsSwitched) {
    // With no collider left to switch, isEnabled and setIsEnabled fall back to the component's own
    // enabled flag.
    destroyNow(go->getComponent<BoxCollider>());
    EXPECT_TRUE(button->isEnabled());
    button->setIsEnabled(false);
    EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(button->isEnabled());
}

}  // namespace
}  // namespace guitest
