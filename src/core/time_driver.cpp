#include "core/time_driver.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

#include <exception>
#include <memory>
#include <vector>

namespace core {

namespace {

struct Hook {
    int id;
    std::string name;
    std::function<void()> fn;
    bool removed = false;
};

struct Hooks {
    std::vector<std::shared_ptr<Hook>> list;
    int nextId = 1;
};

Hooks& hooks() {
    static Hooks h;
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
    if (!_go() || !_timer()) {
        engine::GameObject* go = engine::GameObject::create(kObjectName);
        engine::dontDestroyOnLoad(go);
        _go() = go;
        _timer() = go->addComponent<TimeDriver>();
    }
    return _timer().get();
}

int TimeDriver::addFrameHook(std::string name, std::function<void()> fn) {
    Hooks& h = hooks();
    auto hook = std::make_shared<Hook>();
    hook->id = h.nextId++;
    hook->name = std::move(name);
    hook->fn = std::move(fn);
    h.list.push_back(std::move(hook));
    return h.list.back()->id;
}

void TimeDriver::removeFrameHook(int id) {
    auto& list = hooks().list;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            list.erase(it);
            return;
        }
    }
}

void TimeDriver::clearFrameHooks() {
    for (auto& hook : hooks().list) hook->removed = true;
    hooks().list.clear();
}

int TimeDriver::frameHookCount() {
    return static_cast<int>(hooks().list.size());
}

void TimeDriver::update() {
    // A snapshot: hooks may add or remove hooks while they run.
    std::vector<std::shared_ptr<Hook>> snapshot = hooks().list;
    for (const auto& hook : snapshot) {
        if (hook->removed) continue;
        try {
            hook->fn();
        } catch (const std::exception& e) {
            engine::Log::errorf("TimeDriver hook '{}' failed : {}", hook->name, e.what());
        } catch (...) {
            engine::Log::errorf("TimeDriver hook '{}' failed : unknown error", hook->name);
        }
    }
}

}  // namespace core
