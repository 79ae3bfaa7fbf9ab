/*
 * Each timer is a TweenerDelay on one shared object, with its callback in a hook list that the
 * tween's finish handler walks. All ways of adding a timer pass through add, and Finish ends the
 * waiting tweens early.
 */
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
    // Tested on each call, so an empty reference leads to a new object.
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
    // Dropping the subscription would cancel the callback, so it is released.
    add(delay, std::move(callback), nullptr, false).release();
}

void FTimer::addTimer(float delay, const engine::Object& owner, Callback callback) {
    add(delay, std::move(callback), &owner, true).release();
}

engine::Subscription FTimer::subscribeTimer(float delay, Callback callback,
                                            const engine::Object* owner) {
    return add(delay, std::move(callback), owner, owner != nullptr);
}

engine::Subscription FTimer::add(float delay, Callback callback, const engine::Object* owner,
                                 bool hasOwner) {
    engine::GameObject& go = ensureObject();
    if (!callback) return {};
    // Checked before the delay, so a dead owner's callback does not run at once either.
    if (hasOwner && !owner->life()->alive) return {};
    if (delay <= 0) {
        callback();
        return {};
    }
    TweenerDelay* timer = TweenerDelay::Delay(go, delay);
    if (!timer) return {};
    // The timer's one entry lives with its delay tween: bound to the owner's life, removed by
    // the subscription, gone (and the subscription inert) when the tween goes.
    auto pending = std::make_shared<engine::HookList<Callback>>();
    engine::Subscription sub =
        pending->subscribe(std::move(callback), hasOwner ? owner->life() : nullptr);
    // The handler shares ownership of the list, keeping it alive after add returns.
    timer->onFinish().push_back([pending](TweenerBase&) {
        pending->walk([](Callback& fn) { fn(); });
        pending->clear();
    });
    return sub;
}

int32_t FTimer::Finish() {
    engine::GameObject* go = gameObject();
    if (!go) return 0;
    // References are collected before any callback runs, because callbacks may add or destroy
    // timers; added ones are not in this list.
    std::vector<engine::Ref<TweenerBase>> pending;
    for (TweenerBase* t : go->getComponentsInChildren<TweenerBase>(true)) {
        pending.emplace_back(t);
    }
    int32_t fired = 0;
    for (const auto& ref : pending) {
        TweenerBase* t = ref.get();
        // Skips timers that an earlier callback destroyed or disabled, without counting them.
        if (!t || !t->enabled()) continue;
        t->Finish();
        ++fired;
    }
    return fired;
}

}  // namespace script
