// The rich-text engine shared by every rich label: one process-wide settings block that the
// calling label loads right before each call, and the inline markup (style switches, a colour
// stack, emoticons written as a sprite name between two '#'). Texts are handled as UTF-32 so
// that indices count characters.
//
// Markup recognised at an index, first match wins: an emoticon "#name#" whose name the face
// atlas holds; "[-]" pops a colour (never the last); "[b]" "[i]" "[u]" "[s]" switch bold,
// italic, underline, strike on and "[/b]" "[/i]" "[/u]" "[/s]" off; "[sub]" and "[sup]" set the
// sub mode, "[/sub]" or "[/sup]" end it; "[rrggbb]" (hex digits of either case) pushes a colour.
// Anything else is text. There is no escape sequence: text from other players or the server
// goes through gui::escapeMarkup first.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "engine/math.h"
#include "gui/atlas.h"
#include "gui/font.h"
#include "ui/framework/layer_services.h"

namespace ui {

// UTF-32 text back to UTF-8.
std::string encodeUtf8(std::u32string_view text);

// Values start at 1, as the parser's callers expect.
enum class ParseSymbolRet : int { None = 1, FontStyle = 2, AtlasSprite = 3 };

// How lines are placed within the rectangle's width.
enum class RichTextAlignment : int { Left = 0, Center = 1, Right = 2 };

// Where the overlay draws one emoticon: its sprite, the first vertex of its transparent
// placeholder quad and the placeholder's corners (lower-left, upper-left, upper-right,
// lower-right).
struct FaceSyn {
    std::string faceName;
    int index = 0;
    std::vector<engine::Vec3> poses;
};

// The shared glyph record every glyph query overwrites: corners relative to the pen and the
// line's top, texture corners, the advance and whether the image lies rotated.
struct GlyphInfo {
    engine::Vec2 v0, v1;
    engine::Vec2 u0, u1;
    float advance = 0;
    bool rotatedUVs = false;
};

// One recognised emoticon, made anew for every lookup.
class AtlasSymbol {
public:
    // The emoticon's name; set only once the name validated.
    std::string sequence;
    // The name looked up in the atlas.
    std::string spriteName;
    // The atlas's record, when it has one.
    std::optional<gui::UISpriteData> sprite;
    int offsetX = 0;
    int width = 0;
    int height = 0;
    int advance = 0;

    // Fills the metrics from the atlas; true when the record holds a sprite. A sprite of an
    // atlas without a texture is not taken, so that a later call tries again.
    bool Validate(const gui::UIAtlas* atlas);
    bool isValid() const { return m_valid; }
    // Characters of `sequence`, computed on first use.
    int length();

private:
    bool m_valid = false;
    int m_length = 0;
};

// Every setting a rich label loads before it measures, wraps or prints.
struct RichTextSettings {
    std::shared_ptr<gui::DynamicFont> dynamicFont;
    int fontSize = 16;
    float fontScale = 1;
    float pixelDensity = 1;
    gui::FontStyle fontStyle = gui::FontStyle::Normal;
    RichTextAlignment alignment = RichTextAlignment::Left;
    engine::Color tint = engine::Color::white();
    int rectWidth = 1000000;
    int rectHeight = 1000000;
    int maxLines = 0;
    bool gradient = false;
    engine::Color gradientBottom{0.55f, 0.55f, 0.55f, 1};
    engine::Color gradientTop = engine::Color::white();
    // Whether measuring, wrapping and caret operations read markup.
    bool encoding = false;
    float spacingX = 0;
    float spacingY = 0;
    // Where emoticon names are looked up; none shows them as text.
    std::shared_ptr<gui::UIAtlas> faceAtlas;
};

class RichText : public core::Singleton<RichText> {
public:
    // Replaces every setting at once, so that no caller relies on what another label left.
    void load(const RichTextSettings& settings) { m_settings = settings; }
    const RichTextSettings& settings() const { return m_settings; }
    RichTextSettings& settings() { return m_settings; }

    // The emoticon starting at `index`: a '#' paired with the next '#' only, whose name the
    // face atlas holds.
    std::shared_ptr<AtlasSymbol> MatchSymbol(std::u32string_view text, size_t index,
                                             size_t textLength) const;
    // A validated record for a sprite name of the face atlas, or none.
    std::shared_ptr<AtlasSymbol> GetAtlasSymbol(std::string_view spriteName) const;

    // Recognises at most one markup element at `index` and applies it: the index moves past
    // a consumed element and stays on None. `colors` null consumes colour tags without effect.
    // `atlasSymbol` is written on every call (the emoticon, or empty).
    ParseSymbolRet ParseSymbol(std::u32string_view text, size_t& index,
                               std::vector<engine::Color>* colors, int& sub, bool& bold,
                               bool& italic, bool& underline, bool& strike,
                               std::shared_ptr<AtlasSymbol>& atlasSymbol) const;
    // The skipping form: no colour list, throw-away style flags.
    ParseSymbolRet ParseSymbol(std::u32string_view text, size_t& index,
                               std::shared_ptr<AtlasSymbol>& atlasSymbol) const;

    // Six hex digits from `offset` as an opaque colour; a non-hex digit counts as 15.
    static engine::Color ParseColor(std::u32string_view text, size_t offset);
    // "RRGGBB", channels to the nearest byte.
    static std::string EncodeColor(engine::Color colour);
    // The text without its tags (emoticons stay).
    std::u32string StripSymbols(std::u32string_view text) const;
    std::string StripSymbols(std::string_view utf8) const;

    // ---- layout and printing ----
    // Recomputes the derived sizes; with `request` also the baseline from the glyph of ')'
    // (else 'A', else 0).
    void Update(bool request = true);
    // Rasterises the text's characters at the final size and style.
    void Prepare(std::u32string_view text);
    // The shared glyph record for a character, or null (no font, no glyph). `prev` is not
    // used: there is no kerning.
    const GlyphInfo* GetGlyph(char32_t ch, char32_t prev);
    // The character's advance in pixels after scaling, to the nearest integer; 0 without one.
    float GetGlyphWidth(char32_t ch, char32_t prev);
    // Width and height of a text without wrapping.
    engine::Vec2 CalculatePrintedSize(std::u32string_view text);
    // Wraps the text into the rectangle and line limit; true when it fits.
    bool WrapText(std::u32string_view text, std::u32string& finalText);
    // Ends a line: a trailing space becomes the line feed.
    static void EndLine(std::u32string& builder);
    // Shifts the vertices from indexOffset on for the alignment of a line that wide.
    void Align(std::vector<engine::Vec3>& verts, size_t indexOffset, float lineWidth) const;
    // Appends the quads of an already wrapped text and gives the emoticon placements.
    std::vector<FaceSyn> Print(std::u32string_view text, std::vector<engine::Vec3>& verts,
                               std::vector<engine::Vec2>& uvs, std::vector<engine::Color>& cols);

    // ---- caret and selection ----
    // The caret stops of a wrapped text: (pen x, middle of the line) with the text index each
    // stands for, before every position and after every character of nonzero width.
    void PrintCharacterPositions(std::u32string_view text, std::vector<engine::Vec3>& verts,
                                 std::vector<int>& indices);
    // The stop nearest to the point: the smallest vertical distance first, then horizontal,
    // the earlier on a full tie; 0 for no stops.
    static int GetClosestCharacter(const std::vector<engine::Vec3>& verts, engine::Vec2 pos);
    // The caret quad at `end` (2 pixels wide) and the highlight quads of the positions
    // min(start, end) up to max(start, end); either list may be null.
    void PrintCaretAndSelection(std::u32string_view text, int start, int end,
                                std::vector<engine::Vec3>* caret,
                                std::vector<engine::Vec3>* highlight);

    int finalSize() const { return m_finalSize; }
    float finalSpacingX() const { return m_finalSpacingX; }
    float finalLineHeight() const { return m_finalLineHeight; }
    float baseline() const { return m_baseline; }

    // The emoticon record of the latest parse that wrote it.
    std::shared_ptr<AtlasSymbol> m_AtlasSymbol;

private:
    enum class MarkupAt { Glyph, Tag, Emoticon };
    // With encoding on, the markup element at `i`: a tag or an emoticon (its advance in
    // pixels) and the index after it; otherwise, or for plain text, a glyph.
    MarkupAt markupAt(std::u32string_view text, size_t i, size_t& next, int& advance) const;

    RichTextSettings m_settings;
    int m_finalSize = 16;
    float m_finalSpacingX = 0;
    float m_finalLineHeight = 16;
    float m_baseline = 0;
    GlyphInfo m_glyph;
    std::vector<engine::Color> mColors;
};

}  // namespace ui
