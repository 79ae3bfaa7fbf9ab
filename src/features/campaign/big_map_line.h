// A dotted line between two map nodes: dots placed along a cubic Bezier curve, either at an even
// spacing or at a given number of steps, revealed one by one with a short pop or all at once.
// The chapter map and the other node maps draw their lines with it; the curve comes from the
// map-line table keyed by the node the line leads to.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/mono_base.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Fields;
}  // namespace engine

namespace features::campaign {

class GateItem;

// A cubic Bezier curve whose polynomial coefficients are kept until a control point changes.
class Bezier {
public:
    void set(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3);
    engine::Vec3 at(float t) const;

private:
    engine::Vec3 m_p0, m_p1, m_p2, m_p3;
    engine::Vec3 m_a, m_b, m_c;
};

// The dot template's marker: with `direction` set each dot turns to follow the line.
class BigMapLineItem : public core::MonoBase {
public:
    bool direction = false;
    static void describe(engine::Fields& f);
};

class BigMapLine : public core::MonoBase {
public:
    enum class DrawMode : int32_t { SpecifiedSteps = 0, SameDistance = 1, Undefined = 2 };
    // More dots than this make a line that no map draws; the path stops there.
    static constexpr int kMaxDots = 512;
    static constexpr int kMaxMidpoints = 101;

    engine::Ref<BigMapLineItem> dotTemplate;
    std::function<void(BigMapLine&)> onLineDrawn;
    engine::Ref<GateItem> mGateItem;
    int32_t mId = 0;

    void SetLine(float distance, float offset, engine::Vec3 start, engine::Vec3 startHandle,
                 engine::Vec3 endHandle, engine::Vec3 end);
    void SetLine(int32_t steps, engine::Vec3 start, engine::Vec3 startHandle,
                 engine::Vec3 endHandle, engine::Vec3 end);
    // Computes the path and starts revealing; false (no dots, and the caller treats the line as
    // absent) when no path exists. A line is shown at most once.
    bool Show(double delay, double interval = 0);

    void update() override;

    DrawMode drawMode() const { return mDrawMode; }
    const std::vector<engine::Vec3>& path() const { return mPath; }
    int32_t totalSteps() const { return mTotalSteps; }
    const std::vector<engine::Ref<engine::GameObject>>& dots() const { return mObjects; }
    bool isTweening() const { return mIsTweening; }

    // The even-spacing path of a curve, or none (with its one error line) when a dot's
    // spacing cannot be matched; a spacing not above its offset is refused.
    static std::optional<std::vector<engine::Vec3>> sameDistancePath(const Bezier& curve,
                                                                     float distance, float offset);
    // N points at t = i / (N - 1); one step gives the start point, none gives nothing.
    static std::vector<engine::Vec3> stepsPath(const Bezier& curve, int32_t steps);

private:
    bool placeDot();
    engine::Vec3 directionOf(size_t index) const;

    Bezier mCurve;
    DrawMode mDrawMode = DrawMode::Undefined;
    engine::Vec3 b1, b2;
    float mDistance = 0;
    float mOffset = 1;
    int32_t mTotalSteps = 0;
    std::vector<engine::Vec3> mPath;
    std::vector<engine::Ref<engine::GameObject>> mObjects;
    bool mShown = false;
    int32_t mStep = 0;
    double mTimeCount = 0;
    double mInterval = 0;
    bool mIsTweening = false;
    // Dots popping: (dot, seconds since placed, template scale).
    struct Pop {
        engine::Ref<engine::GameObject> dot;
        double age = 0;
        engine::Vec3 scale;
    };
    std::vector<Pop> m_pops;
};

}  // namespace features::campaign
