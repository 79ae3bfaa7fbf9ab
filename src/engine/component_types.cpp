#include "engine/component_types.h"

#include <map>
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

struct Registry {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};

Registry& registry() {
    static Registry r;
    return r;
}

void ensureEngineTypes() {
    static std::once_flag once;
    std::call_once(once, [] { registerEngineComponents(); });
}

}  // namespace

void ComponentTypes::insert(std::unique_ptr<ComponentType> type) {
    Registry& r = registry();
    if (r.byName.count(type->name) || r.byType.count(type->type)) return;
    ComponentType* raw = type.get();
    r.byName.emplace(raw->name, raw);
    r.byType.emplace(raw->type, raw);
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
