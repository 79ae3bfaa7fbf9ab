#include "engine/component_types.h"

#include <string_view>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace detail {

Object* asObject(GameObject& go) { return &go; }

GameObject* gameObjectOf(Object* o) {
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

Object* firstComponentOn(GameObject& go, const std::function<bool(Object*)>& accepts) {
    for (Component* c : go.components()) {
        if (!c->isDestroyed() && accepts(c)) return c;
    }
    return nullptr;
}

}  // namespace detail

const FieldInfo* Fields::find(std::string_view name) const {
    for (const FieldInfo& f : m_fields)
        if (f.name == name) return &f;
    return nullptr;
}

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Registry {
    Registry() {
        // Room for every class the client registers, so that start-up does not rehash.
        types.reserve(4096);
        byName.reserve(4096);
        byType.reserve(4096);
    }
    std::vector<std::unique_ptr<ComponentType>> types;
    std::unordered_map<std::string, ComponentType*, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};

// Kept to the end of the process: components and templates of other static objects may still
// look types up while those end, and tearing down the thousands of entries at exit is wasted.
Registry& registry() {
    static Registry* const r = new Registry;
    return *r;
}

void ensureEngineTypes() {
    static std::once_flag once;
    std::call_once(once, [] { registerEngineComponents(); });
}

}  // namespace

const Fields& ComponentType::fields() const {
    std::call_once(m_described, [this] {
        if (describe) describe(m_fields);
    });
    return m_fields;
}

void ComponentTypes::insert(std::unique_ptr<ComponentType> type) {
    Registry& r = registry();
    // One search in each index: the first registration of a name or of a class wins, and a later
    // one leaves no trace.
    ComponentType* raw = type.get();
    const auto [byName, newName] = r.byName.try_emplace(raw->name, raw);
    if (!newName) return;
    if (!r.byType.try_emplace(raw->type, raw).second) {
        r.byName.erase(byName);
        return;
    }
    r.types.push_back(std::move(type));
}

const ComponentType* ComponentTypes::find(std::string_view name) {
    ensureEngineTypes();
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentTypes::of(const Component& component) {
    ensureEngineTypes();
    Registry& r = registry();
    auto it = r.byType.find(std::type_index(typeid(component)));
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentTypes::all() {
    ensureEngineTypes();
    std::vector<const ComponentType*> out;
    for (auto& t : registry().types) out.push_back(t.get());
    return out;
}

std::string ComponentTypes::nameOf(const Component& component) {
    if (const ComponentType* t = of(component)) return t->name;
    return component.typeName();
}

}  // namespace engine
