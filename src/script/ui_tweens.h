// The game's own kinds of the UI toolkit's tween, for properties the toolkit's kinds do not
// cover: a widget's saturation, its width and height in one step, a panel's clip region,
// playback of an animation clip, curved flights and paths along an ellipse (`Eclipse`).
#pragma once

#include "engine/animation.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "gui/panel.h"
#include "gui/tween.h"
#include "gui/value_tween.h"
#include "gui/widget.h"
#include "script/bezier.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace script {

// Base of the game's toolkit tweens: the toolkit hands every sampled (eased) factor to
// OnUpdate, with the finished flag set on the sample that ends a Once run.
class UITweenerExtension : public gui::UITweener {
protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;

    // For creators: a run of 0 s or less takes its end at once (factor 1, finished) and the
    // tween stops there.
    void endAtOnceIfInstant();
    // Removes this tween, or its whole object, once this frame's finish callbacks have run,
    // unless a callback has started the tween again by then.
    void removeAfterFinish(bool wholeObject);

private:
    void apply(float eased, bool finished) final { OnUpdate(eased, finished); }
};

// The saturation of the widget on the object.
class TweenSaturation final : public gui::ValueTweenOf<TweenSaturation, float, UITweenerExtension> {
public:
    float from = 0;
    float to = 0;
    static constexpr float TweenSaturation::*kFrom = &TweenSaturation::from;
    static constexpr float TweenSaturation::*kTo = &TweenSaturation::to;

    // From the widget's present saturation to `saturation`.
    static TweenSaturation* Begin(engine::GameObject& go, float duration, float saturation);

    // The widget's saturation; 0 without a widget, where writes go nowhere.
    float value() const;
    void setValue(float saturation);

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    gui::UIWidget* widget() const;
    mutable engine::Ref<gui::UIWidget> mWidget;
};

// Width and height of the widget on the object, each rounded half to even.
class TweenDimensions final
    : public gui::ValueTweenOf<TweenDimensions, engine::Vec2, UITweenerExtension> {
public:
    engine::Vec2 from;
    engine::Vec2 to;
    static constexpr engine::Vec2 TweenDimensions::*kFrom = &TweenDimensions::from;
    static constexpr engine::Vec2 TweenDimensions::*kTo = &TweenDimensions::to;

    // From the widget's present (width, height) to `size`.
    static TweenDimensions* Begin(engine::GameObject& go, float duration, engine::Vec2 size);

    // (width, height) of the widget; zero without one, where writes go nowhere.
    engine::Vec2 value() const;
    void setValue(engine::Vec2 size);

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    gui::UIWidget* widget() const;
    mutable engine::Ref<gui::UIWidget> mWidget;
};

// The base clip region (centre x, centre y, width, height) of the panel on the object.
class TweenPanelClip final
    : public gui::ValueTweenOf<TweenPanelClip, engine::Vec4, UITweenerExtension> {
public:
    engine::Vec4 from;
    engine::Vec4 to;
    static constexpr engine::Vec4 TweenPanelClip::*kFrom = &TweenPanelClip::from;
    static constexpr engine::Vec4 TweenPanelClip::*kTo = &TweenPanelClip::to;

    static TweenPanelClip* Begin(engine::GameObject& go, float duration, engine::Vec4 region);

    // The panel's base clip region; zero without a panel, where writes do nothing. The panel
    // is the one the object carried when the tween came to life.
    engine::Vec4 value() const;
    void setValue(engine::Vec4 region);
    // from × (1 − t) + to × t.
    static engine::Vec4 interpolate(const engine::Vec4& a, const engine::Vec4& b, float t);

    void awake() override;
    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    gui::UIPanel* panel() const;
    mutable engine::Ref<gui::UIPanel> mPanel;
    mutable bool mPanelLookedUp = false;
};

// Plays one clip of the object's animation component by posing the object at factor times the
// clip's length (1 - factor when reversed) on every update.
class TweenAnimation final : public UITweenerExtension {
public:
    // Finds the clip's state by name and starts the clip on the animation component; without
    // the component or the clip the tween runs and poses nothing.
    static TweenAnimation* Begin(engine::GameObject& go, float duration, std::string_view clip);

    bool reverse() const { return mReverse; }
    // On a stopped tween the end is posed at once.
    void setReverse(bool reverse);

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    engine::AnimationState* state() const;

    // The clip's state is looked up by name each time: the component owns it and may drop it.
    engine::Ref<engine::Animation> mPlayer;
    std::string mClip;
    bool mReverse = false;
};

// Flies its object once along a curve from mFrom to mTo, the handles mCurvePos1 and
// mCurvePos2 relative to the two ends, then destroys the whole object.
class TweenBezierEffect final : public UITweenerExtension {
public:
    static TweenBezierEffect* Begin(engine::GameObject& go, float duration, engine::Vec3 from,
                                    engine::Vec3 to);
    // Keeps the duration of the object's present flight (1 s for a new one).
    static TweenBezierEffect* Begin(engine::GameObject& go, engine::Vec3 from, engine::Vec3 to);

    // Setting a handle rebuilds the curve at the next update; new ends alone keep the curve
    // built before.
    void setCurvePos1(engine::Vec3 handle);
    void setCurvePos2(engine::Vec3 handle);
    engine::Vec3 CurvePos1() const { return mCurvePos1; }
    engine::Vec3 CurvePos2() const { return mCurvePos2; }
    engine::Vec3 from() const { return mFrom; }
    engine::Vec3 to() const { return mTo; }
    engine::Transform& cachedTransform() const { return transform(); }

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    std::optional<Bezier> mBezier;
    engine::Vec3 mFrom;
    engine::Vec3 mTo;
    bool mCurveDity = false;
    engine::Vec3 mCurvePos1;
    engine::Vec3 mCurvePos2;
};

// An ellipse with semi-axes a (along x before rotation) and b, turned by an angle and centred
// on pos. Angles are in degrees.
class Eclipse {
public:
    static constexpr float angle_to_radian = 0.017453292f;

    Eclipse(float a, float b, float rotate);
    Eclipse(float a, float b, float rotate, engine::Vec2 pos);
    void init(float a, float b, float rotate, engine::Vec2 pos);

    // The point at an angle around the centre, rotated with the ellipse.
    engine::Vec2 getPoint(float angle) const;
    // The y of the upper half of the unrotated ellipse at x.
    float getPointY(float x) const;
    // The arc tangent of x / y, in radians.
    float getAngle(float x, float y) const;

    float a = 0;
    float b = 0;
    engine::Vec2 pos;
    float sin = 0;
    float cos = 1;
};

// Moves its object along an ellipse from angle `from` to angle `to`; z stays.
class TweenEclipse final : public UITweenerExtension {
public:
    float from = 0;
    float to = 360;
    // Set by the caller; without it the tween changes nothing.
    std::shared_ptr<Eclipse> eclipse;

    // Runs from the present `from` to `angle`.
    static TweenEclipse* Begin(engine::GameObject& go, float duration, float angle);
    // The angle last applied.
    float angle() const { return mCurrent; }

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    float mCurrent = 0;
};

// A card on an ellipse: travels along it while its uniform scale and its widget's grey level
// follow the factor.
class TweenEclipseCard final : public UITweenerExtension {
public:
    float from = 0;
    float to = 360;
    float fromScale = 0;
    float endScale = 0.5f;
    float fromColor = 0;
    float endColor = 0;
    std::shared_ptr<Eclipse> eclipse;

    // From `from`, the present scale x and the widget colour's blue part to the arguments.
    static TweenEclipseCard* Begin(engine::GameObject& go, float duration, float angle, float scale,
                                   float grey);
    float angle() const { return mCurrent; }

    static void describe(engine::Fields& f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    gui::UIWidget* widget() const;
    mutable engine::Ref<gui::UIWidget> mWidget;
    float mCurrent = 0;
};

}  // namespace script
