/*
 * Implements the arithmetic for vectors, colours, rotations, matrices, boxes and rays, plus scalar
 * helpers and JSON conversion. Angles are degrees at the interface and become radians just before
 * the trigonometric calls. Products of quaternions and of matrices apply the right-hand operand
 * first, and euler, eulerAngles and trs all depend on that order. Matrices are stored column by
 * column and multiply column vectors. The JSON readers check the shape of their input first and
 * throw the library's type_error when it does not fit.
 */
#include "engine/math.h"

#include "engine/hex.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace engine {

bool approx(Vec2 a, Vec2 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}
bool approx(Vec3 a, Vec3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
           std::fabs(a.z - b.z) <= eps;
}
bool approx(Color a, Color b, float eps) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps &&
           std::fabs(a.b - b.b) <= eps && std::fabs(a.a - b.a) <= eps;
}
// Compares rotations, not components: q and -q turn a vector the same way, hence the absolute
// value of the dot product. Both inputs must have unit length. The tolerance applies to the cosine
// of half the angle between them, so an eps of 0.0001 already accepts about 1.6 degrees.
bool approx(Quat a, Quat b, float eps) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(std::fabs(d) - 1.0f) <= eps;
}

// Reads two digits per channel: "ff8000" gives 1, 128/255 (about 0.502) and 0. Six digits leave
// alpha at its preset 1. On a wrong length or a bad digit, out stays untouched.
bool Color::fromHex(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hex::digitValue(hex[i]), lo = hex::digitValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

// Alpha is not written, so a round trip through fromHex makes the colour opaque. Channels are
// clamped and rounded: 0.5 becomes 127.5, then 128, then "80".
std::string Color::toHex() const {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b));
}

// A quaternion holds half the angle: 90 degrees about (0, 1, 0) gives (0, 0.707, 0, 0.707).
Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(Vec3 d) {
    // Applied to a vector: z first, then x, then y.
    return angleAxis(d.y, Vec3::up()) * angleAxis(d.x, Vec3::right()) *
           angleAxis(d.z, Vec3::forward());
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * conjugate(q) into two cross products, which is cheaper than two full quaternion
// products but right only for a unit quaternion.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::cross(u, v) * 2.0f;
    return v + t * w + Vec3::cross(u, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // A near-zero quaternion has no direction to keep, so it becomes the identity instead of
    // dividing by zero.
    if (l < kEpsilon) return identity();
    return {x / l, y / l, z / l, w / l};
}

namespace {
// Brings an angle into 0 up to, but not including, 360. fmod keeps the sign, so -90 stays -90 and
// then becomes 270. A tiny negative such as -0.000001 would round to 360 after the addition, so
// values just below 360 fold to 0.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0;
    return a;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): q = qy * qx * qz.
    Quat q = normalized();
    // Sine of the x angle. At 0.99999, about 89.7 degrees, the y and z axes nearly coincide and
    // their atan2 arguments approach zero. The limit also keeps asin within its domain despite
    // rounding.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    Vec3 e;
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: put everything in y.
        e.x = std::copysign(90.0f, sinX);
        // Only the combined turn about y and z can be recovered here: euler (90, 30, 10) comes
        // back as (90, 20, 0), the same rotation.
        e.y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
              kRad2Deg;
        e.z = 0;
    } else {
        e.x = std::asin(sinX) * kRad2Deg;
        e.y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
              kRad2Deg;
        e.z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
              kRad2Deg;
    }
    return {wrap360(e.x), wrap360(e.y), wrap360(e.z)};
}

// Builds three perpendicular axes with f as the exact forward and up only as a hint. A zero
// forward gives the identity. When up is parallel to f the cross product vanishes, so
// Vec3::forward() replaces it, and Vec3::right() is the last resort.
Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < kEpsilon) return identity();
    Vec3 r = Vec3::cross(up, f).normalized();
    if (r.sqrLength() < kEpsilon) r = Vec3::cross(Vec3::forward(), f).normalized();
    if (r.sqrLength() < kEpsilon) r = Vec3::right();
    Vec3 u = Vec3::cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch solves first for a component that is well away from zero, because the others are
    // divided by s, four times that component. A half turn about y has diagonal (-1, 1, -1) and
    // trace -1, so the third branch gives s = 4 and y = 1; the first would divide by zero.
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) almost zero, so a straight blend is used and brought
    // back to unit length.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
               a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // The weights keep the turning speed even. From the identity to a 90 degree turn theta is 45
    // degrees, and t = 0.5 gives both weights 0.541.
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::angle(Quat a, Quat b) {
    // The absolute value yields the smaller angle, 0 to 180 degrees. Rounding can push d above 1,
    // where acos would return NaN.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

// Equals translation * rotation * scale, so a point is scaled first and moved last. The first
// index of m is the column: the first three hold the rotated, scaled axes and the fourth the
// position.
Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    Vec3 cx = r * Vec3{s.x, 0, 0};
    Vec3 cy = r * Vec3{0, s.y, 0};
    Vec3 cz = r * Vec3{0, 0, s.z};
    out.m[0][0] = cx.x; out.m[0][1] = cx.y; out.m[0][2] = cx.z; out.m[0][3] = 0;
    out.m[1][0] = cy.x; out.m[1][1] = cy.y; out.m[1][2] = cy.z; out.m[1][3] = 0;
    out.m[2][0] = cz.x; out.m[2][1] = cz.y; out.m[2][2] = cz.z; out.m[2][3] = 0;
    out.m[3][0] = t.x;  out.m[3][1] = t.y;  out.m[3][2] = t.z;  out.m[3][3] = 1;
    return out;
}

// Looks along negative z and maps depth to -1 at the near plane and 1 at the far one. With n = 1
// and f = 3 the depth terms are -2 and -3: z = -1 gives -1/1, z = -3 gives 3/3. fov is the full
// vertical angle.
Mat4 Mat4::perspective(float fov, float aspect, float n, float f) {
    Mat4 out;
    float cot = 1.0f / std::tan(fov * kDeg2Rad * 0.5f);
    out.m[0][0] = cot / aspect;
    out.m[1][1] = cot;
    out.m[2][2] = -(f + n) / (f - n);
    // Puts -z into w, so that the later division by w shrinks distant points.
    out.m[2][3] = -1;
    out.m[3][2] = -2.0f * f * n / (f - n);
    out.m[3][3] = 0;
    return out;
}

// Maps the box to -1..1 on each axis: with l = 0 and r = 800, x = 800 gives 2 - 1 = 1. Opposite
// sides must differ. Entries not set here keep Mat4's defaults.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float n, float f) {
    Mat4 out;
    out.m[0][0] = 2.0f / (r - l);
    out.m[1][1] = 2.0f / (t - b);
    out.m[2][2] = -2.0f / (f - n);
    out.m[3][0] = -(r + l) / (r - l);
    out.m[3][1] = -(t + b) / (t - b);
    out.m[3][2] = -(f + n) / (f - n);
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(r, k) * o.at(k, c);
            out.at(r, c) = s;
        }
    return out;
}

Vec4 Mat4::operator*(Vec4 v) const {
    float in[4] = {v.x, v.y, v.z, v.w}, res[4];
    for (int r = 0; r < 4; ++r) {
        res[r] = 0;
        for (int k = 0; k < 4; ++k) res[r] += at(r, k) * in[k];
    }
    return {res[0], res[1], res[2], res[3]};
}

Vec3 Mat4::multiplyPoint(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    // Divides by w for projections; a point whose w is near zero has no finite image and is
    // returned undivided.
    if (std::fabs(r.w) > kEpsilon) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

// Skips the division by w, so it suits matrices such as those from trs, not projections.
Vec3 Mat4::multiplyPoint3x4(Vec3 p) const {
    Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
    return {r.x, r.y, r.z};
}

Vec3 Mat4::multiplyVector(Vec3 v) const {
    // A w of 0 drops the translation, as a direction has no position.
    Vec4 r = *this * Vec4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

Mat4 Mat4::transpose() const {
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = at(c, r);
    return out;
}

Mat4 Mat4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting; a singular matrix gives zeros.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = at(r, c);
            a[r][c + 4] = (r == c) ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // The largest entry in the column becomes the divisor, which avoids dividing by a zero or
        // tiny diagonal entry.
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (std::fabs(a[pivot][col]) < 1e-12) {
            Mat4 zero;
            for (auto& c : zero.m)
                for (float& v : c) v = 0;
            return zero;
        }
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[col][c], a[pivot][c]);
        double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        for (int r = 0; r < 4; ++r) {
            // Rows above the pivot are cleared as well as those below, so no back substitution is
            // needed.
            if (r == col) continue;
            double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out.at(r, c) = static_cast<float>(a[r][c + 4]);
    return out;
}

// Touching edges do not count: x ranges 0..10 and 10..20 fail on 10 > 10. Bounds::intersects does
// count them.
bool Rect::overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Bounds::contains(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
}

// Grows the box just enough to hold p; a point already inside changes nothing.
void Bounds::encapsulate(Vec3 p) {
    Vec3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = fromMinMax(lo, hi);
}

Plane::Plane(Vec3 inNormal, Vec3 point) {
    normal = inNormal.normalized();
    // Points on the plane satisfy dot(normal, p) + distance = 0: normal (0, 1, 0) through (0, 5,
    // 0) gives -5.
    distance = -Vec3::dot(normal, point);
}

// From (0, 8, 0) straight down to the plane y = 5, vdot is -1 and ndot -3, so enter is 3. A plane
// behind the ray returns false with a negative enter, a parallel one with 0. enter counts in
// lengths of the ray's direction.
bool Plane::raycast(const Ray& ray, float& enter) const {
    float vdot = Vec3::dot(ray.direction, normal);
    float ndot = -Vec3::dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < kEpsilon) {
        enter = 0;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0;
}

// Intersects the stretches of the ray lying between each pair of faces; the box is hit if a common
// stretch remains. distance is written only on a hit.
bool intersectRayBounds(const Ray& ray, const Bounds& box, float& distance) {
    Vec3 lo = box.min(), hi = box.max();
    float tmin = -INFINITY, tmax = INFINITY;
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so only its origin matters. Dividing
        // could also give 0/0.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < l[i] || o[i] > h[i]) return false;
            continue;
        }
        float t1 = (l[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        // A negative direction meets the high face first.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // The whole box lies behind the origin. If only tmin is negative, the origin is inside and the
    // distance is 0.
    if (tmax < 0) return false;
    distance = tmin >= 0 ? tmin : 0;
    return true;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v) {
    // An empty range gives 0 instead of dividing by zero. Reversed ranges work: (10, 0, 2.5) gives
    // 0.75.
    return std::fabs(b - a) < 1e-12f ? 0.0f : clamp01((v - a) / (b - a));
}
float repeat(float t, float length) {
    // floor rounds down, so negatives wrap upwards: -90 with length 360 gives 270. The clamp
    // absorbs rounding; length must be positive.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    // With length 3, t = 5 is on the way back: 3 - |5 - 3| = 1.
    return length - std::fabs(t - length);
}
// The shortest signed turn, above -180 and up to 180: 350 to 10 gives 20, and 10 to 350 gives 340
// - 360 = -20.
float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

namespace {
float num(const nlohmann::json& j, size_t i, float fallback) {
    return (j.is_array() && i < j.size() && j[i].is_number()) ? j[i].get<float>() : fallback;
}
// Rejects non-numbers anywhere in the array, so after it num falls back only for missing trailing
// elements.
void requireArray(const nlohmann::json& j, size_t minSize, const char* what) {
    if (!j.is_array() || j.size() < minSize) {
        throw nlohmann::json::type_error::create(302, std::string("expected an array for ") + what,
                                                 &j);
    }
    for (auto& v : j)
        if (!v.is_number())
            throw nlohmann::json::type_error::create(302, std::string("expected numbers in ") + what,
                                                     &j);
}
}  // namespace

void to_json(nlohmann::json& j, const Vec2& v) { j = {v.x, v.y}; }
void from_json(const nlohmann::json& j, Vec2& v) {
    requireArray(j, 2, "a 2-vector");
    v = {num(j, 0, 0), num(j, 1, 0)};
}
void to_json(nlohmann::json& j, const Vec3& v) { j = {v.x, v.y, v.z}; }
void from_json(const nlohmann::json& j, Vec3& v) {
    // Two numbers are enough: [1, 2] reads as (1, 2, 0).
    requireArray(j, 2, "a 3-vector");
    v = {num(j, 0, 0), num(j, 1, 0), num(j, 2, 0)};
}
void to_json(nlohmann::json& j, const Vec4& v) { j = {v.x, v.y, v.z, v.w}; }
void from_json(const nlohmann::json& j, Vec4& v) {
    requireArray(j, 4, "a 4-vector");
    v = {num(j, 0, 0), num(j, 1, 0), num(j, 2, 0), num(j, 3, 0)};
}
void to_json(nlohmann::json& j, const Color& c) { j = {c.r, c.g, c.b, c.a}; }
// Accepts a hex string or an array of three or four numbers; a missing alpha becomes 1.
void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        Color parsed;
        if (!Color::fromHex(j.get<std::string>(), parsed))
            throw nlohmann::json::type_error::create(302, "expected a colour 'rrggbb[aa]'", &j);
        c = parsed;
        return;
    }
    requireArray(j, 3, "a colour");
    c = {num(j, 0, 1), num(j, 1, 1), num(j, 2, 1), num(j, 3, 1)};
}
// Written as Euler angles in degrees, not four components. Angles may return in another form: -90
// about x is written as 270.
void to_json(nlohmann::json& j, const Quat& q) { to_json(j, q.eulerAngles()); }
void from_json(const nlohmann::json& j, Quat& q) {
    Vec3 e;
    from_json(j, e);
    q = Quat::euler(e);
}
void to_json(nlohmann::json& j, const Rect& r) { j = {r.x, r.y, r.width, r.height}; }
void from_json(const nlohmann::json& j, Rect& r) {
    requireArray(j, 4, "a rectangle");
    r = {num(j, 0, 0), num(j, 1, 0), num(j, 2, 0), num(j, 3, 0)};
}

std::string toString(Vec2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
std::string toString(Vec3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

}  // namespace engine
