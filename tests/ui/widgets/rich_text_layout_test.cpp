/*
 * Checks how marked-up text is measured, wrapped, aligned and printed, against exact pixel values
 * for the fixed test glyphs. The fixture holds one settings record and one engine; a test edits
 * the record and calls load() to pass it on before it measures, wraps or prints again. Printed
 * output lands in three parallel vertex lists with four entries per quad, and in a list of
 * emoticon placements that index into them.
 */
#include "ui/widgets/rich_text.h"

#include "widget_fixture.h"

#include <memory>
#include <string>

namespace {

using ui::RichText;
using ui::RichTextAlignment;

// Under the font stand-in at size 16 every ASCII character advances 8 pixels and its glyph
// spans 3.2 below to 12.8 above the baseline; the baseline lies 13 below a line's top.
class RichTextLayout : public widgettest::WidgetTest {
protected:
    RichTextLayout() {
        settings.dynamicFont = std::make_shared<gui::DynamicFont>("test");
        settings.faceAtlas = atlas();
        settings.encoding = true;
        load();
    }
    void load() {
        engine_.load(settings);
        engine_.Update();
    }
    std::string wrap(const std::u32string& text, bool* fits = nullptr) {
        std::u32string out;
        const bool f = engine_.WrapText(text, out);
        if (fits) *fits = f;
        std::string utf8;
        for (char32_t c : out) gui::appendUtf8(utf8, c);
        return utf8;
    }
    // The lists are emptied first, so vertex numbers in the tests count from the first glyph of
    // this text. A failed ASSERT here leaves only this helper; the calling test runs on.
    void print(const std::u32string& text) {
        verts.clear();
        uvs.clear();
        cols.clear();
        faces = engine_.Print(text, verts, uvs, cols);
        ASSERT_EQ(uvs.size(), verts.size());
        ASSERT_EQ(cols.size(), verts.size());
    }

    ui::RichTextSettings settings;
    RichText engine_;
    std::vector<engine::Vec3> verts;
    std::vector<engine::Vec2> uvs;
    std::vector<engine::Color> cols;
    std::vector<ui::FaceSyn> faces;
};

TEST_F(RichTextLayout, DerivedSizesAndBaseline) {
    EXPECT_EQ(engine_.finalSize(), 16);
    EXPECT_EQ(engine_.finalLineHeight(), 16);
    EXPECT_EQ(engine_.baseline(), 13);
    EXPECT_EQ(engine_.GetGlyphWidth(U'a', 0), 0);  // not rasterised yet
    engine_.Prepare(U"a");
    EXPECT_EQ(engine_.GetGlyphWidth(U'a', 0), 8);
    settings.fontScale = 0.5f;
    settings.spacingY = 4;
    load();
    // The scale applies to the added spacing too: (16 + 4) * 0.5 = 10.
    EXPECT_EQ(engine_.finalLineHeight(), 10);
    engine_.Prepare(U"a");
    EXPECT_EQ(engine_.GetGlyphWidth(U'a', 0), 4);
}

TEST_F(RichTextLayout, PrintedSizeCountsEmoticonsAndSkipsTags) {
    EXPECT_EQ(engine_.CalculatePrintedSize(U"ab\nabc"), engine::Vec2(24, 32));
    // Two letters and a 16-pixel emoticon make 16 + 16 = 32; the bold tag adds no width.
    EXPECT_EQ(engine_.CalculatePrintedSize(U"[b]ab#b#"), engine::Vec2(32, 16));
    EXPECT_EQ(engine_.CalculatePrintedSize(U""), engine::Vec2(0, 0));
}

struct WrapCase {
    const char* name;
    std::u32string text;
    // Zero sets no limit on the number of lines.
    int maxLines;
    const char* expected;
    // What WrapText returns: false when an element overflows the last allowed line, but true when
    // the cut falls on a line break, as with a, b and c in two lines.
    bool fits;
};

TEST_F(RichTextLayout, WrapsIntoTheRectangle) {
    const WrapCase cases[] = {
        {"word wider than the rectangle", U"abcdefgh", 0, "abcde\nfgh", true},
        {"last line overflows", U"abcdefg", 1, "abcde", false},
        {"two of three lines", U"a\nb\nc", 2, "a\nb", true},
        {"space that does not fit is dropped", U"abcde fg", 0, "abcde\nfg", true},
        {"word moves to the next line", U"ab cdef", 0, "ab\ncdef", true},
        {"leading spaces of a moved word", U"abcd  ef", 0, "abcd\nef", true},
        {"emoticon moves whole", U"abcd#b#", 0, "abcd\n#b#", true},
        {"tags take no room", U"[b]abcde[/b]", 0, "[b]abcde[/b]", true},
    };
    // Forty pixels hold five 8-pixel characters. In the emoticon row four letters take 32, and 32
    // + 16 = 48 is too wide, so the whole emoticon moves down.
    settings.rectWidth = 40;
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.maxLines = c.maxLines;
        load();
        bool fits = false;
        EXPECT_EQ(wrap(c.text, &fits), c.expected);
        EXPECT_EQ(fits, c.fits);
    }
    settings.rectWidth = 0;
    load();
    // Starts as true, so the false below has to come from the call: with no width not even one
    // letter can be placed.
    bool fits = true;
    EXPECT_EQ(wrap(U"abc", &fits), "");
    EXPECT_FALSE(fits);
}

// On the last allowed line the element that does not fit may be the very space that has just
// committed the word before it: nothing is pending then, and nothing more may be copied (the
// control rows overflow on a letter instead).
TEST_F(RichTextLayout, LastLineEndingInACommittingSpaceCopiesNothingMore) {
    struct LastLineCase {
        const char* name;
        std::u32string text;
        int maxLines;
        int rectHeight;
        const char* expected;
    };
    const LastLineCase cases[] = {
        {"one line, the space overflows", U"abcde fghijklmnop", 1, 1000000, "abcde "},
        {"one line, a letter overflows", U"abcd efghijklmnop", 1, 1000000, "abcd "},
        {"height-limited, the space overflows", U"abcde fghijklmnop", 0, 16, "abcde "},
        {"height-limited, a letter overflows", U"abcdefghij klm", 0, 16, "abcde"},
        {"two lines, the space overflows", U"abcde fghij klmno", 2, 1000000, "abcde\nfghij "},
        {"two lines, a letter overflows", U"abcde fghijkl mno", 2, 1000000, "abcde\nfghij"},
    };
    settings.rectWidth = 40;
    // In the first row abcde fills the 40 pixels and the space overflows, yet it has committed the
    // word and stays in the result; fghij must not follow it.
    for (const LastLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.maxLines = c.maxLines;
        settings.rectHeight = c.rectHeight;
        load();
        bool fits = true;
        EXPECT_EQ(wrap(c.text, &fits), c.expected);
        EXPECT_FALSE(fits);
    }
}

TEST_F(RichTextLayout, CentreAlignmentKeepsWholePixels) {
    settings.rectWidth = 200;
    settings.alignment = RichTextAlignment::Center;
    load();
    // Beside a width of 99, half of the remaining 101 is 50.5, which moves up to 51; a width of
    // 100 gives 50 as it is. Text wider than the rectangle gets no negative shift.
    for (auto [width, shift] : {std::pair{99.0f, 51.0f}, {100.0f, 50.0f}, {201.0f, 0.5f}}) {
        std::vector<engine::Vec3> v{{0, 0, 0}};
        engine_.Align(v, 0, width);
        EXPECT_FLOAT_EQ(v[0].x, shift) << width;
    }
    settings.alignment = RichTextAlignment::Right;
    load();
    std::vector<engine::Vec3> v{{0, 0, 0}};
    engine_.Align(v, 0, 201);
    EXPECT_FLOAT_EQ(v[0].x, 0);
}

TEST_F(RichTextLayout, PrintsGlyphsWithStyles) {
    print(U"a b");
    EXPECT_EQ(verts.size(), 8u);  // the space has no quad
    // Corners go bottom-left, top-left, top-right, bottom-right. With the baseline at -13 the
    // glyph reaches from -13 - 3.2 = -16.2 up to -13 + 12.8 = -0.2.
    EXPECT_TRUE(engine::approx(verts[0], engine::Vec3(0, -16.2f, 0)));
    EXPECT_TRUE(engine::approx(verts[2], engine::Vec3(8, -0.2f, 0)));
    EXPECT_TRUE(engine::approx(verts[4], engine::Vec3(16, -16.2f, 0)));

    print(U"[u]a b[/u]");
    EXPECT_EQ(verts.size(), 24u);  // glyph and underline for each, the space too
    EXPECT_FLOAT_EQ(verts[4].x, 0);  // the underline spans the step
    EXPECT_FLOAT_EQ(verts[6].x, 8);
    // The alpha is cut to a whole byte step: 0.75 * 255 = 191.25 becomes 191.
    EXPECT_FLOAT_EQ(cols[4].a, std::trunc(0.75f * 255) / 255);

    print(U"[b]a");
    // Bold draws the glyph four times, half a pixel to the left, right, down and up.
    ASSERT_EQ(verts.size(), 16u);
    EXPECT_FLOAT_EQ(verts[0].x, -0.5f);
    EXPECT_FLOAT_EQ(verts[4].x, 0.5f);
    EXPECT_NEAR(verts[8].y, -16.7f, 1e-4);
    EXPECT_NEAR(verts[12].y, -15.7f, 1e-4);

    print(U"[i]a");
    EXPECT_FLOAT_EQ(verts[1].x, 3.2f);  // upper corners slanted
    EXPECT_FLOAT_EQ(verts[0].x, 0);

    print(U"[sub]a b");
    ASSERT_EQ(verts.size(), 8u);
    // A subscript shrinks to three quarters and drops by 6.4, so its lower edge is at -12.15 - 6.4
    // = -18.55.
    EXPECT_NEAR(verts[0].y, -16.2f * 0.75f - 6.4f, 1e-4);
    EXPECT_NEAR(verts[2].x, 6, 1e-4);
    EXPECT_NEAR(verts[4].x, 14, 1e-4);  // 6 for the small a, a full 8 for the space

    print(U"[ff0000]a[-]b");
    EXPECT_EQ(cols[0], engine::Color(1, 0, 0, 1));
    EXPECT_EQ(cols[4], engine::Color::white());
}

TEST_F(RichTextLayout, EmoticonsLeaveTransparentPlaceholdersAtTheirPlacements) {
    print(U"x#b#y#icon#\n#b#");
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].faceName, "b");
    EXPECT_EQ(faces[1].faceName, "icon");
    EXPECT_EQ(faces[2].faceName, "b");
    // "b" is 16 x 16 after the 8-pixel x; top = (16 - 16) / 2 + 1.
    EXPECT_EQ(faces[0].index, 4);
    EXPECT_EQ(faces[0].poses[0], engine::Vec3(8, -15, 0));
    EXPECT_EQ(faces[0].poses[2], engine::Vec3(24, 1, 0));
    // "icon" 20 x 10 with a trimmed left margin of 1, after x, b (16) and y.
    EXPECT_EQ(faces[1].poses[0].x, 33);
    EXPECT_EQ(faces[1].poses[1].y, -2);  // (10 - 16) / 2 + 1
    EXPECT_EQ(faces[2].poses[0], engine::Vec3(0, -31, 0));  // the second line
    for (const ui::FaceSyn& f : faces) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(cols[static_cast<size_t>(f.index + k)], engine::Color::clear());
            EXPECT_EQ(verts[static_cast<size_t>(f.index + k)], f.poses[static_cast<size_t>(k)]);
        }
    }

    settings.rectWidth = 200;
    settings.alignment = RichTextAlignment::Center;
    settings.fontScale = 0.5f;  // the emoticon keeps its pixel size
    load();
    print(U"#b#");
    ASSERT_EQ(faces.size(), 1u);
    // Centred in 200 pixels, a 16-pixel emoticon starts at (200 - 16) / 2 = 92; the alignment has
    // to move the recorded placement along with the vertices.
    EXPECT_EQ(faces[0].poses[0].x, 92);
    EXPECT_EQ(faces[0].poses[2].x - faces[0].poses[0].x, 16);
    EXPECT_EQ(faces[0].poses[0], verts[0]);
}

TEST_F(RichTextLayout, WithoutAFontOnlyEmoticonsPrint) {
    settings.dynamicFont = nullptr;
    load();
    print(U"ab#b#");
    // Letters make no quads and take no width without a font, but the line keeps its height of 16.
    EXPECT_EQ(verts.size(), 4u);
    EXPECT_EQ(faces.size(), 1u);
    EXPECT_EQ(engine_.CalculatePrintedSize(U"ab"), engine::Vec2(0, 16));
}

}  // namespace
