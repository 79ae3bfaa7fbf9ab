/*
 * Checks how text is measured, wrapped, fitted to its box and turned into quads, and how the glyph
 * texture underneath fills up and grows. The expected numbers rest on fixed advances: at size 20 a
 * Latin letter or a space takes 10 and a Chinese character 20. Sizes and wrapped text are read
 * straight after the setters, with no frame between, while quads are read after updateGeometry.
 * Tests that count glyphs or rebuilds make a font of their own, since a shared one keeps what
 * earlier tests requested.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "draw_fixture.h"
#include "engine/game_object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "gui/font.h"
#include "gui/label.h"
#include "gui/panel.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using gui::UILabel;
using Overflow = gui::UILabel::Overflow;

namespace {

class LabelTest : public guitest::DrawTest {
protected:
    // The caller sets the text afterwards, so it is laid out with the overflow method and box
    // already in place. Under the resizing methods the given width or height is just a starting
    // value that the text replaces.
    UILabel* label(Overflow overflow, int width = 100, int height = 20, int size = 20) {
        auto* l = make("Label")->addComponent<UILabel>();
        l->setFontPath("fonts/Default");
        l->setFontSize(size);
        l->setOverflowMethod(overflow);
        l->setDimensions(width, height);
        return l;
    }
};

TEST_F(LabelTest, FontStandInHasFixedAdvancesAndGlyphBoxes) {
    auto font = gui::DynamicFont::get("LabelTestFont");
    font->requestCharactersInTexture("a中 ", 20);
    gui::CharacterInfo a, han, space;
    ASSERT_TRUE(font->getCharacterInfo(U'a', a, 20));
    ASSERT_TRUE(font->getCharacterInfo(U'中', han, 20));
    ASSERT_TRUE(font->getCharacterInfo(U' ', space, 20));
    EXPECT_FALSE(font->getCharacterInfo(U'b', a, 20));  // never requested
    // Glyphs are kept per size, so the one requested at 20 does not answer for 22.
    EXPECT_FALSE(font->getCharacterInfo(U'中', han, 22));
    // The failed lookup of 'b' was handed the same struct, so 'a' is read into it again before its
    // fields are checked.
    ASSERT_TRUE(font->getCharacterInfo(U'a', a, 20));
    EXPECT_EQ(a.advance, 10);
    EXPECT_EQ(han.advance, 20);
    EXPECT_EQ(a.vert, engine::Rect(0, -4, 10, 20));
    EXPECT_EQ(space.vert.width, 0);
    EXPECT_EQ(space.advance, 10);
    EXPECT_FALSE(a.flipped);
    EXPECT_GT(a.uv.width, 0);
    // Half of 25 is 12.5, and the advance is rounded up to 13.
    EXPECT_EQ(gui::DynamicFont::advanceFor(U'a', 25), 13);
    EXPECT_FALSE(font->hasCharacter(U'\n'));
    EXPECT_EQ(font->material()->mainTexture(), font->texture());
}

TEST_F(LabelTest, FullTextureGrowsAndTellsItsListeners) {
    gui::DynamicFont font("Growing");
    int rebuilt = 0;
    int id = font.addTextureRebuiltListener([&](gui::DynamicFont&) { ++rebuilt; });
    // At size 64 a row of the 512-pixel texture holds 16 glyphs, 128 pixels two rows.
    std::string text;
    // Runs from 'A' to the backquote, the character just before 'a', so the 'a' requested next is
    // a new 33rd glyph that needs a third row.
    for (char c = 'A'; c < 'A' + 32; ++c) text += c;
    font.requestCharactersInTexture(text, 64);
    EXPECT_EQ(rebuilt, 0);
    EXPECT_EQ(font.texture()->height(), 128);
    font.requestCharactersInTexture("a", 64);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(font.texture()->height(), 256);
    gui::CharacterInfo a;
    ASSERT_TRUE(font.getCharacterInfo(U'a', a, 64));
    // The third row covers 128 to 192 from the top of a 256-pixel texture. Counted from the bottom
    // it starts at 64, and 64 / 256 = 0.25.
    EXPECT_FLOAT_EQ(a.uv.y, 0.25f);  // the third row from the top
    EXPECT_FLOAT_EQ(a.uv.height, 0.25f);
    font.removeTextureRebuiltListener(id);
    std::string more;
    // These 25 letters run from 'b' to 'z'. With the ten digits and the 33 glyphs already there
    // they make 68, more than the four rows of 16 that 256 pixels hold, so the texture is rebuilt
    // a second time. The removed listener must not hear of it.
    for (char c = 'b'; c < 'b' + 25; ++c) more += c;
    font.requestCharactersInTexture(more + "0123456789", 64);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(font.textureRebuildCount(), 2);
    EXPECT_EQ(font.glyphCount(), 68);
}

TEST_F(LabelTest, EveryRequestedGlyphIsFoundAtItsOwnCellAcrossSizesAndStyles) {
    gui::DynamicFont font("Many");
    std::string text;
    for (char c = '!'; c <= '~'; ++c) text += c;  // 94 characters
    font.requestCharactersInTexture(text, 12);
    font.requestCharactersInTexture(text, 14);
    font.requestCharactersInTexture(text, 12, gui::FontStyle::Bold);
    ASSERT_EQ(font.glyphCount(), 3 * 94);

    const std::vector<gui::DynamicFont::GlyphCell> cells = font.glyphCells();
    ASSERT_EQ(cells.size(), 3u * 94);
    // A strict comparison of neighbours also rules out two cells with the same character, size and
    // style.
    for (size_t i = 1; i < cells.size(); ++i) {
        const auto& a = cells[i - 1];
        const auto& b = cells[i];
        EXPECT_TRUE(std::tie(a.ch, a.size, a.style) < std::tie(b.ch, b.size, b.style))
            << "the listing is in key order";
    }
    // The insertion fails for a corner that is already taken, which would mean that two keys were
    // given the same place.
    std::set<std::pair<int, int>> corners;
    for (const auto& c : cells) {
        gui::CharacterInfo info;
        ASSERT_TRUE(font.getCharacterInfo(c.ch, info, c.size, c.style)) << char(c.ch) << c.size;
        EXPECT_EQ(info.size, c.size);
        EXPECT_TRUE(corners.insert({c.x, c.y}).second) << "two glyphs share a cell";
    }
    // Each lookup misses for a different part of the key: size 13 was never requested, bold was
    // requested at 12 but not at 14, and the Chinese character at no size.
    gui::CharacterInfo missing;
    EXPECT_FALSE(font.getCharacterInfo(U'!', missing, 13));
    EXPECT_FALSE(font.getCharacterInfo(U'!', missing, 14, gui::FontStyle::Bold));
    EXPECT_FALSE(font.getCharacterInfo(U'\u4e2d', missing, 12));
}

TEST_F(LabelTest, SizesFollowTheFixedAdvancesRightAfterTheTextIsSet) {
    struct Case {
        const char* text;
        int spacingX, spacingY;
        int width, height;
    };
    // With spacing 2 and 4, "ab\ncd" is 2 * (10 + 2) = 24 wide and 2 * (20 + 4) = 48 high, so the
    // last character and the last line carry their spacing too. The bracketed text that is no tag
    // counts in full: 12 characters give 120.
    const Case cases[] = {
        {"Hello", 0, 0, 50, 20},
        {"中文", 0, 0, 40, 20},
        {"Hi中文", 0, 0, 60, 20},
        {"[ff0000]Red[-] text", 0, 0, 80, 20},  // tags take no room
        {"ab\ncd", 2, 4, 24, 48},               // spacing after each character, under each line
        {"abc", 1, 0, 34, 20},                  // 33 made even
        {"[b]bold[/b] [url=x]link[/url]", 0, 0, 90, 20},
        {"[zz] [12345]", 0, 0, 120, 20},  // not tags: printed as they stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UILabel* l = label(Overflow::ResizeFreely);
        l->setSpacing(c.spacingX, c.spacingY);
        l->setText(c.text);
        EXPECT_EQ(l->width(), c.width);
        EXPECT_EQ(l->height(), c.height);
    }
    UILabel* empty = label(Overflow::ResizeFreely);
    empty->setText("");
    EXPECT_EQ(empty->printedSize(), Vec2(0, 0));
    EXPECT_EQ(UILabel::stripTags("[00ff0c]Go[-]![sub]2[/sub]"), "Go!2");
}

TEST_F(LabelTest, WrapsAtWordsAndAtCjkCharacters) {
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
        int height;
    };
    // A line may fill the width exactly: "aaa bb" takes all 60. The space at a break gives way to
    // the newline. In "一二abc" the letter 'a' would still fit into 50, but a Latin word moves down
    // whole; it is cut only when it is longer than a line, as "abcdefgh" is. Tags stay in the
    // wrapped text and add no width.
    const Case cases[] = {
        {"aaa bbb ccc", 60, "aaa\nbbb\nccc", 60},
        {"aaa bb", 60, "aaa bb", 20},
        {"一二三四五", 60, "一二三\n四五", 40},
        {"ab一二cd", 60, "ab一二\ncd", 40},
        {"一二abc", 50, "一二\nabc", 40},
        {"abcdefgh", 50, "abcde\nfgh", 40},
        {"line one\nx", 200, "line one\nx", 40},
        {"[ff0000]aaa bbb[-]", 60, "[ff0000]aaa\nbbb[-]", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UILabel* l = label(Overflow::ResizeHeight, c.width);
        l->setText(c.text);
        EXPECT_EQ(l->processedText(), c.wrapped);
        EXPECT_EQ(l->height(), c.height);
        EXPECT_EQ(l->width(), c.width);
        EXPECT_TRUE(l->fits());
    }
}

TEST_F(LabelTest, ResizeFreelyWrapsOnlyAtItsMaximumWidth) {
    UILabel* l = label(Overflow::ResizeFreely);
    // Two words need 70 and the limit is 60, so each word gets its own line. The label then takes
    // the width of its widest line, 30, and not the limit.
    l->setOverflowWidth(60);
    l->setText("aaa bbb ccc");
    EXPECT_EQ(l->processedText(), "aaa\nbbb\nccc");
    EXPECT_EQ(l->width(), 30);
    EXPECT_EQ(l->height(), 60);
    // The third line is cut by the count and not by the box, and that too makes fits() false.
    l->setMaxLineCount(2);
    EXPECT_EQ(l->processedText(), "aaa\nbbb");
    EXPECT_EQ(l->height(), 40);
    EXPECT_FALSE(l->fits());
}

TEST_F(LabelTest, ShrinkContentScalesTheTextUntilItFits) {
    UILabel* l = label(Overflow::ShrinkContent, 50, 20);
    l->setText("abcdefghij");  // 100 wide at size 20; fits at 10 (scale 0.5)
    EXPECT_FLOAT_EQ(l->fontScale(), 0.5f);
    EXPECT_EQ(l->printedSize(), Vec2(50, 10));
    EXPECT_EQ(l->width(), 50);
    EXPECT_EQ(l->height(), 20);
    EXPECT_TRUE(l->fits());
    // The scale is worked out afresh for each text: 30 wide fits into 50, so nothing of the
    // earlier 0.5 may remain.
    l->setText("abc");
    EXPECT_FLOAT_EQ(l->fontScale(), 1.0f);
}

TEST_F(LabelTest, ClampContentDropsTheLinesThatDoNotFit) {
    UILabel* l = label(Overflow::ClampContent, 50, 40);
    // Two words would need 90 of the 50 available, so each takes a line, and a height of 40 holds
    // two lines of 20.
    l->setText("aaaa bbbb cccc");
    EXPECT_EQ(l->processedText(), "aaaa\nbbbb");
    EXPECT_FALSE(l->fits());
    EXPECT_EQ(l->height(), 40);
    // A wider label takes it all; the width is read again when it changes.
    l->setWidth(200);
    EXPECT_EQ(l->processedText(), "aaaa bbbb cccc");
}

TEST_F(LabelTest, GlyphQuadsHangFromTheTopAndTakeTheTagColours) {
    UILabel* l = label(Overflow::ResizeFreely);
    l->setPivot(gui::Pivot::TopLeft);
    l->setColor(Color(1, 1, 1, 0.5f));
    l->setText("a[ff0000]b c[-]d");
    l->updateGeometry();
    const gui::UIGeometry& g = l->geometry();
    // Each quad has four vertices, starting at the bottom left with the top right third. Index 8
    // is therefore the first vertex of "c", the third quad, although "c" is the fourth printed
    // character before "d".
    ASSERT_EQ(g.quadCount(), 4);  // the space has no quad
    EXPECT_EQ(g.verts[0], Vec3(0, -20, 0));
    EXPECT_EQ(g.verts[2], Vec3(10, 0, 0));
    EXPECT_EQ(g.verts[4 * 2], Vec3(30, -20, 0));  // "c" after "b" and the space
    EXPECT_TRUE(engine::approx(g.cols[0], Color(1, 1, 1, 0.5f)));
    // The tag replaces the colour but keeps the label's alpha of 0.5.
    EXPECT_TRUE(engine::approx(g.cols[4], Color(1, 0, 0, 0.5f)));
    EXPECT_TRUE(engine::approx(g.cols[8], Color(1, 0, 0, 0.5f)));
    EXPECT_TRUE(engine::approx(g.cols[12], Color(1, 1, 1, 0.5f)));
    EXPECT_EQ(l->material(), l->trueTypeFont()->material());

    // Centred pivot: the block is centred on the origin.
    l->setPivot(gui::Pivot::Center);
    l->updateGeometry();
    // Five advances of 10 and one line of 20 make a 50 x 20 block, whose bottom left lies at -25,
    // -10.
    EXPECT_EQ(l->geometry().verts[0], Vec3(-25, -10, 0));
}

TEST_F(LabelTest, LinesAlignWithinTheWidth) {
    UILabel* l = label(Overflow::ClampContent, 100, 40);
    l->setPivot(gui::Pivot::TopLeft);
    l->setText("abcd\nab");
    struct Case {
        UILabel::Alignment align;
        float firstX, secondX;
    };
    // The lines are 40 and 20 wide in a box of 100. Right leaves 60 and 80 before them, Center
    // half of that. Vertex 16 opens the fifth quad, the first of the second line, whose bottom is
    // at -40.
    const Case cases[] = {
        {UILabel::Alignment::Left, 0, 0},
        {UILabel::Alignment::Right, 60, 80},
        {UILabel::Alignment::Center, 30, 40},
    };
    for (const Case& c : cases) {
        l->setAlignment(c.align);
        l->updateGeometry();
        EXPECT_EQ(l->geometry().verts[0].x, c.firstX);
        EXPECT_EQ(l->geometry().verts[16].x, c.secondX);
        EXPECT_EQ(l->geometry().verts[16].y, -40);
    }
    // Automatic follows the pivot's column.
    l->setAlignment(UILabel::Alignment::Automatic);
    l->setPivot(gui::Pivot::TopRight);
    EXPECT_EQ(l->effectiveAlignment(), UILabel::Alignment::Right);
}

TEST_F(LabelTest, RebuiltFontTextureRefillsTheLabel) {
    UILabel* l = label(Overflow::ResizeFreely);
    l->setFontSize(64);
    l->setTrueTypeFont(std::make_shared<gui::DynamicFont>("Small"));
    // With the reference glyph these 31 characters fill the texture's two rows.
    std::string text;
    for (char c = 'A'; c < 'A' + 31; ++c) text += c;
    l->setText(text);
    l->updateGeometry();
    // Both checks are the premise: the label is up to date and its font has not been rebuilt yet,
    // so a change seen afterwards can come only from the request below.
    ASSERT_FALSE(l->hasChanged());
    ASSERT_EQ(l->trueTypeFont()->textureRebuildCount(), 0);
    // Another request overflows the texture: every rectangle moved.
    l->trueTypeFont()->requestCharactersInTexture("a", 64);
    EXPECT_TRUE(l->hasChanged());
}

TEST_F(LabelTest, LabelTemplateInstantiatesWithItsFont) {
    engine::GameObject* go = engine::Templates::instantiate("UILabelPrefab");
    ASSERT_TRUE(go) << log.text();
    auto* l = go->getComponent<UILabel>();
    ASSERT_TRUE(l);
    ASSERT_TRUE(l->font());
    EXPECT_EQ(l->fontSize(), 24);
    l->setText("Toast");
    // Five letters at the template's size of 24 advance 12 each, which gives 60.
    EXPECT_EQ(l->width(), 60);
    EXPECT_EQ(l->height(), 24);
}

TEST_F(LabelTest, MissingFontDrawsNothingAndSaysWhy) {
    auto* l = make("L")->addComponent<UILabel>();
    l->setFontPath("fonts/Nope");
    l->setText("abc");
    l->updateGeometry();
    EXPECT_FALSE(l->hasVertices());
    EXPECT_TRUE(log.contains("fonts/Nope"));
    // A description that names no glyph source, one that is not complete JSON and one with a
    // string for the size all give null instead of a half-filled font.
    EXPECT_EQ(gui::UIFont::fromJson("{\"defaultSize\": 3}", "fonts/Bad"), nullptr);
    EXPECT_TRUE(log.contains("names no dynamicFont and no atlas"));
    EXPECT_EQ(gui::UIFont::fromJson("[", "fonts/Bad"), nullptr);
    EXPECT_EQ(gui::UIFont::fromJson(R"({"dynamicFont": "X", "defaultSize": "big"})", "fonts/Bad"),
              nullptr);
    EXPECT_TRUE(log.contains("wrong type"));
}

TEST_F(LabelTest, MalformedUtf8DecodesAsReplacementCharacters) {
    // The literal is split because a hex escape takes in every hex digit that follows, and 'b' is
    // one.
    EXPECT_EQ(gui::decodeUtf8("a\xff"
                              "b"),
              U"a\uFFFDb");
    // The first two bytes of a three-byte sequence give one replacement character together, not
    // one each.
    EXPECT_EQ(gui::decodeUtf8("\xe4\xb8"), U"\uFFFD");
    EXPECT_EQ(gui::decodeUtf8("\xc0\xaf"), U"\uFFFD");  // overlong
    EXPECT_EQ(gui::decodeUtf8("\xe4\xb8\xad"), U"中");
    std::string out;
    gui::appendUtf8(out, U'中');
    EXPECT_EQ(out, "\xe4\xb8\xad");
}

}  // namespace
