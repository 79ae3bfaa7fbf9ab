// The registry of component classes that templates may name: a type name, how to add one to a
// scene object, and its declared fields. Each module registers its classes once at start-up
// (engine::registerEngineComponents, gui::registerComponents, ...).
#pragma once

#include "engine/fields.h"
#include "engine/game_object.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<Component*(GameObject&)> addTo;
    // The declared fields, listed on first use: most registered classes are never named by a
    // template a run loads, so listing them all at start-up would be wasted work.
    const Fields& fields() const;

    // Fills `m_fields` on first use; null for a class without a `describe`.
    void (*describe)(Fields&) = nullptr;
    // The class answers a click itself: it overrides onClick, so a touch on its object's
    // collider reaches code of its own.
    bool answersClick = false;

private:
    mutable Fields m_fields;
    mutable std::once_flag m_described;
};

template <typename T>
concept DescribesFields = requires(Fields& f) { T::describe(f); };

class ComponentTypes {
public:
    // Registers T under `name`. T must be default-constructible; its fields come from a static
    // `describe(Fields&)` when it has one. A name or class registered twice keeps the first.
    template <typename T>
    static void add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = std::type_index(typeid(T));
        type->addTo = [](GameObject& go) -> Component* { return go.addComponent<T>(); };
        if constexpr (DescribesFields<T>) type->describe = [](Fields& f) { T::describe(f); };
        type->answersClick = !requires { requires detail::isMemberOf<decltype(&T::onClick), Component>; };
        insert(std::move(type));
    }

    static const ComponentType* find(std::string_view name);
    // The registered type of a live component (its most derived class), or null.
    static const ComponentType* of(const Component& component);
    static std::vector<const ComponentType*> all();
    // The registered name of a component's class, or its demangled C++ name.
    static std::string nameOf(const Component& component);

private:
    static void insert(std::unique_ptr<ComponentType> type);
};

// Registers the engine's own component classes; safe to call more than once.
void registerEngineComponents();

}  // namespace engine
