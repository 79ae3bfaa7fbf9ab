// The cubic curve that curve moves follow: from p0 to p3, with the start handle p1 given
// relative to p0 and the end handle p2 relative to p3.
#pragma once

#include "engine/math.h"

namespace script {

class Bezier {
public:
    Bezier() = default;
    Bezier(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, engine::Vec3 p3)
        : p0(p0), p1(p1), p2(p2), p3(p3) {}

    // The point at parameter t (0 at p0, 1 at p3). Coefficients are recomputed only when a
    // point has changed since the last call.
    engine::Vec3 getPointAt(float t);

    engine::Vec3 p0, p1, p2, p3;

private:
    void computeCoefficients();

    bool m_computed = false;
    engine::Vec3 b0, b1, b2, b3;
    float Ax = 0, Ay = 0, Az = 0;
    float Bx = 0, By = 0, Bz = 0;
    float Cx = 0, Cy = 0, Cz = 0;
};

}  // namespace script
