/*
 * Checks how widgets, anchors, panels and the UI root place and size themselves. A case builds
 * objects with make() and widget(), changes them, and calls frame() where the result comes from
 * the frame's layout pass; bounds, root sizes and setHeight() are read straight after the change,
 * with no frame between. The screen starts at 640 x 960, which the root and side anchor numbers
 * rely on. The later cases load components from JSON templates, compare a text dump of a tree, and
 * count how often update hooks run.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "draw_fixture.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/anchor.h"
#include "gui/dump.h"
#include "gui/label.h"
#include "gui/panel.h"
#include "gui/sprite.h"
#include "gui/ui_root.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using gui::UIRect;
using gui::UIWidget;

namespace {

class LayoutTest : public guitest::DrawTest {
protected:
    // Leaves the pivot at its default, the centre, so a widget 100 wide at x 0 spans -50 to 50;
    // the sums below start from that.
    UIWidget* widget(const std::string& name, engine::GameObject* parent, int w, int h) {
        auto* wd = make(name, parent)->addComponent<UIWidget>();
        wd->setDimensions(w, h);
        return wd;
    }
};

TEST_F(LayoutTest, AnchoredWidgetFollowsItsResizedTarget) {
    auto* root = make("Root");
    root->addComponent<gui::UIPanel>();
    UIWidget* target = widget("Target", root, 100, 50);
    UIWidget* inset = widget("Inset", root, 10, 10);
    // The middle value is a place along the target (0 the left or bottom edge, 1 the right or
    // top), the last an offset in units. The target spans -50 to 50 by -25 to 25, so the edges
    // land at -40 and 40, -20 and 20: 80 x 40.
    inset->leftAnchor().set(&target->transform(), 0, 10);
    inset->rightAnchor().set(&target->transform(), 1, -10);
    inset->bottomAnchor().set(&target->transform(), 0, 5);
    inset->topAnchor().set(&target->transform(), 1, -5);
    frame();
    EXPECT_EQ(inset->width(), 80);
    EXPECT_EQ(inset->height(), 40);
    EXPECT_EQ(inset->transform().localPosition(), Vec3(0, 0, 0));

    // The target now spans -70 to 130, so the inset runs from -60 to 120: 180 wide with its middle
    // at 30.
    target->setDimensions(200, 100);
    target->transform().setLocalPosition({30, 0, 0});
    frame();
    EXPECT_EQ(inset->width(), 180);
    EXPECT_EQ(inset->height(), 90);
    EXPECT_EQ(inset->transform().localPosition(), Vec3(30, 0, 0));
}

TEST_F(LayoutTest, TopAnchorStacksBelowAResizedLabel) {
    auto* root = make("Root");
    root->addComponent<gui::UIPanel>();
    auto* first = make("First", root)->addComponent<gui::UILabel>();
    first->setFontPath("fonts/Default");
    first->setFontSize(20);
    first->setPivot(gui::Pivot::Top);
    first->setOverflowMethod(gui::UILabel::Overflow::ResizeHeight);
    first->setWidth(100);
    first->setText("one");
    UIWidget* second = widget("Second", root, 100, 30);
    second->setPivot(gui::Pivot::Top);
    second->transform().setLocalPosition({0, -60, 0});  // bottom edge at -90
    // Only the top is anchored: it follows the label's bottom edge, the bottom edge stays.
    second->topAnchor().set(&first->transform(), 0, -10);
    frame();
    // The label spans 0 to -20, so the anchored top lands at -20 - 10 = -30; from there to the
    // unmoved bottom at -90 is 60.
    EXPECT_EQ(second->transform().localPosition().y, -30);  // 20 high label, 10 below it
    EXPECT_EQ(second->height(), 60);

    // At size 20 a glyph here is 10 wide: "one two three" would need 130 of the 100 units, so the
    // line breaks after "two". The label's bottom drops to -40 and the second widget's top to -50.
    first->setText("one two three four");  // now two lines: 40 high
    frame();
    EXPECT_EQ(first->height(), 40);
    EXPECT_EQ(second->transform().localPosition().y, -50);
    EXPECT_EQ(second->height(), 40);

    // Resizing a widget anchored by one edge keeps that edge, whatever the pivot.
    second->setPivot(gui::Pivot::Center);
    second->transform().setLocalPosition({0, -70, 0});  // top edge still at -50
    // No frame runs before the check, so setHeight() itself moves the transform: the top stays at
    // -50, the bottom goes to -150, and the centre ends at -100.
    second->setHeight(100);
    EXPECT_EQ(second->transform().localPosition().y, -100);
}

TEST_F(LayoutTest, AnchorUpdateModes) {
    auto* root = make("Root");
    UIWidget* target = widget("Target", root, 100, 100);
    UIWidget* once = widget("Once", root, 10, 10);
    once->setUpdateAnchorsMode(UIRect::AnchorUpdate::OnStart);
    once->setAnchor(&target->transform());
    frame();  // starts
    frame();  // first layout after start
    EXPECT_EQ(once->width(), 100);
    // Following the target again would make the widget 300 wide; the width and the update count
    // both show that it did not.
    target->setWidth(300);
    frame();
    EXPECT_EQ(once->width(), 100);
    EXPECT_EQ(once->anchorUpdateCount(), 1);

    // Retargeted and updated by hand, whatever the mode.
    UIWidget* other = widget("Other", root, 40, 40);
    once->leftAnchor().set(&other->transform(), 0, 0);
    once->rightAnchor().set(&other->transform(), 1, 0);
    once->updateAnchors();
    EXPECT_EQ(once->width(), 40);

    // A target that gains its widget later is found by resetAnchors.
    auto* plain = make("Plain", root);
    plain->transform().setLocalPosition({500, 0, 0});
    UIWidget* follower = widget("Follower", root, 10, 10);
    follower->leftAnchor().set(&plain->transform(), 0, 0);
    follower->rightAnchor().set(&plain->transform(), 0, 20);
    frame();
    EXPECT_EQ(follower->width(), 20);  // a point target: 500 to 520
    EXPECT_EQ(follower->transform().localPosition().x, 510);
    auto* w = plain->addComponent<UIWidget>();
    w->setDimensions(60, 10);
    // No target is passed, so the anchor keeps Plain. Plain's new widget spans 470 to 530, and
    // relative 0 and 1 now give its full 60.
    follower->rightAnchor().set(1, 0);
    follower->resetAndUpdateAnchors();
    EXPECT_EQ(follower->width(), 60);
}

TEST_F(LayoutTest, SideAnchorComponentPinsToTheScreenOrAContainer) {
    auto* uiRoot = make("UI Root")->addComponent<gui::UIRoot>();
    uiRoot->setAdjustScale(false);
    auto* corner = make("Corner", uiRoot->gameObject())->addComponent<gui::UIAnchor>();
    corner->setSide(gui::UIAnchor::Side::TopRight);
    corner->setPixelOffset({-10, -20});
    frame();
    // 640 x 960 screen, active height 960: the top-right corner is (320, 480).
    EXPECT_EQ(corner->transform().localPosition(), Vec3(310, 460, 0));

    UIWidget* box = widget("Box", uiRoot->gameObject(), 200, 100);
    auto* inBox = make("InBox", uiRoot->gameObject())->addComponent<gui::UIAnchor>();
    inBox->setContainer(box->gameObject());
    inBox->setSide(gui::UIAnchor::Side::Left);
    // A fraction of the container's size, added to the chosen side: the left of a box 200 wide is
    // -100, and 0.25 * 200 = 50 brings it to -50.
    inBox->setRelativeOffset({0.25f, 0});
    inBox->setRunOnlyOnce(true);
    frame();
    EXPECT_EQ(inBox->transform().localPosition(), Vec3(-50, 0, 0));
    // The box's left edge is now at 0, so a second run would put the anchor at 50.
    box->transform().setLocalPosition({100, 0, 0});
    frame();
    EXPECT_EQ(inBox->transform().localPosition(), Vec3(-50, 0, 0));  // ran once
}

TEST_F(LayoutTest, RelativeBoundsOfASubtreeInAnotherSpace) {
    auto* space = make("Space");
    space->transform().setLocalScale({2, 2, 1});
    auto* content = make("Content", space);
    UIWidget* a = widget("A", content, 100, 50);
    UIWidget* b = widget("B", content, 20, 20);
    b->transform().setLocalPosition({100, 0, 0});
    UIWidget* hidden = widget("Hidden", content, 1000, 1000);
    hidden->gameObject()->setActive(false);
    (void)a;

    // A spans -50 to 50 by -25 to 25 and B 90 to 110 by -10 to 10, which the bounds join. The
    // scale of 2 belongs to the space asked for, so it shows in the absolute bounds alone. Hidden
    // is left out as inactive until the last argument asks for it.
    engine::Bounds local =
        gui::calculateRelativeWidgetBounds(space->transform(), content->transform());
    EXPECT_TRUE(engine::approx(local.min(), Vec3(-50, -25, 0)));
    EXPECT_TRUE(engine::approx(local.max(), Vec3(110, 25, 0)));
    engine::Bounds world = gui::calculateAbsoluteWidgetBounds(content->transform());
    EXPECT_TRUE(engine::approx(world.max(), Vec3(220, 50, 0)));
    engine::Bounds all =
        gui::calculateRelativeWidgetBounds(space->transform(), content->transform(), true);
    EXPECT_TRUE(engine::approx(all.max(), Vec3(500, 500, 0)));

    auto* empty = make("Empty");
    engine::Bounds none =
        gui::calculateRelativeWidgetBounds(space->transform(), empty->transform());
    EXPECT_EQ(none.size, Vec3());
}

TEST_F(LayoutTest, RootAdaptsTheActiveHeightToTheScreen) {
    auto* root = make("UI Root")->addComponent<gui::UIRoot>();
    EXPECT_EQ(root->activeHeight(), 960);
    frame();
    // 960 units at a scale of 2 / 960 are 2 world units, the full view height of an orthographic
    // camera of size 1.
    EXPECT_TRUE(
        engine::approx(root->transform().localScale(), Vec3(2.0f / 960, 2.0f / 960, 2.0f / 960)));
    root->setScaling(gui::UIRoot::Scaling::Flexible);
    // The height of 1920 comes down to 1536 and the width keeps the screen's aspect: 1536 * 1280 /
    // 1920 = 1024. The adjustment is UI units per screen pixel, 1536 / 1920 = 0.8.
    world.setScreenSize(1280, 1920);
    EXPECT_EQ(root->activeHeight(), 1536);  // clamped to the maximum
    EXPECT_FLOAT_EQ(root->activeWidth(), 1024);
    EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), 0.8f);
    world.setScreenSize(200, 300);
    // 300 is below the lower limit and is raised to it. The static form finds the root above the
    // object, and answers 1 where there is none.
    EXPECT_EQ(root->activeHeight(), 320);
    auto* child = make("Child", root->gameObject());
    EXPECT_FLOAT_EQ(gui::UIRoot::getPixelSizeAdjustment(*child), 320.0f / 300.0f);
    EXPECT_FLOAT_EQ(gui::UIRoot::getPixelSizeAdjustment(*make("Loose")), 1.0f);

    // Without clipping a panel's region is the screen in UI units.
    auto* panel = make("Panel", root->gameObject())->addComponent<gui::UIPanel>();
    // Index 2 is the top right corner. Half the width is 320 * 200 / 300 / 2 = 320 / 3. Sending
    // the expected point through the root's transform keeps the check independent of the scale the
    // root has at this moment.
    EXPECT_TRUE(engine::approx(panel->worldCorners()[2],
                               root->transform().transformPoint({320.0f / 3, 160, 0})));
}

TEST_F(LayoutTest, TemplateFieldsOfTheToolkitLoadAndRefuseBadValues) {
    engine::Templates::registerTemplate("test/Good",
                                        nlohmann::json::parse(R"({"name": "Good", "components": [
            {"type": "UIPanel", "depth": 4, "clipping": 1, "clipRegion": [0, 0, 200, 100]},
            {"type": "UISprite", "atlas": "test/Atlas", "spriteName": "sliced", "spriteType": 1,
             "pivot": "TopLeft", "width": 80, "height": 60, "depth": 2,
             "leftAnchor": {"relative": 0.5, "absolute": 3}, "drawRegion": [0, 0.5, 2, 1]}]})"));
    engine::GameObject* good = engine::Templates::instantiate("test/Good");
    ASSERT_TRUE(good) << log.text();
    auto* panel = good->getComponent<gui::UIPanel>();
    auto* sprite = good->getComponent<gui::UISprite>();
    EXPECT_EQ(panel->depth(), 4);
    EXPECT_EQ(panel->clipping(), gui::Clipping::SoftClip);
    EXPECT_EQ(sprite->type(), gui::UISprite::Type::Sliced);
    EXPECT_EQ(sprite->pivot(), gui::Pivot::TopLeft);
    EXPECT_EQ(sprite->width(), 80);
    EXPECT_EQ(sprite->leftAnchor().absolute, 3);
    // The template gave 2 as the third value: it is clamped to 1, while the bad values below make
    // the whole template fail.
    EXPECT_EQ(sprite->drawRegion(), engine::Vec4(0, 0.5f, 1, 1));
    EXPECT_TRUE(sprite->isValid());

    const char* bad[] = {
        R"({"type": "UISprite", "pivot": "Sideways"})",
        R"({"type": "UISprite", "spriteType": 9})",
        R"({"type": "UIPanel", "clipping": -1})",
        R"({"type": "UILabel", "overflow": "wide"})",
    };
    for (const char* component : bad) {
        SCOPED_TRACE(component);
        // The cases share the name test/Bad, so a message left by an earlier one would satisfy the
        // log check.
        log.clear();
        engine::Templates::registerTemplate(
            "test/Bad", nlohmann::json::parse(std::string(R"({"name": "Bad", "components": [)") +
                                              component + "]}"));
        EXPECT_EQ(engine::Templates::instantiate("test/Bad"), nullptr);
        EXPECT_TRUE(log.contains("test/Bad")) << log.text();
    }
    engine::Templates::clearRegistered();
}

TEST_F(LayoutTest, DumpShowsStateAndKeyValues) {
    auto* root = make("Screen");
    auto* panel = root->addComponent<gui::UIPanel>();
    panel->setDepth(3);
    auto* icon = make("Icon", root)->addComponent<gui::UISprite>();
    icon->setAtlas(atlas());
    icon->setSpriteName("a");
    icon->setDepth(2);
    icon->setDimensions(20, 10);
    icon->setColor(Color(1, 0, 0, 0.5f));
    auto* title = make("Title", root)->addComponent<gui::UILabel>();
    title->setFontPath("fonts/Default");
    title->setOverflowMethod(gui::UILabel::Overflow::ResizeFreely);
    title->setText("Hi \"you\"\nthere");
    title->setEnabled(false);
    // Folded, Off and Clear are hidden for three different reasons: a scale of 0 on one axis, an
    // inactive object, a widget at alpha 0. A disabled component is no such reason: Title stays
    // shown and its label alone is marked.
    make("Folded", root)->transform().setLocalScale({0, 1, 1});
    make("Off", root)->setActive(false);
    auto* clear = make("Clear", root)->addComponent<UIWidget>();
    clear->setAlpha(0);
    frame();

    // The one draw call is Icon's, since Title's label is disabled and Clear is at alpha 0. The
    // label's 96 x 48 is 8 glyphs of 12 by two lines of 24. Its quotes and line break come out
    // escaped, which keeps a component on one line.
    EXPECT_EQ(gui::dumpTree(*root),
              "Screen [active, shown]\n"
              "  UIPanel depth=3 alpha=1 clipping=None drawCalls=1 renderQueue=3000\n"
              "  Icon [active, shown]\n"
              "    UISprite depth=2 size=20x10 color=ff0000 alpha=0.5 sprite=a\n"
              "  Title [active, shown]\n"
              "    UILabel depth=0 size=96x48 color=ffffff alpha=1 text=\"Hi \\\"you\\\"\\nthere\""
              " (disabled)\n"
              "  Folded [active, hidden]\n"
              "  Off [inactive, hidden]\n"
              "  Clear [active, hidden]\n"
              "    UIWidget depth=0 size=100x100 color=ffffff alpha=0\n"
              "");
}

// A rectangle's update only calls its onUpdate hook: the engine's update pass walks the classes
// that override either, and no others (the toolkit's own widgets).
class CountsOnUpdate : public UIWidget {
public:
    int updates = 0;

protected:
    void onUpdate() override { ++updates; }
};

class CountsUpdate : public UIWidget {
public:
    int updates = 0;
    int hooks = 0;
    void update() override {
        ++updates;
        // The base call is what runs onUpdate(); an override that left it out would keep hooks at
        // 0.
        UIWidget::update();
    }

protected:
    void onUpdate() override { ++hooks; }
};

// Checked at compile time: an update() or onUpdate() override in one of these classes would set
// the bit and stop the build.
static_assert((engine::framePassesOf<gui::UISprite>() & engine::framePass::kUpdate) == 0);
static_assert((engine::framePassesOf<gui::UILabel>() & engine::framePass::kUpdate) == 0);
static_assert((engine::framePassesOf<gui::UIPanel>() & engine::framePass::kUpdate) == 0);

TEST_F(LayoutTest, RectanglesThatOverrideTheUpdateHookAreUpdatedEveryFrame) {
    auto* root = make("Root");
    root->addComponent<gui::UIPanel>();
    auto* hook = make("Hook", root)->addComponent<CountsOnUpdate>();
    auto* own = make("Own", root)->addComponent<CountsUpdate>();
    // The first frame counts too, and a class that overrides both methods must still be walked
    // once a frame, not twice.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(hook->updates, 3);
    EXPECT_EQ(own->updates, 3);
    EXPECT_EQ(own->hooks, 3);
}

}  // namespace
