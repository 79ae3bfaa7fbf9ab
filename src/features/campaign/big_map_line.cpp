/*
 * Turns a cubic Bezier curve into a list of points and reveals a dot at each of them over time.
 * SetLine stores the curve and the spacing mode, Show computes the path and arms the timer, and
 * update then places the dots through placeDot and animates their pop. The order is therefore
 * SetLine, Show, updates. A line whose path fails stays unshown, so it can be set and shown again,
 * while a shown line refuses a second Show.
 */
#include "features/campaign/big_map_line.h"

#include <cmath>
#include <string>

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace features::campaign {

using engine::Vec3;

// Expands the control points into a*t^3 + b*t^2 + c*t + p0, which at() evaluates by nested
// multiplication. At t = 1 the coefficients add up to p3, so the curve ends on its last control
// point.
void Bezier::set(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    m_p0 = p0, m_p1 = p1, m_p2 = p2, m_p3 = p3;
    m_c = (p1 - p0) * 3.0f;
    m_b = (p2 - p1) * 3.0f - m_c;
    m_a = p3 - p0 - m_c - m_b;
}

Vec3 Bezier::at(float t) const {
    return ((m_a * t + m_b) * t + m_c) * t + m_p0;
}

void BigMapLineItem::describe(engine::Fields& f) {
    f.value("direction", &BigMapLineItem::direction);
}

// The handles are offsets from their own end points, not positions. Call this before Show, because
// the dots come from the path computed there.
void BigMapLine::SetLine(float distance, float offset, Vec3 start, Vec3 startHandle,
                         Vec3 endHandle, Vec3 end) {
    mCurve.set(start, start + startHandle, end + endHandle, end);
    b1 = startHandle;
    b2 = endHandle;
    mDistance = distance;
    mOffset = offset;
    mDrawMode = DrawMode::SameDistance;
}

void BigMapLine::SetLine(int32_t steps, Vec3 start, Vec3 startHandle, Vec3 endHandle, Vec3 end) {
    mCurve.set(start, start + startHandle, end + endHandle, end);
    b1 = startHandle;
    b2 = endHandle;
    mTotalSteps = steps;
    mDrawMode = DrawMode::SpecifiedSteps;
}

// Finds each dot by bisecting t between the last dot and the end until the straight distance from
// that dot is within distance ± offset. On an evenly paced straight line of length 10 with
// distance 4 and offset 1, t = 0.5 gives 5 and is accepted; then 0.75 gives 2.5, too near, and
// 0.875 gives 3.75, accepted. That dot is 1.25 from the end, under 3, so the path stops at 0, 5
// and 8.75.
std::optional<std::vector<Vec3>> BigMapLine::sameDistancePath(const Bezier& curve, float distance,
                                                              float offset) {
    if (distance <= offset) {
        // The search could never end: every midpoint closing on the end would be accepted.
        engine::Log::errorf("big map line: spacing {} is not above its offset {}; no line",
                            distance, offset);
        return std::nullopt;
    }
    const Vec3 end = curve.at(1);
    std::vector<Vec3> path{curve.at(0)};
    Vec3 last = path.front();
    float lb = 0;
    while (static_cast<int>(path.size()) < kMaxDots) {
        float ub = 1;
        int tried = 0;
        while (true) {
            if (tried == kMaxMidpoints) {
                engine::Log::error("big map line path not found.    lbound : " +
                                   fmt::format("{}", lb) + "    ubound : " +
                                   fmt::format("{}", ub));
                return std::nullopt;
            }
            ++tried;
            const float mid = (lb + ub) / 2;
            const Vec3 p = curve.at(mid);
            const float d = Vec3::distance(last, p);
            if (d < distance - offset) {
                lb = mid;
            } else if (d > distance + offset) {
                ub = mid;
            } else {
                path.push_back(p);
                if (Vec3::distance(p, end) < distance - offset) return path;
                last = p;
                // The next search starts at this dot, so t never runs backwards along the curve.
                lb = mid;
                break;
            }
        }
    }
    engine::Log::warningf("big map line: more than {} dots; the line stops there", kMaxDots);
    return path;
}

std::vector<Vec3> BigMapLine::stepsPath(const Bezier& curve, int32_t steps) {
    std::vector<Vec3> path;
    if (steps <= 0) return path;
    // Handled apart because the division by n - 1 below would be by zero.
    if (steps == 1) return {curve.at(0)};
    // The cap applies before t is worked out, so a capped line has wider gaps but still reaches
    // the end.
    const int32_t n = std::min(steps, kMaxDots);
    for (int32_t i = 0; i < n; ++i)
        path.push_back(curve.at(static_cast<float>(i) / static_cast<float>(n - 1)));
    return path;
}

bool BigMapLine::Show(double delay, double interval) {
    if (mShown) return false;
    if (mDrawMode == DrawMode::Undefined) return false;
    if (mDrawMode == DrawMode::SameDistance) {
        auto path = sameDistancePath(mCurve, mDistance, mOffset);
        if (!path) return false;
        mPath = std::move(*path);
    } else {
        mPath = stepsPath(mCurve, mTotalSteps);
    }
    // From here on the count is that of the computed path in both modes, and placeDot uses it as
    // its bound.
    mTotalSteps = static_cast<int32_t>(mPath.size());
    mShown = true;
    mObjects.clear();
    mStep = 0;
    mTimeCount = delay;
    mInterval = interval;
    mIsTweening = true;
    return true;
}

Vec3 BigMapLine::directionOf(size_t i) const {
    const size_t n = mPath.size();
    if (n < 2) return b1.length() > 0 ? b1 : Vec3::up();
    if (i + 1 == n) return b2.length() > 0 ? b2 : mPath[i] - mPath[i - 1];
    // An inner dot follows the chord between its two neighbours, which smooths the turn at each
    // dot.
    if (i > 0) return mPath[i + 1] - mPath[i - 1];
    return b1.length() > 0 ? b1 : mPath[1] - mPath[0];
}

bool BigMapLine::placeDot() {
    if (mTotalSteps <= 0 || mStep < 0 || mStep >= mTotalSteps) return false;
    if (!dotTemplate) return false;
    engine::GameObject* dot = engine::instantiate(*dotTemplate->gameObject(), gameObject());
    const Vec3 scale = dotTemplate->transform().localScale();
    dot->transform().setLocalPosition(mPath[mStep]);
    if (dotTemplate->direction) {
        const Vec3 dir = directionOf(static_cast<size_t>(mStep)).normalized();
        // The angle is measured from straight up: a direction of (1, 0) gives -90 degrees, so a
        // template drawn pointing up turns to the right.
        const float angle = std::atan2(-dir.x, dir.y) * 180.0f / 3.14159265f;
        dot->transform().setLocalRotation(engine::Quat::angleAxis(angle, {0, 0, 1}));
    }
    dot->transform().setLocalScale(scale);
    dot->setActive(true);
    // Without an interval the dots appear together and get no pop.
    if (mInterval > 0) m_pops.push_back({engine::Ref<engine::GameObject>(dot), 0, scale});
    mObjects.push_back(engine::Ref<engine::GameObject>(dot));
    ++mStep;
    return true;
}

void BigMapLine::update() {
    const double dt = engine::World::current().time().deltaTime();
    for (Pop& pop : m_pops) {
        if (!pop.dot) continue;
        pop.age += dt;
        // Up to 1.3 times in 0.2 s, back to the template's scale in 0.1 s.
        const double f = pop.age < 0.2 ? 1.0 + 0.3 * pop.age / 0.2
                                       : std::max(1.0, 1.3 - 0.3 * (pop.age - 0.2) / 0.1);
        // Scaled from the stored template scale, not the current one, so the factors do not
        // compound. At age 0.1 the factor is 1.15; from 0.3 on it is 1, so a dot is dropped from
        // the list at its exact scale.
        pop.dot->transform().setLocalScale(pop.scale * static_cast<float>(f));
    }
    std::erase_if(m_pops, [](const Pop& p) { return !p.dot || p.age >= 0.3; });
    if (!mIsTweening) return;
    mTimeCount -= dt;
    // Catches up after a long frame: with the timer at 0, an interval of 0.1 and a frame of 0.25,
    // three dots are placed and 0.05 is left to wait. An interval of 0 keeps the timer due, so the
    // whole line appears in one update.
    while (mTimeCount <= 0) {
        if (!placeDot()) {
            // Reached when the path is used up or there is no template. The flag is cleared first,
            // so the callback sees the line as finished and runs once.
            mIsTweening = false;
            if (onLineDrawn) onLineDrawn(*this);
            return;
        }
        mTimeCount += mInterval;
    }
}

}  // namespace features::campaign
