/*
 * Steps a world by hand and checks which part of a texture, or which texture out of a list, is on
 * show afterwards. The sheet animator keeps one widget and moves its uvRect, while the list
 * animator switches game objects on and off. Fields are filled in before the first step, because
 * start-up happens inside that step.
 */
#include "ui/widgets/ui_texture_animation.h"

#include "gui/texture_widget.h"
#include "widget_fixture.h"

namespace {

class TextureAnimation : public widgettest::WidgetTest {};

TEST_F(TextureAnimation, SheetStepsRowByRowFromTheTop) {
    auto* go = make("Sheet");
    auto* t = go->addComponent<gui::UITexture>();
    auto* a = go->addComponent<ui::UITextureAnimation>();
    a->mX = 4;
    a->mY = 2;
    a->mTotal = 8;
    a->mFreq = 10;
    // One step per engine frame however long the frame is.
    world.step(0.25);
    EXPECT_EQ(a->currentFrame(), 1);
    EXPECT_EQ(t->uvRect(), engine::Rect(0.25f, 0.5f, 0.25f, 0.5f));
    // Frame 5 is column 5 % 4 = 1 in row 5 / 4 = 1. Texture v grows upwards, so the lower row
    // starts at v = 0 and the upper one at 0.5.
    for (int i = 0; i < 4; ++i) world.step(0.25);
    EXPECT_EQ(a->currentFrame(), 5);
    EXPECT_EQ(t->uvRect(), engine::Rect(0.25f, 0, 0.25f, 0.5f));
    // Three more steps make eight in all, which is mTotal, so the index wraps to the top-left
    // cell.
    for (int i = 0; i < 3; ++i) world.step(0.25);
    EXPECT_EQ(a->currentFrame(), 0);
    EXPECT_EQ(t->uvRect(), engine::Rect(0, 0.5f, 0.25f, 0.5f));
}

TEST_F(TextureAnimation, DegenerateSheetSettingsNeitherDivideByZeroNorRun) {
    auto* go = make("Sheet");
    auto* t = go->addComponent<gui::UITexture>();
    auto* a = go->addComponent<ui::UITextureAnimation>();
    a->mX = 0;
    a->mY = 0;
    a->mTotal = 0;
    world.step(1.5);
    EXPECT_EQ(t->uvRect(), engine::Rect(0, 0, 1, 1));  // one cell of the whole texture
    a->mFreq = 0;
    a->init();
    world.step(5);
    EXPECT_EQ(a->currentFrame(), 0);
}

TEST_F(TextureAnimation, FrameListShowsOneFrameAtATimeAndMirrors) {
    auto* go = make("Frames");
    std::vector<gui::UITexture*> frames;
    auto* anim = go->addComponent<ui::TextureFrameAnimation>();
    for (int i = 0; i < 3; ++i) {
        frames.push_back(engine::GameObject::create("F", go)->addComponent<gui::UITexture>());
        anim->mTextures.emplace_back(frames.back());
    }
    anim->mFPS = 10;
    anim->SetMirror(true);  // before the start-up: mirrored once
    world.step(0.05);
    EXPECT_TRUE(frames[0]->gameObject()->activeSelf());
    EXPECT_FALSE(frames[1]->gameObject()->activeSelf());
    // A hidden frame is mirrored too, so it is already flipped when its turn comes.
    EXPECT_EQ(frames[1]->uvRect().width, -1);
    // The two steps add up to 0.11, just over the 0.1 interval.
    world.step(0.06);  // past 1 / 10: one step
    EXPECT_EQ(anim->index(), 1);
    EXPECT_TRUE(frames[1]->gameObject()->activeSelf());
    EXPECT_FALSE(frames[0]->gameObject()->activeSelf());
    // Passing true toggles the flip rather than setting it: the width goes from -1 back to 1.
    anim->SetMirror(true);  // applied again: unmirrored
    EXPECT_EQ(frames[1]->uvRect().width, 1);

    auto* single = make("One")->addComponent<ui::TextureFrameAnimation>();
    single->mTextures.emplace_back(
        engine::GameObject::create("F", single->gameObject())->addComponent<gui::UITexture>());
    // A one-frame list stays at index 0 however much time passes.
    for (int i = 0; i < 5; ++i) world.step(0.5);
    EXPECT_EQ(single->index(), 0);

    make("Empty")->addComponent<ui::TextureFrameAnimation>();
    world.step(0.05);
    EXPECT_TRUE(log.contains("Frame Textures length 0 or null  "));
}

}  // namespace
