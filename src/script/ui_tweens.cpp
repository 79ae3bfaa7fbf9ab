/*
 * Drives widget saturation and size, a panel's clip region, clip playback, a curved flight and
 * moves along an ellipse from the toolkit's tweener. A Begin() gets the tween and sets its target;
 * after that OnUpdate() receives a factor and writes the matching state to the object. Creators
 * that support an instant end call endAtOnceIfInstant() last, since it samples with whatever ends
 * are set by then. Where the widget or panel is missing, reads give a default value and writes do
 * nothing.
 */
#include "script/ui_tweens.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "script/widget_tweeners.h"

#include <cmath>

namespace script {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// ---- base ----

void UITweenerExtension::endAtOnceIfInstant() {
    // With time to run, the tween is left to the toolkit; otherwise it is sampled at its end and
    // then switched off.
    if (duration() > 0) return;
    sample(1, true);
    setEnabled(false);
}

void UITweenerExtension::removeAfterFinish(bool wholeObject) {
    if (isDestroyed()) return;
    // The toolkit runs the finish callbacks right after this sample; removing the tween now
    // would skip them. A callback that starts the tween again keeps it.
    auto remove = [self = engine::Ref<UITweenerExtension>(this), wholeObject] {
        // The reference is resolved when the lambda runs, because the tween may be gone by then.
        // An enabled tween has been started again and is left alone.
        UITweenerExtension* tween = self.get();
        if (!tween || tween->enabled()) return;
        if (wholeObject) {
            engine::destroy(tween->gameObject());
        } else {
            engine::destroy(tween);
        }
    };
    if (gameObject()->activeInHierarchy()) {
        invoke(0, remove);
    } else {
        // remove() spares an enabled tween, so on an inactive object the tween has to be disabled
        // first or it would stay.
        setEnabled(false);
        remove();
    }
}

// ---- saturation ----

gui::UIWidget* TweenSaturation::widget() const {
    // An empty result is not remembered: the lookup is repeated until the object has a widget.
    if (!mWidget) mWidget = engine::Ref<gui::UIWidget>(getComponent<gui::UIWidget>());
    return mWidget.get();
}

TweenSaturation* TweenSaturation::Begin(engine::GameObject& go, float duration, float saturation) {
    auto* t = beginToFromPresent(go, duration, saturation);
    if (t) t->endAtOnceIfInstant();
    return t;
}

float TweenSaturation::value() const {
    gui::UIWidget* w = widget();
    return w ? w->saturation() : 0.0f;
}

void TweenSaturation::setValue(float saturation) {
    if (gui::UIWidget* w = widget()) w->setSaturation(saturation);
}

void TweenSaturation::OnUpdate(float factor, bool) {
    setBetweenEnds(factor);
}

void TweenSaturation::describe(engine::Fields& f) {
    describeEnds(f);
}

// ---- dimensions ----

gui::UIWidget* TweenDimensions::widget() const {
    if (!mWidget) mWidget = engine::Ref<gui::UIWidget>(getComponent<gui::UIWidget>());
    return mWidget.get();
}

TweenDimensions* TweenDimensions::Begin(engine::GameObject& go, float duration, Vec2 size) {
    auto* t = beginToFromPresent(go, duration, size);
    if (t) t->endAtOnceIfInstant();
    return t;
}

Vec2 TweenDimensions::value() const {
    gui::UIWidget* w = widget();
    return w ? Vec2(static_cast<float>(w->width()), static_cast<float>(w->height())) : Vec2();
}

void TweenDimensions::setValue(Vec2 size) {
    gui::UIWidget* w = widget();
    if (!w) return;
    // The widget takes whole sizes, and halves go to the even neighbour: 101.5 becomes 102, and
    // 100.5 becomes 100.
    w->setWidth(roundToEvenInt32(size.x));
    w->setHeight(roundToEvenInt32(size.y));
}

void TweenDimensions::OnUpdate(float factor, bool) {
    setBetweenEnds(factor);
}

void TweenDimensions::describe(engine::Fields& f) {
    describeEnds(f);
}

// ---- panel clip ----

gui::UIPanel* TweenPanelClip::panel() const {
    // The flag remembers a failed lookup as well. Unlike the widget lookups here, this one is not
    // repeated, so a panel added after the first call is not found.
    if (!mPanelLookedUp) {
        mPanelLookedUp = true;
        mPanel = engine::Ref<gui::UIPanel>(getComponent<gui::UIPanel>());
    }
    return mPanel.get();
}

void TweenPanelClip::awake() {
    panel();
}

TweenPanelClip* TweenPanelClip::Begin(engine::GameObject& go, float duration, Vec4 region) {
    auto* t = beginToFromPresent(go, duration, region);
    if (t) t->endAtOnceIfInstant();
    return t;
}

Vec4 TweenPanelClip::value() const {
    gui::UIPanel* p = panel();
    return p ? p->baseClipRegion() : Vec4();
}

void TweenPanelClip::setValue(Vec4 region) {
    if (gui::UIPanel* p = panel()) p->setBaseClipRegion(region);
}

Vec4 TweenPanelClip::interpolate(const Vec4& a, const Vec4& b, float t) {
    // Weighting both ends gives exactly `a` at 0 and exactly `b` at 1; an x of 100 and 200 at 0.25
    // gives 125.
    return a * (1 - t) + b * t;
}

void TweenPanelClip::OnUpdate(float factor, bool) {
    setBetweenEnds(factor);
}

void TweenPanelClip::describe(engine::Fields& f) {
    describeEnds(f);
}

// ---- clip playback ----

TweenAnimation* TweenAnimation::Begin(engine::GameObject& go, float duration,
                                      std::string_view clip) {
    auto* t = UITweener::Begin<TweenAnimation>(go, duration);
    if (!t) return nullptr;
    t->mPlayer = engine::Ref<engine::Animation>(go.getComponent<engine::Animation>());
    // Stored as an own string, because state() looks the clip up by name long after the caller's
    // view may have ended.
    t->mClip = std::string(clip);
    // A missing player or clip is no failure: the tween still runs its time and OnUpdate() applies
    // nothing.
    if (engine::Animation* player = t->mPlayer.get(); player && player->state(clip)) {
        player->play(clip);
    }
    t->endAtOnceIfInstant();
    return t;
}

engine::AnimationState* TweenAnimation::state() const {
    engine::Animation* player = mPlayer.get();
    return player ? player->state(mClip) : nullptr;
}

void TweenAnimation::setReverse(bool reverse) {
    mReverse = reverse;
    // A stopped tween gets no further updates, so the end pose for the new direction is sampled
    // here; a running one reads the flag in its next OnUpdate().
    if (!enabled()) sample(1, true);
}

void TweenAnimation::OnUpdate(float factor, bool) {
    engine::AnimationState* s = state();
    if (!s) return;
    // For a clip of length 2 and a factor of 0.25 the time is 0.5, or 1.5 in reverse.
    s->setTime(s->length() * (mReverse ? 1 - factor : factor));
    // Enabled only for the pose, so the component does not run the clip on by itself.
    s->setEnabled(true);
    mPlayer->sample();
    // Looked up afresh after sample(), so a state that is no longer there is skipped.
    if (engine::AnimationState* again = state()) again->setEnabled(false);
}

void TweenAnimation::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("reverse", &TweenAnimation::mReverse);
}

// ---- curved flight ----

TweenBezierEffect* TweenBezierEffect::Begin(engine::GameObject& go, float duration, Vec3 start,
                                            Vec3 end) {
    auto* t = UITweener::Begin<TweenBezierEffect>(go, duration);
    if (!t) return nullptr;
    // Nothing is sampled here, even for a duration of 0; the handles are set on the returned tween
    // before its first update.
    t->mFrom = start;
    t->mTo = end;
    return t;
}

TweenBezierEffect* TweenBezierEffect::Begin(engine::GameObject& go, Vec3 start, Vec3 end) {
    // The duration of a flight already on the object is taken over, and 1 serves when there is
    // none. It is read first because the other Begin() sets the duration.
    float duration = 1;
    for (TweenBezierEffect* t : go.getComponents<TweenBezierEffect>()) {
        duration = static_cast<float>(t->duration());
        break;
    }
    return Begin(go, duration, start, end);
}

void TweenBezierEffect::setCurvePos1(Vec3 handle) {
    mCurvePos1 = handle;
    // The setters only mark the curve, so changing both handles costs a single rebuild in the next
    // OnUpdate().
    mCurveDity = true;
}

void TweenBezierEffect::setCurvePos2(Vec3 handle) {
    mCurvePos2 = handle;
    mCurveDity = true;
}

void TweenBezierEffect::OnUpdate(float factor, bool isFinished) {
    if (mCurveDity || !mBezier) {
        mBezier = Bezier(mFrom, mCurvePos1, mCurvePos2, mTo);
        mCurveDity = false;
    }
    transform().setLocalPosition(mBezier->getPointAt(factor));
    // The effect flies once and disappears with its object.
    if (isFinished) removeAfterFinish(true);
}

void TweenBezierEffect::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenBezierEffect::mFrom)
        .value("to", &TweenBezierEffect::mTo)
        .value("curvePos1", &TweenBezierEffect::mCurvePos1)
        .value("curvePos2", &TweenBezierEffect::mCurvePos2);
}

// ---- ellipse ----

Eclipse::Eclipse(float a_, float b_, float rotate) {
    init(a_, b_, rotate, Vec2());
}

Eclipse::Eclipse(float a_, float b_, float rotate, Vec2 pos_) {
    init(a_, b_, rotate, pos_);
}

// The rotation's sine and cosine are kept, so getPoint() computes only those of its own angle.
// These members hide the functions of the same name, hence the std:: prefix.
void Eclipse::init(float a_, float b_, float rotate, Vec2 pos_) {
    a = a_;
    b = b_;
    pos = pos_;
    sin = std::sin(rotate * angle_to_radian);
    cos = std::cos(rotate * angle_to_radian);
}

Vec2 Eclipse::getPoint(float angle) const {
    const float theta = angle * angle_to_radian;
    const float ct = std::cos(theta);
    const float st = std::sin(theta);
    // The point is taken on the upright ellipse, turned by the stored rotation and then shifted by
    // pos. With a = 2, b = 1, a rotation of 90 degrees and pos at zero, angle 0 gives (0, 2).
    return pos + Vec2(a * ct * cos - b * st * sin, b * st * cos + a * ct * sin);
}

// Works on the unrotated ellipse and gives the half on the positive side of b. With a = 5, b = 3
// and pos at zero, x = 4 gives 3 * 0.6 = 1.8. An x further than a from pos.x has no point, and the
// square root yields NaN.
float Eclipse::getPointY(float x) const {
    const float u = (x - pos.x) / a;
    return b * std::fabs(std::sqrt(1 - u * u)) + pos.y;
}

float Eclipse::getAngle(float x, float y) const {
    return std::atan(x / y);
}

TweenEclipse* TweenEclipse::Begin(engine::GameObject& go, float duration, float angle) {
    auto* t = UITweener::Begin<TweenEclipse>(go, duration);
    if (!t) return nullptr;
    // Only the end angle is set; `from` and the ellipse keep the values they have on the tween.
    t->to = angle;
    t->endAtOnceIfInstant();
    return t;
}

void TweenEclipse::OnUpdate(float factor, bool) {
    // Without an ellipse the object does not move and mCurrent keeps its old angle.
    if (!eclipse) return;
    const float angle = (1 - factor) * from + factor * to;
    const Vec2 p = eclipse->getPoint(angle);
    // Starts from the present position so that z survives; only x and y follow the ellipse.
    Vec3 local = transform().localPosition();
    local.x = p.x;
    local.y = p.y;
    transform().setLocalPosition(local);
    mCurrent = angle;
}

void TweenEclipse::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenEclipse::from).value("to", &TweenEclipse::to);
}

gui::UIWidget* TweenEclipseCard::widget() const {
    if (!mWidget) mWidget = engine::Ref<gui::UIWidget>(getComponent<gui::UIWidget>());
    return mWidget.get();
}

TweenEclipseCard* TweenEclipseCard::Begin(engine::GameObject& go, float duration, float angle,
                                          float scale, float grey) {
    auto* t = UITweener::Begin<TweenEclipseCard>(go, duration);
    if (!t) return nullptr;
    t->to = angle;
    // The x axis stands for all three, since OnUpdate() writes one uniform scale; a card scaled
    // unevenly becomes uniform with the first update.
    t->fromScale = go.transform().localScale().x;
    t->endScale = scale;
    // The colour is treated as a grey, so one channel is enough. Without a widget fromColor keeps
    // its value.
    if (gui::UIWidget* w = t->widget()) t->fromColor = w->color().b;
    t->endColor = grey;
    t->endAtOnceIfInstant();
    return t;
}

void TweenEclipseCard::OnUpdate(float factor, bool) {
    // The ellipse is needed for the whole effect: without it colour and scale stay unchanged too.
    if (!eclipse) return;
    const float g = 1 - factor;
    if (gui::UIWidget* w = widget()) {
        const float v = g * fromColor + factor * endColor;
        // Writes a grey with full alpha, replacing any tint or transparency of the widget. From 1
        // to 0.5, a factor of 0.5 gives 0.75.
        w->setColor(engine::Color(v, v, v, 1));
    }
    const float angle = g * from + factor * to;
    const Vec2 p = eclipse->getPoint(angle);
    Vec3 local = transform().localPosition();
    local.x = p.x;
    local.y = p.y;
    transform().setLocalPosition(local);
    const float s = g * fromScale + factor * endScale;
    transform().setLocalScale(Vec3(s, s, s));
    mCurrent = angle;
}

void TweenEclipseCard::describe(engine::Fields& f) {
    UITweener::describe(f);
    f.value("from", &TweenEclipseCard::from)
        .value("to", &TweenEclipseCard::to)
        .value("fromScale", &TweenEclipseCard::fromScale)
        .value("endScale", &TweenEclipseCard::endScale)
        .value("fromColor", &TweenEclipseCard::fromColor)
        .value("endColor", &TweenEclipseCard::endColor);
}

}  // namespace script
