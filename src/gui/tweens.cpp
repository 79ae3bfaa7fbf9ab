/*
 * Binds the shared tween templates to concrete properties: transform vectors, and the alpha,
 * colour and size of the rect or widget found on the object. A Begin call runs from the property's
 * present value, so value() must read exactly what setValue() writes. The kinds that need a
 * component also keep the last value set, which stands in for the property while no such component
 * is found. Each describe() passes on the shared ends before any field of its own.
 */
#include "gui/tweens.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/widget.h"

namespace gui {

namespace {

// The cast alone would truncate: from 100 to 103 at 0.5 the lerp gives 101.5, which lround turns
// into 102. The ends pass through float, which holds every whole number exactly only up to
// 16777216.
int roundedLerp(int a, int b, float t) {
    return static_cast<int>(
        std::lround(engine::lerp(static_cast<float>(a), static_cast<float>(b), t)));
}

// Looked up again on each call, so a widget added during the tween is picked up by the next read
// or write.
UIWidget* widgetOn(const UITweener& t) {
    return t.getComponent<UIWidget>();
}

}  // namespace

// ---- position ----

TweenPosition* TweenPosition::Begin(engine::GameObject& go, double duration, engine::Vec3 pos,
                                    double delay) {
    return beginKind(go, duration, pos, delay);
}

// A bool as fourth argument selects this overload and a double the one with a delay; an int
// converts equally well to both, so the call would be ambiguous.
TweenPosition* TweenPosition::Begin(engine::GameObject& go, double duration, engine::Vec3 pos,
                                    bool worldSpace, double delay) {
    TweenPosition* t = UITweener::Begin<TweenPosition>(go, duration, delay);
    if (!t) return nullptr;
    // The space must be set before the present value is read: under a parent moved by x = 5, an
    // object at local 0 starts from 5 in world space but from 0 in local space.
    t->setWorldSpace(worldSpace);
    t->runToFromPresent(pos);
    t->finishBegin();
    return t;
}

// Reads the same space that setValue writes; if the two differed, the tween would jump at its
// first sample.
engine::Vec3 TweenPosition::value() const {
    return m_worldSpace ? transform().position() : transform().localPosition();
}

void TweenPosition::setValue(engine::Vec3 v) {
    if (m_worldSpace) {
        transform().setPosition(v);
    } else {
        transform().setLocalPosition(v);
    }
}

void TweenPosition::describe(engine::Fields& f) {
    describeEnds(f);
    f.value("worldSpace", &TweenPosition::m_worldSpace);
}

// ---- scale ----

TweenScale* TweenScale::Begin(engine::GameObject& go, double duration, engine::Vec3 scale,
                              double delay) {
    return beginKind(go, duration, scale, delay);
}

// With both ends at one, a tween whose ends were never set holds unit scale.
TweenScale::TweenScale() {
    m_from = engine::Vec3::one();
    m_to = engine::Vec3::one();
}

engine::Vec3 TweenScale::value() const {
    return transform().localScale();
}
void TweenScale::setValue(engine::Vec3 v) {
    transform().setLocalScale(v);
}

void TweenScale::describe(engine::Fields& f) {
    describeEnds(f);
}

// ---- rotation ----

TweenRotation* TweenRotation::Begin(engine::GameObject& go, double duration, engine::Vec3 euler,
                                    double delay) {
    return beginKind(go, duration, euler, delay);
}

// Angles are blended as plain numbers, so from 350 to 10 the halfway value is 180: the turn goes
// the long way round, not across 0.
engine::Vec3 TweenRotation::value() const {
    return transform().localEulerAngles();
}
void TweenRotation::setValue(engine::Vec3 euler) {
    transform().setLocalEulerAngles(euler);
}

void TweenRotation::describe(engine::Fields& f) {
    describeEnds(f);
}

// ---- alpha ----

TweenAlpha* TweenAlpha::Begin(engine::GameObject& go, double duration, float alpha, double delay) {
    return beginKind(go, duration, alpha, delay);
}

TweenAlpha::TweenAlpha() {
    m_from = 1;
    m_to = 1;
}

// Searches until a rect is found and then reuses it. The cache is mutable because the const
// value() fills it too.
UIRect* TweenAlpha::rect() const {
    if (!m_rect) m_rect = getComponent<UIRect>();
    return m_rect.get();
}

float TweenAlpha::value() const {
    UIRect* r = rect();
    return r ? r->alpha() : m_value;
}

void TweenAlpha::setValue(float alpha) {
    // Stored even without a rect, so that value() can return it and a later Begin has a start.
    m_value = alpha;
    if (UIRect* r = rect()) r->setAlpha(alpha);
}

// A curve factor of 1.2 from 0 to 1 therefore gives 1, not 1.2.
float TweenAlpha::interpolate(float a, float b, float t) {
    return engine::lerp(a, b, t);
}

void TweenAlpha::describe(engine::Fields& f) {
    describeEnds(f);
}

// ---- colour ----

TweenColor* TweenColor::Begin(engine::GameObject& go, double duration, engine::Color color,
                              double delay) {
    return beginKind(go, duration, color, delay);
}

TweenColor::TweenColor() {
    m_from = engine::Color::white();
    m_to = engine::Color::white();
}

engine::Color TweenColor::value() const {
    UIWidget* w = widgetOn(*this);
    return w ? w->color() : m_value;
}

// Replaces the whole colour, so the widget's previous alpha is not kept.
void TweenColor::setValue(engine::Color c) {
    m_value = c;
    if (UIWidget* w = widgetOn(*this)) w->setColor(c);
}

void TweenColor::describe(engine::Fields& f) {
    describeEnds(f);
}

// ---- width and height ----

TweenWidth* TweenWidth::Begin(engine::GameObject& go, double duration, int width, double delay) {
    return beginKind(go, duration, width, delay);
}

TweenWidth::TweenWidth() {
    m_from = 100;
    m_to = 100;
}

int TweenWidth::value() const {
    UIWidget* w = widgetOn(*this);
    return w ? w->width() : m_value;
}

// The stored copy is read back only while there is no widget; otherwise value() asks the widget
// itself.
void TweenWidth::setValue(int width) {
    m_value = width;
    if (UIWidget* w = widgetOn(*this)) w->setWidth(width);
}

int TweenWidth::interpolate(int a, int b, float t) {
    return roundedLerp(a, b, t);
}

void TweenWidth::describe(engine::Fields& f) {
    describeEnds(f);
}

TweenHeight* TweenHeight::Begin(engine::GameObject& go, double duration, int height, double delay) {
    return beginKind(go, duration, height, delay);
}

TweenHeight::TweenHeight() {
    m_from = 100;
    m_to = 100;
}

int TweenHeight::value() const {
    UIWidget* w = widgetOn(*this);
    return w ? w->height() : m_value;
}

void TweenHeight::setValue(int height) {
    m_value = height;
    if (UIWidget* w = widgetOn(*this)) w->setHeight(height);
}

// Shares its rounding with the width: from 50 down to 45 at 0.5 the lerp gives 47.5, which becomes
// 48.
int TweenHeight::interpolate(int a, int b, float t) {
    return roundedLerp(a, b, t);
}

void TweenHeight::describe(engine::Fields& f) {
    describeEnds(f);
}

}  // namespace gui
