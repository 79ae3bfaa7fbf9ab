#include "ui/widgets/rich_text.h"
#include "ui/widgets/ui_rich_label.h"
#include "ui/widgets/ui_rich_label_assist.h"
#include "widget_fixture.h"

#include <memory>

namespace {

using ui::RichText;
using ui::UIRichLabel;

// Font stand-in at 16: every ASCII glyph 8 wide, lines 16 high.
class RichTextCaret : public widgettest::WidgetTest {
protected:
    RichTextCaret() {
        settings.dynamicFont = font;
        settings.faceAtlas = atlas();
        settings.encoding = true;
        engine_.load(settings);
        engine_.Update();
    }
    ~RichTextCaret() override { RichText::clearInstance(); }

    std::shared_ptr<gui::DynamicFont> font = std::make_shared<gui::DynamicFont>("caret");
    ui::RichTextSettings settings;
    RichText engine_;
};

TEST_F(RichTextCaret, StopsStandForPositionsAndEmoticonsForTheirStart) {
    std::vector<engine::Vec3> verts;
    std::vector<int> indices;
    engine_.PrintCharacterPositions(U"a#b#c", verts, indices);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 1, 4, 4, 5}));
    EXPECT_EQ(verts[1].x, 8);
    EXPECT_EQ(verts[2].x, 8);
    EXPECT_EQ(verts[3].x, 8 + 16);  // after the emoticon's advance
    EXPECT_EQ(verts[0].y, -8);      // the middle of the first line

    EXPECT_EQ(RichText::GetClosestCharacter({}, {0, 0}), 0);
    EXPECT_EQ(RichText::GetClosestCharacter({{0, 0, 0}, {10, 0, 0}, {-10, 0, 0}}, {5, 3}), 0);
    EXPECT_EQ(RichText::GetClosestCharacter({{0, 10, 0}, {50, 0, 0}}, {0, 1}), 1);  // y first
}

TEST_F(RichTextCaret, CaretAndHighlightQuads) {
    std::vector<engine::Vec3> caret, highlight;
    engine_.PrintCaretAndSelection(U"", 0, 0, &caret, nullptr);
    ASSERT_EQ(caret.size(), 4u);
    EXPECT_EQ(caret[0], engine::Vec3(-1, -16, 0));
    EXPECT_EQ(caret[2], engine::Vec3(1, 0, 0));

    caret.clear();
    engine_.PrintCaretAndSelection(U"ab\n\ncd", 0, 6, &caret, &highlight);
    ASSERT_EQ(highlight.size(), 12u);
    EXPECT_EQ(highlight[2], engine::Vec3(16, 0, 0));     // the first run ends at its last glyph
    EXPECT_EQ(highlight[4], engine::Vec3(0, -32, 0));    // the empty line: 2 pixels wide
    EXPECT_EQ(highlight[6], engine::Vec3(2, -16, 0));
    EXPECT_EQ(highlight[10], engine::Vec3(16, -32, 0));  // the last line's run
    ASSERT_EQ(caret.size(), 4u);
    EXPECT_EQ(caret[0].x, 15);  // after "cd"
}

TEST_F(RichTextCaret, LabelNavigationKeysAndPointQueries) {
    auto* l = make("Label")->addComponent<UIRichLabel>();
    l->setPivot(gui::Pivot::TopLeft);
    l->setDimensions(200, 100);
    l->setTrueTypeFont(font);
    l->setFontSize(16);
    l->setText("hello");
    for (int from : {0, 2, 5}) {
        EXPECT_EQ(l->GetCharacterIndex(from, UIRichLabel::kKeyHome), 0);
        EXPECT_EQ(l->GetCharacterIndex(from, UIRichLabel::kKeyEnd), 5);
    }
    EXPECT_EQ(l->GetCharacterIndex(3, UIRichLabel::kKeyUp), 0);  // no line above
    EXPECT_EQ(l->GetCharacterIndex(engine::Vec2{17, -8}), 2);
    EXPECT_EQ(l->GetCharacterIndex(engine::Vec2{500, -8}), 5);

    gui::UIGeometry caret, highlight;
    l->PrintOverlay(1, 3, &caret, &highlight, engine::Color(1, 0, 0, 1), engine::Color::white());
    ASSERT_EQ(caret.verts.size(), 4u);
    EXPECT_EQ(caret.verts[0].x, 23);  // before "l", in the label's local space
    EXPECT_EQ(caret.cols[0], engine::Color(1, 0, 0, 1));
    EXPECT_EQ(caret.uvs[0], engine::Vec2(0.5f, 0.5f));
    ASSERT_EQ(highlight.verts.size(), 4u);
    EXPECT_EQ(highlight.verts[0].x, 8);
    EXPECT_EQ(highlight.verts[2].x, 24);

    auto* bare = make("Bare")->addComponent<UIRichLabel>();
    EXPECT_EQ(bare->GetCharacterIndex(engine::Vec2{0, 0}), 0);
    EXPECT_EQ(bare->GetCharacterIndex(3, UIRichLabel::kKeyEnd), 3);
}

}  // namespace
