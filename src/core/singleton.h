// Base of the process-wide managers: the instance is made on first use and can be dropped at
// logout or quit. The slot holds the instance by shared ownership, so whoever kept a
// `sharedInstance()` goes on working on the dropped object safely until it lets go. The first
// instance files `clearInstance` with its layer's services object (see core/layer_services.h),
// so one `engine::resetAllServices()` drops every manager a test made.
#pragma once

#include <memory>

#include "core/layer_services.h"

namespace core {

template <typename T>
class Singleton : public std::enable_shared_from_this<T> {
public:
    // The instance, made with T's parameterless constructor when the slot is empty.
    static T& Instance() { return *sharedInstance(); }

    // The same instance as a shared handle, for holders that must outlive a clearInstance().
    static std::shared_ptr<T> sharedInstance() {
        std::shared_ptr<T>& s = slot();
        // Not make_shared: T may keep its constructor private and befriend its base.
        if (!s) {
            fileReset();
            s = std::shared_ptr<T>(new T());
        }
        return s;
    }

    // Empties the slot. The dropped instance is not told; holders keep it alive. The next
    // Instance() makes a fresh T.
    static void clearInstance() {
        // Moved out first so a destructor that reaches Instance() again sees an empty slot.
        std::shared_ptr<T> dropped = std::move(slot());
        slot().reset();
    }

    // False also once the slot itself is gone at program exit, so a manager that dies later
    // (static objects end in reverse order) does not reach one already destroyed.
    static bool isInstance() { return !Slot::gone && slot() != nullptr; }

protected:
    Singleton() = default;

    // A handle that keeps this object alive across a call that may clear the slot (a message
    // handler that drops the bus, a timer callback that logs out). Empty for an object that is
    // not owned by a shared handle (a test's local instance).
    std::shared_ptr<T> keepAlive() { return this->weak_from_this().lock(); }

private:
    // Once per type: the layer is found by argument-dependent lookup in T's namespace.
    static void fileReset() {
        static const bool filed = [] {
            using detail::layerServices;
            return layerServices(LayerOf<T>{}).onReset(typeName(typeid(T)), &Singleton::clearInstance);
        }();
        (void)filed;
    }

    struct Slot {
        std::shared_ptr<T> instance;
        // Trivially destructible, so it can still be read after the slot's own end.
        static inline bool gone = false;
        ~Slot() {
            instance.reset();
            gone = true;
        }
    };
    static std::shared_ptr<T>& slot() {
        static Slot holder;
        return holder.instance;
    }
};

}  // namespace core
