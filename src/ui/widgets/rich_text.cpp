/*
 * Recognises the inline markup of rich text and converts between colours and their six hex digits.
 * ParseSymbol first asks MatchSymbol for an emoticon, which cuts out the name between two '#' and
 * has GetAtlasSymbol validate it against the atlas; after that it tries the tags from the shortest
 * to the longest. StripSymbols runs the skipping form of the parser over a whole text. The
 * emoticon lookup reads the shared settings, so the calling label must load its own before
 * parsing.
 */
#include "ui/widgets/rich_text.h"

#include "engine/render/texture.h"
#include "ui/widgets/rounding.h"

#include <algorithm>

namespace ui {

namespace {

// Any other character counts as 15 and no error is reported, so a caller that must reject bad
// digits has to check for itself, as ParseSymbol does.
int hexValue(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
    return 15;
}

char32_t upper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Near the end of the text substr returns a shorter piece, which compares unequal. The index
// itself must not exceed the text's size, or substr throws.
bool startsWith(std::u32string_view text, size_t index, std::u32string_view tag) {
    return text.substr(index, tag.size()) == tag;
}

}  // namespace

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) gui::appendUtf8(out, c);
    return out;
}

bool AtlasSymbol::Validate(const gui::UIAtlas* atlas) {
    if (!atlas) return false;
    // Once validated, the metrics are kept and the atlas is not asked again, though a null atlas
    // still gives false.
    if (!m_valid) {
        if (spriteName.empty()) return false;
        if (const gui::UISpriteData* found = atlas->getSprite(spriteName)) {
            if (!atlas->texture()) {
                sprite.reset();
            } else {
                sprite = *found;
                offsetX = found->paddingLeft;
                width = found->width;
                height = found->height;
                // The advance includes the padding on both sides: a width of 20 with 2 on the left
                // and 3 on the right gives 25.
                advance = found->width + found->paddingLeft + found->paddingRight;
                m_valid = true;
            }
        }
    }
    return sprite.has_value();
}

int AtlasSymbol::length() {
    // Zero means not yet counted. The count is in characters rather than UTF-8 bytes, because
    // ParseSymbol adds it to an index into UTF-32 text.
    if (m_length == 0) m_length = static_cast<int>(gui::decodeUtf8(sequence).size());
    return m_length;
}

std::shared_ptr<AtlasSymbol> RichText::GetAtlasSymbol(std::string_view spriteName) const {
    if (spriteName.empty() || !m_settings.faceAtlas) return nullptr;
    auto symbol = std::make_shared<AtlasSymbol>();
    symbol->spriteName = std::string(spriteName);
    if (!symbol->Validate(m_settings.faceAtlas.get())) return nullptr;
    // length() counts this field, so it has to be filled before the record reaches ParseSymbol.
    symbol->sequence = symbol->spriteName;
    return symbol;
}

std::shared_ptr<AtlasSymbol> RichText::MatchSymbol(std::u32string_view text, size_t index,
                                                   size_t textLength) const {
    textLength = std::min(textLength, text.size());
    if (index >= textLength || text[index] != U'#') return nullptr;
    // The closing '#' must lie within textLength; one beyond it leaves the mark as plain text.
    const size_t close = text.substr(0, textLength).find(U'#', index + 1);
    if (close == std::u32string_view::npos) return nullptr;
    // For "##" the name is empty, and GetAtlasSymbol turns it down, so both signs stay text.
    return GetAtlasSymbol(encodeUtf8(text.substr(index + 1, close - index - 1)));
}

ParseSymbolRet RichText::ParseSymbol(std::u32string_view text, size_t& index,
                                     std::vector<engine::Color>* colors, int& sub, bool& bold,
                                     bool& italic, bool& underline, bool& strike,
                                     std::shared_ptr<AtlasSymbol>& atlasSymbol) const {
    const size_t length = text.size();
    atlasSymbol = MatchSymbol(text, index, length);
    if (atlasSymbol) {
        // The 2 stands for the enclosing '#' signs: "#smile#" has a name of 5 characters and moves
        // the index by 7.
        index += static_cast<size_t>(atlasSymbol->length()) + 2;
        return ParseSymbolRet::AtlasSprite;
    }
    // The shortest tag has three characters. The end test comes first because the subtraction is
    // unsigned and would wrap for an index past the end.
    if (index >= length || length - index < 3 || text[index] != U'[') return ParseSymbolRet::None;
    const size_t left = length - index;

    if (startsWith(text, index, U"[-]")) {
        // The last colour is kept as the base, so surplus "[-]" tags are consumed without emptying
        // the list.
        if (colors && colors->size() > 1) colors->pop_back();
        index += 3;
        return ParseSymbolRet::FontStyle;
    }
    struct Switch {
        std::u32string_view on, off;
        bool* flag;
    };
    const Switch switches[] = {{U"[b]", U"[/b]", &bold},
                               {U"[i]", U"[/i]", &italic},
                               {U"[u]", U"[/u]", &underline},
                               {U"[s]", U"[/s]", &strike}};
    for (const Switch& s : switches) {
        if (startsWith(text, index, s.on)) {
            *s.flag = true;
            index += 3;
            return ParseSymbolRet::FontStyle;
        }
    }
    // The tags are tried in order of length, and each of these guards ends the search once the
    // remaining text is too short for the longer ones.
    if (left < 4) return ParseSymbolRet::None;
    for (const Switch& s : switches) {
        if (startsWith(text, index, s.off)) {
            *s.flag = false;
            index += 4;
            return ParseSymbolRet::FontStyle;
        }
    }
    if (left < 5) return ParseSymbolRet::None;
    if (startsWith(text, index, U"[sub]") || startsWith(text, index, U"[sup]")) {
        // The character at offset 3 tells the two apart: 'b' in "[sub]" gives mode 1, 'p' in
        // "[sup]" gives mode 2.
        sub = text[index + 3] == U'b' ? 1 : 2;
        index += 5;
        return ParseSymbolRet::FontStyle;
    }
    if (left < 6) return ParseSymbolRet::None;
    // Either closing tag ends either mode, so the pair does not have to match.
    if (startsWith(text, index, U"[/sub]") || startsWith(text, index, U"[/sup]")) {
        sub = 0;
        index += 6;
        return ParseSymbolRet::FontStyle;
    }
    if (left >= 8 && text[index + 7] == U']') {
        // ParseColor accepts anything, so the digits are checked by encoding the colour again.
        // "[zz0000]" reads as FF0000, and since 'Z' is not 'F' the tag stays text; "[ff8000]"
        // matches after upper-casing.
        const engine::Color c = ParseColor(text, index + 1);
        const std::string encoded = EncodeColor(c);
        bool same = true;
        for (size_t i = 0; i < 6; ++i) same = same && upper(text[index + 1 + i]) == char32_t(encoded[i]);
        if (same) {
            if (colors) {
                // The tag carries no alpha, so the new colour takes that of the current top of the
                // list, or 1 when the list is empty.
                const float a = colors->empty() ? 1.0f : colors->back().a;
                colors->push_back({c.r, c.g, c.b, a});
            }
            index += 8;
            return ParseSymbolRet::FontStyle;
        }
    }
    return ParseSymbolRet::None;
}

// With a null colour list, colour tags still move the index but nothing is pushed or popped.
ParseSymbolRet RichText::ParseSymbol(std::u32string_view text, size_t& index,
                                     std::shared_ptr<AtlasSymbol>& atlasSymbol) const {
    int sub = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    return ParseSymbol(text, index, nullptr, sub, bold, italic, underline, strike, atlasSymbol);
}

engine::Color RichText::ParseColor(std::u32string_view text, size_t offset) {
    auto channel = [&](size_t at) {
        // Digits missing past the end of the text count as 15, the same as non-hex characters, so
        // no read goes out of range.
        const int high = at < text.size() ? hexValue(text[at]) : 15;
        const int low = at + 1 < text.size() ? hexValue(text[at + 1]) : 15;
        // The factor is about 1/255, which maps the byte range to 0 to 1: "80" is 128 and gives
        // about 0.502.
        return static_cast<float>(16 * high + low) * 0.003921569f;
    };
    return {channel(offset), channel(offset + 2), channel(offset + 4), 1};
}

std::string RichText::EncodeColor(engine::Color colour) {
    // The clamp keeps both digit lookups below inside the table when a channel lies outside 0 to
    // 1: 1.5 becomes 255 and is written "FF", while 0.2 becomes 51 and is written "33".
    auto byte = [](float v) { return std::clamp(roundHalfEven(v * 255.0f), 0, 255); };
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int v : {byte(colour.r), byte(colour.g), byte(colour.b)}) {
        out += kDigits[v >> 4];
        out += kDigits[v & 15];
    }
    return out;
}

std::u32string RichText::StripSymbols(std::u32string_view text) const {
    std::u32string out(text);
    for (size_t i = 0; i < out.size();) {
        // The parser is called only at '[', which is why emoticon marks, starting with '#', are
        // left in the text.
        if (out[i] == U'[') {
            // ParseSymbol moves the index it is given past the tag, so a copy is passed and the
            // difference is the number of characters to erase.
            size_t end = i;
            std::shared_ptr<AtlasSymbol> symbol;
            if (ParseSymbol(out, end, symbol) != ParseSymbolRet::None) {
                out.erase(i, end - i);
                // The index stays put after an erase because the following text has moved up to
                // it. In "[b][i]x" the second tag is then found at the same position, leaving "x".
                continue;
            }
        }
        ++i;
    }
    return out;
}

std::string RichText::StripSymbols(std::string_view utf8) const {
    return encodeUtf8(StripSymbols(gui::decodeUtf8(utf8)));
}

}  // namespace ui
