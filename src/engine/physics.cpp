#include "engine/physics.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/component_types.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/safe_call.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

// ---- BoxCollider ----

void BoxCollider::setSize(Vec3 size) {
    m_size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
}

bool BoxCollider::isLive() const {
    return !isDestroyed() && gameObject() && !gameObject()->isDestroyed() && isActiveAndEnabled();
}

bool BoxCollider::isEmpty() const {
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 c0{m.m[0][0], m.m[0][1], m.m[0][2]};
    Vec3 c1{m.m[1][0], m.m[1][1], m.m[1][2]};
    Vec3 c2{m.m[2][0], m.m[2][1], m.m[2][2]};
    float l0 = c0.length(), l1 = c1.length(), l2 = c2.length();
    if (l0 < 1e-12f || l1 < 1e-12f || l2 < 1e-12f) return true;
    // Columns that are all there but lie in one plane (a zero scale under a turned parent):
    // the volume they span, relative to their lengths, is the sine of the degeneracy.
    float volume = std::fabs(Vec3::dot(Vec3::cross(c0, c1), c2));
    return volume / (l0 * l1 * l2) < 1e-6f;
}

bool BoxCollider::worldBounds(Bounds& out) const {
    if (isEmpty()) return false;
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 half = m_size * 0.5f;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        Vec3 local{m_center.x + ((i & 1) ? half.x : -half.x),
                   m_center.y + ((i & 2) ? half.y : -half.y),
                   m_center.z + ((i & 4) ? half.z : -half.z)};
        Vec3 world = m.multiplyPoint3x4(local);
        if (first) {
            out = Bounds{world, Vec3::zero()};
            first = false;
        } else {
            out.encapsulate(world);
        }
    }
    return true;
}

Vec3 BoxCollider::worldCenter() const {
    return transform().localToWorldMatrix().multiplyPoint3x4(m_center);
}

bool BoxCollider::intersect(const Ray& ray, float& distance) const {
    if (isEmpty()) return false;
    // The test runs in the box's own space, so turned boxes are hit as boxes; the ray
    // parameter is shared by both spaces, so it stays a world distance.
    Mat4 inverse = transform().localToWorldMatrix().inverse();
    Vec3 o = inverse.multiplyPoint3x4(ray.origin);
    Vec3 d = inverse.multiplyVector(ray.direction);
    Vec3 half = m_size * 0.5f;
    const float origin[3] = {o.x, o.y, o.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float lo[3] = {m_center.x - half.x, m_center.y - half.y, m_center.z - half.z};
    const float hi[3] = {m_center.x + half.x, m_center.y + half.y, m_center.z + half.z};
    float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - origin[i]) / dir[i];
        float t2 = (hi[i] - origin[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A ray that starts inside the box or past it does not hit it.
    if (tmin < 0) return false;
    distance = tmin;
    return true;
}

void BoxCollider::setIsTrigger(bool trigger) {
    m_isTrigger = trigger;
    if (trigger && gameObject() && !isDestroyed()) Physics::enrolTrigger(*this);
}

void BoxCollider::awake() {
    Physics::install(world());
    if (m_isTrigger) Physics::enrolTrigger(*this);
}

void BoxCollider::describe(Fields& f) {
    f.property<BoxCollider, Vec3>(
         "size", [](const BoxCollider& c) { return c.size(); },
         [](BoxCollider& c, Vec3 v) { c.setSize(v); })
        .value("center", &BoxCollider::m_center)
        .property<BoxCollider, bool>(
            "isTrigger", [](const BoxCollider& c) { return c.isTrigger(); },
            [](BoxCollider& c, bool v) { c.setIsTrigger(v); })
        .property<BoxCollider, bool>(
            "enabled", [](const BoxCollider& c) { return c.enabled(); },
            [](BoxCollider& c, bool v) { c.setEnabled(v); });
}

// ---- Rigidbody ----

void Rigidbody::awake() {
    Physics::install(world());
}

void Rigidbody::describe(Fields& f) {
    f.value("isKinematic", &Rigidbody::m_isKinematic).value("useGravity", &Rigidbody::m_useGravity);
}

// ---- raycasts ----

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    World* world = World::currentOrNull();
    if (!world) return hits;
    for (BoxCollider* c : world->findObjectsOfType<BoxCollider>()) {
        if (!c->isLive()) continue;
        int layer = c->gameObject()->layer();
        if (layer < 0 || layer >= 32 || !(static_cast<unsigned>(layerMask) & (1u << layer))) {
            continue;
        }
        float distance = 0;
        if (!c->intersect(ray, distance) || distance > maxDistance) continue;
        hits.push_back({c, c->gameObject(), ray.at(distance), distance});
    }
    // Creation order breaks ties, so the sort is stable on purpose.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits = raycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::raycast(const Camera& camera, Vec2 screenPoint, RaycastHit& hit, int layerMask) {
    Ray ray = camera.screenPointToRay(screenPoint);
    return raycast(ray, hit, camera.farClipPlane(), layerMask & camera.cullingMask());
}

// ---- triggers ----

namespace {

struct Pair {
    Ref<BoxCollider> a;
    Ref<BoxCollider> b;
};

// Keyed by the two instance ids, lower first.
using PairKey = std::pair<int32_t, int32_t>;

struct PhysicsState {
    std::map<PairKey, Pair> pairs;
    // Colliders made triggers, in enrolment order; entries that died or stopped being triggers
    // are dropped by the next check (a collider made a trigger again enrols again).
    std::vector<Ref<BoxCollider>> triggers;
    // The frame whose check has run, so that several fixed steps in a frame check once.
    int64_t checkedFrame = -1;
};

std::unordered_map<World*, std::unique_ptr<PhysicsState>>& states() {
    static std::unordered_map<World*, std::unique_ptr<PhysicsState>> s;
    return s;
}

// Lives inside the world's frame hook: when the world drops its hooks, the state goes too, so
// a later world at the same address starts clean.
struct StateGuard {
    World* world;
    ~StateGuard() { states().erase(world); }
};

PhysicsState* findState(World& world) {
    auto it = states().find(&world);
    return it == states().end() ? nullptr : it->second.get();
}

void notify(BoxCollider& self, BoxCollider& other, bool enter) {
    GameObject* go = self.gameObject();
    if (!go || go->isDestroyed() || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> listeners;
    for (Component* c : go->components()) {
        if (dynamic_cast<TriggerListener*>(c)) listeners.emplace_back(c);
    }
    Ref<BoxCollider> otherRef(&other);
    for (const Ref<Component>& ref : listeners) {
        Component* c = ref.get();
        if (!c || !otherRef) continue;
        auto* listener = dynamic_cast<TriggerListener*>(c);
        if (enter) {
            safeCall(c, "onTriggerEnter", [&] { listener->onTriggerEnter(*otherRef); });
        } else {
            safeCall(c, "onTriggerExit", [&] { listener->onTriggerExit(*otherRef); });
        }
    }
}

struct Candidate {
    BoxCollider* collider;
    Bounds bounds;
    Rigidbody* body;
};

}  // namespace

void Physics::install(World& world) {
    if (findState(world)) return;
    auto state = std::make_unique<PhysicsState>();
    auto guard = std::make_shared<StateGuard>(StateGuard{&world});
    states().emplace(&world, std::move(state));
    // Once a frame: ahead of the first fixed step, or at the start of the updates when the frame
    // has no fixed step.
    auto oncePerFrame = [guard, &world] {
        PhysicsState* s = findState(world);
        if (!s) return;
        int64_t frame = world.time().frameCount();
        if (s->checkedFrame == frame) return;
        s->checkedFrame = frame;
        Physics::checkTriggers(world);
    };
    world.addFrameHook(FramePhase::FixedUpdate, "physics triggers", oncePerFrame);
    world.addFrameHook(FramePhase::Update, "physics triggers (frame without a fixed step)",
                       oncePerFrame);
}

void Physics::enrolTrigger(BoxCollider& collider) {
    World& world = collider.world();
    install(world);
    PhysicsState* state = findState(world);
    for (const Ref<BoxCollider>& ref : state->triggers) {
        if (ref.get() == &collider) return;
    }
    state->triggers.emplace_back(&collider);
}

void Physics::checkTriggers(World& world) {
    PhysicsState* state = findState(world);
    if (!state) return;

    // Pairs need a trigger: without a live one no pair can exist, and the colliders that are not
    // triggers are not looked at.
    bool anyLiveTrigger = false;
    std::erase_if(state->triggers, [&](const Ref<BoxCollider>& ref) {
        BoxCollider* c = ref.get();
        if (!c || !c->isTrigger()) return true;
        if (c->isLive()) anyLiveTrigger = true;
        return false;
    });
    if (!anyLiveTrigger && state->pairs.empty()) return;

    std::vector<Candidate> live;
    if (anyLiveTrigger) {
        for (BoxCollider* c : world.findObjectsOfType<BoxCollider>()) {
            if (!c->isLive()) continue;
            Bounds b;
            if (!c->worldBounds(b)) continue;
            live.push_back({c, b, c->getComponentInParent<Rigidbody>()});
        }
    }

    std::map<PairKey, Pair> now;
    for (size_t i = 0; i < live.size(); ++i) {
        const Candidate& a = live[i];
        // Only a trigger or a body can lead a pair.
        if (!a.collider->isTrigger() && !a.body) continue;
        for (size_t j = 0; j < live.size(); ++j) {
            if (j == i) continue;
            const Candidate& b = live[j];
            // A pair where both could lead is found from its earlier member only.
            if ((b.collider->isTrigger() || b.body) && j < i) continue;
            if (!a.collider->isTrigger() && !b.collider->isTrigger()) continue;
            if (!a.body && !b.body) continue;
            if (a.collider->gameObject() == b.collider->gameObject()) continue;
            if (a.body && a.body == b.body) continue;
            if (!a.bounds.intersects(b.bounds)) continue;
            int32_t ia = a.collider->instanceId(), ib = b.collider->instanceId();
            Pair pair = ia < ib ? Pair{a.collider, b.collider} : Pair{b.collider, a.collider};
            now.emplace(PairKey{std::min(ia, ib), std::max(ia, ib)}, std::move(pair));
        }
    }

    std::vector<Pair> exits, enters;
    for (const auto& [key, pair] : state->pairs) {
        if (!now.count(key)) exits.push_back(pair);
    }
    for (const auto& [key, pair] : now) {
        if (!state->pairs.count(key)) enters.push_back(pair);
    }
    state->pairs = std::move(now);

    for (const Pair& p : exits) {
        if (!p.a || !p.b) continue;
        notify(*p.a, *p.b, false);
        if (p.a && p.b) notify(*p.b, *p.a, false);
    }
    for (const Pair& p : enters) {
        if (!p.a || !p.b) continue;
        notify(*p.a, *p.b, true);
        if (p.a && p.b) notify(*p.b, *p.a, true);
    }
}

int Physics::overlappingPairCount(World& world) {
    PhysicsState* state = findState(world);
    return state ? static_cast<int>(state->pairs.size()) : 0;
}

void registerPhysicsComponents() {
    ComponentTypes::add<BoxCollider>("BoxCollider");
    ComponentTypes::add<Rigidbody>("Rigidbody");
}

}  // namespace engine
