/*
 * Runs a shared list of named callbacks once per update of a persistent component. The list is
 * static and separate from the component, so hooks can be registered before Instance() creates the
 * driver and they stay registered if its object is destroyed. Nothing runs until that component
 * exists.
 */
#include "core/time_driver.h"

#include "core/layer_services.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

#include <exception>
#include <memory>
#include <vector>

namespace core {

namespace {

struct Hook {
    std::string name;
    std::function<void()> fn;
};

// Built on first use, so registration works even during static initialization of other files.
engine::HookList<Hook>& hooks() {
    static engine::HookList<Hook> h;
    return h;
}

}  // namespace

engine::Ref<engine::GameObject>& TimeDriver::_go() {
    static engine::Ref<engine::GameObject> go;
    return go;
}

engine::Ref<TimeDriver>& TimeDriver::_timer() {
    static engine::Ref<TimeDriver> timer;
    return timer;
}

TimeDriver* TimeDriver::Instance() {
    // Losing either the object or the component leads to a fresh pair, and both references are
    // replaced together.
    if (!_go() || !_timer()) {
        engine::GameObject* go = engine::GameObject::create(kObjectName);
        engine::dontDestroyOnLoad(go);
        _go() = go;
        _timer() = go->addComponent<TimeDriver>();
    }
    return _timer().get();
}

int TimeDriver::addFrameHook(std::string name, std::function<void()> fn) {
    return hooks().add(Hook{std::move(name), std::move(fn)});
}

engine::Subscription TimeDriver::subscribeFrameHook(std::string name, std::function<void()> fn) {
    return hooks().subscribe(Hook{std::move(name), std::move(fn)});
}

void TimeDriver::removeFrameHook(int id) {
    hooks().remove(id);
}

void TimeDriver::clearFrameHooks() {
    hooks().clear();
}

int TimeDriver::frameHookCount() {
    return hooks().size();
}

void TimeDriver::update() {
    // Hooks may add or remove hooks while they run (see HookList's walk).
    hooks().walk([](Hook& hook) {
        // Calling an empty std::function would throw, and the failure would be logged every frame.
        if (!hook.fn) return;
        // Caught per hook, so one failure does not end the walk for the hooks after it.
        try {
            hook.fn();
        } catch (const std::exception& e) {
            engine::Log::errorf("TimeDriver hook '{}' failed : {}", hook.name, e.what());
        } catch (...) {
            engine::Log::errorf("TimeDriver hook '{}' failed : unknown error", hook.name);
        }
    });
}

}  // namespace core

// Back to its defaults with the rest of the layer (core::services().reset()).
namespace {
// The constant exists for its initializer, which files the cleanup during static initialization.
[[maybe_unused]] const bool kFiledTimeDriver0 = core::services().onReset(
    "core::TimeDriver frame hooks", [] { core::TimeDriver::clearFrameHooks(); });
}  // namespace
