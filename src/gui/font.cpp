/*
 * Provides glyph cells in a texture that grows on demand, and font assets that draw through either
 * such a texture or a sprite atlas. Text is first passed to requestCharactersInTexture, which
 * gives each new character, size and style a cell; getCharacterInfo then only looks cells up. When
 * the texture is resized, earlier uvs no longer hold, and the listeners are told once the request
 * is finished. UIFont objects are built from JSON descriptors. Dynamic fonts are shared by name
 * and UIFonts by path, in two separate process-wide maps.
 */
#include "gui/font.h"

#include "engine/utf8.h"
#include "gui/layer_services.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/safe_call.h"
#include "gui/atlas.h"

namespace gui {

namespace {

// The width is fixed and only the height grows, by doubling: 128, 256, 512, 1024, 2048, 4096.
constexpr int kTextureWidth = 512;
constexpr int kInitialHeight = 128;
constexpr int kMaxHeight = 4096;

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    return engine::utf8::decodeReplacing(text);
}

void appendUtf8(std::string& out, char32_t ch) {
    engine::utf8::append(out, ch);
}

// The ranges take in more than ideographs: kana lie in the first, Hangul syllables in the second,
// and full-width and half-width forms in the fourth.
bool isCjk(char32_t ch) {
    return (ch >= 0x2E80 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) ||
           (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFF00 && ch <= 0xFFEF) ||
           (ch >= 0x20000 && ch <= 0x2FFFF);
}

// ---- DynamicFont ----

DynamicFont::DynamicFont(std::string name) : engine::Asset(name) {
    // The material holds the same texture object that is later resized in place, so it need not be
    // set again when the texture grows.
    m_texture = std::make_shared<engine::Texture2D>(kTextureWidth, kInitialHeight);
    m_texture->setName("Font Texture " + name);
    m_material =
        std::make_shared<engine::Material>(engine::Shader::find("Unlit/Transparent Colored"));
    m_material->setName(name);
    m_material->setMainTexture(m_texture);
}

DynamicFont::~DynamicFont() = default;

// ASCII takes half the size, rounded with halves going up, and everything else the full size: at
// size 25, 'A' advances 13 and any character from 128 on advances 25. The cell width is derived
// from this too.
float DynamicFont::advanceFor(char32_t ch, int size) {
    if (ch < 128) return static_cast<float>(std::lround(size * 0.5));
    return static_cast<float>(size);
}

// Control characters below the space, surrogates and values beyond Unicode's last code point get
// no cell.
bool DynamicFont::hasCharacter(char32_t ch) const {
    return ch >= 32 && ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
}

// Fills rows from left to right, each as high as its tallest cell. With cells 24 wide, 21 fit in a
// row (504 of 512) and the 22nd opens the next. The width must not exceed kTextureWidth, since a
// new row is not checked again for width.
bool DynamicFont::place(int width, int height, Cell& out) {
    if (m_penX + width > kTextureWidth) {
        m_penY += m_rowHeight;
        m_penX = 0;
        m_rowHeight = 0;
    }
    // On failure the pen may already have moved to a new row and `out` is untouched, so the caller
    // has to lay the cells out again before going on.
    if (m_penY + height > m_texture->height()) return false;
    out = {m_penX, m_penY, width, height};
    m_penX += width;
    m_rowHeight = std::max(m_rowHeight, height);
    return true;
}

// Packs the character above bit 32, the size from bit 8 and the style lowest. The slot comes from
// the product's upper half because its lower 32 bits do not depend on the character at all, so the
// glyphs of one size and style would collide there. The mask needs a slot count that is a power of
// two.
size_t DynamicFont::GlyphTable::slotOf(const Key& key) const {
    uint64_t v = (uint64_t{std::get<0>(key)} << 32) ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(std::get<1>(key))) << 8) ^
                 static_cast<uint64_t>(static_cast<uint32_t>(std::get<2>(key)));
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(v >> 32) & (m_slots.size() - 1);
}

// Probes forward from the key's slot until it meets the key or an unused slot. This ends because
// the table is kept at most half full, and no probe chain is broken because entries are never
// removed singly.
const DynamicFont::Cell* DynamicFont::GlyphTable::find(const Key& key) const {
    // With no slots the mask in slotOf would wrap around to all ones and index outside the vector.
    if (m_slots.empty()) return nullptr;
    for (size_t i = slotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& slot = m_slots[i];
        if (!slot.used) return nullptr;
        if (slot.key == key) return &slot.cell;
    }
}

// Finds the key's cell or inserts a fresh one. Growth is tested before the lookup, so even asking
// for a present key may move the slots; a returned reference must not be kept across another call.
DynamicFont::Cell& DynamicFont::GlyphTable::operator[](const Key& key) {
    // Keeps at least half of the slots free: 64 slots take 32 entries, and the next call doubles
    // them to 128. The first insertion makes 64.
    if ((m_count + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        m_count = 0;
        for (const Slot& slot : old) {
            // Slots depend on the table's size, so each entry is inserted anew. These nested calls
            // do not grow again, as the doubled table has room for them.
            if (slot.used) (*this)[slot.key] = slot.cell;
        }
    }
    for (size_t i = slotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& slot = m_slots[i];
        if (!slot.used) {
            slot.used = true;
            slot.key = key;
            slot.cell = Cell{};
            ++m_count;
            return slot.cell;
        }
        if (slot.key == key) return slot.cell;
    }
}

void DynamicFont::GlyphTable::clear() {
    m_slots.clear();
    m_count = 0;
}

// The result is in slot order, which changes with the table's size; glyphCells sorts it for that
// reason.
std::vector<std::pair<DynamicFont::Key, DynamicFont::Cell>> DynamicFont::GlyphTable::entries()
    const {
    std::vector<std::pair<Key, Cell>> out;
    out.reserve(m_count);
    for (const Slot& slot : m_slots) {
        if (slot.used) out.emplace_back(slot.key, slot.cell);
    }
    return out;
}

// Replays the placements in the order the glyphs were added, from an empty texture, keeping widths
// and heights. It relies on m_order and m_glyphs holding the same keys, since looking up a missing
// one would insert it.
void DynamicFont::relayout() {
    m_penX = m_penY = m_rowHeight = 0;
    for (const Key& k : m_order) {
        Cell& cell = m_glyphs[k];
        Cell placed;
        place(cell.width, cell.height, placed);
        cell = placed;
    }
}

// Gives a cell to each character of the text that has none at this size and style. Sizes outside 1
// to kMaxHeight are ignored.
void DynamicFont::requestCharactersInTexture(std::string_view text, int size, FontStyle style) {
    if (size <= 0 || size > kMaxHeight) return;
    bool rebuilt = false;
    // Keys this call has placed, in order, to be put back if a full texture is emptied.
    std::vector<Key> request;
    engine::utf8::forEachReplacing(text, [&](char32_t ch) {
        if (!hasCharacter(ch)) return;
        Key key{ch, size, static_cast<int>(style)};
        if (m_glyphs.contains(key)) return;
        int w = std::max(1, static_cast<int>(advanceFor(ch, size)));
        // Too wide for a row, which place cannot handle. At size 600 an ASCII letter (300 wide)
        // still gets a cell, while a full-width character does not and is not counted as missed.
        if (w > kTextureWidth) return;
        Cell cell;
        bool placed = place(w, size, cell);
        while (!placed) {
            rebuilt = true;
            // While the height can double, no glyph is dropped. The replay also takes back the row
            // step that the failed place may have made.
            if (m_texture->height() * 2 <= kMaxHeight) {
                m_texture->resize(kTextureWidth, m_texture->height() * 2);
                relayout();
            } else {
                // Full: start again with nothing but what this request needs.
                m_glyphs.clear();
                m_order.clear();
                m_texture->resize(kTextureWidth, kInitialHeight);
                m_penX = m_penY = m_rowHeight = 0;
                for (const Key& k : request) {
                    int kw = std::max(1, static_cast<int>(advanceFor(std::get<0>(k), size)));
                    m_glyphs[k] = Cell{0, 0, kw, size};
                    m_order.push_back(k);
                }
                while (m_texture->height() * 2 <= kMaxHeight) {
                    relayout();
                    if (m_penY + m_rowHeight <= m_texture->height()) break;
                    m_texture->resize(kTextureWidth, m_texture->height() * 2);
                }
                relayout();
            }
            placed = place(w, size, cell);
            // At full height with only this request's glyphs left, starting again would free
            // nothing, so the loop must end here.
            if (!placed && m_texture->height() >= kMaxHeight && m_order.size() == request.size())
                break;
        }
        // The character stays out of the table, so getCharacterInfo answers false for it.
        if (!placed) {
            ++m_missed;
            return;
        }
        // The table and the order list must change together, because relayout and glyphCellsSince
        // find their cells through both.
        m_glyphs[key] = cell;
        m_order.push_back(key);
        request.push_back(key);
    });
    // Without a resize the existing cells and their uvs still hold, so nobody needs telling.
    if (!rebuilt) return;
    ++m_rebuilds;
    // Callbacks may add or remove listeners, so the walk goes over a copy of the ids and looks
    // each one up again: a removed listener is skipped and a new one waits for the next rebuild.
    std::vector<int> ids;
    for (const auto& l : m_listeners) ids.push_back(l.id);
    for (int id : ids) {
        auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == m_listeners.end()) continue;
        // Copied, so that a callback removing its own listener does not destroy the function while
        // it runs.
        auto fn = it->fn;
        engine::safeCall(this, "font texture rebuilt", [&] { fn(*this); });
    }
}

// Never adds a glyph: the character must have been requested at the same size and style, otherwise
// the answer is false and `info` is left as it was.
bool DynamicFont::getCharacterInfo(char32_t ch, CharacterInfo& info, int size,
                                   FontStyle style) const {
    const Cell* found = m_glyphs.find(Key{ch, size, static_cast<int>(style)});
    if (found == nullptr) return false;
    const Cell& c = *found;
    // The uvs are fractions of the present size, so growth changes them: a cell 24 high at the top
    // has its lower edge at v 0.8125 in a height of 128, but at 0.90625 in 256.
    float tw = static_cast<float>(m_texture->width());
    float th = static_cast<float>(m_texture->height());
    info.index = ch;
    info.size = size;
    info.style = style;
    info.advance = advanceFor(ch, size);
    // Blanks advance the pen but get an empty rectangle, so there is nothing to draw. For other
    // characters the rectangle starts a fifth of the size below zero: at size 20 it has y -4 and
    // height 20.
    bool blank = ch == U' ' || ch == U'\t' || ch == 0x3000 || ch == 0xA0;
    info.vert = blank ? engine::Rect{0, 0, 0, 0}
                      : engine::Rect{0, -0.2f * size, info.advance, static_cast<float>(size)};
    // Cells are laid from the texture's top; v runs up.
    info.uv = engine::Rect{c.x / tw, 1 - (c.y + c.height) / th, c.width / tw, c.height / th};
    info.flipped = false;
    return true;
}

std::vector<DynamicFont::GlyphCell> DynamicFont::glyphCells() const {
    std::vector<GlyphCell> out;
    out.reserve(m_glyphs.size());
    std::vector<std::pair<Key, Cell>> sorted = m_glyphs.entries();
    // Sorted by character, then size, then style, so the listing does not depend on the hash
    // table.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, c] : sorted) {
        out.push_back({std::get<0>(key), std::get<1>(key), static_cast<FontStyle>(std::get<2>(key)),
                       c.x, c.y, c.width, c.height});
    }
    return out;
}

// Returns the cells added after the first `count`, in the order of adding, so a caller can pick up
// just the new ones. A negative count means from the start, and one past the end gives nothing.
// When a full texture is emptied the order begins anew, and an earlier count no longer marks the
// same place.
std::vector<DynamicFont::GlyphCell> DynamicFont::glyphCellsSince(int count) const {
    std::vector<GlyphCell> out;
    for (size_t i = static_cast<size_t>(std::max(count, 0)); i < m_order.size(); ++i) {
        const Key& key = m_order[i];
        const Cell* c = m_glyphs.find(key);
        if (c == nullptr) continue;
        out.push_back({std::get<0>(key), std::get<1>(key), static_cast<FontStyle>(std::get<2>(key)), c->x, c->y,
                       c->width, c->height});
    }
    return out;
}

int DynamicFont::addTextureRebuiltListener(std::function<void(DynamicFont&)> listener) {
    int id = m_nextListener++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

// An unknown id does nothing. Removal during a notification is allowed, as the walk there looks
// listeners up by id.
void DynamicFont::removeTextureRebuiltListener(int id) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [id](const Listener& l) { return l.id == id; }),
                      m_listeners.end());
}

// Any name gives a font, made on first request and held by the map from then on. The transparent
// comparison lets a string_view be looked up without building a string.
std::shared_ptr<DynamicFont> DynamicFont::get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<DynamicFont>, std::less<>> fonts;
    auto it = fonts.find(name);
    if (it != fonts.end()) return it->second;
    auto font = std::make_shared<DynamicFont>(std::string(name));
    fonts.emplace(std::string(name), font);
    return font;
}

// ---- UIFont ----

namespace {
std::map<std::string, std::shared_ptr<UIFont>, std::less<>>& fontCache() {
    static std::map<std::string, std::shared_ptr<UIFont>, std::less<>> cache;
    return cache;
}
}  // namespace

UIFont::UIFont(std::string name, std::shared_ptr<DynamicFont> font, int defaultSize,
               float pixelSize, bool premultipliedAlpha, FontStyle dynamicStyle)
    : engine::Asset(std::move(name)),
      m_font(std::move(font)),
      m_defaultSize(defaultSize),
      m_pixelSize(pixelSize),
      m_premultiplied(premultipliedAlpha),
      m_dynamicStyle(dynamicStyle) {}

// The flag is read from the member because the parameter has already been moved from; m_atlas must
// therefore be declared before m_premultiplied in the class.
UIFont::UIFont(std::string name, std::shared_ptr<UIAtlas> atlas, int defaultSize, float pixelSize)
    : engine::Asset(std::move(name)),
      m_atlas(std::move(atlas)),
      m_defaultSize(defaultSize),
      m_pixelSize(pixelSize),
      m_premultiplied(m_atlas && m_atlas->premultipliedAlpha()) {}

// A dynamic font takes precedence over an atlas; with neither, the result is null.
std::shared_ptr<engine::Material> UIFont::material() const {
    if (m_font) return m_font->material();
    return m_atlas ? m_atlas->spriteMaterial() : nullptr;
}

// Checks the fields before building anything; every failure is logged with the path and gives
// null. The result is not cached here, as load does that.
std::shared_ptr<UIFont> UIFont::fromJson(std::string_view text, std::string_view path) {
    // Exceptions are turned off for parsing, so malformed text comes back as a discarded value.
    // The reads below can still throw: value() uses its default only for a missing key, and a
    // string where a number belongs ends in the catch.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::errorf("UIFont: '{}' is not a JSON object", path);
        return nullptr;
    }
    try {
        std::string dyn = j.value("dynamicFont", std::string());
        std::string atlasPath = j.value("atlas", std::string());
        int size = j.value("defaultSize", 24);
        float pixelSize = j.value("pixelSize", 1.0f);
        bool pma = j.value("premultipliedAlpha", false);
        const int style = j.value("dynamicFontStyle", 0);
        // Checked before the number is cast to FontStyle further down.
        if (style < 0 || style > 3) {
            engine::Log::errorf("UIFont: '{}' has dynamicFontStyle {}; it must be 0 to 3", path,
                                style);
            return nullptr;
        }
        if (dyn.empty() && atlasPath.empty()) {
            engine::Log::errorf("UIFont: '{}' names no dynamicFont and no atlas", path);
            return nullptr;
        }
        if (size < 1 || size > 512 || !(pixelSize > 0)) {
            engine::Log::errorf(
                "UIFont: '{}' has defaultSize {} and pixelSize {}; sizes must be "
                "positive",
                path, size, pixelSize);
            return nullptr;
        }
        // The name is the part after the last slash, extension included: "fonts/main.json" gives
        // "main.json", and a path without a slash is used whole.
        std::string name(
            path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
        std::shared_ptr<UIFont> font;
        // When both are named, the dynamic font wins and the atlas is not loaded. An atlas font
        // takes its premultiplied flag from the atlas, not from the descriptor.
        if (!dyn.empty()) {
            font = std::make_shared<UIFont>(name, DynamicFont::get(dyn), size, pixelSize, pma,
                                            static_cast<FontStyle>(style));
        } else {
            std::shared_ptr<UIAtlas> atlas = UIAtlas::load(atlasPath);
            if (!atlas) {
                engine::Log::errorf("UIFont: '{}' names the atlas '{}', which did not load", path,
                                    atlasPath);
                return nullptr;
            }
            font = std::make_shared<UIFont>(name, std::move(atlas), size, pixelSize);
        }
        font->setResourcePath(std::string(path));
        return font;
    } catch (const nlohmann::json::exception& e) {
        engine::Log::errorf("UIFont: '{}' has a field of the wrong type: {}", path, e.what());
        return nullptr;
    }
}

// Callers with the same path share one font. Failures are not cached, so a later call tries again.
// The path is the key exactly as written, so two spellings of one file make two fonts.
std::shared_ptr<UIFont> UIFont::load(std::string_view path) {
    auto& cache = fontCache();
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    auto text = engine::Resources::loadDescriptor(path, engine::ResourceKind::Text);
    if (!text) {
        engine::Log::errorf("UIFont: no font descriptor '{}'", path);
        return nullptr;
    }
    auto font = fromJson(*text, path);
    if (font) cache.emplace(std::string(path), font);
    return font;
}

// Drops only the cache's references: a font held elsewhere lives on, but the next load of its path
// builds a new one. The map in DynamicFont::get is not touched.
void UIFont::clearCache() {
    fontCache().clear();
}

}  // namespace gui

// Back to its defaults with the rest of the layer (gui::services().reset()).
namespace {
// The constant exists only so that the hook is registered during static initialisation, before any
// font needs to have been loaded.
[[maybe_unused]] const bool kFiledFont0 =
    gui::services().onReset("gui::UIFont cache", [] { gui::UIFont::clearCache(); });
}  // namespace
