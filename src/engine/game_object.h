// Scene objects: named nodes of the world's tree with an active flag, a layer, a tag, ordered
// children they own and the components they own, a Transform always first among them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

class Transform;
class World;

// The project's layer names: 32 layers, "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
// "Water" 4 and "UI" 5 unless renamed.
class Layers {
public:
    static constexpr int kCount = 32;
    // Empty for an unnamed layer or one out of range.
    static std::string name(int layer);
    // -1 when no layer has the name.
    static int fromName(std::string_view name);
    // Out-of-range layers are refused with an error line.
    static void setName(int layer, std::string name);
    // Back to the defaults (tests).
    static void reset();
};

class GameObject final : public Object {
public:
    // A new active object at the end of the parent's children, or a new root of the current
    // world when there is no parent. Its Transform is at the local origin with scale one.
    static GameObject* create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    World& world() const { return *m_world; }
    Transform& transform() const { return *m_transform; }

    // The object's own flag, and whether it and every ancestor are active.
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Runs awake, onEnable and onDisable of the components whose state changes, object before
    // its children.
    void setActive(bool active);

    int layer() const { return m_layer; }
    void setLayer(int layer);
    // This object and its whole subtree.
    void setLayerRecursively(int layer);

    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }

    // Persistent roots survive level loads with their whole subtree (see dontDestroyOnLoad). A
    // child taken out of a persistent tree stays persistent; a root put under another object
    // loses its own mark (its new root decides).
    bool isPersistent() const { return m_persistent; }
    void setPersistent(bool persistent) { m_persistent = persistent; }

    // Hierarchy. Children destroyed by a deferred destroy stay listed until the Destroy phase,
    // as in the engine this stands in for; the name and component searches skip them.
    GameObject* parent() const { return m_parent; }
    GameObject* root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    GameObject* child(int index) const;
    // A copy of the child list, safe to walk while children come and go.
    std::vector<GameObject*> children() const;
    bool isChildOf(const GameObject& ancestor) const;  // true for the object itself
    // Moves the object under another parent (null: to the world's roots). Keeps the world pose
    // when worldPositionStays, else the local one. Refuses, with an error line, a parent inside
    // the object's own subtree or of another world.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    // Clamped to the sibling range.
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }

    // Searches. Direct child by name, inactive ones included.
    GameObject* findChild(std::string_view name) const;
    // Child path relative to this object, "Offset/WinLabel/Sprite", inactive ones included;
    // empty segments are ignored.
    GameObject* findPath(std::string_view path) const;
    // First object of that name in this subtree, depth first, this object first; inactive
    // ones (and what is under them) only when includeInactive.
    GameObject* findInChildren(std::string_view name, bool includeInactive = false) const;
    // "Root/Child/Grandchild".
    std::string path() const;
    // First active object of the current world with that name, depth first over the roots; a
    // name with "/" is a path whose first segment names a root.
    static GameObject* find(std::string_view nameOrPath);

    // Components. The Transform is always first; several components of one type are allowed.
    // awake runs at once when the object is active in the hierarchy (else at its first
    // activation), then onEnable when enabled. Returns null when the component destroyed
    // itself at once during those callbacks.
    template <typename T, typename... Args>
    T* addComponent(Args&&... args);
    // The same for a component made elsewhere (type registries, templates).
    Component* attachComponent(std::unique_ptr<Component> component);

    // Lookups match base types (dynamic_cast) and skip destroyed components.
    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    template <typename T>
    T* getOrAddComponent();
    // This object and its subtree, object before its children, components in order.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then each ancestor up to the root.
    template <typename T>
    T* getComponentInParent(bool includeInactive = true) const;
    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component* componentAt(int index) const;
    // A copy of the component list.
    std::vector<Component*> components() const;

    // One line per object of the subtree, indented two spaces a level:
    // "Name [inactive] : Transform, Label". "inactive" marks an own flag that is off,
    // "(destroyed)" an object waiting for the end of the frame.
    std::string describe() const;

private:
    friend class World;
    friend class Transform;

    GameObject(World& world, std::string name);
    void refreshActiveInHierarchy(std::vector<Ref<Component>>& changed);
    void markDirtyTransforms();
    void describeInto(std::string& out, int depth) const;
    template <typename T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* m_world;
    Transform* m_transform = nullptr;
    GameObject* m_parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_persistent = false;
};

// Marks a root object to survive level loads; a warning and nothing else for a child.
void dontDestroyOnLoad(GameObject* object);

// ---- templates ----

template <typename T, typename... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    static_cast<Component*>(raw)->m_framePasses = framePassesOf<T>();
    return attachComponent(std::move(component)) ? raw : nullptr;
}

template <typename T>
T* GameObject::getComponent() const {
    for (const auto& c : m_components) {
        if (c->isDestroyed()) continue;
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->isDestroyed()) continue;
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    return out;
}

template <typename T>
T* GameObject::getOrAddComponent() {
    if (T* existing = getComponent<T>()) return existing;
    return addComponent<T>();
}

template <typename T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (isDestroyed() || (!includeInactive && !m_activeInHierarchy)) return;
    for (const auto& c : m_components) {
        if (c->isDestroyed()) continue;
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            out.push_back(typed);
            if (firstOnly) return;
        }
    }
    for (const auto& child : m_children) {
        child->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (o->isDestroyed() || (!includeInactive && !o->m_activeInHierarchy)) continue;
        if (T* found = o->getComponent<T>()) return found;
    }
    return nullptr;
}

template <typename T>
T* Component::getComponent() const {
    return m_gameObject->getComponent<T>();
}
template <typename T>
std::vector<T*> Component::getComponents() const {
    return m_gameObject->getComponents<T>();
}
template <typename T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return m_gameObject->getComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return m_gameObject->getComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::getComponentInParent(bool includeInactive) const {
    return m_gameObject->getComponentInParent<T>(includeInactive);
}

}  // namespace engine

#include "engine/transform.h"
