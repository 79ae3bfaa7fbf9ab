/*
 * Runs markup through the parser one element at a time and checks what a tag, an emoticon or a
 * plain character does to the index, the style flags and the colour stack. The caller owns all of
 * these and passes them in again for the next element. Other tests cover emoticon lookup, tag
 * stripping, colour codes and the escaping that keeps foreign text from being read as markup.
 */
#include "ui/widgets/rich_text.h"

#include "gui/label.h"
#include "gui/markup_escape.h"
#include "widget_fixture.h"

#include <string>
#include <vector>

namespace {

using engine::Color;
using ui::ParseSymbolRet;
using ui::RichText;

class RichTextMarkup : public widgettest::WidgetTest {
protected:
    RichTextMarkup() {
        settings.faceAtlas = atlas();
        settings.encoding = true;
        engine_.load(settings);
    }

    // The elements of a whole text as the printer reads them: a tag consumed, an emoticon by
    // name, or a glyph.
    std::vector<std::string> elements(std::u32string_view text,
                                      std::vector<Color>* colors = nullptr) {
        std::vector<std::string> out;
        int sub = 0;
        bool b = false, i = false, u = false, s = false;
        // The loop has no step of its own. ParseSymbol moves the position past a tag or an
        // emoticon but leaves it on a plain character, which the last branch must step over or the
        // loop would not end.
        for (size_t at = 0; at < text.size();) {
            std::shared_ptr<ui::AtlasSymbol> symbol;
            switch (engine_.ParseSymbol(text, at, colors, sub, b, i, u, s, symbol)) {
                // An emoticon gives a hash plus its name, so a lone hash in the result is one that
                // was read as text.
                case ParseSymbolRet::AtlasSprite: out.push_back("#" + symbol->sequence); break;
                case ParseSymbolRet::FontStyle: out.push_back("tag"); break;
                case ParseSymbolRet::None:
                    std::string glyph;
                    gui::appendUtf8(glyph, text[at++]);
                    out.push_back(glyph);
                    break;
            }
        }
        return out;
    }

    ui::RichTextSettings settings;
    RichText engine_;
};

struct ParseCase {
    const char* name;
    std::u32string text;
    ParseSymbolRet result;
    size_t advance;
    // 0 for normal text, 1 for a subscript, 2 for a superscript.
    int sub;
    bool bold, italic, underline, strike;
};

TEST_F(RichTextMarkup, OneElementAtTheIndex) {
    const ParseCase cases[] = {
        {"bold on", U"[b]x", ParseSymbolRet::FontStyle, 3, 0, true, false, false, false},
        {"italic on", U"[i]", ParseSymbolRet::FontStyle, 3, 0, false, true, false, false},
        {"underline off without on", U"[/u]", ParseSymbolRet::FontStyle, 4, 0, false, false,
         false, false},
        {"strike on", U"[s]", ParseSymbolRet::FontStyle, 3, 0, false, false, false, true},
        {"subscript", U"[sub]", ParseSymbolRet::FontStyle, 5, 1, false, false, false, false},
        {"superscript", U"[sup]", ParseSymbolRet::FontStyle, 5, 2, false, false, false, false},
        {"end of sub", U"[/sup]", ParseSymbolRet::FontStyle, 6, 0, false, false, false, false},
        {"colour either case", U"[FF00aa]", ParseSymbolRet::FontStyle, 8, 0, false, false,
         false, false},
        {"not hex", U"[ff00zz]", ParseSymbolRet::None, 0, 0, false, false, false, false},
        {"bracket and one char at the end", U"[b", ParseSymbolRet::None, 0, 0, false, false,
         false, false},
        {"unknown tag", U"[c]", ParseSymbolRet::None, 0, 0, false, false, false, false},
        {"pop", U"[-]", ParseSymbolRet::FontStyle, 3, 0, false, false, false, false},
        {"emoticon", U"#b#", ParseSymbolRet::AtlasSprite, 3, 0, false, false, false, false},
        {"unknown emoticon", U"#zz#", ParseSymbolRet::None, 0, 0, false, false, false, false},
        {"two hashes", U"##", ParseSymbolRet::None, 0, 0, false, false, false, false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        size_t index = 0;
        int sub = 0;
        bool b = false, i = false, u = false, s = false;
        // Starts filled, so a call that left the old record in place would fail the last check.
        std::shared_ptr<ui::AtlasSymbol> symbol = std::make_shared<ui::AtlasSymbol>();
        // No colour stack is passed, yet colour tags and pops are still recognised and stepped
        // over: [FF00aa] moves the index by 8 and [-] by 3.
        EXPECT_EQ(engine_.ParseSymbol(c.text, index, nullptr, sub, b, i, u, s, symbol), c.result);
        EXPECT_EQ(index, c.advance);
        EXPECT_EQ(sub, c.sub);
        EXPECT_EQ(b, c.bold);
        EXPECT_EQ(i, c.italic);
        EXPECT_EQ(u, c.underline);
        EXPECT_EQ(s, c.strike);
        // The output record is written on every call.
        EXPECT_EQ(symbol != nullptr, c.result == ParseSymbolRet::AtlasSprite);
    }
}

TEST_F(RichTextMarkup, StylesAreSwitchesAndColoursAStack) {
    // The stack grows from one entry to two at [ff0000], returns to one at the first [-] and stays
    // there at the second, which is still consumed as a tag.
    std::vector<Color> colors{Color::white()};
    EXPECT_EQ(elements(U"[sub]x[sup]y[/sub]z[ff0000]r[-][-]w", &colors),
              (std::vector<std::string>{"tag", "x", "tag", "y", "tag", "z", "tag", "r", "tag",
                                        "tag", "w"}));
    ASSERT_EQ(colors.size(), 1u);  // the second pop left the base colour
    EXPECT_EQ(colors[0], Color::white());

    // Six digits carry no alpha; with a base of 0.5 an inherited alpha can be told from a plain 1.
    colors = {Color(1, 1, 1, 0.5f)};
    size_t index = 0;
    int sub = 0;
    bool b = false, i = false, u = false, s = false;
    std::shared_ptr<ui::AtlasSymbol> symbol;
    engine_.ParseSymbol(U"[00ff80]", index, &colors, sub, b, i, u, s, symbol);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_NEAR(colors[1].r, 0, 1e-6);
    EXPECT_NEAR(colors[1].g, 1, 1e-6);
    EXPECT_NEAR(colors[1].b, 128 / 255.0, 1e-6);
    EXPECT_EQ(colors[1].a, 0.5f);  // the top's alpha
}

TEST_F(RichTextMarkup, AHashPairsWithTheNextHashOnly) {
    // The first hash pairs with the second, and "a" names no emoticon, so that hash becomes text
    // and parsing goes on one character later; the second hash then pairs with the third around
    // "b".
    EXPECT_EQ(elements(U"#a#b#"), (std::vector<std::string>{"#", "a", "#b"}));
    EXPECT_EQ(elements(U"x#icon#y"), (std::vector<std::string>{"x", "#icon", "y"}));
    auto symbol = engine_.GetAtlasSymbol("icon");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->offsetX, 1);
    EXPECT_EQ(symbol->width, 20);
    EXPECT_EQ(symbol->height, 10);
    EXPECT_EQ(symbol->advance, 24);
    EXPECT_EQ(symbol->length(), 4);

    settings.faceAtlas = nullptr;  // without an atlas every name is text
    engine_.load(settings);
    EXPECT_EQ(elements(U"#b#"), (std::vector<std::string>{"#", "b", "#"}));
}

TEST_F(RichTextMarkup, StrippingRemovesTagsAndKeepsEmoticons) {
    EXPECT_EQ(engine_.StripSymbols(std::string("[b]x[-][00ff00]y[/b]")), "xy");
    EXPECT_EQ(engine_.StripSymbols(std::string("#b#")), "#b#");
    EXPECT_EQ(engine_.StripSymbols(std::string("")), "");
    // A bracket that opens no valid tag stays: zz is not hexadecimal, and the last bracket has
    // nothing after it.
    EXPECT_EQ(engine_.StripSymbols(std::string("[ff00zz]ok[")), "[ff00zz]ok[");
}

TEST_F(RichTextMarkup, ColoursRoundTripThroughSixUpperCaseDigits) {
    // Parsing starts at 1, past the bracket, and reads digits of either case. In the next check
    // 0.5 * 255 = 127.5 is written as 80, which is 128.
    EXPECT_EQ(RichText::EncodeColor(RichText::ParseColor(U"[0a1B2c]", 1)), "0A1B2C");
    EXPECT_EQ(RichText::EncodeColor(Color(1, 0.5f, 0)), "FF8000");
    EXPECT_EQ(RichText::EncodeColor(RichText::ParseColor(U"zz", 0)), "FFFFFF");
}

// Names and chat from other players may hold markup; after escaping they show as written.
TEST_F(RichTextMarkup, EscapedHostileTextIsShownNotInterpreted) {
    const std::string hostile[] = {"[ff0000]GM[-]", "#b#", "#icon#gold", "[b][sub]x",
                                   "{#PlayerName}", "a[-]b", "普通[u]名"};
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name);
        const std::string escaped = gui::escapeMarkup(name);
        const std::u32string text = gui::decodeUtf8(escaped);
        for (const std::string& e : elements(text)) EXPECT_NE(e, "tag");
        // Covers both an emoticon and a bare hash, since elements() starts either with a hash.
        for (const std::string& e : elements(text)) EXPECT_NE(e.front(), '#');
        EXPECT_EQ(engine_.StripSymbols(escaped), escaped);
        EXPECT_EQ(gui::UILabel::stripTags(escaped), escaped);
        // Escaping a second time changes nothing, so text that passes through two escaping callers
        // reads the same.
        EXPECT_EQ(gui::escapeMarkup(escaped), escaped);
        // Same number of characters: one look-alike for each markup character.
        EXPECT_EQ(text.size(), gui::decodeUtf8(name).size());
    }
    // Only the opening bracket and the hash are replaced. The literal is split after \x85 because
    // the letter b would otherwise be read as one more hex digit of that escape.
    EXPECT_EQ(gui::escapeMarkup("[b]#x#"), "\xE2\x81\x85" "b]\xE2\x99\xAFx\xE2\x99\xAF");
    EXPECT_EQ(gui::escapeMarkup("plain name"), "plain name");
}

}  // namespace
