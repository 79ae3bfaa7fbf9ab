/*
 * Turns an exception caught by `safeCall` into one error log line plus a short trace, choosing the
 * wording by how much is known of the target: a component on an object, a game object, another
 * object, or none.
 */
#include "engine/safe_call.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine::detail {

namespace {
// An `exception_ptr` cannot be inspected directly, so it is rethrown here to let the catch clauses
// sort it by type.
std::string describeError(std::exception_ptr error) {
    try {
        // `std::rethrow_exception` must not be given null, so a null error falls through to the
        // last return.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
    return "no exception";
}
}  // namespace

void reportCallFailure(std::string_view what, const Object* target, std::exception_ptr error) {
    std::string text = describeError(error);
    // The trace is the engine's side of the call chain: the callback, then what it ran on.
    if (auto* component = dynamic_cast<const Component*>(target);
        component && component->gameObject()) {
        const std::string path = component->gameObject()->path();
        Log::write(LogLevel::Error,
                   fmt::format("Exception in {} of {} on '{}': {}", what, component->typeName(),
                               path, text),
                   fmt::format("{}.{}\n{}", component->typeName(), what, path));
    } else if (auto* object = dynamic_cast<const GameObject*>(target)) {
        Log::write(LogLevel::Error,
                   fmt::format("Exception in {} on '{}': {}", what, object->path(), text),
                   fmt::format("{}\n{}", what, object->path()));
    } else if (target) {
        // A component with no game object also ends up here, having no path to print; `typeid` on
        // the dereferenced pointer gives its dynamic type.
        const std::string type = typeName(typeid(*target));
        Log::write(LogLevel::Error,
                   fmt::format("Exception in {} of {} '{}': {}", what, type, target->name(), text),
                   fmt::format("{}.{}", type, what));
    } else {
        // `safeCall` also passes null when any object was freed during the call.
        Log::write(LogLevel::Error, fmt::format("Exception in {}: {}", what, text), what);
    }
}

}  // namespace engine::detail
