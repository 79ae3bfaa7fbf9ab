#include "ui/widgets/ui_rich_label.h"

#include "engine/fields.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "gui/popup_list.h"
#include "gui/slider.h"
#include "ui/widgets/ui_rich_label_assist.h"
#include "widget_fixture.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using ui::UIRichLabel;

class RichLabel : public widgettest::WidgetTest {
protected:
    ~RichLabel() override { ui::RichText::clearInstance(); }

    UIRichLabel* label(int w, int h, gui::Pivot pivot = gui::Pivot::Center) {
        auto* l = make("Label")->addComponent<UIRichLabel>();
        l->setPivot(pivot);
        l->setDimensions(w, h);
        l->setTrueTypeFont(font);
        return l;
    }
    // Reads and writes template fields the way template loading does.
    static void setField(UIRichLabel& l, const std::string& name, const nlohmann::json& value) {
        engine::Fields f;
        UIRichLabel::describe(f);
        const engine::FieldInfo* info = f.find(name);
        ASSERT_NE(info, nullptr) << name;
        info->set(l, value);
    }
    static nlohmann::json field(const UIRichLabel& l, const std::string& name) {
        engine::Fields f;
        UIRichLabel::describe(f);
        const engine::FieldInfo* info = f.find(name);
        return info ? info->get(l) : nlohmann::json();
    }
    static void expectLegacyCleared(const UIRichLabel& l) {
        EXPECT_EQ(field(l, "mShrinkToFit"), false);
        EXPECT_EQ(field(l, "mMaxLineWidth"), 0);
        EXPECT_EQ(field(l, "mMaxLineHeight"), 0);
        EXPECT_EQ(field(l, "mLineWidth"), 0.0);
        EXPECT_EQ(field(l, "mMultiline"), true);
    }
    std::shared_ptr<gui::DynamicFont> font = std::make_shared<gui::DynamicFont>("label");
};

TEST_F(RichLabel, ShrinkingStopsAtTheFirstSizeThatFits) {
    UIRichLabel* l = label(40, 16);
    l->setText("abcdefgh");
    // At 24 the glyphs are 12 wide and a line 24 high; only at 10 do 8 glyphs fit in 40.
    EXPECT_FLOAT_EQ(l->fontScale(), 10.0f / 24);
    EXPECT_EQ(l->processedText(), U"abcdefgh");

    l->setKeepCrispWhenShrunk(UIRichLabel::Crispness::Always);
    l->ProcessText();
    EXPECT_EQ(l->printedFontSize(), 10);  // rasterised at the smaller size instead
    EXPECT_FLOAT_EQ(l->fontScale(), 1);
}

TEST_F(RichLabel, PropertyRules) {
    UIRichLabel* l = label(100, 100);
    l->setFontSize(200);
    EXPECT_EQ(l->fontSize(), 144);
    l->setMultiLine(false);
    EXPECT_EQ(l->maxLineCount(), 1);
    l->setMultiLine(true);
    EXPECT_EQ(l->maxLineCount(), 0);
    l->setMaxLineCount(-3);
    EXPECT_EQ(l->maxLineCount(), 0);
    EXPECT_EQ(l->material(), font->material());
    // The overlay child is found or made under the label.
    ASSERT_NE(l->richLableAssist(), nullptr);
    EXPECT_EQ(l->richLableAssist()->gameObject()->name(), "Assist");
}

TEST_F(RichLabel, ResizeFreelyTakesTheEvenPrintedSize) {
    UIRichLabel* l = label(10, 10);
    l->setFontSize(16);
    l->setSpacingX(1);
    l->setSpacingY(5);
    l->setOverflowMethod(UIRichLabel::Overflow::ResizeFreely);
    l->setText("abc");
    l->ProcessText();
    EXPECT_EQ(l->printedSize(), engine::Vec2(27, 21));
    EXPECT_EQ(l->width(), 28);
    EXPECT_EQ(l->height(), 22);
}

TEST_F(RichLabel, PivotsPlaceTheTextBlock) {
    struct Case {
        gui::Pivot pivot;
        float firstTop, lastBottom, left;
    };
    // A 200 x 100 label with two lines of 16: the first line's glyph top lies 0.2 under the
    // line's top, the last line's glyph bottom 0.2 under its bottom.
    const Case cases[] = {{gui::Pivot::BottomLeft, 31.8f, -0.2f, 0},
                          {gui::Pivot::Top, -0.2f, -32.2f, -100},
                          {gui::Pivot::Center, 15.8f, -16.2f, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(gui::toString(c.pivot)));
        UIRichLabel* l = label(200, 100, c.pivot);
        l->setFontSize(16);
        l->setText("a\nb");
        l->updateGeometry();
        const auto& v = l->geometry().verts;
        ASSERT_EQ(v.size(), 8u);
        EXPECT_NEAR(v[1].y, c.firstTop, 1e-4);
        EXPECT_NEAR(v[4].y, c.lastBottom, 1e-4);
        // Left-pivot labels align left; the others centre their lines in the width.
        const float lineShift = c.pivot == gui::Pivot::BottomLeft ? 0 : 96;
        EXPECT_NEAR(v[0].x, c.left + lineShift, 1e-4);
    }
}

TEST_F(RichLabel, OutlineKeepsEmoticonPlaceholdersInvisibleInEveryCopy) {
    UIRichLabel* l = label(200, 40, gui::Pivot::Left);
    l->richLableAssist()->setAtlas(atlas());
    l->setFontSize(16);
    l->setEffectStyle(UIRichLabel::Effect::Outline);
    l->setText("a#b#");
    l->updateGeometry();
    const auto& g = l->geometry();
    ASSERT_EQ(g.verts.size(), 40u);  // four outline passes and the text, 8 vertices each
    for (int copy = 0; copy < 5; ++copy) {
        for (int k = 4; k < 8; ++k) EXPECT_EQ(g.cols[copy * 8 + k], engine::Color::clear());
    }
    EXPECT_EQ(g.cols[0], engine::Color::black());            // the first pass is the effect
    EXPECT_EQ(g.cols[32], engine::Color::white());           // the text comes last
    EXPECT_FLOAT_EQ(g.verts[0].x - g.verts[32].x, 1);         // (e, -d)
    // The overlay takes the placement at the text's own placeholder.
    const auto& faces = l->richLableAssist()->Faces();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].poses[0], g.verts[36]);
}

TEST_F(RichLabel, AnchoredTopAndBottomAResizeHeightLabelShrinksInstead) {
    auto* frame = make("Frame");
    UIRichLabel* l = label(100, 40);
    l->gameObject()->transform().setParent(&frame->transform());
    l->setOverflowMethod(UIRichLabel::Overflow::ResizeHeight);
    l->updateAnchors();  // no anchor targets: stays
    EXPECT_EQ(l->overflowMethod(), UIRichLabel::Overflow::ResizeHeight);
    l->setAnchor(&frame->transform());
    l->updateAnchors();
    EXPECT_EQ(l->overflowMethod(), UIRichLabel::Overflow::ShrinkContent);
}

TEST_F(RichLabel, UpgradeConvertsOldDataAndRefitsTheCollider) {
    using O = UIRichLabel::Overflow;
    struct Case {
        const char* name;
        nlohmann::json legacy;  // legacy template fields of the old data
        gui::Pivot pivot;
        float scale;  // old labels sized their text by the transform's scale
        O overflow;
        int maxLines, width, height;
    };
    // "abc" at 16: glyphs 8 wide, a line 16 high, so the printed size is 24 x 16.
    // clang-format off
    const Case cases[] = {
        {"single line without width resizes freely", {{"mMultiline", false}},
         gui::Pivot::Center, 16, O::ResizeFreely, 1, 24, 16},
        {"width with a line limit resizes its height",
         {{"mMaxLineWidth", 100}, {"mMultiline", false}},
         gui::Pivot::BottomLeft, 16, O::ResizeHeight, 1, 100, 16},
        {"width and height without a limit shrink",
         {{"mMaxLineWidth", 100}, {"mMaxLineHeight", 40}},
         gui::Pivot::TopRight, 16, O::ShrinkContent, 0, 100, 40},
        {"shrink to fit drops the line limit; line width ties to even",
         {{"mShrinkToFit", true}, {"mMultiline", false}, {"mLineWidth", 50.5}},
         gui::Pivot::Left, 16, O::ShrinkContent, 0, 50, 16},
        {"shrink to fit without width resizes freely", {{"mShrinkToFit", true}},
         gui::Pivot::Center, 20, O::ResizeFreely, 0, 30, 20},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = make("Old");
        go->setActive(false);  // the upgrade runs on the first awake, after the data is in
        auto* l = go->addComponent<UIRichLabel>();
        auto* collider = go->addComponent<engine::BoxCollider>();
        collider->setCenter({7, 7, 3});
        collider->setSize({1, 1, 5});
        l->setPivot(c.pivot);
        l->setTrueTypeFont(font);
        l->setText("abc");
        for (const auto& [name, value] : c.legacy.items()) setField(*l, name, value);
        go->transform().setLocalScale({c.scale, c.scale, 1});
        go->setActive(true);

        EXPECT_EQ(l->overflowMethod(), c.overflow);
        EXPECT_EQ(l->maxLineCount(), c.maxLines);
        EXPECT_EQ(l->width(), c.width);
        EXPECT_EQ(l->height(), c.height);
        EXPECT_EQ(l->fontSize(), static_cast<int>(c.scale));
        EXPECT_EQ(go->transform().localScale(), engine::Vec3(1, 1, 1));
        expectLegacyCleared(*l);
        // The collider covers the widget's rectangle and keeps its depth.
        const gui::Corners k = l->localCorners();
        EXPECT_EQ(collider->center(),
                  engine::Vec3((k[0].x + k[2].x) / 2, (k[0].y + k[2].y) / 2, 3));
        EXPECT_EQ(collider->size(),
                  engine::Vec3(static_cast<float>(c.width), static_cast<float>(c.height), 5));
    }
}

// A bitmap font whose glyph pictures lie in an atlas: it sizes the label and gives it the atlas's
// material, while the glyphs the label prints come from a dynamic font only.
TEST_F(RichLabel, BitmapFontsSizeTheLabelAndWrappingOnesBecomeTheirDynamicFont) {
    auto wrapping = gui::UIFont::fromJson(
        R"({"dynamicFont": "label", "defaultSize": 18, "dynamicFontStyle": 1})", "fonts/Wrap");
    auto bitmap = gui::UIFont::fromJson(R"({"atlas": "test/WidgetAtlas", "defaultSize": 30,
                                           "pixelSize": 2})", "fonts/Digits");
    ASSERT_TRUE(wrapping && bitmap);
    EXPECT_EQ(gui::UIFont::fromJson(R"({"atlas": "test/NoSuchAtlas"})", "fonts/Lost"), nullptr);
    EXPECT_TRUE(log.contains("names the atlas 'test/NoSuchAtlas', which did not load"));

    UIRichLabel* l = label(100, 10);
    l->setText("42");
    l->setBitmapFont(wrapping);
    EXPECT_EQ(l->trueTypeFont(), wrapping->dynamicFont());
    EXPECT_EQ(l->bitmapFont(), nullptr);

    l->setAmbigiousFont(bitmap);
    EXPECT_EQ(l->bitmapFont(), bitmap);
    EXPECT_EQ(l->trueTypeFont(), nullptr);
    EXPECT_EQ(l->ambigiousFont(), bitmap);
    EXPECT_TRUE(l->isValid());
    EXPECT_EQ(l->fontSize(), 30);
    EXPECT_FLOAT_EQ(l->pixelSize(), 2);
    EXPECT_EQ(l->material(), atlas()->spriteMaterial());
    EXPECT_EQ(field(*l, "bitmapFont"), "fonts/Digits");
    // Nothing to print the glyphs with: no vertices, and no failure either.
    l->updateGeometry();
    EXPECT_FALSE(l->hasVertices());
    // Pixel-perfect keeps at least the bitmap font's default size in height.
    l->makePixelPerfect();
    EXPECT_EQ(l->height(), 30);

    // Setting the dynamic font clears the bitmap font; anything else clears the dynamic font.
    l->setAmbigiousFont(font);
    EXPECT_EQ(l->trueTypeFont(), font);
    EXPECT_EQ(l->bitmapFont(), nullptr);
    l->setAmbigiousFont(atlas());
    EXPECT_EQ(l->trueTypeFont(), nullptr);
    EXPECT_FALSE(l->isValid());
}

TEST_F(RichLabel, OldDataWithABitmapFontIsAtLeastItsScaledDefaultSizeHigh) {
    auto bitmap = gui::UIFont::fromJson(R"({"atlas": "test/WidgetAtlas", "defaultSize": 30,
                                           "pixelSize": 2})", "fonts/Digits");
    ASSERT_TRUE(bitmap);
    engine::GameObject* go = make("Old");
    go->setActive(false);
    auto* l = go->addComponent<UIRichLabel>();
    l->setBitmapFont(bitmap);
    l->setText("abc");
    setField(*l, "mMaxLineWidth", 100);
    setField(*l, "mMaxLineHeight", 20);
    go->setActive(true);
    EXPECT_EQ(l->width(), 100);
    EXPECT_EQ(l->height(), 60);
    expectLegacyCleared(*l);
}

TEST_F(RichLabel, CurrentDataIsNotUpgradedAndStartFoldsTheLineFields) {
    engine::GameObject* go = make("New");
    go->setActive(false);
    UIRichLabel* l = go->addComponent<UIRichLabel>();
    auto* collider = go->addComponent<engine::BoxCollider>();
    l->setDimensions(60, 30);
    l->setTrueTypeFont(font);
    go->transform().setLocalScale({2, 2, 1});
    go->setActive(true);
    // Without legacy values nothing changes.
    EXPECT_EQ(l->overflowMethod(), UIRichLabel::Overflow::ShrinkContent);
    EXPECT_EQ(l->width(), 60);
    EXPECT_EQ(l->fontSize(), 24);
    EXPECT_EQ(go->transform().localScale(), engine::Vec3(2, 2, 1));
    EXPECT_EQ(collider->size(), engine::Vec3(1, 1, 1));

    // Legacy line fields written after the upgrade are folded in on start.
    setField(*l, "mLineWidth", 40.5);
    setField(*l, "mMultiline", false);
    engine::World::current().step(0.1);
    EXPECT_EQ(field(*l, "mMaxLineWidth"), 40);
    EXPECT_EQ(field(*l, "mLineWidth"), 0.0);
    EXPECT_EQ(field(*l, "mMultiline"), true);
    EXPECT_EQ(l->maxLineCount(), 1);
}

TEST_F(RichLabel, PercentOfTheAnnouncingProgressBarRoundsHalfToEven) {
    UIRichLabel* l = label(200, 40);
    l->setText("keep");
    l->SetCurrentPercent();  // no bar announcing: the text stays
    EXPECT_EQ(l->text(), "keep");
    auto* bar = make("Bar")->addComponent<gui::UIProgressBar>();
    engine::Ref<UIRichLabel> target(l);
    bar->onChange.add([target] { target->SetCurrentPercent(); });
    for (auto [value, text] : {std::pair{0.125f, "12%"}, {0.375f, "38%"}}) {
        bar->setValue(value);
        EXPECT_EQ(l->text(), text);
    }
    bar->onChange.clear();
    bar->onChange.add([target] { target->SetCurrentProgress(); });
    bar->setValue(0.25f);
    EXPECT_EQ(l->text(), "0.25");
}

TEST_F(RichLabel, SelectionOfTheAnnouncingListIsLocalisedWhenTheListIs) {
    gui::UIPopupList::setLocalize([](const std::string& key) { return "<" + key + ">"; });
    UIRichLabel* l = label(200, 40);
    l->setText("keep");
    l->SetCurrentSelection();  // no list announcing: the text stays
    EXPECT_EQ(l->text(), "keep");
    auto* list = make("List")->addComponent<gui::UIPopupList>();
    list->addItem("Opt_A");
    list->addItem("Opt_B");
    engine::Ref<UIRichLabel> target(l);
    list->onChange.add([target] { target->SetCurrentSelection(); });
    list->setValue("Opt_A");
    EXPECT_EQ(l->text(), "Opt_A");
    list->setLocalized(true);
    list->setValue("Opt_B");
    EXPECT_EQ(l->text(), "<Opt_B>");
    gui::UIPopupList::setLocalize(nullptr);  // no text table: the key as it is
    list->setValue("Opt_A");
    EXPECT_EQ(l->text(), "Opt_A");
}

}  // namespace
