// Fonts of the UI toolkit: `DynamicFont`, a deterministic stand-in for a rasterising font
// engine, and `UIFont`, the bitmap font that wraps one with a default size, a pixel size and a
// premultiplied-alpha flag, loaded from a descriptor under fonts/.
//
// Metrics of the stand-in, in pixels at size s:
//   advance   s / 2 (to the nearest integer) for ASCII (code points below 128), s for every
//             other character;
//   glyph     the rectangle from the pen to the pen + advance across, 0.2 s below the baseline
//             to 0.8 s above it (whitespace has an empty rectangle and only its advance);
//   line      height s; labels add their line spacing (line height = s + spacing y).
// Every code point from 32 up is present, except surrogates and code points above U+10FFFF.
// Requested glyphs take cells in the font texture (512 pixels wide, rows of s pixels); when
// a request does not fit, the texture doubles in height (up to 4096, beyond which it starts
// empty again with just the request) and the texture-rebuilt listeners run, since every
// texture rectangle handed out before is stale.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math.h"
#include "engine/resources.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace gui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// One rasterised glyph.
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    // x from the pen, y measured up from the baseline (the bottom is negative), size.
    engine::Rect vert;
    // Texture coordinates in the font texture, v up.
    engine::Rect uv;
    float advance = 0;
    // The glyph image lies rotated in the texture; the stand-in never rotates.
    bool flipped = false;
};

// UTF-8 helpers. Malformed bytes decode as U+FFFD.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t ch);
// Ideographs, kana, hangul, CJK punctuation and full-width forms: a line may break before
// and after each of them.
bool isCjk(char32_t ch);

class DynamicFont : public engine::Asset {
public:
    explicit DynamicFont(std::string name);
    ~DynamicFont() override;

    static float advanceFor(char32_t ch, int size);
    bool hasCharacter(char32_t ch) const;

    // Rasterises the characters of `text` at the size and style into the texture.
    void requestCharactersInTexture(std::string_view text, int size,
                                    FontStyle style = FontStyle::Normal);
    // The glyph, when it was requested at that size and style since the last rebuild.
    bool getCharacterInfo(char32_t ch, CharacterInfo& info, int size,
                          FontStyle style = FontStyle::Normal) const;

    const std::shared_ptr<engine::Texture2D>& texture() const { return m_texture; }
    const std::shared_ptr<engine::Material>& material() const { return m_material; }

    // Listeners run after a request that rebuilt the texture; the id removes one.
    int addTextureRebuiltListener(std::function<void(DynamicFont&)> listener);
    void removeTextureRebuiltListener(int id);
    int textureRebuildCount() const { return m_rebuilds; }
    // How often a requested glyph found no room in the texture. While neither count moved, every
    // glyph requested since is still in the texture and asking again changes nothing.
    int missedGlyphCount() const { return m_missed; }
    int glyphCount() const { return static_cast<int>(m_glyphs.size()); }

    // A requested glyph's cell in the texture, in pixels from the texture's top-left corner.
    struct GlyphCell {
        char32_t ch = 0;
        int size = 0;
        FontStyle style = FontStyle::Normal;
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::vector<GlyphCell> glyphCells() const;
    // The cells of the glyphs requested after the first `count` (of glyphCount()), in the order
    // they were requested: while the rebuild count stays, the cells before them stay where they are.
    std::vector<GlyphCell> glyphCellsSince(int count) const;

    // The process-wide font of that name, made on first use.
    static std::shared_ptr<DynamicFont> get(std::string_view name);

private:
    using Key = std::tuple<char32_t, int, int>;
    struct Cell {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The cells by key, open-addressed (a power-of-two table at most half full): it is asked
    // for every character of every label fill.
    class GlyphTable {
    public:
        const Cell* find(const Key& key) const;
        bool contains(const Key& key) const { return find(key) != nullptr; }
        // The cell of the key, added empty when missing.
        Cell& operator[](const Key& key);
        void clear();
        size_t size() const { return m_count; }
        // Every key and cell, in no order.
        std::vector<std::pair<Key, Cell>> entries() const;

    private:
        struct Slot {
            Key key;
            Cell cell;
            bool used = false;
        };
        size_t slotOf(const Key& key) const;
        std::vector<Slot> m_slots;
        size_t m_count = 0;
    };

    bool place(int width, int height, Cell& out);
    void relayout();

    std::shared_ptr<engine::Texture2D> m_texture;
    std::shared_ptr<engine::Material> m_material;
    GlyphTable m_glyphs;
    std::vector<Key> m_order;
    int m_penX = 0, m_penY = 0, m_rowHeight = 0;
    int m_rebuilds = 0;
    int m_missed = 0;
    struct Listener {
        int id;
        std::function<void(DynamicFont&)> fn;
    };
    std::vector<Listener> m_listeners;
    int m_nextListener = 1;
};

class UIAtlas;

// A font as labels name it: one that wraps a dynamic font, or a bitmap font whose glyph
// pictures lie in an atlas (its material and premultiplied alpha come from the atlas).
// Descriptor (fonts/<Name>.txt, JSON), with "dynamicFont" or "atlas":
//   {"dynamicFont": "Default", "defaultSize": 24, "pixelSize": 1, "premultipliedAlpha": false,
//    "dynamicFontStyle": 0}   (0 normal, 1 bold, 2 italic, 3 bold and italic)
//   {"atlas": "atlases/Digits", "defaultSize": 30, "pixelSize": 1}
class UIFont : public engine::Asset {
public:
    UIFont(std::string name, std::shared_ptr<DynamicFont> font, int defaultSize = 24,
           float pixelSize = 1, bool premultipliedAlpha = false,
           FontStyle dynamicStyle = FontStyle::Normal);
    UIFont(std::string name, std::shared_ptr<UIAtlas> atlas, int defaultSize, float pixelSize);

    // Cached by path; null, with a diagnostic, for a missing or malformed descriptor.
    static std::shared_ptr<UIFont> load(std::string_view path);
    static std::shared_ptr<UIFont> fromJson(std::string_view text, std::string_view path);
    static void clearCache();

    const std::shared_ptr<DynamicFont>& dynamicFont() const { return m_font; }
    bool isDynamic() const { return static_cast<bool>(m_font); }
    const std::shared_ptr<UIAtlas>& atlas() const { return m_atlas; }
    int defaultSize() const { return m_defaultSize; }
    // The style a wrapped dynamic font is drawn in.
    FontStyle dynamicStyle() const { return m_dynamicStyle; }
    float pixelSize() const { return m_pixelSize; }
    bool premultipliedAlpha() const { return m_premultiplied; }
    std::shared_ptr<engine::Material> material() const;

private:
    std::shared_ptr<DynamicFont> m_font;
    std::shared_ptr<UIAtlas> m_atlas;
    int m_defaultSize;
    float m_pixelSize;
    bool m_premultiplied;
    FontStyle m_dynamicStyle = FontStyle::Normal;
};

}  // namespace gui
