// The toolkit's tween kinds: position, scale, rotation (Euler angles), alpha (of the widget or
// panel on the object), colour, width and height (of the widget on the object). Each has a
// `Begin(go, duration, to[, delay])` that reuses the object's tween of that kind and starts it
// from the property's current value.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "gui/tween.h"

namespace engine {
class Fields;
}

namespace gui {

class UIRect;
class UIWidget;

// The from and to values every kind has.
template <typename V>
class ValueTween : public UITweener {
public:
    V from() const { return m_from; }
    void setFrom(V v) { m_from = v; }
    V to() const { return m_to; }
    void setTo(V v) { m_to = v; }

protected:
    V m_from{};
    V m_to{};
};

// Local position, or world position when worldSpace.
class TweenPosition : public ValueTween<engine::Vec3> {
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

protected:
    void apply(float eased, bool finished) override;

private:
    bool m_worldSpace = false;
};

// Local scale.
class TweenScale : public ValueTween<engine::Vec3> {
public:
    TweenScale();

    static TweenScale* Begin(engine::GameObject& go, double duration, engine::Vec3 scale,
                             double delay = 0);
    engine::Vec3 value() const;
    void setValue(engine::Vec3 v);
    static void describe(engine::Fields& f);

protected:
    void apply(float eased, bool finished) override;
};

// Local rotation; the Euler angles (degrees) are interpolated, so 0 to 360 is a full turn.
class TweenRotation : public ValueTween<engine::Vec3> {
public:
    static TweenRotation* Begin(engine::GameObject& go, double duration, engine::Vec3 euler,
                                double delay = 0);
    engine::Vec3 value() const;
    void setValue(engine::Vec3 euler);
    static void describe(engine::Fields& f);

protected:
    void apply(float eased, bool finished) override;
};

// The alpha of the first widget or panel on the object (a value kept by the tween alone when
// there is none).
class TweenAlpha : public ValueTween<float> {
public:
    TweenAlpha();

    static TweenAlpha* Begin(engine::GameObject& go, double duration, float alpha,
                             double delay = 0);
    float value() const;
    void setValue(float alpha);
    static void describe(engine::Fields& f);

protected:
    void apply(float eased, bool finished) override;

private:
    UIRect* rect() const;
    mutable engine::Ref<UIRect> m_rect;
    float m_value = 1;
};

// The colour (alpha included) of the widget on the object.
class TweenColor : public ValueTween<engine::Color> {
public:
    TweenColor();

    static TweenColor* Begin(engine::GameObject& go, double duration, engine::Color color,
                             double delay = 0);
    engine::Color value() const;
    void setValue(engine::Color c);
    static void describe(engine::Fields& f);

protected:
    void apply(float eased, bool finished) override;

private:
    engine::Color m_value = engine::Color::white();
};

// Width or height of the widget on the object, rounded to whole units (halves away from 0).
class TweenWidth : public ValueTween<int> {
public:
    TweenWidth();

    static TweenWidth* Begin(engine::GameObject& go, double duration, int width, double delay = 0);
    int value() const;
    void setValue(int width);
    static void describe(engine::Fields& f);

protected:
    void apply(float eased, bool finished) override;

private:
    int m_value = 100;
};

class TweenHeight : public ValueTween<int> {
public:
    TweenHeight();

    static TweenHeight* Begin(engine::GameObject& go, double duration, int height,
                              double delay = 0);
    int value() const;
    void setValue(int height);
    static void describe(engine::Fields& f);

protected:
    void apply(float eased, bool finished) override;

private:
    int m_value = 100;
};

}  // namespace gui
