/*
 * Wraps marked-up text, measures it and prints it as widget geometry, using one RichText engine
 * shared by all labels. Property changes mark the wrapped text as stale; ProcessText rebuilds it,
 * either at once or when a size, corner or text query next needs it. Because the engine is shared,
 * UpdateRichText must load this label's settings before the engine wraps, measures or prints for
 * it. The fill prints the wrapped text, moves it to the pivot, adds shadow or outline copies and
 * hands the faces to a child overlay. Caret and selection code works on the wrapped text too and
 * translates positions to and from the original text.
 */
#include "ui/widgets/ui_rich_label.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "gui/font.h"
#include "gui/popup_list.h"
#include "gui/slider.h"
#include "gui/ui_root.h"
#include "ui/widgets/rounding.h"
#include "ui/widgets/ui_rich_label_assist.h"

namespace ui {

namespace {

// Rounds odd values up: 7 becomes 8, and -3 becomes -2.
int makeEven(int v) { return v % 2 != 0 ? v + 1 : v; }

}  // namespace

UIRichLabel::UIRichLabel() = default;
// Without this the font would keep a listener entry for a label that no longer exists.
UIRichLabel::~UIRichLabel() { stopListening(); }

// ---- properties ----

void UIRichLabel::flag() {
    // Only records that the wrapped text is stale. The work is left to ProcessText, so several
    // changes in a row can share one pass.
    m_changed = true;
    mShouldBeProcessed = true;
}

void UIRichLabel::markAsChanged() {
    // The wrapped text is dropped along with the geometry, so a plain redraw request also leads to
    // new wrapping.
    flag();
    UIWidget::markAsChanged();
}

void UIRichLabel::setText(std::string text) {
    if (text == mText) return;
    mText = std::move(text);
    flag();
    // Processed at once rather than at the next query, so that a dynamic font is asked for the new
    // glyphs early.
    ProcessAndRequest();
}

void UIRichLabel::setTrueTypeFont(std::shared_ptr<gui::DynamicFont> font) {
    if (font == mTrueTypeFont) return;
    // The listener and the panel membership both belong to the old font, so they are given up
    // before the member changes; until then material() still answers for the old font.
    stopListening();
    removeFromPanel();
    mTrueTypeFont = std::move(font);
    // A label uses either a bitmap font or a dynamic one, so setting one drops the other.
    mFont.reset();
    flag();
    listenTo(mTrueTypeFont);
    ProcessAndRequest();
    if (mActiveTTF) UIWidget::markAsChanged();
}

void UIRichLabel::setBitmapFont(std::shared_ptr<gui::UIFont> font) {
    // A UIFont that merely wraps a dynamic font is unwrapped, and the label then works with the
    // dynamic font directly.
    if (font && font->isDynamic()) {
        setTrueTypeFont(font->dynamicFont());
        return;
    }
    if (font == mFont) return;
    if (mTrueTypeFont) {
        // This call also takes the label out of its panel, so both branches have left the panel
        // before the new font is stored.
        setTrueTypeFont(nullptr);
    } else {
        removeFromPanel();
    }
    mFont = std::move(font);
    markAsChanged();
}

std::shared_ptr<engine::Asset> UIRichLabel::ambigiousFont() const {
    if (mFont) return mFont;
    return mTrueTypeFont;
}

void UIRichLabel::setAmbigiousFont(std::shared_ptr<engine::Asset> font) {
    if (auto bitmap = std::dynamic_pointer_cast<gui::UIFont>(font)) {
        setBitmapFont(std::move(bitmap));
    } else if (auto dynamic = std::dynamic_pointer_cast<gui::DynamicFont>(font)) {
        setTrueTypeFont(std::move(dynamic));
    } else {
        setTrueTypeFont(nullptr);
    }
}

void UIRichLabel::setFontSize(int size) {
    // Clamped before the comparison, so asking for 200 on a label already at 144 changes nothing.
    size = std::clamp(size, 0, 144);
    if (size == mFontSize) return;
    mFontSize = size;
    flag();
    ProcessAndRequest();
}

void UIRichLabel::setFontStyle(gui::FontStyle style) {
    if (style == mFontStyle) return;
    mFontStyle = style;
    flag();
    ProcessAndRequest();
}

void UIRichLabel::setSupportEncoding(bool encoding) {
    if (encoding == mEncoding) return;
    mEncoding = encoding;
    flag();
}

void UIRichLabel::setMaxLineCount(int count) {
    // Negative counts become 0, the value setMultiLine uses for a label of many lines.
    count = std::max(count, 0);
    if (count == mMaxLineCount) return;
    mMaxLineCount = count;
    flag();
    // A shrinking label is processed and sized right away, which may make it larger; see
    // makePixelPerfect.
    if (mOverflow == Overflow::ShrinkContent) makePixelPerfect();
}

void UIRichLabel::setMultiLine(bool multi) {
    if (multi == multiLine()) return;
    mMaxLineCount = multi ? 0 : 1;
    flag();
}

void UIRichLabel::setOverflowMethod(Overflow overflow) {
    if (overflow == mOverflow) return;
    mOverflow = overflow;
    flag();
}

void UIRichLabel::setEffectStyle(Effect effect) {
    if (effect == mEffectStyle) return;
    mEffectStyle = effect;
    flag();
}

void UIRichLabel::setEffectColor(engine::Color colour) {
    if (colour == mEffectColor) return;
    mEffectColor = colour;
    // The colour does not show without an effect, so the text is left alone then.
    if (mEffectStyle != Effect::None) flag();
}

void UIRichLabel::setEffectDistance(engine::Vec2 distance) {
    if (distance == mEffectDistance) return;
    mEffectDistance = distance;
    flag();
}

void UIRichLabel::setApplyGradient(bool gradient) {
    setChanged(mApplyGradient, gradient);
}

void UIRichLabel::setGradientTop(engine::Color colour) {
    if (colour == mGradientTop) return;
    mGradientTop = colour;
    // The gradient colours matter only while the gradient is applied; they are stored either way.
    if (mApplyGradient) markAsChanged();
}

void UIRichLabel::setGradientBottom(engine::Color colour) {
    if (colour == mGradientBottom) return;
    mGradientBottom = colour;
    if (mApplyGradient) markAsChanged();
}

void UIRichLabel::setSpacingX(int spacing) {
    setChanged(mSpacingX, spacing);
}

void UIRichLabel::setSpacingY(int spacing) {
    setChanged(mSpacingY, spacing);
}

void UIRichLabel::setKeepCrispWhenShrunk(Crispness crisp) {
    setChanged(mKeepCrisp, crisp);
}

void UIRichLabel::setRichLabelAssistDepth(int depth) {
    if (!setChanged(m_RichLabelAssistDepth, depth)) return;
    // Uses the handle as it is instead of richLableAssist, so setting a depth does not create an
    // overlay.
    if (UIRichLabelAssist* assist = mAssist.get()) assist->setDepth(depth);
}

std::shared_ptr<engine::Material> UIRichLabel::material() const {
    // The label's own material wins, then the bitmap font's, then the dynamic font's. A bitmap
    // font without a material falls through to the last step.
    if (mMaterial) return mMaterial;
    if (mFont) {
        if (auto fromFont = mFont->material()) return fromFont;
    }
    return mTrueTypeFont ? mTrueTypeFont->material() : nullptr;
}

void UIRichLabel::setMaterial(std::shared_ptr<engine::Material> material) {
    if (material == mMaterial) return;
    markAsChanged();
    mMaterial = std::move(material);
    markAsChanged();
}

// ---- font listening ----

void UIRichLabel::listenTo(const std::shared_ptr<gui::DynamicFont>& font) {
    // Returning early for the same font keeps the label from being registered twice.
    if (!font || font == mActiveTTF) return;
    stopListening();
    mActiveTTF = font;
    // The callback holds a handle instead of this, so a rebuild that arrives after the label has
    // died finds null and does nothing.
    engine::Ref<UIRichLabel> self(this);
    m_fontListener = font->addTextureRebuiltListener([self](gui::DynamicFont&) {
        if (UIRichLabel* label = self.get()) label->markAsChanged();
    });
}

void UIRichLabel::stopListening() {
    // A listener id of 0 means that nothing is registered, so calling this repeatedly is harmless.
    if (mActiveTTF && m_fontListener != 0) mActiveTTF->removeTextureRebuiltListener(m_fontListener);
    mActiveTTF.reset();
    m_fontListener = 0;
}

// ---- engine ----

void UIRichLabel::UpdateRichText() { UpdateRichText(width(), height()); }

// Copies the label's state into the shared engine, replacing whatever another label left there. It
// takes the size and scale found by the last ProcessText, so text must be processed before it is
// loaded for printing.
void UIRichLabel::UpdateRichText(int lineWidth, int lineHeight) {
    RichTextSettings s;
    s.fontSize = mPrintedSize;
    s.fontStyle = mFontStyle;
    s.rectWidth = lineWidth;
    s.rectHeight = lineHeight;
    s.gradient = mApplyGradient;
    s.gradientTop = mGradientTop;
    s.gradientBottom = mGradientBottom;
    s.encoding = mEncoding;
    s.maxLines = mMaxLineCount;
    s.spacingX = static_cast<float>(mSpacingX);
    s.spacingY = static_cast<float>(mSpacingY);
    // mScale carries the shrinking of labels that are not kept crisp; it is 1 when no shrinking
    // was needed.
    s.fontScale = mScale * pixelSize();
    // May create the overlay if the label has none yet.
    if (UIRichLabelAssist* assist = richLableAssist()) s.faceAtlas = assist->atlas();
    s.dynamicFont = mTrueTypeFont;
    s.pixelDensity = 1;
    // A crisp label passes on the root's pixel adjustment; without a root the density stays 1.
    if (keepCrisp()) {
        if (gui::UIRoot* r = root()) s.pixelDensity = r->pixelSizeAdjustment();
    }
    const float px = pivotOffset().x;
    // The horizontal pivot decides the alignment: exactly 0 is left, exactly 1 is right, and a
    // value between them, such as 0.5, is centre.
    s.alignment = px == 0    ? RichTextAlignment::Left
                  : px == 1 ? RichTextAlignment::Right
                            : RichTextAlignment::Center;
    s.tint = drawingColor(mFont && mFont->premultipliedAlpha());
    RichText& engine_ = RichText::Instance();
    engine_.load(s);
    engine_.Update(true);
}

bool UIRichLabel::Wrap(std::u32string_view text, std::u32string& finalText, int height) {
    // The given height replaces the label's own while the width is kept, so a caller can test text
    // against another height. The engine keeps these settings until the next load.
    UpdateRichText(width(), height);
    return RichText::Instance().WrapText(text, finalText);
}

// Wraps and measures the text under the current overflow mode. The size or scale it settles on
// stays in mPrintedSize and mScale, where later UpdateRichText calls pick it up, so printing
// matches the wrapping.
void UIRichLabel::ProcessText() {
    if (!isValid()) return;
    m_changed = true;
    // Cleared before the work starts: a size query reached from below would otherwise begin
    // processing again.
    mShouldBeProcessed = false;
    mPrintedSize = std::abs(fontSize());
    mScale = 1;
    // A label without width cannot hold any text, so it ends up with an empty result instead of
    // being wrapped.
    if (width() < 1 || height() < 0) {
        mProcessedText.clear();
        return;
    }
    UpdateRichText(width(), height());
    RichText& engine_ = RichText::Instance();
    // A reference into the engine: the changes below apply to its loaded settings and are taken up
    // by the Update call in the loop.
    RichTextSettings& s = engine_.settings();
    // A width this large means that lines break in practice only at line feeds. The same value for
    // the height below lets the text run as long as it needs.
    if (mOverflow == Overflow::ResizeFreely) s.rectWidth = 1000000;
    if (mOverflow == Overflow::ResizeFreely || mOverflow == Overflow::ResizeHeight) {
        s.rectHeight = 1000000;
    }
    if (mPrintedSize < 1) {
        transform().setLocalScale({1, 1, 1});
        mScale = 1;
        mProcessedText.clear();
        return;
    }
    const std::u32string text = gui::decodeUtf8(mText);
    const int start = mPrintedSize;
    // Tries smaller sizes in steps of two until the text fits; modes other than ShrinkContent stop
    // after the first try. Starting at 20 it tries 20, 18 and so on down to 2.
    for (int p = start;; p -= 2) {
        // A crisp label is set at the smaller point size. Otherwise the size stays and the scale
        // shrinks: 16 out of 20 gives 0.8.
        if (keepCrisp()) {
            mPrintedSize = p;
            s.fontSize = p;
        } else {
            mScale = static_cast<float>(p) / static_cast<float>(start);
            s.fontScale = mScale * pixelSize();
        }
        engine_.Update(false);
        const bool fits = engine_.WrapText(text, mProcessedText);
        if (fits || mOverflow != Overflow::ShrinkContent) {
            mCalculatedSize = engine_.CalculatePrintedSize(mProcessedText);
            if (mOverflow == Overflow::ResizeFreely) {
                // The measured size is rounded, raised to the minimum and then made even: 40.6
                // becomes 41 and then 42.
                const int w = makeEven(std::max(minWidth(), roundHalfEven(mCalculatedSize.x)));
                const int h = makeEven(std::max(minHeight(), roundHalfEven(mCalculatedSize.y)));
                setDimensions(w, h);
            } else if (mOverflow == Overflow::ResizeHeight) {
                // The width is kept, since the text was wrapped to it; only the height follows the
                // text.
                setDimensions(width(),
                              makeEven(std::max(minHeight(), roundHalfEven(mCalculatedSize.y))));
            }
            break;
        }
        if (p - 1 < 2) break;
    }
    // Sizes the label took count as seen, so they do not ask for another processing.
    mLastWidth = width();
    mLastHeight = height();
    // Cleared a second time because taking new dimensions above may have marked the label as stale
    // again.
    mShouldBeProcessed = false;
}

void UIRichLabel::ProcessAndRequest() {
    if (!isValid()) return;
    ProcessText();
    // Follows ProcessText directly, because finalSize is read from the shared engine and has to be
    // the one computed for this label.
    if (mActiveTTF) {
        mActiveTTF->requestCharactersInTexture(mText, RichText::Instance().finalSize(), mFontStyle);
    }
}

// Also notices a changed width or height by comparing with the last size seen. The returned
// reference is to a member that the next processing overwrites, so callers that go on working with
// the label take a copy.
const std::u32string& UIRichLabel::processedText() {
    if (mLastWidth != width() || mLastHeight != height()) {
        mLastWidth = width();
        mLastHeight = height();
        mShouldBeProcessed = true;
    }
    if (mShouldBeProcessed) ProcessText();
    return mProcessedText;
}

engine::Vec2 UIRichLabel::printedSize() {
    processIfFlagged();
    return mCalculatedSize;
}

void UIRichLabel::processIfFlagged() const {
    // The queries below are const, yet in the resizing modes the label has its real size only
    // after processing, hence the cast.
    if (mShouldBeProcessed) const_cast<UIRichLabel*>(this)->ProcessText();
}

// ---- queries that process first ----

bool UIRichLabel::isAnchoredHorizontally() const {
    // A freely resizing label sets its own width from the text, so it reports that side as already
    // taken, just as if it were anchored.
    return UIWidget::isAnchoredHorizontally() || mOverflow == Overflow::ResizeFreely;
}

bool UIRichLabel::isAnchoredVertically() const {
    // Both resizing modes set the height from the text; ResizeHeight leaves the width free and is
    // therefore absent from the horizontal check.
    return UIWidget::isAnchoredVertically() || mOverflow == Overflow::ResizeFreely ||
           mOverflow == Overflow::ResizeHeight;
}

gui::Corners UIRichLabel::localCorners() const {
    processIfFlagged();
    return UIWidget::localCorners();
}

gui::Corners UIRichLabel::worldCorners() const {
    processIfFlagged();
    return UIWidget::worldCorners();
}

gui::Corners UIRichLabel::getSides(const engine::Transform* relativeTo) const {
    processIfFlagged();
    return UIWidget::getSides(relativeTo);
}

engine::Vec2 UIRichLabel::localSize() const {
    processIfFlagged();
    return UIWidget::localSize();
}

engine::Vec4 UIRichLabel::drawingDimensions() const {
    processIfFlagged();
    return UIWidget::drawingDimensions();
}

// ---- sizing ----

void UIRichLabel::AssumeNaturalSize() {
    if (!isValid()) return;
    // Processed without asking for the flag, so the measured size belongs to the current text and
    // settings.
    ProcessText();
    // Scaled to widget units before rounding: a measured 30.4 at a pixel size of 2 is 60.8, which
    // gives 61 and then 62.
    const int w = makeEven(roundHalfEven(pixelSize() * mCalculatedSize.x));
    const int h = makeEven(roundHalfEven(pixelSize() * mCalculatedSize.y));
    setDimensions(w, h);
}

void UIRichLabel::makePixelPerfect() {
    if (!isValid()) {
        UIWidget::makePixelPerfect();
        return;
    }
    engine::Vec3 pos = transform().localPosition();
    transform().setLocalPosition(
        {roundHalfEvenF(pos.x), roundHalfEvenF(pos.y), roundHalfEvenF(pos.z)});
    transform().setLocalScale({1, 1, 1});
    // This mode takes its whole size from the text, so the growing rules below do not apply.
    if (mOverflow == Overflow::ResizeFreely) {
        AssumeNaturalSize();
        return;
    }
    // Measured as ShrinkContent for a moment, so that ProcessText does not change the dimensions
    // itself. The mode is swapped directly because the setter would flag the label.
    const Overflow kept = mOverflow;
    mOverflow = Overflow::ShrinkContent;
    ProcessText();
    mOverflow = kept;
    // The label can grow here but not shrink: the current width takes part in the maximum.
    const int w = std::max({width(), roundHalfEven(pixelSize() * mCalculatedSize.x), minWidth()});
    // With a bitmap font the height does not go below the font's default size.
    const int lowest = mFont ? mFont->defaultSize() : minHeight();
    const int h = std::max({height(), roundHalfEven(pixelSize() * mCalculatedSize.y), lowest});
    setDimensions(w, h);
}

// ---- the overlay ----

UIRichLabelAssist* UIRichLabel::richLableAssist() {
    // The usual path once an overlay is known; the handle turns null if the overlay is destroyed,
    // and the search below runs again.
    if (UIRichLabelAssist* assist = mAssist.get()) return assist;
    // A label waiting for destruction (its screen left this frame) may still be drawn once;
    // its overlay has gone with it, and a new one could not be added there.
    if (!gameObject() || gameObject()->isDestroyed()) return nullptr;
    engine::Transform& t = transform();
    // An overlay that already exists among the children is adopted, which avoids adding a second
    // one. A child with the right name but without the component is passed over.
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject* child = t.child(i)->gameObject();
        if (child->name() != "Assist") continue;
        if (auto* assist = child->getComponent<UIRichLabelAssist>()) {
            mAssist = engine::Ref<UIRichLabelAssist>(assist);
            return assist;
        }
    }
    engine::GameObject* go = engine::GameObject::create("Assist", gameObject());
    // Placed at the label's own origin without scaling, so positions computed for the label hold
    // for the overlay as well.
    go->transform().setLocalPosition({0, 0, 0});
    go->transform().setLocalScale({1, 1, 1});
    auto* assist = go->addComponent<UIRichLabelAssist>();
    mAssist = engine::Ref<UIRichLabelAssist>(assist);
    return assist;
}

void UIRichLabel::AdjustAssist() {
    // Follows an existing overlay and does not create one.
    UIRichLabelAssist* assist = mAssist.get();
    if (!assist) return;
    assist->setPivot(pivot());
    assist->setDimensions(width(), height());
    assist->transform().setLocalPosition({0, 0, 0});
}

// ---- life cycle ----

void UIRichLabel::onInit() {
    UIWidget::onInit();
    // A bitmap font that wraps a dynamic font gives way to that font at its own size and style.
    if (mFont && mFont->isDynamic()) {
        // Size, style and the inner font are all read from the wrapper, so it is released last.
        mFontSize = std::clamp(mFont->defaultSize(), 0, 144);
        mFontStyle = mFont->dynamicStyle();
        mTrueTypeFont = mFont->dynamicFont();
        mFont.reset();
        flag();
    }
    // Made before any layout pass, so that no widget joins a panel while it is being filled.
    richLableAssist();
    // Comes after the font swap above, so the label listens to the font it will really use.
    listenTo(mTrueTypeFont);
}

void UIRichLabel::onStart() {
    UIWidget::onStart();
    // Must come before processing, because the line count it may set takes part in the wrapping.
    convertLegacyLineFields();
    ProcessAndRequest();
}

void UIRichLabel::convertLegacyLineFields() {
    // Moves the old float width into the whole-number field and clears it, so a second call finds
    // nothing to do: 120.4 becomes 120.
    if (mLineWidth > 0) {
        mMaxLineWidth = roundHalfEven(mLineWidth);
        mLineWidth = 0;
    }
    if (!mMultiline) {
        // Written directly: the setter's pixel-perfect pass would resize the label here.
        mMaxLineCount = 1;
        mMultiline = true;
        flag();
    }
}

bool UIRichLabel::hasLegacyData() const {
    // Each test compares a field with the value it has when no old data was loaded, and upgrade
    // puts the fields back to those values.
    return mShrinkToFit || mMaxLineWidth != 0 || mMaxLineHeight != 0 || mLineWidth != 0 ||
           !mMultiline;
}

void UIRichLabel::ProcessLegacyText() {
    if (!isValid()) return;
    m_changed = true;
    mShouldBeProcessed = false;
    // Old labels set their text size through the transform's scale.
    mPrintedSize = std::abs(roundHalfEven(transform().localScale().x));
    mScale = 1;
    // The size moves from the scale into the font size, so the label keeps its look.
    transform().setLocalScale({1, 1, 1});
    mFontSize = std::clamp(mPrintedSize, 0, 144);
    if (mPrintedSize < 1) {
        mProcessedText.clear();
        // Left flagged, so the next query processes the text by the ordinary rules.
        mShouldBeProcessed = true;
        return;
    }
    // A limit of 0 means no limit and is replaced by a size that text does not reach in practice.
    const int w = mMaxLineWidth != 0 ? mMaxLineWidth : 1000000;
    const int h = mMaxLineHeight != 0 ? mMaxLineHeight : 1000000;
    UpdateRichText(w, h);
    RichText& engine_ = RichText::Instance();
    engine_.Update(false);
    engine_.WrapText(gui::decodeUtf8(mText), mProcessedText);
    mCalculatedSize = engine_.CalculatePrintedSize(mProcessedText);
    // The label takes the size its text had under the old rules, raised to the minimum; upgrade
    // may then replace the width or height.
    setDimensions(std::max(minWidth(), roundHalfEven(mCalculatedSize.x)),
                  std::max(minHeight(), roundHalfEven(mCalculatedSize.y)));
    // This result served only to find the size. The text is processed again once upgrade has
    // chosen the overflow mode.
    mShouldBeProcessed = true;
}

void UIRichLabel::upgrade() {
    // The base asks every new label once; data without legacy values is already current.
    if (!hasLegacyData()) return;
    // The line width and single-line switch take part in the sizing before they are cleared.
    convertLegacyLineFields();
    ProcessLegacyText();
    if (mShrinkToFit) {
        mOverflow = Overflow::ShrinkContent;
        // A line count of 0 steers the choice below to ShrinkContent when a maximum width is set.
        mMaxLineCount = 0;
    }
    // A stored width fixes the label's width. With a width of 200 and a single line the height
    // follows the text; with no line limit the text shrinks instead. Without a stored width the
    // label resizes freely.
    if (mMaxLineWidth != 0) {
        setWidth(mMaxLineWidth);
        mOverflow = mMaxLineCount > 0 ? Overflow::ResizeHeight : Overflow::ShrinkContent;
    } else {
        mOverflow = Overflow::ResizeFreely;
    }
    if (mMaxLineHeight != 0) setHeight(mMaxLineHeight);
    if (mFont) {
        // The label keeps room for at least one line of its bitmap font: a default size of 16 at a
        // pixel size of 1.5 asks for a height of 24.
        const int lowest = roundHalfEven(static_cast<float>(mFont->defaultSize()) * mFont->pixelSize());
        if (height() < lowest) setHeight(lowest);
    }
    // Clears the values that have now been turned into a mode and a size, so that hasLegacyData
    // does not find them again.
    mShrinkToFit = false;
    mMaxLineWidth = 0;
    mMaxLineHeight = 0;
    flag();
    // Comes last, when the width and height have been settled.
    refitCollider();
}

void UIRichLabel::refitCollider() {
    auto* collider = getComponent<engine::BoxCollider>();
    if (!collider) return;
    // Calls the base version, since the label has just been flagged and its own version would
    // process the text first.
    const gui::Corners c = UIWidget::localCorners();
    // Two opposite corners are enough: from (-50, -10) to (50, 10) the centre is (0, 0) and the
    // size 100 by 20. The collider keeps its depth and z position.
    const engine::Vec3 lo = c[0], hi = c[2];
    const engine::Vec3 centre = collider->center(), size = collider->size();
    collider->setCenter({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, centre.z});
    collider->setSize({hi.x - lo.x, hi.y - lo.y, size.z});
}

void UIRichLabel::onAnchor() {
    const bool top = static_cast<bool>(m_topAnchor.target);
    const bool bottom = static_cast<bool>(m_bottomAnchor.target);
    const bool left = static_cast<bool>(m_leftAnchor.target);
    const bool right = static_cast<bool>(m_rightAnchor.target);
    // Anchors on opposite edges fix the size that the mode wants to take from the text. The
    // anchors win, and the label changes to shrinking its text for good.
    if ((mOverflow == Overflow::ResizeHeight && top && bottom) ||
        (mOverflow == Overflow::ResizeFreely && top && bottom && left && right)) {
        mOverflow = Overflow::ShrinkContent;
        flag();
    }
    // Runs after the mode change, so the base sees the new answers of isAnchoredHorizontally and
    // isAnchoredVertically.
    UIWidget::onAnchor();
}

void UIRichLabel::onDisable() {
    stopListening();
    UIWidget::onDisable();
}

// ---- bound value display ----

void UIRichLabel::SetCurrentProgress() {
    // Meant to be called while a bar reports a change; without a current bar the text stays as it
    // is.
    if (const gui::UIProgressBar* bar = gui::UIProgressBar::current()) {
        // Two decimals are always shown, so 0.5 reads as 0.50.
        setText(fmt::format("{:.2f}", bar->value()));
    }
}

void UIRichLabel::SetCurrentPercent() {
    if (const gui::UIProgressBar* bar = gui::UIProgressBar::current()) {
        // Halves round to the even neighbour: 0.125 is 12.5 percent and shows as 12%.
        setText(std::to_string(roundHalfEven(bar->value() * 100.0)) + "%");
    }
}

void UIRichLabel::SetCurrentSelection() {
    const gui::UIPopupList* list = gui::UIPopupList::current();
    if (!list) return;
    setText(list->isLocalized() ? gui::UIPopupList::localize(list->value()) : list->value());
}

// ---- caret and selection ----

void UIRichLabel::caretStops(std::vector<engine::Vec3>& verts, std::vector<int>& indices) {
    // Processing comes before the settings are loaded, because it may change the printed size and
    // scale that UpdateRichText passes on.
    const std::u32string text = processedText();
    UpdateRichText();
    RichText::Instance().PrintCharacterPositions(text, verts, indices);
    const engine::Vec2 shift = pivotShift();
    // The same shift as in the fill, so the stops line up with the drawn characters.
    for (engine::Vec3& v : verts) v = v + engine::Vec3(shift.x, shift.y, 0);
}

std::vector<int> UIRichLabel::wrappedIndexOfText() {
    // Walk both texts: a character kept by wrapping (a space may have become the line feed
    // that ends its line) maps to its place; a dropped space maps to where the next kept
    // character stands; a line feed that wrapping added belongs to no character of the text.
    const std::u32string value = gui::decodeUtf8(text());
    const std::u32string& wrapped = processedText();
    // One entry more than there are characters, for the caret position after the last one. For
    // "abcd" wrapped to "ab", line feed, "cd", the map is 0, 1, 3, 4, 5.
    std::vector<int> map(value.size() + 1, 0);
    size_t j = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const char32_t c = value[i];
        // Steps over a line feed that wrapping added. A space is left out of this test because it
        // may itself be the character that became the line feed.
        if (j < wrapped.size() && wrapped[j] == U'\n' && c != U'\n' && c != U' ') ++j;
        map[i] = static_cast<int>(j);
        if (j < wrapped.size() && (wrapped[j] == c || (c == U' ' && wrapped[j] == U'\n'))) ++j;
    }
    map[value.size()] = static_cast<int>(j);
    return map;
}

int UIRichLabel::toWrapped(int textIndex) {
    const std::vector<int> map = wrappedIndexOfText();
    // Indices outside the text are moved to its start or end; the map has at least one entry, so
    // the lookup is valid even for empty text.
    return map[static_cast<size_t>(std::clamp(textIndex, 0, static_cast<int>(map.size()) - 1))];
}

int UIRichLabel::toText(int wrappedIndex) {
    const std::vector<int> map = wrappedIndexOfText();
    // Dropped spaces share the place of the character after them: the caret goes before
    // that character, the last index at the place.
    int found = -1;
    // With two spaces between "ab" and "cd" and a break there, the map is 0, 1, 2, 3, 3, 4, 5, so
    // place 3 leads to index 4, just before the c. A place that no character maps to, such as an
    // added line feed, leads to the next character.
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i] == wrappedIndex) found = static_cast<int>(i);
        if (map[i] > wrappedIndex) return found >= 0 ? found : static_cast<int>(i);
    }
    return found >= 0 ? found : static_cast<int>(map.size()) - 1;
}

int UIRichLabel::GetCharacterIndex(engine::Vec3 worldPos) {
    const engine::Vec3 local = transform().inverseTransformPoint(worldPos);
    return GetCharacterIndex(engine::Vec2{local.x, local.y});
}

int UIRichLabel::GetCharacterIndex(engine::Vec2 localPos) {
    if (!isValid() || processedText().empty()) return 0;
    std::vector<engine::Vec3> verts;
    std::vector<int> indices;
    caretStops(verts, indices);
    if (indices.empty()) return 0;
    // The stops and their indices run in parallel: the closest stop gives a wrapped index, which
    // is then translated back to the original text.
    return toText(indices[static_cast<size_t>(RichText::GetClosestCharacter(verts, localPos))]);
}

int UIRichLabel::GetCharacterIndex(int currentIndex, int key) {
    if (!isValid()) return currentIndex;
    if (processedText().empty()) return 0;
    // Counted in code points, as the caret indices are, and not in UTF-8 bytes.
    const int length = static_cast<int>(gui::decodeUtf8(text()).size());
    std::vector<engine::Vec3> verts;
    std::vector<int> indices;
    caretStops(verts, indices);
    // Looks up the caret's present stop. If there is none, the key is handled by the fallback at
    // the end.
    const auto found = std::find(indices.begin(), indices.end(), toWrapped(currentIndex));
    if (found != indices.end()) {
        engine::Vec3 p = verts[static_cast<size_t>(found - indices.begin())];
        // The distance of one line: font size 20 with spacing 4 moves the point by 24.
        const float line = static_cast<float>(mFontSize + mSpacingY);
        switch (key) {
            case kKeyUp: p.y += line; break;
            case kKeyDown: p.y -= line; break;
            // Home and End push the point far to the side at the same height, so that the closest
            // stop is looked for at that end of the line.
            case kKeyHome: p.x -= 1000; break;
            case kKeyEnd: p.x += 1000; break;
            default: break;
        }
        const int nearest = toText(
            indices[static_cast<size_t>(RichText::GetClosestCharacter(verts, {p.x, p.y}))]);
        // An unchanged index means the caret could go no further that way, so the switch below
        // sends it to the start or end of the whole text. Up on the first line is such a case.
        if (nearest != currentIndex) return nearest;
    }
    switch (key) {
        case kKeyUp:
        case kKeyHome: return 0;
        case kKeyDown:
        case kKeyEnd: return length;
        default: return currentIndex;
    }
}

// The engine adds only vertices for the caret and the selection. This moves them like the text and
// adds one entry to each of the other arrays, which have to stay as long as the vertex array.
void UIRichLabel::finishOverlay(gui::UIGeometry& g, size_t from, engine::Color colour) {
    const engine::Vec2 shift = pivotShift();
    // The overlay fades with the label: alpha 0.8 at a final alpha of 0.5 gives 0.4.
    colour.a *= finalAlpha();
    for (size_t i = from; i < g.verts.size(); ++i) {
        g.verts[i] = g.verts[i] + engine::Vec3(shift.x, shift.y, 0);
        g.uvs.push_back({0.5f, 0.5f});
        g.uv2.push_back({1 - saturation(), brighten()});
        g.cols.push_back(colour);
    }
}

void UIRichLabel::PrintOverlay(int start, int end, gui::UIGeometry* caret,
                               gui::UIGeometry* highlight, engine::Color caretColor,
                               engine::Color highlightColor) {
    // Cleared before the validity check, so an invalid label leaves no old caret or selection
    // behind.
    if (caret) caret->clear();
    if (highlight) highlight->clear();
    if (!isValid()) return;
    // Callers give indices into the original text, while the engine is handed the wrapped text.
    start = toWrapped(start);
    end = toWrapped(end);
    const std::u32string text = processedText();
    UpdateRichText();
    RichText& engine_ = RichText::Instance();
    // Equal ends mean that nothing is selected, so no highlight is asked for and its geometry
    // stays empty.
    engine_.PrintCaretAndSelection(text, start, end, caret ? &caret->verts : nullptr,
                                   start != end && highlight ? &highlight->verts : nullptr);
    if (caret) finishOverlay(*caret, 0, caretColor);
    if (highlight) finishOverlay(*highlight, 0, highlightColor);
}

bool UIRichLabel::fillCaretGeometry(int selectionStart, int caretIndex, gui::UIGeometry& caret,
                                    gui::UIGeometry& highlight, engine::Color caretColor,
                                    engine::Color highlightColor) {
    PrintOverlay(selectionStart, caretIndex, &caret, &highlight, caretColor, highlightColor);
    return isValid();
}

// ---- the fill ----

engine::Vec2 UIRichLabel::pivotShift() {
    const engine::Vec2 p = pivotOffset();
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    // Moves printed text from the engine's coordinates to the label's pivot. For width 100, text
    // height 30 and a pivot of (0.5, 0.5) the shift is (-50, 15). In dy the label's height cancels
    // out, which leaves the text height times (1 - p.y).
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float dx = lerp(0, -w, p.x);
    const float dy = lerp(h, 0, p.y) + lerp(mCalculatedSize.y - h, 0, p.y);
    // Whole units keep the shift from placing glyphs between pixels.
    return {roundHalfEvenF(dx), roundHalfEvenF(dy)};
}

void UIRichLabel::ApplyShadow(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                              std::vector<engine::Color>& cols, size_t start, size_t end, float x,
                              float y) const {
    engine::Color effect = mEffectColor;
    effect.a *= finalAlpha();
    // With premultiplied alpha the colour channels must already contain the alpha, including the
    // label's fade applied above.
    if (mFont && mFont->premultipliedAlpha()) {
        effect.r *= effect.a;
        effect.g *= effect.a;
        effect.b *= effect.a;
    }
    // Appends an untouched copy of each vertex, then moves and recolours the original in place.
    // The effect thus comes earlier in the arrays than the text it belongs to. The caller passes a
    // fixed end because the arrays grow during the loop.
    for (size_t i = start; i < end; ++i) {
        verts.push_back(verts[i]);
        uvs.push_back(uvs[i]);
        cols.push_back(cols[i]);
        verts[i].x += x;
        verts[i].y += y;
        // Emoticon placeholders cast no shadow.
        if (cols[i].a != 0 || cols[i].r != 0 || cols[i].g != 0 || cols[i].b != 0) cols[i] = effect;
    }
}

void UIRichLabel::onFill(std::vector<engine::Vec3>& verts, std::vector<engine::Vec2>& uvs,
                         std::vector<engine::Color>& cols) {
    if (!isValid()) return;
    // A copy taken before anything else: processing may change the size and scale, and
    // UpdateRichText below must see the final values.
    const std::u32string text = processedText();
    // The arrays may already hold other geometry, so the shift and the effects start from here.
    const size_t offset = verts.size();
    UpdateRichText(width(), height());
    std::vector<FaceSyn> faces = RichText::Instance().Print(text, verts, uvs, cols);

    const engine::Vec2 shift = pivotShift();
    for (FaceSyn& face : faces) {
        // Faces without exactly four corners are passed on without the shift.
        if (face.poses.size() != 4) continue;
        for (engine::Vec3& p : face.poses) p = p + engine::Vec3(shift.x, shift.y, 0);
    }
    // The faces are drawn by the overlay, so they take no part in the shadow and outline below.
    if (UIRichLabelAssist* assist = richLableAssist()) assist->setFaces(std::move(faces));
    for (size_t i = offset; i < verts.size(); ++i) {
        verts[i].x += shift.x;
        verts[i].y += shift.y;
    }

    if (mEffectStyle != Effect::None) {
        // The distance is given in font pixels and scaled to widget units.
        const float e = pixelSize() * mEffectDistance.x, d = pixelSize() * mEffectDistance.y;
        size_t start = offset, end = verts.size();
        ApplyShadow(verts, uvs, cols, start, end, e, -d);
        if (mEffectStyle == Effect::Outline) {
            for (engine::Vec2 o : {engine::Vec2{-e, d}, {e, d}, {-e, -d}}) {
                // Each pass works on the copies appended by the one before. Four vertices grow to
                // 8, 12, 16 and 20: four shifted copies in the effect colour, followed by the
                // plain text.
                start = end;
                end = verts.size();
                ApplyShadow(verts, uvs, cols, start, end, o.x, o.y);
            }
        }
    }
    // Done at the end, when processing has settled the label's size.
    AdjustAssist();
}

void UIRichLabel::describe(engine::Fields& f) {
    UIWidget::describe(f);
    // The properties with accessors go through the setters, so loading them has the same effects
    // as setting them in code: comparison, clamping and processing.
    f.property<UIRichLabel, std::string>(
        "text", [](const UIRichLabel& l) { return l.mText; },
        [](UIRichLabel& l, std::string t) { l.setText(std::move(t)); });
    f.property<UIRichLabel, std::string>(
        "trueTypeFont",
        [](const UIRichLabel& l) { return l.mTrueTypeFont ? l.mTrueTypeFont->name() : std::string(); },
        [](UIRichLabel& l, std::string name) {
            // An empty name stands for no font, matching what the getter returns for a label
            // without one.
            l.setTrueTypeFont(name.empty() ? nullptr : gui::DynamicFont::get(name));
        });
    f.property<UIRichLabel, std::string>(
        "bitmapFont",
        [](const UIRichLabel& l) { return l.mFont ? l.mFont->resourcePath() : std::string(); },
        [](UIRichLabel& l, std::string path) {
            l.setBitmapFont(path.empty() ? nullptr : gui::UIFont::load(path));
        });
    f.property<UIRichLabel, int>(
        "fontSize", [](const UIRichLabel& l) { return l.mFontSize; },
        [](UIRichLabel& l, int v) { l.setFontSize(v); });
    f.property<UIRichLabel, int>(
        "overflowMethod", [](const UIRichLabel& l) { return static_cast<int>(l.mOverflow); },
        [](UIRichLabel& l, int v) {
            // Clamped before the cast, so a stored number outside the enum, such as 7, becomes 3.
            l.setOverflowMethod(static_cast<Overflow>(std::clamp(v, 0, 3)));
        });
    f.property<UIRichLabel, int>(
        "effectStyle", [](const UIRichLabel& l) { return static_cast<int>(l.mEffectStyle); },
        [](UIRichLabel& l, int v) { l.setEffectStyle(static_cast<Effect>(std::clamp(v, 0, 2))); });
    // These are bound directly to the members and bypass the setters, so reading them neither
    // clamps nor flags. The last five hold old-style values, which upgrade and
    // convertLegacyLineFields turn into current ones.
    f.value("supportEncoding", &UIRichLabel::mEncoding)
        .value("maxLineCount", &UIRichLabel::mMaxLineCount)
        .value("effectColor", &UIRichLabel::mEffectColor)
        .value("effectDistance", &UIRichLabel::mEffectDistance)
        .value("applyGradient", &UIRichLabel::mApplyGradient)
        .value("gradientTop", &UIRichLabel::mGradientTop)
        .value("gradientBottom", &UIRichLabel::mGradientBottom)
        .value("spacingX", &UIRichLabel::mSpacingX)
        .value("spacingY", &UIRichLabel::mSpacingY)
        .value("RichLabelAssistDepth", &UIRichLabel::m_RichLabelAssistDepth)
        .value("mShrinkToFit", &UIRichLabel::mShrinkToFit)
        .value("mMaxLineWidth", &UIRichLabel::mMaxLineWidth)
        .value("mMaxLineHeight", &UIRichLabel::mMaxLineHeight)
        .value("mLineWidth", &UIRichLabel::mLineWidth)
        .value("mMultiline", &UIRichLabel::mMultiline);
}

}  // namespace ui
