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

namespace ui {

// Values start at 1 (prescribed).
enum class ParseSymbolRet : int { None = 1, FontStyle = 2, AtlasSprite = 3 };

// How lines are placed within the rectangle's width.
enum class RichTextAlignment { Automatic, Left, Center, Right, Justified };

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
    int spacingX = 0;
    int spacingY = 0;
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

    // The emoticon record of the latest parse that wrote it.
    std::shared_ptr<AtlasSymbol> m_AtlasSymbol;

private:
    RichTextSettings m_settings;
};

}  // namespace ui
