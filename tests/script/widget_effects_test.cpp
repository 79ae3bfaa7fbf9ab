/*
 * Drives widget tweeners and visual effects one frame at a time and checks what they leave on
 * sprites, panels, labels and a material. A test makes an object, gives it the widget, starts the
 * effect on it, runs frames of a known length, then reads the result back from the widget or
 * material. The widget comes before the tweener, since a tweener asked for on an object without
 * one yields null. Time moves through the frames calls, so the expected values follow from frame
 * count times step.
 */
#include "script/visual_effects.h"
#include "script/widget_tweeners.h"

#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "script_fixture.h"

#include <fmt/format.h>

#include <algorithm>

using engine::Vec3;
using engine::Vec4;
using namespace script;

namespace {

class WidgetTween : public scripttest::WorldTest {};

TEST_F(WidgetTween, SizesRoundHalfToEven) {
    auto& go = make("w");
    auto* sprite = go.addComponent<gui::UISprite>();
    sprite->setDimensions(100, 100);
    auto* t = TweenerWightWidth::To(go, 1.0f, 101);
    ASSERT_NE(t, nullptr);
    std::vector<int> widths;
    // The default step is a thirtieth of a second, so these 30 frames span the whole tween: frame
    // 15 gives 100 + 15/30 = 100.5, and frame 16 about 100.53, which rounds to 101.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        widths.push_back(sprite->width());
    }
    // 100 until the value passes one half (100.5 itself rounds to the even 100), then 101.
    EXPECT_EQ(widths[14], 100);  // exactly 100.5 at frame 15
    EXPECT_EQ(widths[15], 101);
    EXPECT_EQ(widths.back(), 101);

    // With no duration the change is applied inside the call: 100 - 40 = 60 before any frame runs,
    // and the tweener comes back already disabled.
    auto* h = TweenerWightHeight::By(go, 0, -40);
    EXPECT_FALSE(h->enabled());
    EXPECT_EQ(sprite->height(), 60);
    EXPECT_EQ(sprite->width(), 101);
}

TEST_F(WidgetTween, MissingWidgetOrPanelGivesNoTweenAndLeavesNoneBehind) {
    auto& go = make("bare");
    EXPECT_EQ(TweenerWightHeight::To(go, 1, 10), nullptr);
    EXPECT_EQ(TweenerPanelClip::To(go, 1, {0, 0, 10, 10}), nullptr);
    // The count is taken after a frame, so it tells what stays on the object rather than what it
    // held right after the failed calls.
    frames(1);
    EXPECT_EQ(go.componentCount(), 1);  // the Transform only
}

TEST_F(WidgetTween, PanelClipMovesTheBaseClipRegion) {
    auto& go = make("p");
    auto* panel = go.addComponent<gui::UIPanel>();
    panel->setBaseClipRegion({0, 0, 100, 100});
    // By takes an offset from the current region, not a target. Halfway, at 0.05 of 0.1 seconds, x
    // is 0 + 5 and the third component 100 - 25 = 75.
    TweenerPanelClip::By(go, 0.1f, {10, 0, -50, 0});
    frames(1, 0.05);
    EXPECT_EQ(panel->baseClipRegion(), Vec4(5, 0, 75, 100));
    frames(1, 0.05);
    EXPECT_EQ(panel->baseClipRegion(), Vec4(10, 0, 50, 100));
    TweenerPanelClip::To(go, 0, {1, 2, 3, 4});
    EXPECT_EQ(panel->baseClipRegion(), Vec4(1, 2, 3, 4));
}

class Effects : public scripttest::WorldTest {};

TEST_F(Effects, NumberRollCountsUpAndRemovesItself) {
    auto& go = make("count");
    auto* label = go.addComponent<gui::UILabel>();
    NumberRollCommon::Init(label, 100, 200, 1.0f, "{0}/500");
    std::vector<std::string> shown;
    // Ten steps of 0.1 seconds cover the one-second roll, each adding a tenth of the distance of
    // 100.
    for (int i = 0; i < 10; ++i) {
        frames(1, 0.1);
        shown.push_back(label->text());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"110/500", "120/500", "130/500", "140/500", "150/500",
                                        "160/500", "170/500", "180/500", "190/500", "200/500"}));
    // The frame that shows the final number still has the component; it takes one more frame to
    // go.
    ASSERT_NE(go.getComponent<NumberRollCommon>(), nullptr);
    frames(1, 0.1);
    EXPECT_EQ(go.getComponent<NumberRollCommon>(), nullptr);
    EXPECT_EQ(label->text(), "200/500");

    // A new roll reuses the object's component.
    NumberRollCommon::Init(label, 0, 10, 0.2f, "{0}");
    NumberRollCommon::Init(label, 0, 20, 0.2f, "{0}");
    EXPECT_EQ(go.getComponents<NumberRollCommon>().size(), 1u);
    NumberRollCommon::Init(nullptr, 0, 1, 1, "{0}");  // nothing
}

TEST_F(Effects, NumberRollWithoutTimeOrLabelOnlyRemovesItself) {
    auto& go = make("count");
    auto* label = go.addComponent<gui::UILabel>();
    label->setText("keep");
    NumberRollCommon::Init(label, 1, 2, 0, "{0}");
    frames(1, 0.1);
    EXPECT_EQ(label->text(), "keep");
    EXPECT_EQ(go.getComponent<NumberRollCommon>(), nullptr);

    auto& other = make("nolabel");
    auto* roll = other.addComponent<NumberRollCommon>();
    // Init finds the object through its label, so the case without a label needs the component
    // added by hand.
    roll->SetData(nullptr, 0, 5, 0.1f, "{0}");
    frames(3, 0.1);
    EXPECT_EQ(other.getComponent<NumberRollCommon>(), nullptr);
}

TEST_F(Effects, NumberRollOfHugeNumbersShowsSinglePrecisionSteps) {
    auto& go = make("count");
    auto* label = go.addComponent<gui::UILabel>();
    // From 2^24 = 16777216 on, single-precision values lie 2 apart, so 16777219 falls halfway
    // between 16777218 and 16777220.
    NumberRollCommon::Init(label, 16777216, 16777219, 0.3f, "{0}");
    frames(3, 0.1);
    // 16777219 is not a single-precision value; its nearest even neighbour is shown.
    EXPECT_EQ(label->text(), "16777220");
    NumberRollCommon::Init(label, 0, int64_t{1} << 40, 0.1f, "{0}");
    frames(1, 0.1);
    EXPECT_EQ(label->text(), "2147483647");  // beyond 32 bits the count saturates
}

TEST_F(Effects, BeatFaceSweepsThroughBothHalvesOfTheNames) {
    auto& face = make("face");
    auto* sprite = face.addComponent<gui::UISprite>();
    auto* beat = face.addComponent<BeatFaceAnimation>();
    beat->m_startDir = BeatFaceAnimation::AniDir::ToRight;
    beat->m_aniTime = 1;
    // Each sweep has 40 of the 80 names. At 30 frames a sweep, frame 1 gives 40/30, cut to 1, and
    // frame 29 gives 38.67, cut to 38.
    for (int i = 0; i < 80; ++i) beat->mSpriteNames.push_back(fmt::format("f{}", i));

    // The toolkit steps its tweens before component updates, so each frame shows the factor
    // that frame reached: names 1..38 on the sweep right, 40 in the frame the sweep ends (the
    // turn resets the factor), 41..78 on the way back, then 0 as the next sweep starts over.
    std::vector<int> shown;
    for (int i = 0; i < 60; ++i) {
        frames(1, 1.0 / 30);
        shown.push_back(std::stoi(sprite->spriteName().substr(1)));
    }
    ASSERT_NE(beat->tween(), nullptr);
    // The first 29 frames belong to the sweep right, the next 30 start with the turn, and the
    // sixtieth is checked by itself.
    const std::vector<int> right(shown.begin(), shown.begin() + 29);
    const std::vector<int> back(shown.begin() + 29, shown.begin() + 59);
    EXPECT_EQ(right.front(), 1);
    EXPECT_TRUE(std::is_sorted(right.begin(), right.end()));
    EXPECT_EQ(right.back(), 38);
    EXPECT_EQ(back.front(), 40);
    EXPECT_TRUE(std::is_sorted(back.begin(), back.end()));
    EXPECT_EQ(back.back(), 78);
    EXPECT_EQ(shown.back(), 0);  // the next sweep right starts over
    EXPECT_EQ(beat->direction(), BeatFaceAnimation::AniDir::ToRight);
    EXPECT_TRUE(engine::approx(beat->tween()->from(), {-68, 0, 0}));
    EXPECT_TRUE(engine::approx(beat->tween()->to(), {68, 0, 0}));
}

TEST_F(Effects, ShaderTimerAndScrollUVDriveTheSharedMaterial) {
    // The test keeps its own pointer to the material the renderer shares, so it can read what both
    // components write.
    auto mat = std::make_shared<engine::Material>(nullptr);
    auto& go = make("fx");
    go.addComponent<engine::MeshRenderer>()->setSharedMaterial(mat);
    auto* scroll = go.addComponent<ScrollUV>();
    auto* timer = go.addComponent<ShaderTimer>();
    timer->Speed = 2;
    // A hundred steps of 0.1 make 10 seconds, hence the sine of 10 times Speed. The offsets get a
    // tolerance because many small float steps add up.
    frames(100, 0.1);
    EXPECT_TRUE(scroll->hasRender());
    EXPECT_TRUE(engine::approx(mat->getTextureOffset("_MainTex"), {0, 5}, 1e-3f));
    EXPECT_TRUE(engine::approx(mat->getTextureOffset("_Tex2"), {0, 3}, 1e-3f));
    EXPECT_TRUE(engine::approx(mat->getTextureOffset("_Cutout"), {0, 3}, 1e-3f));
    EXPECT_NEAR(mat->getFloat("gTimer"), std::sin(10.0 * 2), 1e-4);

    // Real time, not scaled time, drives the shader timer.
    world.time().setTimeScale(0);
    // Half a second of real time moves the timer from 10 to 10.5, while the scroll stays at 5
    // because its scaled time stands still.
    frames(5, 0.1);
    EXPECT_NEAR(mat->getFloat("gTimer"), std::sin(10.5 * 2), 1e-4);
    EXPECT_TRUE(engine::approx(mat->getTextureOffset("_MainTex"), {0, 5}, 1e-3f));

    auto& bare = make("bare");
    auto* lonely = bare.addComponent<ScrollUV>();
    // A frame runs first, so the component has had its chance to look for a renderer and must get
    // through the frame without one.
    frames(1);
    EXPECT_FALSE(lonely->hasRender());
}

}  // namespace
