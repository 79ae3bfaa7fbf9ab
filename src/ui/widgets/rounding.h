// Rounding to the nearest integer with ties to the even integer, the rule the widgets use for
// pixel sizes, offsets and percentages (0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0).
#pragma once

#include <cmath>
#include <cstdint>

namespace ui {

// Nearest whole value, a tie to the even one, as a float (no integer range limits).
inline float roundHalfEvenF(float v) { return std::nearbyint(v); }
inline double roundHalfEvenD(double v) { return std::nearbyint(v); }

// The same as a 32-bit integer; NaN gives 0 and values beyond the range saturate.
inline int32_t roundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

}  // namespace ui
