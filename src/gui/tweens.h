// The toolkit's tween kinds: position, scale, rotation (Euler angles), alpha (of the widget or
// panel on the object), colour, width and height (of the widget on the object). Each has a
// `Begin(go, duration, to[, delay])` that reuses the object's tween of that kind and starts it
// from the property's current value.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "gui/tween.h"
#include "gui/value_tween.h"

namespace engine {
class Fields;
}

namespace gui {

class UIRect;
class UIWidget;

// The toolkit's kinds keep their ends behind accessors and sample through ValueTweenOf.
template <typename Kind, typename V>
class ValueTween : public ValueTweenOf<Kind, V> {
public:
    V from() const { return m_from; }
    void setFrom(V v) { m_from = v; }
    V to() const { return m_to; }
    void setTo(V v) { m_to = v; }

    static constexpr V ValueTween::*kFrom = &ValueTween::m_from;
    static constexpr V ValueTween::*kTo = &ValueTween::m_to;

protected:
    // Starts the object's tween of this kind from the present value to `to`.
    static Kind* beginKind(engine::GameObject& go, double duration, V to, double delay) {
        Kind* t = ValueTweenOf<Kind, V>::beginToFromPresent(go, duration, to, delay);
        if (t) t->finishBegin();
        return t;
    }
    void apply(float eased, bool) override { this->setBetweenEnds(eased); }

    V m_from{};
    V m_to{};
};

// Local position, or world position when worldSpace.
class TweenPosition : public ValueTween<TweenPosition, engine::Vec3> {
public:
    bool worldSpace() const { return m_worldSpace; }
    void setWorldSpace(bool world) { m_worldSpace = world; }

    static TweenPosition* Begin(engine::GameObject& go, double duration, engine::Vec3 pos,
                                double delay = 0);
    static TweenPosition* Begin(engine::GameObject& go, double duration, engine::Vec3 pos,
                                bool worldSpace, double delay = 0);
    engine::Vec3 value() const;
    void setValue(engine::Vec3 v);
    static void describe(engine::Fields& f);

private:
    bool m_worldSpace = false;
};

// Local scale.
class TweenScale : public ValueTween<TweenScale, engine::Vec3> {
public:
    TweenScale();

    static TweenScale* Begin(engine::GameObject& go, double duration, engine::Vec3 scale,
                             double delay = 0);
    engine::Vec3 value() const;
    void setValue(engine::Vec3 v);
    static void describe(engine::Fields& f);
};

// Local rotation; the Euler angles (degrees) are interpolated, so 0 to 360 is a full turn.
class TweenRotation : public ValueTween<TweenRotation, engine::Vec3> {
public:
    static TweenRotation* Begin(engine::GameObject& go, double duration, engine::Vec3 euler,
                                double delay = 0);
    engine::Vec3 value() const;
    void setValue(engine::Vec3 euler);
    static void describe(engine::Fields& f);
};

// The alpha of the first widget or panel on the object (a value kept by the tween alone when
// there is none).
class TweenAlpha : public ValueTween<TweenAlpha, float> {
public:
    TweenAlpha();

    static TweenAlpha* Begin(engine::GameObject& go, double duration, float alpha,
                             double delay = 0);
    float value() const;
    void setValue(float alpha);
    // The factor is clamped to 0..1, so an overshooting curve never passes the ends.
    static float interpolate(float a, float b, float t);
    static void describe(engine::Fields& f);

private:
    UIRect* rect() const;
    mutable engine::Ref<UIRect> m_rect;
    float m_value = 1;
};

// The colour (alpha included) of the widget on the object.
class TweenColor : public ValueTween<TweenColor, engine::Color> {
public:
    TweenColor();

    static TweenColor* Begin(engine::GameObject& go, double duration, engine::Color color,
                             double delay = 0);
    engine::Color value() const;
    void setValue(engine::Color c);
    static void describe(engine::Fields& f);

private:
    engine::Color m_value = engine::Color::white();
};

// Width or height of the widget on the object, rounded to whole units (halves away from 0).
class TweenWidth : public ValueTween<TweenWidth, int> {
public:
    TweenWidth();

    static TweenWidth* Begin(engine::GameObject& go, double duration, int width, double delay = 0);
    int value() const;
    void setValue(int width);
    // Clamped to the ends and rounded as above.
    static int interpolate(int a, int b, float t);
    static void describe(engine::Fields& f);

private:
    int m_value = 100;
};

class TweenHeight : public ValueTween<TweenHeight, int> {
public:
    TweenHeight();

    static TweenHeight* Begin(engine::GameObject& go, double duration, int height,
                              double delay = 0);
    int value() const;
    void setValue(int height);
    // Clamped to the ends and rounded as above.
    static int interpolate(int a, int b, float t);
    static void describe(engine::Fields& f);

private:
    int m_value = 100;
};

}  // namespace gui
