#include "gui/input_field.h"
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

// An input field showing its value through a rich label: the label lays out the field's caret
// and selection highlight, refreshed as the field changes.
class RichLabelInputField : public RichTextCaret {
protected:
    RichLabelInputField() {
        label = make("Label")->addComponent<UIRichLabel>();
        label->setPivot(gui::Pivot::TopLeft);
        label->setDimensions(200, 100);
        label->setTrueTypeFont(font);
        label->setFontSize(16);
        field = label->gameObject()->addComponent<gui::UIInput>();
        field->setLabel(label);
        field->setDefaultText("Name");
    }
    ~RichLabelInputField() override { field->setSelected(false); }

    static constexpr engine::Vec4 kUv{0.5f, 0.5f, 0.5f, 0.5f};
    UIRichLabel* label;
    gui::UIInput* field;
};

TEST_F(RichLabelInputField, TheCaretOfAnEmptyFieldStandsAtTheLineStart) {
    EXPECT_EQ(label->text(), "Name");
    EXPECT_FALSE(field->caretGeometry().hasVertices());  // not selected
    field->setSelected(true);
    EXPECT_EQ(label->text(), "");
    ASSERT_EQ(field->caretGeometry().quadCount(), 1);
    expectQuad(field->caretGeometry(), 0, {-1, -16, 1, 0}, kUv);
    EXPECT_EQ(field->caretGeometry().cols[0], field->caretColor());
    EXPECT_FALSE(field->highlightGeometry().hasVertices());

    field->insert("ab");
    expectQuad(field->caretGeometry(), 0, {15, -16, 17, 0}, kUv);
    field->setCaretPosition(1);
    expectQuad(field->caretGeometry(), 0, {7, -16, 9, 0}, kUv);
    field->setSelected(false);
    EXPECT_FALSE(field->caretGeometry().hasVertices());
}

TEST_F(RichLabelInputField, ASelectionAcrossTwoLinesHighlightsEachLinesPart) {
    field->setSelected(true);
    field->setValue("ab\ncd");
    field->setSelection(1, 4);  // "b", the line feed and "c"
    const gui::UIGeometry& h = field->highlightGeometry();
    ASSERT_EQ(h.quadCount(), 2);
    expectQuad(h, 0, {8, -16, 16, 0}, kUv);
    expectQuad(h, 1, {0, -32, 8, -16}, kUv);
    EXPECT_EQ(h.cols[0], field->selectionColor());
    ASSERT_EQ(field->caretGeometry().quadCount(), 1);
    expectQuad(field->caretGeometry(), 0, {7, -32, 9, -16}, kUv);  // before "d"

    const engine::Color red(1, 0, 0, 1);
    field->setSelectionColor(red);
    EXPECT_EQ(field->highlightGeometry().cols[0], red);
    field->setSelection(4, 4);
    EXPECT_FALSE(field->highlightGeometry().hasVertices());
}

// Wrapping drops the spaces that begin a moved word: the field's indices of its value are
// mapped onto the wrapped text and back, so later carets stay on their character.
TEST_F(RichLabelInputField, CaretsAfterASpaceThatWrappingDroppedStayOnTheirCharacter) {
    label->setDimensions(40, 100);
    field->setSelected(true);
    field->setValue("abcd  ef");
    field->setCaretPosition(6);  // before "e"
    ASSERT_EQ(field->caretGeometry().quadCount(), 1);
    expectQuad(field->caretGeometry(), 0, {-1, -32, 1, -16}, kUv);
    field->setCaretPosition(8);  // the end
    expectQuad(field->caretGeometry(), 0, {15, -32, 17, -16}, kUv);
    field->setCaretPosition(2);  // before "c", untouched by wrapping
    expectQuad(field->caretGeometry(), 0, {15, -16, 17, 0}, kUv);
    EXPECT_EQ(label->GetCharacterIndex(engine::Vec2{9, -24}), 7) << "before f";
    EXPECT_EQ(label->GetCharacterIndex(6, UIRichLabel::kKeyEnd), 8);
    EXPECT_EQ(label->GetCharacterIndex(7, UIRichLabel::kKeyHome), 6);
}

}  // namespace
