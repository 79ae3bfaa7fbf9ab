// The game's text widget for texts with markup and emoticons. It loads its settings into the
// shared rich-text engine right before every use, wraps and sizes its text by an overflow
// mode (shrinking tries the size, then 2 smaller and so on), prints it with shadow or outline
// copies, and hands the emoticon placements to its overlay child "Assist".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "gui/font.h"
#include "gui/input_label.h"
#include "gui/widget.h"
#include "ui/widgets/rich_text.h"

namespace ui {

class UIRichLabelAssist;

class UIRichLabel : public gui::UIInputLabel {
public:
    enum class Overflow : int { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
    enum class Effect : int { None = 0, Shadow = 1, Outline = 2 };
    enum class Crispness : int { Never = 0, OnDesktop = 1, Always = 2 };

    UIRichLabel();
    ~UIRichLabel() override;

    // ---- properties; each setter does nothing when the value does not change ----
    const std::string& text() const { return mText; }
    std::string shownText() const override { return mText; }
    // Processes at once.
    void setText(std::string text);
    const std::shared_ptr<gui::DynamicFont>& trueTypeFont() const { return mTrueTypeFont; }
    void setTrueTypeFont(std::shared_ptr<gui::DynamicFont> font);
    // Kept for templates that name one; one that wraps a dynamic font becomes that font.
    const std::shared_ptr<gui::UIFont>& bitmapFont() const { return mFont; }
    void setBitmapFont(std::shared_ptr<gui::UIFont> font);
    // The bitmap font when one is set, else the dynamic font.
    std::shared_ptr<engine::Asset> ambigiousFont() const;
    // A bitmap font goes to bitmapFont, a dynamic font to trueTypeFont; anything else clears
    // the dynamic font.
    void setAmbigiousFont(std::shared_ptr<engine::Asset> font);
    // The bitmap font's default size while one is set.
    int fontSize() const { return mFont ? mFont->defaultSize() : mFontSize; }
    // Clamped to 0..144.
    void setFontSize(int size);
    gui::FontStyle fontStyle() const { return mFontStyle; }
    void setFontStyle(gui::FontStyle style);
    bool supportEncoding() const { return mEncoding; }
    void setSupportEncoding(bool encoding);
    int maxLineCount() const { return mMaxLineCount; }
    void setMaxLineCount(int count);
    bool multiLine() const { return mMaxLineCount != 1; }
    void setMultiLine(bool multi);
    Overflow overflowMethod() const { return mOverflow; }
    void setOverflowMethod(Overflow overflow);
    Effect effectStyle() const { return mEffectStyle; }
    void setEffectStyle(Effect effect);
    engine::Color effectColor() const { return mEffectColor; }
    void setEffectColor(engine::Color colour);
    engine::Vec2 effectDistance() const { return mEffectDistance; }
    void setEffectDistance(engine::Vec2 distance);
    bool applyGradient() const { return mApplyGradient; }
    void setApplyGradient(bool gradient);
    engine::Color gradientTop() const { return mGradientTop; }
    void setGradientTop(engine::Color colour);
    engine::Color gradientBottom() const { return mGradientBottom; }
    void setGradientBottom(engine::Color colour);
    int spacingX() const { return mSpacingX; }
    void setSpacingX(int spacing);
    int spacingY() const { return mSpacingY; }
    void setSpacingY(int spacing);
    Crispness keepCrispWhenShrunk() const { return mKeepCrisp; }
    void setKeepCrispWhenShrunk(Crispness crisp);
    int RichLabelAssistDepth() const { return m_RichLabelAssistDepth; }
    void setRichLabelAssistDepth(int depth);

    bool keepCrisp() const { return mTrueTypeFont && mKeepCrisp == Crispness::Always; }
    bool isValid() const { return mFont || mTrueTypeFont; }
    float pixelSize() const { return mFont ? mFont->pixelSize() : 1; }
    // The size the text was fitted at and the shrink scale of the last processing.
    int printedFontSize() const { return mPrintedSize; }
    float fontScale() const { return mScale; }

    // ---- processing ----
    // Wraps and sizes the text now.
    void ProcessText();
    // Processes, then asks the font to rasterise the raw text.
    void ProcessAndRequest();
    // Loads this label's settings into the engine for its own size, or a given rectangle.
    void UpdateRichText();
    void UpdateRichText(int lineWidth, int lineHeight);
    // Wraps `text` at the label's width and the given height.
    bool Wrap(std::u32string_view text, std::u32string& finalText, int height);
    // The wrapped text, processed first when flagged or when the size changed.
    const std::u32string& processedText();
    engine::Vec2 printedSize();
    // Sizes the widget to its printed text, odd sizes raised by one.
    void AssumeNaturalSize();
    // The overlay child, found by name or made.
    UIRichLabelAssist* richLableAssist();
    // The overlay child once found or made; none before.
    const UIRichLabelAssist* iconOverlay() const { return mAssist.get(); }

    // ---- bound value display (for the change notifications of bars and lists) ----
    // The announcing progress bar's value with two decimals ("0.25").
    void SetCurrentProgress();
    // The announcing progress bar's value in whole percent, ties to even ("12%" for 0.125).
    void SetCurrentPercent();
    // The announcing pop-up list's selected value.
    void SetCurrentSelection();

    // ---- caret and selection ----
    // Navigation keys, as the engine numbers them.
    static constexpr int kKeyUp = 273;
    static constexpr int kKeyDown = 274;
    static constexpr int kKeyHome = 278;
    static constexpr int kKeyEnd = 279;
    // The text index nearest to a world point or a point in the label's local space; 0
    // without a font or text.
    int GetCharacterIndex(engine::Vec3 worldPos);
    int GetCharacterIndex(engine::Vec2 localPos);
    // The index a navigation key leads to from `currentIndex`.
    int GetCharacterIndex(int currentIndex, int key);
    // Fills the two geometries (either may be null) with the caret at `end` and the highlight
    // of the selection, in the label's local space.
    void PrintOverlay(int start, int end, gui::UIGeometry* caret, gui::UIGeometry* highlight,
                      engine::Color caretColor, engine::Color highlightColor);

    // ---- as an input field's label ----
    void setInputText(std::string text) override { setText(std::move(text)); }
    // The overlay above; false without a font.
    bool fillCaretGeometry(int selectionStart, int caretIndex, gui::UIGeometry& caret,
                           gui::UIGeometry& highlight, engine::Color caretColor,
                           engine::Color highlightColor) override;

    // ---- overrides ----
    bool isAnchoredHorizontally() const override;
    bool isAnchoredVertically() const override;
    gui::Corners localCorners() const override;
    gui::Corners worldCorners() const override;
    gui::Corners getSides(const engine::Transform* relativeTo) const override;
    engine::Vec2 localSize() const override;
    engine::Vec4 drawingDimensions() const override;
    std::shared_ptr<engine::Material> material() const override;
    void setMaterial(std::shared_ptr<engine::Material> material) override;
    // Flags the text for processing, then the widget base's mark.
    void markAsChanged() override;
    void makePixelPerfect() override;
    void onDisable() override;
    void onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                std::vector<engine::Color>& cols) override;

    static void describe(engine::Fields& f);

protected:
    void onInit() override;
    // Folds the legacy line width and single-line switch into their present form, then
    // processes.
    void onStart() override;
    // Old-format data (a legacy field away from its default) is sized from its legacy
    // rectangle and transform scale and given the overflow mode, size and collider that match.
    void upgrade() override;
    // Resize height anchored at top and bottom, or resize freely anchored on every side, turns
    // into shrink content: the anchors decide the size then.
    void onAnchor() override;

private:
    void flag();
    bool hasLegacyData() const;
    void convertLegacyLineFields();
    // Wraps once at the transform's x scale in the legacy rectangle, then takes the printed
    // size as the widget's and resets the scale.
    void ProcessLegacyText();
    void refitCollider();
    void processIfFlagged() const;
    void listenTo(const std::shared_ptr<gui::DynamicFont>& font);
    void stopListening();
    // The pivot offset of the printed block: dx, dy to the nearest integer.
    engine::Vec2 pivotShift();
    // Appends a copy of [start, end), then turns the range into the effect at the offset.
    void ApplyShadow(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                     std::vector<engine::Color>& cols, size_t start, size_t end, float x,
                     float y) const;
    void AdjustAssist();
    // The caret stops of the wrapped text in local space (pivot offset applied).
    void caretStops(std::vector<engine::Vec3>& verts, std::vector<int>& indices);
    // Callers give and take indices of the label's text; the caret stops are indices of the
    // wrapped text, which lacks the spaces that wrapping dropped and may end early.
    std::vector<int> wrappedIndexOfText();
    int toWrapped(int textIndex);
    int toText(int wrappedIndex);
    // Gives the overlay entries from `from` on the pivot offset, texture coordinate, second
    // channel and colour.
    void finishOverlay(gui::UIGeometry& g, size_t from, engine::Color colour);

    std::string mText;
    std::shared_ptr<gui::DynamicFont> mTrueTypeFont;
    std::shared_ptr<gui::UIFont> mFont;
    std::shared_ptr<engine::Material> mMaterial;
    int mFontSize = 24;
    gui::FontStyle mFontStyle = gui::FontStyle::Normal;
    bool mEncoding = true;
    int mMaxLineCount = 0;
    Overflow mOverflow = Overflow::ShrinkContent;
    Effect mEffectStyle = Effect::None;
    engine::Color mEffectColor = engine::Color::black();
    engine::Vec2 mEffectDistance{1, 1};
    bool mApplyGradient = false;
    engine::Color mGradientTop = engine::Color::white();
    engine::Color mGradientBottom{0.7f, 0.7f, 0.7f, 1};
    int mSpacingX = 0;
    int mSpacingY = 0;
    Crispness mKeepCrisp = Crispness::OnDesktop;
    int m_RichLabelAssistDepth = 0;
    // Legacy template data, converted on start and by the upgrade.
    bool mShrinkToFit = false;
    int mMaxLineWidth = 0;
    int mMaxLineHeight = 0;
    float mLineWidth = 0;
    bool mMultiline = true;

    engine::Ref<UIRichLabelAssist> mAssist;
    std::shared_ptr<gui::DynamicFont> mActiveTTF;
    int m_fontListener = 0;
    bool mShouldBeProcessed = true;
    std::u32string mProcessedText;
    engine::Vec2 mCalculatedSize;
    float mScale = 1;
    int mPrintedSize = 24;
    int mLastWidth = -1;
    int mLastHeight = -1;
};

}  // namespace ui
