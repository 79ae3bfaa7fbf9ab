// Base of everything the engine can destroy (scene objects, components, assets) and the weak
// handle `Ref<T>` that game code keeps across calls: it reads false once its target is
// destroyed, compares and hashes by identity, and throws `MissingReference` when used dead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;
class World;

// Thrown by a dead or empty `Ref` when it is dereferenced.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
// The liveness record shared by an object and every handle to it. It outlives the object.
struct ObjectLife {
    Object* target = nullptr;
    bool alive = true;
};

// How many objects were freed in the process so far: a call that sees it unchanged knows that
// every object it could read before still exists, without holding a handle.
std::uint64_t objectsFreed();
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process, never reused; also the object's 32-bit hash code.
    int32_t instanceId() const { return m_instanceId; }
    int32_t hashCode() const { return m_instanceId; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // True once destruction was asked for: handles read false from that moment on, even
    // when the memory goes only at the end of the frame.
    bool isDestroyed() const { return !m_life->alive; }

    const std::shared_ptr<detail::ObjectLife>& life() const { return m_life; }

protected:
    // The world marks scene objects, components and assets destroyed.
    friend class World;

    // Marks the object dead for every handle. Idempotent.
    void markDestroyed() { m_life->alive = false; }

private:
    int32_t m_instanceId;
    std::string m_name;
    std::shared_ptr<detail::ObjectLife> m_life;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            m_life = static_cast<const Object*>(target)->life();
            m_ptr = target;
        }
    }
    Ref(T& target) : Ref(&target) {}

    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_life(other.lifeRecord()), m_ptr(other.rawPointer()) {}

    // True while the target lives.
    explicit operator bool() const { return m_life && m_life->alive && m_life->target; }
    bool alive() const { return static_cast<bool>(*this); }

    // The target, or nullptr when it is gone.
    T* get() const { return *this ? m_ptr : nullptr; }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    // A handle of another type to the same target, empty when the target is not a U.
    template <typename U>
    Ref<U> as() const {
        T* p = get();
        if (!p) return {};
        return Ref<U>(dynamic_cast<U*>(p));
    }

    void reset() {
        m_life.reset();
        m_ptr = nullptr;
    }

    // Identity: two handles are equal when they were made from the same object, dead or not.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return m_life == other.lifeRecord();
    }
    // A dead handle equals null, as a destroyed object compares with null in the engine.
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* other) const { return get() == other && (other || !*this); }

    // For hashing and ordering by identity.
    const void* identity() const { return m_life.get(); }
    bool operator<(const Ref& other) const { return m_life.get() < other.m_life.get(); }

    const std::shared_ptr<detail::ObjectLife>& lifeRecord() const { return m_life; }
    T* rawPointer() const { return m_ptr; }

private:
    T& deref() const {
        if (!m_life) throw MissingReference("the handle was never set");
        if (!*this) {
            throw MissingReference("the object of type '" + std::string(typeid(T).name()) +
                                   "' has been destroyed but is still accessed");
        }
        return *m_ptr;
    }

    std::shared_ptr<detail::ObjectLife> m_life;
    T* m_ptr = nullptr;
};

template <typename T>
Ref(T*) -> Ref<T>;

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.identity());
    }
};
