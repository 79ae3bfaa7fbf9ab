/*
 * Animates 3D images and sprites, a focus hole and the cuts of a texture. The three 3D tweens
 * share one pattern: Begin sets the ends around the present value, OnUpdate asks the base for the
 * blend, and value() and setValue() reach the parts that Tween3DTarget looks up once. The focus
 * tween and the cut controller compute their values themselves and write them straight to their
 * target. The registration at the end makes the concrete classes known by name and goes on to two
 * further groups of components.
 */
#include "ui/widgets/widget_tweens.h"

#include "ui/widgets/register_controls.h"

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "script/widget_tweeners.h"
#include "ui/widgets/register_rich_text_and_geometry.h"

#include <algorithm>

namespace ui {

// ---- 3D targets ----

void Tween3DTarget::lookUp() const {
    // The flag is set whatever the look-up finds, so a missing part is remembered as missing: an
    // image or sprite added to the object after the first use is not picked up by this tween.
    if (mLookedUp) return;
    mLookedUp = true;
    mImage = engine::Ref<assets::Image3D>(getComponent<assets::Image3D>());
    mSprite = engine::Ref<assets::Sprite3D>(getComponent<assets::Sprite3D>());
}

assets::Image3D* Tween3DTarget::image() const {
    lookUp();
    return mImage.get();
}

assets::Sprite3D* Tween3DTarget::sprite() const {
    lookUp();
    return mSprite.get();
}

TweenAlpha3D* TweenAlpha3D::Begin(engine::GameObject& go, float duration, float alpha) {
    // No tween may come back, in which case the caller gets null too. The instant case is handled
    // last, once the ends are in place.
    auto* t = beginToFromPresent(go, duration, alpha);
    if (t) t->endAtOnceIfInstant();
    return t;
}

float TweenAlpha3D::value() const {
    if (assets::Image3D* i = image()) return i->color().a;
    if (assets::Sprite3D* s = sprite()) return s->alpha();
    return 0;
}

// Writes to both parts although value() reads the sprite only when there is no image. A sprite at
// 0.2 beside an image at 0.8 is thus pulled onto the image's course by the first write.
void TweenAlpha3D::setValue(float alpha) {
    if (assets::Image3D* i = image()) {
        // The image takes its alpha only as part of a colour, so the present colour is read and
        // put back with red, green and blue unchanged.
        engine::Color c = i->color();
        c.a = alpha;
        i->setColor(c);
    }
    if (assets::Sprite3D* s = sprite()) s->setAlpha(alpha);
}

void TweenAlpha3D::OnUpdate(float factor, bool) {
    setBetweenEnds(factor);
}

void TweenAlpha3D::describe(engine::Fields& f) {
    describeEnds(f);
}

// Uses the plain UITweener::Begin because the ends are swapped here: on a white image, Begin with
// red shows red first and runs back to white.
TweenColor3D* TweenColor3D::Begin(engine::GameObject& go, float duration, engine::Color color) {
    auto* t = UITweener::Begin<TweenColor3D>(go, duration);
    if (!t) return nullptr;
    t->runBackToPresent(color);
    t->endAtOnceIfInstant();
    return t;
}

engine::Color TweenColor3D::value() const {
    if (assets::Image3D* i = image()) return i->color();
    if (assets::Sprite3D* s = sprite()) return s->color();
    return engine::Color::white();
}

void TweenColor3D::setValue(engine::Color color) {
    if (assets::Image3D* i = image()) i->setColor(color);
    if (assets::Sprite3D* s = sprite()) s->setColor(color);
}

void TweenColor3D::OnUpdate(float factor, bool) {
    setBetweenEnds(factor);
}

void TweenColor3D::describe(engine::Fields& f) {
    describeEnds(f);
}

TweenSaturation3D* TweenSaturation3D::Begin(engine::GameObject& go, float duration,
                                            float saturation) {
    auto* t = beginToFromPresent(go, duration, saturation);
    if (t) t->endAtOnceIfInstant();
    return t;
}

float TweenSaturation3D::value() const {
    if (assets::Image3D* i = image()) return i->saturation();
    if (assets::Sprite3D* s = sprite()) return s->saturation();
    return 0;
}

void TweenSaturation3D::setValue(float saturation) {
    if (assets::Image3D* i = image()) i->setSaturation(saturation);
    if (assets::Sprite3D* s = sprite()) s->setSaturation(saturation);
}

void TweenSaturation3D::OnUpdate(float factor, bool) {
    setBetweenEnds(factor);
}

void TweenSaturation3D::describe(engine::Fields& f) {
    describeEnds(f);
}

// ---- focus hole ----

TweenFocusRect* TweenFocusRect::Begin(FocusSprite& focus, float duration) {
    // The tween lives on the focus sprite's own object. Its ends still hold their defaults when it
    // is returned, so the caller has to set from and to before the first update.
    auto* t = UITweener::Begin<TweenFocusRect>(*focus.gameObject(), duration);
    if (!t) return nullptr;
    t->mFocusSprite = engine::Ref<FocusSprite>(&focus);
    return t;
}

void TweenFocusRect::OnUpdate(float factor, bool isFinished) {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    auto lerp = [f](float a, float b) { return a + (b - a) * f; };
    // Without a focus sprite the write is skipped, but the removal below still happens when the
    // run ends.
    if (FocusSprite* focus = mFocusSprite.get()) {
        focus->setFocusRect({lerp(from.x, to.x), lerp(from.y, to.y), lerp(from.width, to.width),
                             lerp(from.height, to.height)});
    }
    // Comes after the write, so the final rectangle is set before the tween goes.
    if (isFinished) removeAfterFinish(false);
}

void TweenFocusRect::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenFocusRect::from).value("to", &TweenFocusRect::to);
}

// ---- cut controller ----

void UIAnimTextureCutController::OnUpdate(UITextureCut* widget) {
    if (!widget) return;
    const int32_t topLeft = script::roundToEvenInt32(_cutTopLeft);
    const int32_t topRight = script::roundToEvenInt32(_cutTopRight);
    const int32_t bottomLeft = script::roundToEvenInt32(_cutBottomLeft);
    const int32_t bottomRight = script::roundToEvenInt32(_cutBottomRight);
    if (widget->cutTopLeft() != topLeft) widget->setCutTopLeft(topLeft);
    if (widget->cutTopRight() != topRight) widget->setCutTopRight(topRight);
    if (widget->cutBottomLeft() != bottomLeft) widget->setCutBottomLeft(bottomLeft);
    if (widget->cutBottomRight() != bottomRight) widget->setCutBottomRight(bottomRight);
}

void UIAnimTextureCutController::describe(engine::Fields& f) {
    UIAnimWidgetController::describe(f);
    f.value("_cutTopLeft", &UIAnimTextureCutController::_cutTopLeft)
        .value("_cutTopRight", &UIAnimTextureCutController::_cutTopRight)
        .value("_cutBottomLeft", &UIAnimTextureCutController::_cutBottomLeft)
        .value("_cutBottomRight", &UIAnimTextureCutController::_cutBottomRight);
}

// One call covers the two further groups as well, so a caller of this function need not register
// them separately.
void registerWidgetTweenComponents() {
    engine::ComponentTypes::add<FocusSprite>("FocusSprite");
    engine::ComponentTypes::add<UITextureCut>("UITextureCut");
    engine::ComponentTypes::add<TweenAlpha3D>("TweenAlpha3D");
    engine::ComponentTypes::add<TweenColor3D>("TweenColor3D");
    engine::ComponentTypes::add<TweenSaturation3D>("TweenSaturation3D");
    engine::ComponentTypes::add<TweenFocusRect>("TweenFocusRect");
    engine::ComponentTypes::add<UIAnimTextureCutController>("UIAnimTextureCutController");
    registerRichTextAndGeometryComponents();
    registerControlComponents();
}

}  // namespace ui
