#include "engine/safe_call.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace engine::detail {

namespace {
std::string describeError(std::exception_ptr error) {
    try {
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
    if (auto* component = dynamic_cast<const Component*>(target);
        component && component->gameObject()) {
        Log::errorf("Exception in {} of {} on '{}': {}", what, component->typeName(),
                    component->gameObject()->path(), text);
    } else if (auto* object = dynamic_cast<const GameObject*>(target)) {
        Log::errorf("Exception in {} on '{}': {}", what, object->path(), text);
    } else if (target) {
        Log::errorf("Exception in {} of {} '{}': {}", what, typeName(typeid(*target)),
                    target->name(), text);
    } else {
        Log::errorf("Exception in {}: {}", what, text);
    }
}

}  // namespace engine::detail
