/*
 * Tests buttons that are found by a string key, together with the sound, greying, click hold,
 * bounce and blink attached to them, and a menu that folds out. The key registry is static and
 * shared by all buttons, and registering a key also tells the installed guide listener that the
 * button is ready. KeyedButtons installs a recording guide and a sound sink, so tests read
 * announcements and played paths from plain lists. Presses go through the fixture's touch input,
 * and frames must pass before components have started or a tween has moved.
 */
#include "engine/services.h"
#include "ui/widgets/button_base.h"
#include "ui/widgets/button_common.h"
#include "ui/widgets/buttons_control.h"
#include "ui/widgets/collider_delay.h"
#include "ui/widgets/guide_key_listener.h"
#include "ui/widgets/ui_click_sound.h"

#include "controls_touch_fixture.h"
#include "engine/transform.h"
#include "gui/label.h"
#include "script/animation_curve_manager.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::ButtonBase;
using V = std::vector<std::string>;

class KeyedButtons : public controlstest::TouchTest {
protected:
    KeyedButtons() {
        guide = std::make_shared<ui::RecordingGuideKeyListener>();
        ui::GuideKeyListener::install(guide);
        // The sink captures this fixture, so it must not outlive it; the reset in the destructor
        // ends its use.
        ui::UIClickSound::install([this](const std::string& path) { sounds.push_back(path); });
    }
    ~KeyedButtons() override {
        engine::resetAllServices();
    }

    std::shared_ptr<ui::RecordingGuideKeyListener> guide;
    V sounds;
};

TEST_F(KeyedButtons, RegistryFindsTheLatestLiveButtonOfAKey) {
    auto* a = button("a", {-100, 0, 0});
    auto* b = button("b", {100, 0, 0});
    ButtonBase::Creat(a, "gatemap_1");
    // The second registration takes over the key: the registry holds one button per key, and b
    // replaces a.
    ButtonBase::Creat(b, "gatemap_1");
    EXPECT_EQ(ButtonBase::GetBtn("gatemap_1"), b);
    EXPECT_EQ(ButtonBase::GetBtnWorldPosition("gatemap_1"), b->transform().position());

    // A key change removes the old key's entry whichever button it names.
    b->getComponent<ButtonBase>()->SetButtonKey("gatemap_2");
    // a still carries this key, but its entry was replaced by b and went when b changed keys.
    // Nothing puts a back.
    EXPECT_EQ(ButtonBase::GetBtn("gatemap_1"), nullptr);
    EXPECT_EQ(ButtonBase::GetBtn("gatemap_2"), b);
    // An empty key keeps the previous one.
    b->getComponent<ButtonBase>()->SetButtonKey("");
    EXPECT_EQ(b->getComponent<ButtonBase>()->ButtonKey(), "gatemap_2");
    EXPECT_EQ(ButtonBase::GetBtn("gatemap_2"), b);

    // A destroyed button reads as absent and its entry goes.
    engine::destroyNow(b);
    EXPECT_EQ(ButtonBase::GetBtn("gatemap_2"), nullptr);
    EXPECT_EQ(ButtonBase::GetBtnWorldPosition("gatemap_2"), engine::Vec3::zero());
    EXPECT_EQ(ButtonBase::GetBtnWorldPosition("never"), engine::Vec3::zero());
    // The queries for a destroyed button and for an unknown key have left no entries behind.
    EXPECT_EQ(ButtonBase::registrySize(), 0u);
    EXPECT_EQ(ButtonBase::Creat(nullptr, "x"), nullptr);
    EXPECT_TRUE(log.contains("gameobject is null"));
}

TEST_F(KeyedButtons, ReadinessIsAnnouncedOnlyWhileAGuideRuns) {
    auto* a = button("a");
    ButtonBase::Creat(a, "buzhen_point_1");  // before the object starts
    frame();                                 // the start registers it once more
    // One announcement comes from Creat and the second from the start, so a listener has to cope
    // with the same key twice.
    EXPECT_EQ(guide->readyKeys, (V{"buzhen_point_1", "buzhen_point_1"}));

    guide->readyKeys.clear();
    auto* b = button("b", {100, 0, 0});
    ButtonBase::Creat(b, "buzhen_point_2");
    // The argument is a prefix: both registered keys that begin with it are announced again, after
    // the one that Creat has just reported.
    ButtonBase::RefreshKey("buzhen_point_");
    EXPECT_EQ(guide->readyKeys, (V{"buzhen_point_2", "buzhen_point_1", "buzhen_point_2"}));

    guide->readyKeys.clear();
    engine::destroyNow(a);
    ButtonBase::RefreshKey("buzhen");  // the destroyed one is not announced
    EXPECT_EQ(guide->readyKeys, (V{"buzhen_point_2"}));

    guide->readyKeys.clear();
    guide->running = false;
    ButtonBase::Creat(b, "hedeng_101");
    // An empty prefix would match any key, so the silence here is due to the stopped guide and not
    // to a lack of matches.
    ButtonBase::RefreshKey("");
    EXPECT_TRUE(guide->readyKeys.empty());
    // No button was registered under this key, so the call passes the key on without looking it
    // up.
    ButtonBase::RefreshAppointKey("arena_btn_fight_1");  // announced whether a guide runs or not
    EXPECT_EQ(guide->readyKeys, (V{"arena_btn_fight_1"}));
    EXPECT_EQ(ButtonBase::mStage(), 101);
    ButtonBase::SetEnableStage(7);
    EXPECT_EQ(ButtonBase::mStage(), 7);
}

TEST_F(KeyedButtons, WithoutAnInstalledGuideNothingIsAnnounced) {
    // The fixture keeps its own pointer to the recorder, so the list can still be read after the
    // uninstall. Registration itself works without a guide.
    ui::GuideKeyListener::install(nullptr);
    ButtonBase::Creat(button("a"), "gatemap_9");
    frame();
    EXPECT_TRUE(guide->readyKeys.empty());
    EXPECT_NE(ButtonBase::GetBtn("gatemap_9"), nullptr);
}

class CommonButton : public KeyedButtons {
protected:
    CommonButton() {
        go = button("Button");
        auto* labelGo = engine::GameObject::create("Label", go);
        label = labelGo->addComponent<gui::UILabel>();
        common = go->addComponent<ui::ButtonCommon>();
        frames(2);  // starts, then the scale and the blink it attached start
    }
    engine::GameObject* go;
    gui::UILabel* label;
    ui::ButtonCommon* common;
    engine::BoxCollider* collider() { return go->getComponent<engine::BoxCollider>(); }
};

TEST_F(CommonButton, SoundOnPressByTypeAndNotWhenSwitchedOff) {
    common->sType = ui::ButtonCommon::soundsType::SoundChangeFb;
    press(go);
    frame();
    EXPECT_EQ(sounds, (V{"audio/sound/fb_qiehuan"}));
    release(go);
    frame();
    EXPECT_EQ(sounds.size(), 1u);  // not on release
    common->AudioEffect = false;
    tap(go);
    EXPECT_EQ(sounds.size(), 1u);
    common->AudioEffect = true;
    // A value outside the named sound types plays nothing, even with the effect switched on.
    common->sType = ui::ButtonCommon::soundsType(9);
    tap(go);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(CommonButton, DisablingGreysTheWidgetsButTheLabelAndSwitchesTheCollider) {
    common->setIsEnabled(false);
    EXPECT_FALSE(common->isEnabled());
    EXPECT_FALSE(collider()->enabled());
    EXPECT_EQ(go->getComponent<gui::UISprite>()->saturation(), 0);
    // The label keeps its saturation of 1 while the button's sprite drops to 0.
    EXPECT_EQ(label->saturation(), 1);
    // With its collider off the button receives no touch, so the press sound is missing too.
    tap(go);
    EXPECT_TRUE(sounds.empty());
    common->setIsEnabled(true);
    EXPECT_TRUE(collider()->enabled());
    EXPECT_EQ(go->getComponent<gui::UISprite>()->saturation(), 1);
}

TEST_F(CommonButton, ColliderDelaySwallowsASecondClickAndDisablingEndsTheHold) {
    auto* delay = go->addComponent<ui::ColliderDelay>();
    int clicks = 0;
    // Counts the clicks that get through to the object. n has to be set before the first click,
    // because onClick writes through it unchecked.
    struct Counter : engine::Behaviour {
        int* n = nullptr;
        void onClick() override { ++*n; }
    };
    go->addComponent<Counter>()->n = &clicks;
    frame();
    tap(go);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(delay->isControlling());
    EXPECT_FALSE(common->isEnabled());  // no enabled collider: no click sound either
    tap(go);
    EXPECT_EQ(clicks, 1);
    frames(10);  // the second is up
    // This click starts a new hold, which the steps below then interrupt.
    tap(go);
    EXPECT_EQ(clicks, 2);

    // Disabled during the hold, enabled again: the collider is on at once.
    common->setIsEnabled(false);
    EXPECT_FALSE(delay->isControlling());
    common->setIsEnabled(true);
    EXPECT_TRUE(collider()->enabled());
    tap(go);
    EXPECT_EQ(clicks, 3);
}

TEST_F(CommonButton, ClickBouncesBackToFullScaleAboutTwoTenthsAfterRelease) {
    press(go);
    frame();
    frame();
    EXPECT_NEAR(go->transform().localScale().x, 0.98f, 1e-4f);
    release(go);  // release and click: the click's bounce to 0.98 over 0.1 s, then back
    // Follows the bounce in steps of 0.05 s: at 0.1 s the scale is down to 0.98, at 0.15 s it is
    // on its way back, and at 0.25 s it is full again.
    frames(2, 0.05);
    EXPECT_NEAR(go->transform().localScale().x, 0.98f, 1e-3f);
    frames(1, 0.05);
    EXPECT_LT(go->transform().localScale().x, 0.9999f);
    frames(2, 0.05);
    EXPECT_NEAR(go->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(CommonButton, BlinkRestoresInTheShareItPulsedAndASecondPressWaits) {
    auto* sprite = go->getComponent<gui::UISprite>();
    auto* blink = go->getComponent<ui::ButtonCommon_Blink>();
    ASSERT_NE(blink, nullptr);
    press(go);
    frames(5);  // half of the one-second pulse
    EXPECT_TRUE(blink->pressed());
    EXPECT_LT(sprite->color().r, 0.8f);
    EXPECT_EQ(label->color(), engine::Color::white());  // labels keep their colours
    release(go);
    frame();
    press(go);  // still restoring: no new blink
    frame();
    frames(6);
    // Eight frames have passed since the release. The second press is still held, yet the colour
    // is back and pressed() is false, so that press was dropped and not kept for later.
    EXPECT_NEAR(sprite->color().r, 1.0f, 1e-4f);
    EXPECT_FALSE(blink->pressed());
}

}  // namespace

namespace {

class FoldOutMenu : public KeyedButtons {
protected:
    FoldOutMenu() {
        go = button("Menu");
        menu = go->addComponent<ui::ButtonsControl>();
        auto* bg = engine::GameObject::create("bg", go);
        menu->mRotebg = &bg->transform();
        menu->mOpenAngle = 90;
        menu->mGoFrame = engine::GameObject::create("frame", go);
        menu->mGoFrame->setActive(false);
        // With two items to a column, the third one begins a new column.
        menu->countPerColumn = 2;
        for (int i = 0; i < 3; ++i) {
            auto* item = engine::GameObject::create("item" + std::to_string(i), go);
            item->addComponent<gui::UISprite>();
            // Items start at scale zero, the same state that closing the menu must bring back.
            item->transform().setLocalScale(engine::Vec3::zero());
            menu->mTransItems.emplace_back(&item->transform());
        }
        frames(2);
    }
    engine::GameObject* go;
    ui::ButtonsControl* menu;
};

TEST_F(FoldOutMenu, OpensIntoColumnsIgnoresClicksWhileMovingAndCloses) {
    tap(go);
    EXPECT_TRUE(menu->isMoving());
    tap(go);  // while moving: only the sound
    EXPECT_EQ(sounds.size(), 2u);
    frames(10);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_FALSE(menu->isMoving());
    EXPECT_TRUE(menu->mGoFrame->activeSelf());
    // Item 1 is the second in the first column, one step of 100 up. Item 2 is the first in the
    // second column, one step of 100 to the left.
    EXPECT_EQ(menu->mTransItems[1]->localPosition(), (engine::Vec3{0, 100, 0}));
    EXPECT_EQ(menu->mTransItems[2]->localPosition(), (engine::Vec3{-100, 0, 0}));
    tap(go);
    frames(10);
    EXPECT_FALSE(menu->isOpen());
    // The frame object follows the menu: active once it is open, inactive again after it has
    // closed.
    EXPECT_FALSE(menu->mGoFrame->activeSelf());
    EXPECT_EQ(menu->mTransItems[2]->localScale(), engine::Vec3::zero());
}

}  // namespace
