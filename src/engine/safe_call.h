// The one wrapper around every call the engine (and the modules built on it: message bus,
// tweens, loaders) makes into game code: an exception is logged with its text and with what was
// called, and the caller goes on with the frame.
#pragma once

#include <exception>
#include <memory>
#include <string_view>
#include <utility>

namespace engine {

class Component;
class Object;

namespace detail {
// Writes the error line for an exception that escaped `what`. `target` may be null; when it is
// given and still in memory the line names its type and hierarchy path.
void reportCallFailure(std::string_view what, const Object* target, std::exception_ptr error);
}  // namespace detail

// Runs f; logs "Exception in <what>: <text>" when it throws. True when f returned normally.
template <typename F>
bool safeCall(std::string_view what, F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        detail::reportCallFailure(what, nullptr, std::current_exception());
    }
    return false;
}

// As above, naming the component or object called into:
// "Exception in <what> of <Type> on '<Root/Child>': <text>". Safe when f destroys the target.
template <typename F>
bool safeCall(const Object* target, std::string_view what, F&& f) noexcept;

}  // namespace engine

#include "engine/object.h"

namespace engine {

template <typename F>
bool safeCall(const Object* target, std::string_view what, F&& f) noexcept {
    // The target is named only when no object at all was freed during the call, so that a
    // target freed inside f is never read; a count costs the common path nothing, where a held
    // handle would cost two atomic reference-count changes on every call of every frame.
    const std::uint64_t freedBefore = target ? detail::objectsFreed() : 0;
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        const Object* named =
            target && detail::objectsFreed() == freedBefore ? target : nullptr;
        detail::reportCallFailure(what, named, std::current_exception());
    }
    return false;
}

}  // namespace engine
