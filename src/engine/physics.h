// Physics-lite: box colliders that touches and rays hit, kinematic rigid bodies, and trigger
// enter and leave notifications between them. No forces, no collision response.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "engine/component.h"
#include "engine/fields.h"
#include "engine/math.h"

namespace engine {

class Camera;
class World;

// A box in the local space of its object: `center` and `size` are scaled, turned and moved by
// the transform. A collider takes part in raycasts and triggers while it is enabled and its
// object is active in the hierarchy; a zero scale anywhere on the transform chain makes it an
// empty box that nothing hits and nothing overlaps.
class BoxCollider : public Behaviour {
public:
    Vec3 size() const { return m_size; }
    // Negative sizes are a programmer error; they are taken by their magnitude.
    void setSize(Vec3 size);
    Vec3 center() const { return m_center; }
    void setCenter(Vec3 center) { m_center = center; }
    bool isTrigger() const { return m_isTrigger; }
    // Making a collider a trigger enrols it with its world's trigger check; colliders that are
    // not triggers cost that check nothing while the world has no live trigger.
    void setIsTrigger(bool trigger);

    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isLive() const;
    // False for an empty box (zero scale on the chain).
    bool isEmpty() const;
    // The world-space axis-aligned box around the turned box; false when empty.
    bool worldBounds(Bounds& out) const;
    // The box centre in world space.
    Vec3 worldCenter() const;
    // Where the ray first meets the box (a flat box of zero depth included), as a distance
    // along the ray from its origin; false when it misses, starts past it, or the box is empty.
    // Ignores isLive: callers filter.
    bool intersect(const Ray& ray, float& distance) const;

    void awake() override;

    static void describe(Fields& f);

private:
    Vec3 m_size = Vec3::one();
    Vec3 m_center = Vec3::zero();
    bool m_isTrigger = false;
};

// Marks an object (and the colliders under it) as a body for trigger checks. Bodies do not
// move by themselves; the kinematic flag and gravity are kept for the game to read.
class Rigidbody : public Component {
public:
    bool isKinematic() const { return m_isKinematic; }
    void setIsKinematic(bool kinematic) { m_isKinematic = kinematic; }
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool gravity) { m_useGravity = gravity; }

    void awake() override;

    static void describe(Fields& f);

private:
    bool m_isKinematic = false;
    bool m_useGravity = true;
};

// Implemented by components that want to hear of colliders entering and leaving the colliders
// of their own object: `class Detector : public engine::Behaviour, public engine::TriggerListener`.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    // `other` is the collider of the other object of the pair.
    virtual void onTriggerEnter(BoxCollider& /*other*/) {}
    virtual void onTriggerExit(BoxCollider& /*other*/) {}
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point;
    float distance = 0;
};

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest live collider of the current world whose object's layer is in the mask and
    // that the ray meets within maxDistance. Equal distances go to the collider made first.
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    // Every such collider, nearest first (ties: the one made first).
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);
    // The ray from a camera through a screen point in pixels, against the layers the camera
    // sees and the mask, up to the camera's far clip.
    static bool raycast(const Camera& camera, Vec2 screenPoint, RaycastHit& hit,
                        int layerMask = kAllLayers);

    // Trigger pairs. Once per frame, right after the starts and before any fixed step or update:
    // the check runs ahead of the frame's first fixed step, and in a frame without a fixed step
    // among the Update hooks, still before any component's update. Every pair of live colliders
    // of which at least one is a trigger and at least one belongs to a Rigidbody (on its object or
    // an ancestor) is tested by their world boxes (touching counts as overlapping). A pair that
    // begins to overlap sends onTriggerEnter to the TriggerListener components of both objects;
    // a pair that stops (also by a collider being disabled, deactivated or emptied by a zero
    // scale, or by no longer being a trigger) sends onTriggerExit; listeners on an object
    // inactive in the hierarchy hear nothing. A pair whose collider was destroyed ends without a
    // call. While no live trigger exists the check looks at no other collider.
    // Within a frame every exit comes before every enter; pairs go in the order of their
    // lower collider instance id, and within a pair the collider with the lower id hears first.
    //
    // Runs the check of the world now (tests between frames; the frame loop calls it too).
    static void checkTriggers(World& world);
    // How many pairs of the world overlap at present.
    static int overlappingPairCount(World& world);
    // Installs the per-frame trigger check on the world; colliders and bodies do this when they
    // wake, so callers rarely need to.
    static void install(World& world);
    // Enrols a collider that has become a trigger with its world's check (installing it).
    static void enrolTrigger(BoxCollider& collider);
};

// Registers BoxCollider and Rigidbody with the component types; safe to call more than once.
void registerPhysicsComponents();

}  // namespace engine
