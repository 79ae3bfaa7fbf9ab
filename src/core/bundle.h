// The parameter bag that every local message and every screen opening carries: text keys to
// typed values. Reads are forgiving: a missing key or a value of another type gives the
// asked type's default, never an error.
//
// Value types (numbers, bool, vectors, enumerations, texts, lists) match only their exact
// type: an enumeration never answers for an int, an int64 never for an int. Class values are
// stored as shared handles (`std::shared_ptr<U>`) and answer for any type the object is: U, a
// public base of U and, when U is polymorphic, the object's own run-time type and its bases
// (a message stored as its base class is read back as the message). A null handle removes the
// key instead of being stored.
#pragma once

#include "core/type_name.h"
#include "engine/math.h"

#include <fmt/format.h>

#include <any>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace core {

class Bundle;
using BundlePtr = std::shared_ptr<Bundle>;

namespace detail {

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Element = U;
};

template <typename T>
concept TextLike = std::is_convertible_v<const T&, std::string_view>;

template <typename T>
concept Sequence = std::ranges::input_range<const T> && !TextLike<T>;

template <typename T>
std::string valueText(const T& value);

// The `target` subobject of the object of static class type `from` at `object`, found through
// the object's run-time type; null when the object is no `target`.
const void* dynamicCastTo(const void* object, const std::type_info& from,
                          const std::type_info& target);

template <typename T>
std::string sequenceText(const T& sequence) {
    std::string out = "[";
    bool first = true;
    for (const auto& element : sequence) {
        if (!first) out += ", ";
        first = false;
        out += valueText(element);
    }
    out += "]";
    return out;
}

// The text form of a value in a bag's log line.
template <typename T>
std::string valueText(const T& value) {
    if constexpr (IsSharedPtr<T>::value) {
        if (!value) return "null";
        using U = std::remove_cv_t<typename IsSharedPtr<T>::Element>;
        if constexpr (Sequence<U> || TextLike<U> || fmt::is_formattable<U>::value) {
            return valueText<U>(*value);
        } else if constexpr (std::is_polymorphic_v<U>) {
            return typeNameOf(*value);
        } else {
            return typeNameOf(typeid(U));
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, engine::Vec3> || std::is_same_v<T, engine::Vec2>) {
        return engine::toString(value);
    } else if constexpr (TextLike<T>) {
        return std::string(std::string_view(value));
    } else if constexpr (Sequence<T>) {
        return sequenceText(value);
    } else if constexpr (fmt::is_formattable<T>::value) {
        return fmt::format("{}", value);
    } else {
        return typeNameOf(typeid(T));
    }
}

}  // namespace detail

class Bundle {
public:
    // One entry: the static type it was stored with and the value.
    struct _BundleData {
        const std::type_info* type = nullptr;
        std::any val;
        // Class values only: the object, and a function that throws it as a pointer of its
        // stored type so a catch clause can convert it to any public base.
        std::shared_ptr<const void> object;
        void (*throwAsStored)(const void*) = nullptr;
        // Polymorphic class values: the stored class, from which the run-time type is reached.
        const std::type_info* polymorphicType = nullptr;
        bool storedConst = false;
        std::string (*text)(const std::any&) = nullptr;
    };

    Bundle() = default;

    // A new empty bag behind a shared handle, as messages and screen openings carry it.
    static BundlePtr create() { return std::make_shared<Bundle>(); }

    // Replaces the entry under `key`. A null class handle only removes the key. Returns the
    // bag so stores chain.
    template <typename T>
    Bundle& setValue(const std::string& key, T val) {
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*> ||
                      std::is_same_v<V, std::string_view>) {
            return setValue<std::string>(key, std::string(val));
        } else {
            static_assert(!std::is_pointer_v<V>,
                          "store objects as std::shared_ptr, not as raw pointers");
            removeValue(key);
            _BundleData data;
            data.type = &typeid(V);
            if constexpr (detail::IsSharedPtr<V>::value) {
                if (!val) return *this;
                using U = typename detail::IsSharedPtr<V>::Element;
                data.object = std::shared_ptr<const void>(val, static_cast<const void*>(val.get()));
                data.throwAsStored = [](const void* p) {
                    throw static_cast<U*>(const_cast<void*>(p));
                };
                if constexpr (std::is_polymorphic_v<U>) data.polymorphicType = &typeid(U);
                data.storedConst = std::is_const_v<U>;
            }
            data.text = [](const std::any& a) { return detail::valueText(*std::any_cast<V>(&a)); };
            data.val = V(std::move(val));
            mDict.emplace_back(key, std::move(data));
            return *this;
        }
    }

    // The value under `key` when it is a T (or, for a class handle, derived from T's
    // element type); otherwise T's default. Never fails, never logs.
    template <typename T>
    T getValue(std::string_view key) const {
        const _BundleData* data = find(key);
        if (!data) return T{};
        if (*data->type == typeid(T)) return *std::any_cast<T>(&data->val);
        if constexpr (detail::IsSharedPtr<T>::value) {
            using B = typename detail::IsSharedPtr<T>::Element;
            if (!data->throwAsStored) return T{};
            B* base = castStored<B>(*data);
            if (!base) return T{};
            return std::shared_ptr<B>(data->object, base);
        } else {
            return T{};
        }
    }

    bool contains(std::string_view key) const { return find(key) != nullptr; }

    Bundle& removeValue(std::string_view key);

    // The static type of the entry under `key`, or null when the key is missing.
    const std::type_info* getTypeOf(std::string_view key) const;

    // "[Bundle] : {a:3,b:[1, 2]}", entries in the order they were stored.
    std::string ToString() const;

    size_t size() const { return mDict.size(); }
    bool empty() const { return mDict.empty(); }

private:
    const _BundleData* find(std::string_view key) const;

    // Converts through a throw because only a catch clause can reach an unknown public base of
    // an unknown derived type; this path runs only when the asked type is not the stored one.
    // A polymorphic object stored under a base class is then looked up by its run-time type.
    template <typename B>
    static B* castStored(const _BundleData& data) {
        try {
            data.throwAsStored(data.object.get());
        } catch (B* base) {
            return base;
        } catch (...) {
        }
        if constexpr (std::is_class_v<B>) {
            // A handle to const is never handed out as a handle to mutable.
            if (data.polymorphicType && (std::is_const_v<B> || !data.storedConst)) {
                const void* found =
                    detail::dynamicCastTo(data.object.get(), *data.polymorphicType, typeid(B));
                return static_cast<B*>(const_cast<void*>(found));
            }
        }
        return nullptr;
    }

    std::vector<std::pair<std::string, _BundleData>> mDict;
};

}  // namespace core
