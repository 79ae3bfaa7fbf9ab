/*
 * Builds and edits the tree of scene objects, in which a parent owns its children and an object
 * owns its components, while the World owns the roots. Structural changes are made first, and the
 * World is then told to sync the affected components, since that step can run callbacks that
 * change the tree again. The cached active-in-hierarchy flag is kept current by create, setActive
 * and setParent. Searches and dumps walk the same tree without changing it. The layer name table
 * is separate, process-wide state.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cassert>

#include "engine/log.h"
#include "engine/services.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

// ---- layers ----

namespace {
// Slots without a name here, such as 3 and 6 to 31, hold empty strings, which is what Layers::name
// returns for them.
std::array<std::string, Layers::kCount>& layerTable() {
    static std::array<std::string, Layers::kCount> table = [] {
        std::array<std::string, Layers::kCount> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        return t;
    }();
    return table;
}
}  // namespace

std::string Layers::name(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return layerTable()[layer];
}

int Layers::fromName(std::string_view name) {
    // Unnamed slots are empty strings, so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    const auto& table = layerTable();
    for (int i = 0; i < kCount; ++i) {
        if (table[i] == name) return i;
    }
    return -1;
}

void Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::errorf("Layers: layer {} is out of range 0..{}", layer, kCount - 1);
        return;
    }
    layerTable()[layer] = std::move(name);
}

void Layers::reset() {
    auto& table = layerTable();
    // Clearing every slot first also drops names given to layers that have no default.
    table.fill({});
    table[0] = "Default";
    table[1] = "TransparentFX";
    table[2] = "Ignore Raycast";
    table[4] = "Water";
    table[5] = "UI";
}

// ---- creation and destruction ----

GameObject::GameObject(World& world, std::string name) : Object(std::move(name)), m_world(&world) {}

// Links the new object into the tree before attaching its Transform, because attaching registers
// and syncs the component, and both need the object's place and active state settled. The returned
// pointer doesn't own the object; the parent or the world does.
GameObject* GameObject::create(std::string name, GameObject* parent) {
    World& world = parent ? parent->world() : World::current();
    // The constructor is private, so std::make_unique can't be used.
    std::unique_ptr<GameObject> owned(new GameObject(world, std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        raw->m_parent = parent;
        // The flag starts out true, so a child made under an inactive parent has to take the
        // parent's value.
        raw->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(owned));
        world.structureChanged();
    } else {
        world.adoptRoot(std::move(owned));
    }
    raw->attachComponent(std::make_unique<Transform>());
    // A child made under an object waiting for destruction goes with it.
    if (parent && parent->isDestroyed()) world.markSubtreeDestroyed(*raw);
    return raw;
}

// Children are destroyed before the object's own components, so their destructors still find this
// object's Transform in place.
GameObject::~GameObject() {
    // One at a time from the back, so that a destructor looking at its siblings never meets
    // an empty slot; the Transform goes last.
    while (!m_children.empty()) {
        std::unique_ptr<GameObject> child = std::move(m_children.back());
        m_children.pop_back();
    }
    while (!m_components.empty()) {
        // Taken out of the list first, then unregistered while still alive; it is deleted at the
        // end of the loop body. The Transform was attached first, so going from the back reaches
        // it last.
        std::unique_ptr<Component> component = std::move(m_components.back());
        m_components.pop_back();
        m_world->unregisterComponent(*component);
    }
}

// Takes ownership whatever the outcome: a refused component is deleted on return. The checks come
// before anything is linked, so a refusal leaves the object unchanged.
Component* GameObject::attachComponent(std::unique_ptr<Component> component) {
    assert(component && !component->m_gameObject);
    if (!component) return nullptr;
    if (isDestroyed()) {
        Log::errorf("addComponent: '{}' is destroyed; {} not added", path(), component->typeName());
        return nullptr;
    }
    // The first Transform, attached by create, is remembered for transform(); a second one, or a
    // class derived from it, is refused.
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        if (m_transform) {
            Log::errorf("addComponent: '{}' already has its Transform", path());
            return nullptr;
        }
        m_transform = t;
    }
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->setName(name());
    m_components.push_back(std::move(component));
    m_world->registerComponent(*raw);
    // sync can run callbacks in which the component destroys itself, so `raw` may dangle
    // afterwards. The shared life record outlives the component, and its target tells whether the
    // pointer may still be returned.
    std::shared_ptr<detail::ObjectLife> life = raw->life();
    m_world->sync(*raw);
    return life->target ? raw : nullptr;
}

Component* GameObject::componentAt(int index) const {
    // A bad index stops a build with assertions; with NDEBUG the caller gets null.
    assert(index >= 0 && index < componentCount());
    if (index < 0 || index >= componentCount()) return nullptr;
    return m_components[index].get();
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    out.reserve(m_components.size());
    for (const auto& c : m_components) out.push_back(c.get());
    return out;
}

// ---- activation ----

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Flags of the whole subtree are updated before any callback runs, so callbacks see a
    // consistent tree. Ref handles are collected instead of raw pointers because one callback may
    // destroy a component that is later in the list.
    std::vector<Ref<Component>> changed;
    refreshActiveInHierarchy(changed);
    m_world->syncAll(changed);
}

// Recomputes the cached flag downwards and appends the components of objects whose flag flipped,
// parents before children.
void GameObject::refreshActiveInHierarchy(std::vector<Ref<Component>>& changed) {
    bool now = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    // An unchanged flag means nothing below can change either, so the walk stops here. With A over
    // B and B switched off itself, reactivating A flips A only: B stays false and its children are
    // not visited.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    for (const auto& c : m_components) changed.emplace_back(c.get());
    for (const auto& child : m_children) child->refreshActiveInHierarchy(changed);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        Log::errorf("setLayer: layer {} of '{}' is out of range 0..{}", layer, path(),
                    Layers::kCount - 1);
        return;
    }
    m_layer = layer;
}

void GameObject::setLayerRecursively(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        // Lets setLayer log the error once for the object it was called on, before any child is
        // touched.
        setLayer(layer);
        return;
    }
    m_layer = layer;
    for (const auto& child : m_children) child->setLayerRecursively(layer);
}

// ---- hierarchy ----

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

GameObject* GameObject::child(int index) const {
    assert(index >= 0 && index < childCount());
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[index].get();
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(m_children.size());
    for (const auto& c : m_children) out.push_back(c.get());
    return out;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    // Starts at the object itself, which is how setParent also refuses to put an object under
    // itself.
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (o == &ancestor) return true;
    }
    return false;
}

// Moves ownership between child lists or the world's roots, then repairs what depended on the old
// place: persistence, cached transforms, destruction marks and active flags. The checks come
// first, so a refused move changes nothing. The object lands last among its new siblings.
void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->isChildOf(*this)) {
        Log::errorf("setParent: '{}' can not go under '{}', which is inside it", path(),
                    parent->path());
        return;
    }
    if (parent && parent->m_world != m_world) {
        Log::errorf("setParent: '{}' and '{}' belong to different worlds", path(), parent->path());
        return;
    }
    if (isDestroyed()) {
        Log::warningf("setParent: '{}' is destroyed and stays where it is", path());
        return;
    }
    // Read while the old parent is still linked; after the move the same local values would give a
    // different world pose.
    Vec3 position = m_transform->position();
    Quat rotation = m_transform->rotation();
    Vec3 scale = m_transform->lossyScale();
    // Whether an object outlives a level load is decided by the tree it belongs to: one taken
    // out of a persistent tree stays persistent as a root of its own, and one put under another
    // object shares that object's fate from then on.
    const bool inPersistentTree = root()->isPersistent();

    // `self` owns the object between leaving the old list and entering the new one, which keeps it
    // alive meanwhile.
    std::unique_ptr<GameObject> self = m_world->detach(*this);
    m_world->structureChanged();
    m_parent = parent;
    if (parent) {
        m_persistent = false;
        parent->m_children.push_back(std::move(self));
    } else {
        m_persistent = inPersistentTree;
        m_world->adoptRoot(std::move(self));
    }
    // Cached world values still reflect the old ancestors. This is needed even when the local pose
    // is kept, since the world pose then changes.
    m_transform->markDirty();
    if (worldPositionStays) m_transform->setWorldPose(position, rotation, scale);

    // A move under an object awaiting destruction condemns the moved subtree too, as in create.
    if (parent && parent->isDestroyed()) m_world->markSubtreeDestroyed(*this);
    std::vector<Ref<Component>> changed;
    // Left until last because syncing may run callbacks, which should find the move complete.
    // Moving an active object under an inactive parent, for example, turns its subtree off here.
    refreshActiveInHierarchy(changed);
    m_world->syncAll(changed);
}

// A linear search through the parent's list, or the world's roots for an object without a parent;
// -1 when it is not listed.
int GameObject::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_world->m_roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = m_parent ? m_parent->m_children : m_world->m_roots;
    int from = siblingIndex();
    if (from < 0) return;
    // Clamping is what lets setAsLastSibling pass a huge index.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < to) {
        // Rotating shifts the objects in between by one and keeps their order. In A B C D, moving
        // index 0 to 2 gives B C A D; the branch below, moving 3 to 1, gives A D B C.
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    } else if (to < from) {
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }
}

// ---- searches ----

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : m_children) {
        if (!c->isDestroyed() && c->name() == name) return c.get();
    }
    return nullptr;
}

// Descends one segment at a time and takes the first matching child without backtracking: if two
// children are named "A", only the first is searched for the rest of "A/B". An empty path returns
// the object itself.
GameObject* GameObject::findPath(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips the gaps left by leading, trailing or doubled slashes, so "/A//B/" finds the same
        // object as "A/B".
        if (segment.empty()) continue;
        at = at->findChild(segment);
        if (!at) return nullptr;
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::findInChildren(std::string_view name, bool includeInactive) const {
    // Returning here prunes the whole subtree, so an object below a destroyed or, unless asked
    // for, inactive one is not found.
    if (isDestroyed() || (!includeInactive && !m_activeInHierarchy)) return nullptr;
    if (this->name() == name) return const_cast<GameObject*>(this);
    for (const auto& c : m_children) {
        if (GameObject* found = c->findInChildren(name, includeInactive)) return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->m_parent) chain.push_back(o);
    std::string out;
    // The chain was gathered from the object up to the root, so it is walked backwards to put the
    // root first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name();
    }
    return out;
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    return World::current().find(nameOrPath);
}

// ---- dump ----

std::string GameObject::describe() const {
    std::string out;
    describeInto(out, 0);
    return out;
}

void GameObject::describeInto(std::string& out, int depth) const {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += name();
    // Tests the object's own flag, so an object that is off only because of an ancestor carries no
    // mark.
    if (!m_activeSelf) out += " [inactive]";
    if (isDestroyed()) out += " (destroyed)";
    out += " :";
    bool first = true;
    for (const auto& c : m_components) {
        out += first ? " " : ", ";
        first = false;
        out += c->typeName();
        if (!c->enabled()) out += " (disabled)";
    }
    out += '\n';
    // Each level adds two spaces, so a grandchild of the described object is indented by four.
    for (const auto& child : m_children) child->describeInto(out, depth + 1);
}

void GameObject::markDirtyTransforms() {
    m_transform->markDirty();
}

// The mark is set on the root alone; its subtree follows because persistence is looked up at the
// root, as setParent does.
void dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->parent()) {
        Log::warningf("dontDestroyOnLoad only works for root objects; '{}' is not one",
                      object->path());
        return;
    }
    object->setPersistent(true);
}

}  // namespace engine

// Back to its defaults with the rest of the layer (engine::services().reset()).
namespace {
// Initializing this constant registers the callback, so the layer names return to their defaults
// whenever the services are reset.
[[maybe_unused]] const bool kFiledGameObject0 =
    engine::services().onReset("engine::Layers", [] { engine::Layers::reset(); });
}  // namespace
