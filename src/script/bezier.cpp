/*
 * Evaluates a cubic from cached polynomial coefficients, rebuilding them whenever a control point
 * differs from its stored copy.
 */
#include "script/bezier.h"

namespace script {

void Bezier::computeCoefficients() {
    Cx = 3 * p1.x;
    Cy = 3 * p1.y;
    Cz = 3 * p1.z;
    // The absolute handles are p0 + p1 and p3 + p2; this needs Cx first, and Ax needs both.
    Bx = 3 * (p3.x + p2.x - p0.x - p1.x) - Cx;
    By = 3 * (p3.y + p2.y - p0.y - p1.y) - Cy;
    Bz = 3 * (p3.z + p2.z - p0.z - p1.z) - Cz;
    Ax = p3.x - p0.x - Cx - Bx;
    Ay = p3.y - p0.y - Cy - By;
    Az = p3.z - p0.z - Cz - Bz;
    b0 = p0;
    b1 = p1;
    b2 = p2;
    b3 = p3;
    m_computed = true;
}

engine::Vec3 Bezier::getPointAt(float t) {
    if (!m_computed || p0 != b0 || p1 != b1 || p2 != b2 || p3 != b3) computeCoefficients();
    const float t2 = t * t;
    const float t3 = t2 * t;
    return {Ax * t3 + Bx * t2 + Cx * t + p0.x, Ay * t3 + By * t2 + Cy * t + p0.y,
            Az * t3 + Bz * t2 + Cz * t + p0.z};
}

}  // namespace script
