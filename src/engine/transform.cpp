/*
 * Stores an object's local pose and derives its world pose from the chain of parents on demand.
 * World-space setters convert their argument into the parent's space and end in the local setters,
 * which call markDirty. The world matrix is cached and rebuilt at the next read, parents first.
 * Hierarchy calls are forwarded to the owning GameObject.
 */
#include "engine/transform.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

namespace {
// Null for an object without a parent; callers then take local and world space as the same.
Transform* parentTransform(const Transform& t) {
    GameObject* p = t.gameObject()->parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

void Transform::markDirty() {
    // Comes before the early return, so the world hears of a change even when this transform is
    // already dirty.
    gameObject()->world().transformChanged();
    if (m_dirty) return;
    m_dirty = true;
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        gameObject()->child(i)->transform().markDirty();
    }
}

void Transform::setLocalPosition(Vec3 p) {
    m_localPosition = p;
    markDirty();
}

void Transform::setLocalRotation(Quat q) {
    // Kept normalized because rotation() hands it out unchanged when there is no parent.
    m_localRotation = q.normalized();
    markDirty();
}

void Transform::setLocalEulerAngles(Vec3 degrees) {
    setLocalRotation(Quat::euler(degrees));
}

void Transform::setLocalScale(Vec3 s) {
    m_localScale = s;
    markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    // Reads fill the mutable cache, so even this const method can write to the object and its
    // ancestors.
    if (m_dirty) {
        Mat4 local = Mat4::trs(m_localPosition, m_localRotation, m_localScale);
        Transform* parent = parentTransform(*this);
        // Asking the parent for its matrix cleans the whole chain above first. A clean transform
        // therefore has no dirty ancestor, which the early stop in markDirty depends on.
        m_localToWorld = parent ? parent->localToWorldMatrix() * local : local;
        m_dirty = false;
    }
    return m_localToWorld;
}

Mat4 Transform::worldToLocalMatrix() const {
    // Inverted anew on each call; keep the result when converting many points.
    return localToWorldMatrix().inverse();
}

Vec3 Transform::position() const {
    return localToWorldMatrix().translation();
}

void Transform::setPosition(Vec3 p) {
    Transform* parent = parentTransform(*this);
    // With an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) is stored as
    // local (2, 0, 0).
    setLocalPosition(parent ? parent->inverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    Transform* parent = parentTransform(*this);
    // Built from the quaternions rather than taken out of the matrix, so scale does not disturb
    // it; normalizing keeps rounding from growing along deep chains.
    return parent ? (parent->rotation() * m_localRotation).normalized() : m_localRotation;
}

void Transform::setRotation(Quat q) {
    Transform* parent = parentTransform(*this);
    // World rotation is parent * local, so local is the parent's inverse * world, in that order.
    setLocalRotation(parent ? parent->rotation().inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    // Undo the world rotation on each world-space axis of the matrix; what is left along the
    // axis is that axis' scale, sign included.
    const Mat4& m = localToWorldMatrix();
    Quat undo = rotation().inverse();
    Vec3 x = undo * m.multiplyVector({1, 0, 0});
    Vec3 y = undo * m.multiplyVector({0, 1, 0});
    Vec3 z = undo * m.multiplyVector({0, 0, 1});
    return {x.x, y.y, z.z};
}

Vec3 Transform::transformPoint(Vec3 p) const {
    return localToWorldMatrix().multiplyPoint3x4(p);
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    return worldToLocalMatrix().multiplyPoint3x4(p);
}

Vec3 Transform::transformDirection(Vec3 d) const {
    return rotation() * d;
}
Vec3 Transform::inverseTransformDirection(Vec3 d) const {
    return rotation().inverse() * d;
}
Vec3 Transform::transformVector(Vec3 v) const {
    return localToWorldMatrix().multiplyVector(v);
}
Vec3 Transform::inverseTransformVector(Vec3 v) const {
    return worldToLocalMatrix().multiplyVector(v);
}

Vec3 Transform::forward() const {
    return rotation() * Vec3::forward();
}
Vec3 Transform::up() const {
    return rotation() * Vec3::up();
}
Vec3 Transform::right() const {
    return rotation() * Vec3::right();
}

void Transform::setForward(Vec3 v) {
    // A vector this short gives no usable direction, so the rotation stays as it is.
    if (v.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(v));
}

void Transform::translate(Vec3 offset, bool worldSpace) {
    setPosition(position() + (worldSpace ? offset : transformDirection(offset)));
}

void Transform::rotate(Vec3 eulerDegrees, bool worldSpace) {
    Quat turn = Quat::euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world's axes, on the right about the object's
        // own.
        setRotation(turn * rotation());
    } else {
        setLocalRotation(m_localRotation * turn);
    }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    if (axis.sqrLength() < 1e-12f) return;
    Quat turn = Quat::angleAxis(degrees, axis);
    Vec3 from = position();
    Quat rot = rotation();
    // The offset from the point is turned, then added back: from (1, 0, 0), 180 degrees about y
    // through the origin leads to (-1, 0, 0).
    setPosition(point + turn * (from - point));
    setRotation(turn * rot);
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 dir = worldPoint - position();
    if (dir.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::lookAt(const Transform& target, Vec3 worldUp) {
    lookAt(target.position(), worldUp);
}

void Transform::setWorldPose(Vec3 position, Quat rotation, Vec3 lossyScale) {
    setRotation(rotation);
    setPosition(position);
    Transform* parent = parentTransform(*this);
    if (!parent) {
        setLocalScale(lossyScale);
        return;
    }
    Vec3 ps = parent->lossyScale();
    // A world scale of 6 under a parent scale of 2 becomes a local 3. A parent scale near zero
    // cannot be divided by, so the world value is then stored directly.
    auto divide = [](float world, float by) { return std::fabs(by) < 1e-12f ? world : world / by; };
    setLocalScale(
        {divide(lossyScale.x, ps.x), divide(lossyScale.y, ps.y), divide(lossyScale.z, ps.z)});
}

// ---- hierarchy ----

Transform* Transform::parent() const {
    return parentTransform(*this);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    gameObject()->setParent(parent ? parent->gameObject() : nullptr, worldPositionStays);
}

Transform* Transform::root() const {
    return &gameObject()->root()->transform();
}

int Transform::childCount() const {
    return gameObject()->childCount();
}

Transform* Transform::child(int index) const {
    GameObject* c = gameObject()->child(index);
    return c ? &c->transform() : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    GameObject* found = gameObject()->findPath(path);
    return found ? &found->transform() : nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    return gameObject()->isChildOf(*ancestor.gameObject());
}

int Transform::siblingIndex() const {
    return gameObject()->siblingIndex();
}
void Transform::setSiblingIndex(int index) {
    gameObject()->setSiblingIndex(index);
}

}  // namespace engine
