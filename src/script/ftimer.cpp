#include "script/ftimer.h"

#include "script/tweener_base.h"

#include <vector>

namespace script {

namespace {
engine::Ref<engine::GameObject>& persistent() {
    static engine::Ref<engine::GameObject> go;
    return go;
}

engine::GameObject& ensureObject() {
    auto& go = persistent();
    if (!go) {
        engine::GameObject* made = engine::GameObject::create("FTimer");
        engine::dontDestroyOnLoad(made);
        go = engine::Ref<engine::GameObject>(made);
    }
    return *go;
}
}  // namespace

engine::GameObject* FTimer::gameObject() {
    return persistent().get();
}

void FTimer::addTimer(float delay, Callback callback) {
    add(delay, std::move(callback), {}, false);
}

void FTimer::addTimer(float delay, const engine::Object& owner, Callback callback) {
    add(delay, std::move(callback),
        engine::Ref<engine::Object>(const_cast<engine::Object*>(&owner)), true);
}

void FTimer::add(float delay, Callback callback, engine::Ref<engine::Object> owner, bool hasOwner) {
    engine::GameObject& go = ensureObject();
    if (!callback) return;
    if (hasOwner && !owner) return;
    if (delay <= 0) {
        callback();
        return;
    }
    TweenerDelay* timer = TweenerDelay::Delay(go, delay);
    if (!timer) return;
    timer->onFinish().push_back(
        [callback = std::move(callback), owner = std::move(owner), hasOwner](TweenerBase&) {
            if (hasOwner && !owner) return;
            callback();
        });
}

int32_t FTimer::Finish() {
    engine::GameObject* go = gameObject();
    if (!go) return 0;
    std::vector<engine::Ref<TweenerBase>> pending;
    for (TweenerBase* t : go->getComponentsInChildren<TweenerBase>(true)) {
        pending.emplace_back(t);
    }
    int32_t fired = 0;
    for (const auto& ref : pending) {
        TweenerBase* t = ref.get();
        if (!t || !t->enabled()) continue;
        t->Finish();
        ++fired;
    }
    return fired;
}

}  // namespace script
