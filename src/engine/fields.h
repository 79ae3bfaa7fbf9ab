// The one declaration of a component class's template fields: each class lists its fields once,
// one line a field, in a static `describe(Fields&)`, and that list serves template loading,
// cloning a live object, inspection and the dump. The registry maps type names to classes.
#pragma once

#include "engine/object.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;

enum class FieldKind { Value, Reference, ReferenceList };

// One declared field. Value fields travel as JSON; reference fields hold handles to a scene
// object or to a component of a given type on one.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Value;
    // Value fields. `set` throws nlohmann::json::exception on JSON of the wrong shape.
    std::function<nlohmann::json(const Component&)> get;
    std::function<void(Component&, const nlohmann::json&)> set;
    // Reference fields (a single reference is a list of at most one).
    std::string targetType;  // readable name of the referenced type
    std::function<std::vector<Object*>(const Component&)> getRefs;
    std::function<void(Component&, const std::vector<Object*>&)> setRefs;
    // What a reference written as a path to `target` means for this field: the object itself,
    // or the first component of the field's type on it; null when the object has none.
    std::function<Object*(GameObject& target)> resolveOn;
    // Whether an existing object fits the field's type.
    std::function<bool(Object*)> accepts;
};

namespace detail {
Object* asObject(GameObject& go);
GameObject* gameObjectOf(Object* o);
Object* firstComponentOn(GameObject& go, const std::function<bool(Object*)>& accepts);
}  // namespace detail

// A template value read as V. Integral and enumeration fields take only numbers inside their
// range (a float is truncated toward zero); anything else throws, where nlohmann::json would
// convert with undefined behaviour.
template <typename V>
V readValue(const nlohmann::json& j) {
    if constexpr ((std::is_integral_v<V> && !std::is_same_v<V, bool>) || std::is_enum_v<V>) {
        using I = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>,
                                     std::type_identity<V>>::type;
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // Both limits as doubles: the upper one is 2^bits (exclusive), exact in binary.
            constexpr double kLo = static_cast<double>(std::numeric_limits<I>::min());
            constexpr double kHi = static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
            if (!(d > kLo - 1.0 && d < kHi)) {
                throw std::out_of_range(std::to_string(d) + " is outside the field's range");
            }
            return static_cast<V>(static_cast<I>(d));
        }
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
                throw std::out_of_range(std::to_string(u) + " is outside the field's range");
            }
            return static_cast<V>(static_cast<I>(u));
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (!std::in_range<I>(i)) {
                throw std::out_of_range(std::to_string(i) + " is outside the field's range");
            }
            return static_cast<V>(static_cast<I>(i));
        }
    }
    return j.get<V>();
}

class Fields {
public:
    // A plain value: any type nlohmann::json converts (numbers, bool, strings, enums, math types,
    // vectors of those).
    template <typename C, typename V>
    Fields& value(std::string name, V C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Value;
        f.get = [member](const Component& c) {
            return nlohmann::json(static_cast<const C&>(c).*member);
        };
        f.set = [member](Component& c, const nlohmann::json& j) {
            V v = readValue<V>(j);
            static_cast<C&>(c).*member = std::move(v);
        };
        m_fields.push_back(std::move(f));
        return *this;
    }

    // A value read and written through accessors (for fields whose setter has effects).
    template <typename C, typename V>
    Fields& property(std::string name, std::function<V(const C&)> getter,
                     std::function<void(C&, V)> setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Value;
        f.get = [getter](const Component& c) {
            return nlohmann::json(getter(static_cast<const C&>(c)));
        };
        f.set = [setter](Component& c, const nlohmann::json& j) {
            setter(static_cast<C&>(c), readValue<V>(j));
        };
        m_fields.push_back(std::move(f));
        return *this;
    }

    // A reference to a scene object (T = GameObject) or to a component of type T.
    template <typename C, typename T>
    Fields& ref(std::string name, Ref<T> C::*member) {
        FieldInfo f = refInfo<T>(std::move(name), FieldKind::Reference);
        f.getRefs = [member](const Component& c) {
            std::vector<Object*> out;
            const Ref<T>& r = static_cast<const C&>(c).*member;
            if (T* p = r.get()) out.push_back(static_cast<Object*>(p));
            return out;
        };
        f.setRefs = [member](Component& c, const std::vector<Object*>& objects) {
            Ref<T>& r = static_cast<C&>(c).*member;
            r = objects.empty() ? Ref<T>() : Ref<T>(dynamic_cast<T*>(objects.front()));
        };
        m_fields.push_back(std::move(f));
        return *this;
    }

    // A reference read and written through accessors (a handle kept inside a member struct, or
    // one whose setter has effects).
    template <typename C, typename T>
    Fields& refProperty(std::string name, std::function<T*(const C&)> getter,
                        std::function<void(C&, T*)> setter) {
        FieldInfo f = refInfo<T>(std::move(name), FieldKind::Reference);
        f.getRefs = [getter](const Component& c) {
            std::vector<Object*> out;
            if (T* p = getter(static_cast<const C&>(c))) out.push_back(static_cast<Object*>(p));
            return out;
        };
        f.setRefs = [setter](Component& c, const std::vector<Object*>& objects) {
            setter(static_cast<C&>(c), objects.empty() ? nullptr : dynamic_cast<T*>(objects.front()));
        };
        m_fields.push_back(std::move(f));
        return *this;
    }

    // A list of references; missing entries stay as empty handles so indexes keep their meaning.
    template <typename C, typename T>
    Fields& refs(std::string name, std::vector<Ref<T>> C::*member) {
        FieldInfo f = refInfo<T>(std::move(name), FieldKind::ReferenceList);
        f.getRefs = [member](const Component& c) {
            std::vector<Object*> out;
            for (const Ref<T>& r : static_cast<const C&>(c).*member) {
                T* p = r.get();
                out.push_back(p ? static_cast<Object*>(p) : nullptr);
            }
            return out;
        };
        f.setRefs = [member](Component& c, const std::vector<Object*>& objects) {
            auto& list = static_cast<C&>(c).*member;
            list.clear();
            for (Object* o : objects) list.push_back(o ? Ref<T>(dynamic_cast<T*>(o)) : Ref<T>());
        };
        m_fields.push_back(std::move(f));
        return *this;
    }

    const std::vector<FieldInfo>& all() const { return m_fields; }
    const FieldInfo* find(std::string_view name) const;

private:
    template <typename T>
    static FieldInfo refInfo(std::string name, FieldKind kind) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = kind;
        f.targetType = typeid(T).name();
        f.accepts = [](Object* o) { return o && dynamic_cast<T*>(o) != nullptr; };
        if constexpr (std::is_same_v<T, GameObject>) {
            f.resolveOn = [](GameObject& target) -> Object* { return detail::asObject(target); };
        } else {
            auto accepts = f.accepts;
            f.resolveOn = [accepts](GameObject& target) -> Object* {
                return detail::firstComponentOn(target, accepts);
            };
        }
        return f;
    }

    std::vector<FieldInfo> m_fields;
};

}  // namespace engine
