/*
 * Turns marked-up text into wrapped lines, and those lines into coloured glyph quads. A change
 * goes through markAsChanged to processText, which wraps the text with Layout, shrinks it or
 * resizes the box as the overflow mode asks, and keeps the lines, scale and printed size. onFill
 * later walks those kept lines and places a quad for each visible glyph. Getters that depend on
 * the box size call processIfNeeded first, so a pending change is laid out before they answer. The
 * glyphs live in a texture shared through the font, so the label asks for its characters again
 * after a rebuild and refills without a new layout.
 */
#include "gui/label.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/material.h"
#include "engine/transform.h"

namespace gui {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Stands for "no bound" on a width or height, and also caps the line limit before it is cast to
// int.
constexpr float kUnlimited = 1000000;

bool isHex(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}

// Expects a character isHex accepts; anything else falls through to the upper-case branch.
int hexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    return static_cast<int>(c - U'A') + 10;
}

// A recognised piece of markup. The length counts both brackets, so callers skip it with i +=
// length - 1 and let their loop take the last step.
struct Tag {
    size_t length = 0;  // 0: no tag here
    enum class Kind { Other, PushColor, PopColor } kind = Kind::Other;
    Color color;
};

// compare clamps the range at the end of the string, so a word cut short by the end of the text
// simply does not match.
bool matches(const std::u32string& s, size_t i, std::u32string_view word) {
    return s.compare(i, word.size(), word) == 0;
}

// The markup tag starting at s[i] == '[', if any.
Tag parseBracket(const std::u32string& s, size_t i) {
    Tag t;
    size_t close = s.find(U']', i + 1);
    // Without a closing bracket, '[' is ordinary text.
    if (close == std::u32string::npos) return t;
    size_t n = close - i - 1;  // characters between the brackets
    if (n == 1 && s[i + 1] == U'-') {
        t.length = 3;
        t.kind = Tag::Kind::PopColor;
        return t;
    }
    // Six digits give red, green and blue with alpha left at 1; eight give alpha too. "[FF8000]"
    // has n = 6, yields 1, 128/255 (about 0.5) and 0, and a length of 8.
    if (n == 6 || n == 8) {
        bool hex = true;
        for (size_t k = 0; k < n; ++k) hex = hex && isHex(s[i + 1 + k]);
        if (hex) {
            float ch[4] = {1, 1, 1, 1};
            for (size_t k = 0; k < n / 2; ++k) {
                int v = hexValue(s[i + 1 + 2 * k]) * 16 + hexValue(s[i + 2 + 2 * k]);
                ch[k] = static_cast<float>(v) / 255.0f;
            }
            t.length = n + 2;
            t.kind = Tag::Kind::PushColor;
            t.color = Color{ch[0], ch[1], ch[2], ch[3]};
            return t;
        }
    }
    // These are recognised so that they are neither measured nor drawn. Their kind stays Other,
    // which onFill skips without any effect on the style.
    static constexpr std::u32string_view kStyles[] = {
        U"[b]",   U"[/b]",   U"[i]",   U"[/i]",   U"[u]",    U"[/u]", U"[s]", U"[/s]",
        U"[sub]", U"[/sub]", U"[sup]", U"[/sup]", U"[/url]", U"[c]",  U"[/c]"};
    for (auto word : kStyles) {
        if (matches(s, i, word)) {
            t.length = word.size();
            return t;
        }
    }
    if (matches(s, i, U"[url=")) {
        // A link target ends at the first ']' and may not open another bracket.
        std::u32string_view target(s.data() + i + 5, close - i - 5);
        if (target.find(U'[') == std::u32string_view::npos) {
            t.length = close - i + 1;
            return t;
        }
    }
    return t;
}

// The markup tag starting at s[i], if any; asked of every character, so the common answer
// (no bracket) is given without a call.
inline Tag parseTag(const std::u32string& s, size_t i) {
    return s[i] == U'[' ? parseBracket(s, i) : Tag{};
}

}  // namespace

// The font settings one processing or fill works with.
struct UILabel::Layout {
    // Borrowed: the caller holds the shared pointer for as long as the Layout is used.
    const DynamicFont* font = nullptr;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    float scale = 1;
    float spacingX = 0;
    float lineHeight = 0;
    bool encoding = true;

    // Width of one character, 0 for what is not drawn.
    float width(char32_t ch) const {
        if (ch < 32 || !font->hasCharacter(ch)) return 0;
        // The scaled advance is rounded before the spacing is added: 11 at scale 0.9 is 9.9 and
        // counts as 10.
        return std::round(DynamicFont::advanceFor(ch, size) * scale) + spacingX;
    }

    // The sum includes the spacing after the last character.
    float lineWidth(const std::u32string& line) const {
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            if (encoding) {
                Tag t = parseTag(line, i);
                if (t.length) {
                    i += t.length - 1;
                    continue;
                }
            }
            w += width(line[i]);
        }
        return w;
    }

    // Wraps text into lines of at most rectWidth, at most lineLimit of them. True when all of
    // the text was placed.
    bool wrap(const std::u32string& text, float rectWidth, int lineLimit,
              std::vector<std::u32string>& lines) const {
        lines.clear();
        // With no room for a line, only empty text counts as placed.
        if (lineLimit <= 0) return text.empty();
        std::u32string cur;
        float curW = 0;
        bool visible = false;  // the current line holds a drawn character
        size_t breakAt = 0;    // where the line may be cut (0: nowhere yet)
        // Stores a line without its trailing spaces and tells whether another may follow. A
        // newline that uses up the last line therefore fails the wrap: "a\n" with a limit of 1
        // returns false.
        auto push = [&](std::u32string line) {
            while (!line.empty() && line.back() == U' ') line.pop_back();
            lines.push_back(std::move(line));
            return static_cast<int>(lines.size()) < lineLimit;
        };
        // Begins the next line with what was carried over, minus leading spaces, and measures it
        // afresh. No break point survives, since breakAt indexed the old line.
        auto restart = [&](std::u32string tail) {
            size_t lead = 0;
            while (lead < tail.size() && tail[lead] == U' ') ++lead;
            cur = tail.substr(lead);
            curW = lineWidth(cur);
            visible = curW > 0;
            breakAt = 0;
        };
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t ch = text[i];
            if (encoding) {
                Tag t = parseTag(text, i);
                if (t.length) {
                    // A tag is copied whole and adds no width, so a line is never cut inside one.
                    cur.append(text, i, t.length);
                    i += t.length - 1;
                    continue;
                }
            }
            if (ch == U'\n') {
                if (!push(cur)) return false;
                restart({});
                continue;
            }
            float w = width(ch);
            // Characters that take no width are left out of the lines altogether; a space is kept
            // even then, as it marks a break.
            if (w == 0 && ch != U' ') continue;
            bool cjk = isCjk(ch);
            // A CJK character allows a break on either side of it: here before it, and below after
            // it is added.
            if (cjk && visible) breakAt = cur.size();
            // The small margin keeps rounding in the float sum from pushing out a line that fits
            // exactly.
            if (visible && curW + w > rectWidth + 0.001f) {
                if (ch == U' ') {
                    // The space at the break is dropped.
                    if (!push(cur)) return false;
                    restart({});
                    continue;
                }
                // Cuts at the last break and carries the rest over. With characters 10 wide and a
                // width of 40, "ab cd" reaches "ab c" (40) with breakAt 3; 'd' would make 50, so
                // "ab" is stored and "c" starts the next line.
                if (breakAt > 0) {
                    std::u32string head = cur.substr(0, breakAt), tail = cur.substr(breakAt);
                    if (!push(head)) return false;
                    restart(tail);
                } else {
                    // A word with no break point inside the line is split right before this
                    // character.
                    if (!push(cur)) return false;
                    restart({});
                }
                // The carried tail can still be too long when the head was narrow. If 34 of 40
                // units move down and the new character is 10 wide, 44 is too much and the tail
                // gets its own line.
                if (visible && curW + w > rectWidth + 0.001f) {
                    if (!push(cur)) return false;
                    restart({});
                }
            }
            // Reached even by a character wider than the whole width, because the check above
            // needs something visible on the line. Each line thus takes at least one and the loop
            // moves on.
            cur.push_back(ch);
            curW += w;
            if (ch == U' ') {
                // Leading spaces give no break point, as a cut there would leave an empty line.
                if (visible) breakAt = cur.size();
            } else {
                visible = true;
                if (cjk) breakAt = cur.size();
            }
        }
        // Empty text still gives one empty line.
        if (!cur.empty() || lines.empty()) {
            while (!cur.empty() && cur.back() == U' ') cur.pop_back();
            lines.push_back(cur);
        }
        return static_cast<int>(lines.size()) <= lineLimit;
    }
};

UILabel::UILabel() = default;

UILabel::~UILabel() {
    if (m_listening) m_listening->removeTextureRebuiltListener(m_listenerId);
}

// Removes recognised tags whatever the encoding switch says; brackets that form no tag stay in the
// result.
std::string UILabel::stripTags(std::string_view text) {
    std::u32string s = decodeUtf8(text);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        Tag t = parseTag(s, i);
        if (t.length) {
            i += t.length - 1;
            continue;
        }
        appendUtf8(out, s[i]);
    }
    return out;
}

void UILabel::setText(std::string text) {
    setChanged(m_text, std::move(text));
}

void UILabel::setFont(std::shared_ptr<UIFont> font) {
    if (font == m_font) return;
    m_font = std::move(font);
    // A label that is not active and enabled does not register here; onInit registers with the
    // font set by then.
    if (isActiveAndEnabled()) listenTo(trueTypeFont());
    markAsChanged();
}

void UILabel::setFontPath(std::string_view path) {
    setFont(path.empty() ? nullptr : UIFont::load(path));
}

std::shared_ptr<DynamicFont> UILabel::trueTypeFont() const {
    return m_font ? m_font->dynamicFont() : nullptr;
}

void UILabel::setTrueTypeFont(std::shared_ptr<DynamicFont> font) {
    if (!font) {
        setFont(nullptr);
        return;
    }
    // The name is read before the pointer is moved into the new UIFont.
    std::string name = font->name();
    setFont(std::make_shared<UIFont>(name, std::move(font), m_fontSize));
}

void UILabel::setFontSize(int size) {
    // Zero is allowed: request then asks for nothing and processText produces no lines.
    size = std::clamp(size, 0, 256);
    setChanged(m_fontSize, size);
}

void UILabel::setFontStyle(FontStyle style) {
    setChanged(m_fontStyle, style);
}

void UILabel::setSpacing(int x, int y) {
    if (x == m_spacingX && y == m_spacingY) return;
    m_spacingX = x;
    m_spacingY = y;
    markAsChanged();
}

void UILabel::setOverflowMethod(Overflow overflow) {
    setChanged(m_overflow, overflow);
}

void UILabel::setOverflowWidth(int width) {
    // Zero means no width limit for ResizeFreely.
    width = std::max(width, 0);
    setChanged(m_overflowWidth, width);
}

void UILabel::setMaxLineCount(int count) {
    // Zero means no limit on the number of lines.
    count = std::max(count, 0);
    setChanged(m_maxLineCount, count);
}

void UILabel::setAlignment(Alignment alignment) {
    setChanged(m_alignment, alignment);
}

// Automatic follows the pivot: 0 gives Left, 0.5 Center and 1 Right, with the borders at a quarter
// and three quarters.
UILabel::Alignment UILabel::effectiveAlignment() const {
    if (m_alignment != Alignment::Automatic) return m_alignment;
    float px = pivotOffset().x;
    if (px < 0.25f) return Alignment::Left;
    if (px > 0.75f) return Alignment::Right;
    return Alignment::Center;
}

void UILabel::setSupportEncoding(bool encoding) {
    setChanged(m_encoding, encoding);
}

// In unscaled units, so users multiply it by the current scale: size 20 with spacingY 4 gives 24.
float UILabel::lineHeight() const {
    return static_cast<float>(m_fontSize + m_spacingY);
}

void UILabel::request() const {
    auto f = trueTypeFont();
    if (!f || m_fontSize <= 0) return;
    const int rebuilds = f->textureRebuildCount(), missed = f->missedGlyphCount();
    Requested& last = m_requested;
    // The font's rebuild and miss counts are part of the key, so a rebuild set off by another user
    // of the font makes this label ask again even though its own text is the same.
    if (last.font == f && last.size == m_fontSize && last.style == m_fontStyle &&
        last.rebuilds == rebuilds && last.missed == missed && last.text == m_text) {
        return;
    }
    f->requestCharactersInTexture(stripTags(m_text), m_fontSize, m_fontStyle);
    // onFill takes the baseline from this glyph, so it must be present even if the text has none.
    f->requestCharactersInTexture(")", m_fontSize, m_fontStyle);
    // A request that rebuilt the texture may have dropped glyphs of this one; one that missed
    // a glyph would try again. Either is asked for again next time.
    if (f->textureRebuildCount() == rebuilds && f->missedGlyphCount() == missed) {
        last = Requested{f, m_text, m_fontSize, m_fontStyle, rebuilds, missed};
    } else {
        // A null font can never equal f here, which forces the request next time.
        last.font = nullptr;
    }
}

void UILabel::processText() {
    m_shouldBeProcessed = false;
    auto font = trueTypeFont();
    if (!font) return;
    // While this is set, processIfNeeded and markAsChanged do not start a nested run.
    m_processing = true;
    request();
    bool resizeFreely = m_overflow == Overflow::ResizeFreely;
    bool resizeH = resizeFreely || m_overflow == Overflow::ResizeHeight;
    // The width the text wraps in. ResizeFreely ignores the current width, since that is a result
    // of the layout, and uses the overflow width or no bound.
    float rectW = resizeFreely
                      ? (m_overflowWidth > 0 ? static_cast<float>(m_overflowWidth) : kUnlimited)
                      : static_cast<float>(m_width);
    float rectH = resizeH ? kUnlimited : static_cast<float>(m_height);
    auto even = [](int v) { return (v & 1) ? v + 1 : v; };
    // Writes the printed size into the box for the modes that resize. A printed width of 30.6
    // rounds to 31 and becomes 32, unless the minimum is larger.
    auto takePrintedSize = [&] {
        if (resizeFreely) {
            m_width = even(std::max(minWidth(), static_cast<int>(std::lround(m_printed.x))));
            m_height = even(std::max(minHeight(), static_cast<int>(std::lround(m_printed.y))));
        } else if (m_overflow == Overflow::ResizeHeight) {
            m_height = even(std::max(minHeight(), static_cast<int>(std::lround(m_printed.y))));
        }
    };

    // A label marked changed for its colour, depth or position wraps the same text in the same
    // box: the last layout stands and only the fill runs again.
    if (m_laidOutKnown && m_laidOut.font == font.get() && m_laidOut.fontSize == m_fontSize &&
        m_laidOut.rectWidth == rectW && m_laidOut.rectHeight == rectH &&
        m_laidOut.spacingX == m_spacingX && m_laidOut.spacingY == m_spacingY &&
        m_laidOut.maxLineCount == m_maxLineCount && m_laidOut.overflow == m_overflow &&
        m_laidOut.encoding == m_encoding && m_laidOut.text == m_text) {
        // A dimension taken from the text is not among the compared inputs, so one set from
        // elsewhere since the last layout is put back here.
        takePrintedSize();
        m_processing = false;
        UIWidget::markAsChanged();
        return;
    }
    // The font style is not recorded because Layout measures by character and size alone. A new
    // field that affects wrapping must be added here and to the comparison above, or stale lines
    // would be reused.
    m_laidOut = LayoutInputs{m_text,      font.get(),  m_fontSize,     rectW,      rectH,
                             m_spacingX,  m_spacingY,  m_maxLineCount, m_overflow, m_encoding};
    m_laidOutKnown = true;

    m_scale = 1;
    m_fits = true;
    std::vector<std::u32string> lines;
    std::u32string text = decodeUtf8(m_text);

    Layout lay;
    lay.font = font.get();
    lay.size = m_fontSize;
    lay.style = m_fontStyle;
    lay.encoding = m_encoding;
    if (m_fontSize < 1 || rectW < 1 || rectH < 0) {
        lines.clear();
        m_fits = text.empty();
    } else {
        // Tries the full size, then two units less each time, until the text fits; modes other
        // than ShrinkContent stop after the first pass. Size 20 goes 20, 18 and so on down to 2.
        // Only the scale changes (18/20 = 0.9): glyphs are still requested at the full size.
        for (int p = m_fontSize;; p -= 2) {
            lay.scale = static_cast<float>(p) / static_cast<float>(m_fontSize);
            lay.spacingX = m_spacingX * lay.scale;
            lay.lineHeight = lineHeight() * lay.scale;
            float height = rectH;
            if (m_maxLineCount > 0) height = std::min(height, lay.lineHeight * m_maxLineCount);
            float limitF = lay.lineHeight >= 1 ? height / lay.lineHeight : 0;
            if (m_maxLineCount > 0) limitF = std::min(limitF, static_cast<float>(m_maxLineCount));
            // Whole lines that fit the height. For a height of 60, size 20 and spacingY 4, 60/24 =
            // 2.5 allows 2 lines; at p = 16 the line height is 19.2 and 3.125 allows 3. The 0.01
            // saves a quotient that falls just short of a whole number.
            int limit = static_cast<int>(std::min(limitF, kUnlimited) + 0.01f);
            m_fits = lay.wrap(text, rectW, limit, lines);
            m_scale = lay.scale;
            if (m_fits || m_overflow != Overflow::ShrinkContent || p - 2 < 1) break;
        }
    }

    // When the text did not fit, lines holds just those placed before the limit, so the rest is
    // not drawn. The UTF-32 copy is what onFill walks; the UTF-8 one serves processedText.
    m_processed32.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) m_processed32.push_back(U'\n');
        m_processed32 += lines[i];
    }
    m_processed.clear();
    for (char32_t c : m_processed32) appendUtf8(m_processed, c);

    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, lay.lineWidth(l));
    // Empty text wrapped to one empty line, which must not count as a line of height.
    bool empty = m_text.empty();
    m_printed = empty ? Vec2{} : Vec2{widest, lay.lineHeight * static_cast<float>(lines.size())};

    takePrintedSize();
    m_processing = false;
    // Names the base version because the label's own override would start processing again.
    UIWidget::markAsChanged();
}

// Lets const getters bring the layout up to date; this can change the label's width and height.
void UILabel::processIfNeeded() const {
    if (m_shouldBeProcessed && !m_processing) const_cast<UILabel*>(this)->processText();
}

const std::string& UILabel::processedText() {
    processIfNeeded();
    return m_processed;
}

Vec2 UILabel::printedSize() {
    processIfNeeded();
    return m_printed;
}

// A dimension the text decides is reported as anchored, just like one set by anchors.
bool UILabel::isAnchoredHorizontally() const {
    return UIWidget::isAnchoredHorizontally() || m_overflow == Overflow::ResizeFreely;
}

bool UILabel::isAnchoredVertically() const {
    return UIWidget::isAnchoredVertically() || m_overflow == Overflow::ResizeFreely ||
           m_overflow == Overflow::ResizeHeight;
}

// Processing comes first here and in the other geometry getters below, because it may resize the
// box they are computed from.
Corners UILabel::localCorners() const {
    processIfNeeded();
    return UIWidget::localCorners();
}

Corners UILabel::worldCorners() const {
    processIfNeeded();
    return UIWidget::worldCorners();
}

Corners UILabel::getSides(const engine::Transform* relativeTo) const {
    processIfNeeded();
    return UIWidget::getSides(relativeTo);
}

// Drops the font listener; onInit registers it again.
void UILabel::onDisable() {
    listenTo(nullptr);
    UIWidget::onDisable();
}

Vec2 UILabel::localSize() const {
    processIfNeeded();
    return UIWidget::localSize();
}

Vec4 UILabel::drawingDimensions() const {
    processIfNeeded();
    return UIWidget::drawingDimensions();
}

// A material set on the label itself wins over the font's.
std::shared_ptr<engine::Material> UILabel::material() const {
    if (m_material) return m_material;
    return m_font ? m_font->material() : nullptr;
}

void UILabel::setMaterial(std::shared_ptr<engine::Material> material) {
    if (material == m_material) return;
    m_material = std::move(material);
    // The base call is enough: a material does not affect wrapping, so only the widget needs
    // refreshing.
    UIWidget::markAsChanged();
}

void UILabel::markAsChanged() {
    // If this happens during processing, the flag stays set and the next processIfNeeded runs the
    // layout again.
    m_shouldBeProcessed = true;
    // Processing at once keeps width and height current for whoever reads them next.
    if (!m_processing && m_font) processText();
    UIWidget::markAsChanged();
}

// Grows the box where the printed text is larger and never shrinks it below what the base chose.
// ResizeFreely has already taken its size from the text.
void UILabel::makePixelPerfect() {
    UIWidget::makePixelPerfect();
    if (!m_font) return;
    processIfNeeded();
    if (m_overflow == Overflow::ResizeFreely) return;
    int w = std::max(m_width, static_cast<int>(std::lround(m_printed.x)));
    int h = std::max(m_height, static_cast<int>(std::lround(m_printed.y)));
    setDimensions(w, h);
}

void UILabel::onInit() {
    UIWidget::onInit();
    listenTo(trueTypeFont());
}

// Anchors on opposite sides fix a dimension that the text would otherwise decide, so the label
// shrinks its text instead. The stored mode itself changes, and clearing the anchors does not
// bring the old one back.
void UILabel::onAnchor() {
    if ((m_overflow == Overflow::ResizeHeight && m_topAnchor.isSet() && m_bottomAnchor.isSet()) ||
        (m_overflow == Overflow::ResizeFreely && m_leftAnchor.isSet() && m_rightAnchor.isSet() &&
         m_topAnchor.isSet() && m_bottomAnchor.isSet())) {
        m_overflow = Overflow::ShrinkContent;
    }
    UIWidget::onAnchor();
}

// Keeps at most one registration. The old one is removed before m_listening changes, since the id
// belongs to that font.
void UILabel::listenTo(const std::shared_ptr<DynamicFont>& font) {
    if (font == m_listening) return;
    if (m_listening) m_listening->removeTextureRebuiltListener(m_listenerId);
    m_listening = font;
    m_listenerId = 0;
    if (font) {
        engine::Ref<UILabel> self(this);
        // Only a refill: the texture rectangles moved, the layout did not.
        m_listenerId = font->addTextureRebuiltListener([self](DynamicFont&) {
            if (UILabel* l = self.get()) l->UIWidget::markAsChanged();
        });
    }
}

void UILabel::onFill(std::vector<Vec3>& verts, std::vector<Vec2>& uvs, std::vector<Color>& cols) {
    auto font = trueTypeFont();
    if (!font) return;
    processIfNeeded();
    // The texture may have been rebuilt since the layout; when nothing changed this returns early.
    request();
    Layout lay;
    lay.font = font.get();
    lay.size = m_fontSize;
    lay.style = m_fontStyle;
    lay.encoding = m_encoding;
    lay.scale = m_scale;
    lay.spacingX = m_spacingX * m_scale;
    lay.lineHeight = lineHeight() * m_scale;

    // The reference glyph's top is the line's top; glyphs hang from it.
    CharacterInfo ref;
    // Used when the font cannot supply the reference glyph.
    float baseline = 0.8f * m_fontSize;
    if (font->getCharacterInfo(U')', ref, m_fontSize, m_fontStyle)) {
        baseline = ref.vert.y + ref.vert.height;
    }

    Color tint = drawingColor(m_font->premultipliedAlpha());
    // The white entry at the bottom is never popped, so a surplus "[-]" does no harm and untagged
    // text keeps the plain tint.
    std::vector<Color> stack{Color::white()};
    Alignment align = effectiveAlignment();
    float rectW = static_cast<float>(m_width);
    // The buffers may already hold vertices; only those from here on are moved.
    size_t first = verts.size();
    size_t lineStart = first;
    float pen = 0, lineOffset = 0;

    // Shifts the vertices added since lineStart. A line wider than the box gets no shift and stays
    // at the left edge.
    auto alignLine = [&](float lineWidth) {
        float shift = 0;
        if (align == Alignment::Right) {
            shift = std::max(rectW - lineWidth, 0.0f);
        } else if (align == Alignment::Center) {
            shift = std::max((rectW - lineWidth) * 0.5f, 0.0f);
            long a = std::lround(rectW - lineWidth), b = std::lround(rectW);
            if (((a ^ b) & 1) != 0) shift += 0.5f / m_scale;
        }
        if (shift != 0) {
            for (size_t k = lineStart; k < verts.size(); ++k) verts[k].x += shift;
        }
    };

    const std::u32string& s = m_processed32;
    CharacterInfo g;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t ch = s[i];
        if (ch == U'\n') {
            // The pen has already passed the spacing after the last character, which must not
            // count towards the alignment.
            alignLine(pen - lay.spacingX);
            lineStart = verts.size();
            pen = 0;
            lineOffset += lay.lineHeight;
            continue;
        }
        if (ch < 32) continue;
        Tag t = parseTag(s, i);
        if (t.length) {
            // Colours apply whatever the encoding switch says; it only decides measuring.
            if (t.kind == Tag::Kind::PushColor) stack.push_back(t.color);
            if (t.kind == Tag::Kind::PopColor && stack.size() > 1) stack.pop_back();
            i += t.length - 1;
            continue;
        }
        if (!font->getCharacterInfo(ch, g, m_fontSize, m_fontStyle)) continue;
        float advance = std::round(g.advance * m_scale);
        // A glyph without area, such as a space, adds no quad but still moves the pen.
        if (g.vert.width > 0 && g.vert.height > 0) {
            float x0 = pen + g.vert.x * m_scale, x1 = x0 + g.vert.width * m_scale;
            float y0 = (g.vert.y - baseline) * m_scale - lineOffset;
            float y1 = (g.vert.y + g.vert.height - baseline) * m_scale - lineOffset;
            Color c = tint * stack.back();
            // The corners run bottom left, top left, top right, bottom right. The texture
            // coordinates below must keep this order, and each list grows by four so that they
            // stay equal in length.
            verts.emplace_back(x0, y0, 0.0f);
            verts.emplace_back(x0, y1, 0.0f);
            verts.emplace_back(x1, y1, 0.0f);
            verts.emplace_back(x1, y0, 0.0f);
            const engine::Rect& u = g.uv;
            // A flipped glyph lies turned in the texture, so going up its left edge moves along u
            // instead of v.
            if (g.flipped) {
                uvs.emplace_back(u.x, u.y);
                uvs.emplace_back(u.xMax(), u.y);
                uvs.emplace_back(u.xMax(), u.yMax());
                uvs.emplace_back(u.x, u.yMax());
            } else {
                uvs.emplace_back(u.x, u.y);
                uvs.emplace_back(u.x, u.yMax());
                uvs.emplace_back(u.xMax(), u.yMax());
                uvs.emplace_back(u.xMax(), u.y);
            }
            for (int k = 0; k < 4; ++k) cols.push_back(c);
        }
        pen += advance + lay.spacingX;
    }
    // The last line has no newline after it to trigger its alignment.
    alignLine(pen - lay.spacingX);

    Vec2 po = pivotOffset();
    float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    // Moves the text from the box's top left corner to its place around the pivot, in whole units.
    // Vertically the sum comes to (1 - po.y) times the printed height: for h = 60, 24 printed and
    // po.y = 0.5, 30 - 18 = 12 centres the block on the pivot.
    float dx = std::nearbyint(engine::lerp(0, -w, po.x));
    float dy = std::nearbyint(engine::lerp(h, 0, po.y) + engine::lerp(m_printed.y - h, 0, po.y));
    for (size_t k = first; k < verts.size(); ++k) {
        verts[k].x += dx;
        verts[k].y += dy;
    }
}

void UILabel::describe(engine::Fields& f) {
    UIWidget::describe(f);
    // Checks a number before it is cast to an enum, so an unknown value throws and never reaches
    // the label.
    auto range = [](int v, int hi, const char* what) {
        if (v < 0 || v > hi) {
            throw nlohmann::json::other_error::create(501, std::string(what) + " out of range",
                                                      static_cast<nlohmann::json*>(nullptr));
        }
    };
    f.property<UILabel, std::string>(
        "font",
        [](const UILabel& l) { return l.m_font ? l.m_font->resourcePath() : std::string(); },
        [](UILabel& l, std::string path) { l.setFontPath(path); });
    f.property<UILabel, std::string>(
        "text", [](const UILabel& l) { return l.m_text; },
        [](UILabel& l, std::string t) { l.setText(std::move(t)); });
    // Written values go through the setters and get their clamping too: a fontSize of 300 becomes
    // 256.
    f.property<UILabel, int>(
        "fontSize", [](const UILabel& l) { return l.m_fontSize; },
        [](UILabel& l, int v) { l.setFontSize(v); });
    f.property<UILabel, int>(
        "fontStyle", [](const UILabel& l) { return static_cast<int>(l.m_fontStyle); },
        [range](UILabel& l, int v) {
            range(v, 3, "fontStyle");
            l.setFontStyle(static_cast<FontStyle>(v));
        });
    f.property<UILabel, int>(
        "spacingX", [](const UILabel& l) { return l.m_spacingX; },
        [](UILabel& l, int v) { l.setSpacingX(v); });
    f.property<UILabel, int>(
        "spacingY", [](const UILabel& l) { return l.m_spacingY; },
        [](UILabel& l, int v) { l.setSpacingY(v); });
    f.property<UILabel, int>(
        "overflow", [](const UILabel& l) { return static_cast<int>(l.m_overflow); },
        [range](UILabel& l, int v) {
            range(v, 3, "overflow");
            l.setOverflowMethod(static_cast<Overflow>(v));
        });
    f.property<UILabel, int>(
        "overflowWidth", [](const UILabel& l) { return l.m_overflowWidth; },
        [](UILabel& l, int v) { l.setOverflowWidth(v); });
    f.property<UILabel, int>(
        "maxLineCount", [](const UILabel& l) { return l.m_maxLineCount; },
        [](UILabel& l, int v) { l.setMaxLineCount(v); });
    f.property<UILabel, int>(
        "alignment", [](const UILabel& l) { return static_cast<int>(l.m_alignment); },
        [range](UILabel& l, int v) {
            range(v, 3, "alignment");
            l.setAlignment(static_cast<Alignment>(v));
        });
    f.property<UILabel, bool>(
        "supportEncoding", [](const UILabel& l) { return l.m_encoding; },
        [](UILabel& l, bool v) { l.setSupportEncoding(v); });
}

}  // namespace gui
