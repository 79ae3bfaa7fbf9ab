// The placement of a scene object: local position, rotation and scale relative to the parent,
// and their world-space forms, conversions between the two spaces and re-parenting.
#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class GameObject;

class Transform final : public Component {
public:
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat q);
    // Degrees, each in [0, 360); applied z, then x, then y.
    Vec3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    // The world scale, exact without skew; an approximation under rotated, unevenly scaled
    // parents (as in the engine this stands in for).
    Vec3 lossyScale() const;

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    // Directions rotate only; vectors are also scaled.
    Vec3 transformDirection(Vec3 d) const;
    Vec3 inverseTransformDirection(Vec3 d) const;
    Vec3 transformVector(Vec3 v) const;
    Vec3 inverseTransformVector(Vec3 v) const;

    // World-space axes of the object (+z, +y, +x turned by its rotation).
    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;
    // Turns the object so that +z points along v (up kept towards world +y).
    void setForward(Vec3 v);

    // Moves by a world-space offset (or one in the object's own axes when !worldSpace).
    void translate(Vec3 offset, bool worldSpace = true);
    // Turns by Euler degrees about the object's own axes (or the world's when worldSpace).
    void rotate(Vec3 eulerDegrees, bool worldSpace = false);
    // Turns position and rotation about the world-space axis through point.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up());

    // Hierarchy, as on the owner.
    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* child(int index) const;
    // Child path "Offset/WinLabel/Sprite", inactive ones included.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

private:
    friend class GameObject;
    void markDirty();
    void setWorldPose(Vec3 position, Quat rotation, Vec3 lossyScale);

    Vec3 m_localPosition = Vec3::zero();
    Quat m_localRotation = Quat::identity();
    Vec3 m_localScale = Vec3::one();
    // The world matrix cache. A dirty transform has only dirty descendants, so marking stops at
    // the first one already dirty.
    mutable Mat4 m_localToWorld;
    mutable bool m_dirty = true;
};

}  // namespace engine
