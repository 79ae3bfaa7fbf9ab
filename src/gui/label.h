// Text widgets: `UILabel` wraps, sizes and prints a text with inline markup in a font.
//
// Markup (when supportEncoding is on): "[rrggbb]" or "[rrggbbaa]" pushes a colour that
// multiplies the label's colour, "[-]" pops it; "[b]", "[i]", "[u]", "[s]", "[sub]", "[sup]",
// "[c]", "[url=...]" and their closing forms are recognised and skipped (they have no width
// and change nothing here). Any other bracket is plain text.
//
// Measuring, under the font's advances (see font.h) times the shrink scale:
//   a character takes its advance (rounded) + spacing x; a line's width includes the spacing
//   after its last character; a text of n lines is n * (font size + spacing y) high.
// Wrapping at a width breaks after spaces (dropping the space at the break) and before and
// after CJK characters; a word longer than the line breaks at the character that does not fit.
// Line feeds always break. Lines beyond the height (clamp, shrink) or the line count are
// dropped.
//
// Overflow: shrink content tries the font size, then 2 smaller and so on (scaling the glyphs)
// until the text fits; clamp content cuts what does not fit; resize height wraps at the width
// and takes the printed height; resize freely wraps only at overflowWidth (when above 0) and
// takes the printed width and height. Sizes a label takes are the printed ones rounded to the
// nearest integer, at least the minimum size, and made even by adding 1.
//
// Placement: the first line's top lies at the rectangle's top for top pivots, the last line's
// bottom at its bottom for bottom pivots, the block is centred for middle pivots; lines are
// aligned left, centred or right within the width.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/font.h"
#include "gui/input_label.h"
#include "gui/widget.h"

namespace gui {

// As an input field's label it shows the field's text and lays out no caret.
class UILabel : public UIInputLabel {
public:
    enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
    enum class Alignment { Automatic, Left, Center, Right };

    UILabel();
    ~UILabel() override;

    // ---- content and font ----
    const std::string& text() const { return m_text; }
    std::string shownText() const override { return m_text; }
    // Processes at once, so width and height are current on return.
    void setText(std::string text);
    const std::shared_ptr<UIFont>& font() const { return m_font; }
    void setFont(std::shared_ptr<UIFont> font);
    // Loads the font by path (fonts/<Name>); a missing one leaves none (diagnostic logged).
    void setFontPath(std::string_view path);
    // The dynamic font glyphs come from.
    std::shared_ptr<DynamicFont> trueTypeFont() const;
    // Uses a dynamic font directly, wrapped in a font of this label's size.
    void setTrueTypeFont(std::shared_ptr<DynamicFont> font);

    int fontSize() const { return m_fontSize; }
    // Clamped to 0..256.
    void setFontSize(int size);
    FontStyle fontStyle() const { return m_fontStyle; }
    void setFontStyle(FontStyle style);
    int spacingX() const { return m_spacingX; }
    int spacingY() const { return m_spacingY; }
    void setSpacing(int x, int y);
    void setSpacingX(int x) { setSpacing(x, m_spacingY); }
    void setSpacingY(int y) { setSpacing(m_spacingX, y); }
    Overflow overflowMethod() const { return m_overflow; }
    void setOverflowMethod(Overflow overflow);
    // The maximum width of a resize-freely label; 0 for none.
    int overflowWidth() const { return m_overflowWidth; }
    void setOverflowWidth(int width);
    // 0: no limit.
    int maxLineCount() const { return m_maxLineCount; }
    void setMaxLineCount(int count);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    // The alignment in effect: Automatic follows the pivot's column.
    Alignment effectiveAlignment() const;
    bool supportEncoding() const { return m_encoding; }
    void setSupportEncoding(bool encoding);

    // ---- results of processing ----
    // Wraps and sizes the text now.
    void processText();
    // The wrapped text (line feeds where it wraps, markup kept).
    const std::string& processedText();
    engine::Vec2 printedSize();
    // The shrink factor of the last processing (1 unless shrink content had to shrink).
    float fontScale() const { return m_scale; }
    // Whether the whole text fitted in the last processing.
    bool fits() const { return m_fits; }

    // The text without markup.
    static std::string stripTags(std::string_view text);

    // ---- overrides ----
    bool isAnchoredHorizontally() const override;
    bool isAnchoredVertically() const override;
    Corners localCorners() const override;
    Corners worldCorners() const override;
    Corners getSides(const engine::Transform* relativeTo) const override;
    void onDisable() override;
    engine::Vec2 localSize() const override;
    engine::Vec4 drawingDimensions() const override;
    std::shared_ptr<engine::Material> material() const override;
    void setMaterial(std::shared_ptr<engine::Material> material) override;
    void markAsChanged() override;
    void makePixelPerfect() override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    void setInputText(std::string text) override { setText(std::move(text)); }

    static void describe(engine::Fields& f);

protected:
    void onInit() override;
    void onAnchor() override;

private:
    struct Layout;
    void processIfNeeded() const;
    void listenTo(const std::shared_ptr<DynamicFont>& font);
    void request() const;
    float lineHeight() const;

    std::string m_text;
    std::shared_ptr<UIFont> m_font;
    std::shared_ptr<engine::Material> m_material;
    int m_fontSize = 24;
    FontStyle m_fontStyle = FontStyle::Normal;
    int m_spacingX = 0;
    int m_spacingY = 0;
    Overflow m_overflow = Overflow::ShrinkContent;
    int m_overflowWidth = 0;
    int m_maxLineCount = 0;
    Alignment m_alignment = Alignment::Automatic;
    bool m_encoding = true;

    // Everything the wrapping and sizing of processText read. While a new processing would
    // read the same, the lines, printed size, scale and fit of the last one stand.
    struct LayoutInputs {
        std::string text;
        const DynamicFont* font = nullptr;
        int fontSize = 0;
        float rectWidth = 0;
        float rectHeight = 0;
        int spacingX = 0;
        int spacingY = 0;
        int maxLineCount = 0;
        Overflow overflow = Overflow::ShrinkContent;
        bool encoding = true;
    };
    LayoutInputs m_laidOut;
    bool m_laidOutKnown = false;
    // The last glyph request that left all its glyphs in the font's texture (the font's
    // rebuild and miss counts did not move during it): asking for the same again does nothing.
    struct Requested {
        std::shared_ptr<DynamicFont> font;
        std::string text;
        int size = 0;
        FontStyle style = FontStyle::Normal;
        int rebuilds = 0;
        int missed = 0;
    };
    mutable Requested m_requested;

    bool m_shouldBeProcessed = true;
    bool m_processing = false;
    std::string m_processed;
    std::u32string m_processed32;
    engine::Vec2 m_printed;
    float m_scale = 1;
    bool m_fits = true;
    std::shared_ptr<DynamicFont> m_listening;
    int m_listenerId = 0;
};

}  // namespace gui
