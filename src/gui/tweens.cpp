#include "gui/tweens.h"

#include <cmath>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "gui/widget.h"

namespace gui {

namespace {

int roundAway(float v) {
    return static_cast<int>(std::lround(v));
}

UIWidget* widgetOn(const UITweener& t) {
    return t.getComponent<UIWidget>();
}

}  // namespace

// ---- position ----

TweenPosition* TweenPosition::Begin(engine::GameObject& go, double duration, engine::Vec3 pos,
                                    double delay) {
    TweenPosition* t = UITweener::Begin<TweenPosition>(go, duration, delay);
    if (!t) return nullptr;
    t->setFrom(t->value());
    t->setTo(pos);
    t->finishBegin();
    return t;
}

TweenPosition* TweenPosition::Begin(engine::GameObject& go, double duration, engine::Vec3 pos,
                                    bool worldSpace, double delay) {
    TweenPosition* t = UITweener::Begin<TweenPosition>(go, duration, delay);
    if (!t) return nullptr;
    t->setWorldSpace(worldSpace);
    t->setFrom(t->value());
    t->setTo(pos);
    t->finishBegin();
    return t;
}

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

void TweenPosition::apply(float eased, bool) {
    setValue(engine::Vec3::lerp(m_from, m_to, eased));
}

void TweenPosition::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenPosition::m_from)
        .value("to", &TweenPosition::m_to)
        .value("worldSpace", &TweenPosition::m_worldSpace);
}

// ---- scale ----

TweenScale* TweenScale::Begin(engine::GameObject& go, double duration, engine::Vec3 scale,
                              double delay) {
    TweenScale* t = UITweener::Begin<TweenScale>(go, duration, delay);
    if (!t) return nullptr;
    t->setFrom(t->value());
    t->setTo(scale);
    t->finishBegin();
    return t;
}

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
void TweenScale::apply(float eased, bool) {
    setValue(engine::Vec3::lerp(m_from, m_to, eased));
}

void TweenScale::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenScale::m_from).value("to", &TweenScale::m_to);
}

// ---- rotation ----

TweenRotation* TweenRotation::Begin(engine::GameObject& go, double duration, engine::Vec3 euler,
                                    double delay) {
    TweenRotation* t = UITweener::Begin<TweenRotation>(go, duration, delay);
    if (!t) return nullptr;
    t->setFrom(t->value());
    t->setTo(euler);
    t->finishBegin();
    return t;
}

engine::Vec3 TweenRotation::value() const {
    return transform().localEulerAngles();
}
void TweenRotation::setValue(engine::Vec3 euler) {
    transform().setLocalEulerAngles(euler);
}
void TweenRotation::apply(float eased, bool) {
    setValue(engine::Vec3::lerp(m_from, m_to, eased));
}

void TweenRotation::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenRotation::m_from).value("to", &TweenRotation::m_to);
}

// ---- alpha ----

TweenAlpha* TweenAlpha::Begin(engine::GameObject& go, double duration, float alpha, double delay) {
    TweenAlpha* t = UITweener::Begin<TweenAlpha>(go, duration, delay);
    if (!t) return nullptr;
    t->setFrom(t->value());
    t->setTo(alpha);
    t->finishBegin();
    return t;
}

TweenAlpha::TweenAlpha() {
    m_from = 1;
    m_to = 1;
}

UIRect* TweenAlpha::rect() const {
    if (!m_rect) m_rect = getComponent<UIRect>();
    return m_rect.get();
}

float TweenAlpha::value() const {
    UIRect* r = rect();
    return r ? r->alpha() : m_value;
}

void TweenAlpha::setValue(float alpha) {
    m_value = alpha;
    if (UIRect* r = rect()) r->setAlpha(alpha);
}

void TweenAlpha::apply(float eased, bool) {
    setValue(engine::lerp(m_from, m_to, eased));
}

void TweenAlpha::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenAlpha::m_from).value("to", &TweenAlpha::m_to);
}

// ---- colour ----

TweenColor* TweenColor::Begin(engine::GameObject& go, double duration, engine::Color color,
                              double delay) {
    TweenColor* t = UITweener::Begin<TweenColor>(go, duration, delay);
    if (!t) return nullptr;
    t->setFrom(t->value());
    t->setTo(color);
    t->finishBegin();
    return t;
}

TweenColor::TweenColor() {
    m_from = engine::Color::white();
    m_to = engine::Color::white();
}

engine::Color TweenColor::value() const {
    UIWidget* w = widgetOn(*this);
    return w ? w->color() : m_value;
}

void TweenColor::setValue(engine::Color c) {
    m_value = c;
    if (UIWidget* w = widgetOn(*this)) w->setColor(c);
}

void TweenColor::apply(float eased, bool) {
    setValue(engine::Color::lerp(m_from, m_to, eased));
}

void TweenColor::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenColor::m_from).value("to", &TweenColor::m_to);
}

// ---- width and height ----

TweenWidth* TweenWidth::Begin(engine::GameObject& go, double duration, int width, double delay) {
    TweenWidth* t = UITweener::Begin<TweenWidth>(go, duration, delay);
    if (!t) return nullptr;
    t->setFrom(t->value());
    t->setTo(width);
    t->finishBegin();
    return t;
}

TweenWidth::TweenWidth() {
    m_from = 100;
    m_to = 100;
}

int TweenWidth::value() const {
    UIWidget* w = widgetOn(*this);
    return w ? w->width() : m_value;
}

void TweenWidth::setValue(int width) {
    m_value = width;
    if (UIWidget* w = widgetOn(*this)) w->setWidth(width);
}

void TweenWidth::apply(float eased, bool) {
    setValue(roundAway(engine::lerp(static_cast<float>(m_from), static_cast<float>(m_to), eased)));
}

void TweenWidth::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenWidth::m_from).value("to", &TweenWidth::m_to);
}

TweenHeight* TweenHeight::Begin(engine::GameObject& go, double duration, int height, double delay) {
    TweenHeight* t = UITweener::Begin<TweenHeight>(go, duration, delay);
    if (!t) return nullptr;
    t->setFrom(t->value());
    t->setTo(height);
    t->finishBegin();
    return t;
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

void TweenHeight::apply(float eased, bool) {
    setValue(roundAway(engine::lerp(static_cast<float>(m_from), static_cast<float>(m_to), eased)));
}

void TweenHeight::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenHeight::m_from).value("to", &TweenHeight::m_to);
}

}  // namespace gui
