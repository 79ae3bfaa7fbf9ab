// The per-object event listener (replaceable click, double-click, press, drag, scroll and
// hover-end callbacks) and `CallbackList`, the ordered callback list with one-shot entries that
// buttons, toggles, sliders, inputs and tweens use for their notifications.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/safe_call.h"
#include "engine/subscription.h"

namespace engine {
class Fields;
class GameObject;
}  // namespace engine

namespace gui {

// The named message the UI camera sends after the second of two quick clicks on one object.
// The engine has no hook of its own for it: components read it in onMessage.
inline constexpr std::string_view kDoubleClickMessage = "OnDoubleClick";

// Callbacks in the order they were added. invoke() calls the entries present when it began:
// an entry removed meanwhile is skipped, one added meanwhile waits for the next call, and a
// one-shot entry is taken out before it runs, so it runs once even when its callback starts
// the same notification again. Each call is wrapped: an exception is logged and the rest run.
// The list may be destroyed by one of its own callbacks.
template <typename... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    CallbackList() = default;
    // Copies start empty, and assigning keeps the target's own entries: callbacks belong to
    // the object that registered them.
    CallbackList(const CallbackList&) {}
    CallbackList& operator=(const CallbackList&) { return *this; }

    // Returns an id for remove(). An empty function is ignored (id 0).
    int add(Fn fn, bool oneShot = false) {
        if (!fn) return 0;
        return m_entries.add(Entry{std::move(fn), oneShot});
    }
    int addOneShot(Fn fn) { return add(std::move(fn), true); }
    // As add, held as a subscription that removes the entry when it goes (empty for an empty
    // function). `owner` binds the entry to an object: it is not called once that is destroyed.
    engine::Subscription subscribe(Fn fn, const engine::Object* owner = nullptr) {
        if (!fn) return {};
        return m_entries.subscribe(Entry{std::move(fn), false}, owner ? owner->life() : nullptr);
    }
    // Replaces every entry with this one.
    int set(Fn fn, bool oneShot = false) {
        clear();
        return add(std::move(fn), oneShot);
    }
    bool remove(int id) { return m_entries.remove(id); }
    void clear() { m_entries.clear(); }
    // Removes the one-shot entries that have not run; how many.
    int removeOneShots() {
        return m_entries.removeAll([](const Entry& e) { return e.oneShot; });
    }
    bool empty() const { return m_entries.empty(); }
    int size() const { return m_entries.size(); }

    void invoke(Args... args) {
        m_entries.walk([&](int id, Entry& entry) {
            if (entry.oneShot) m_entries.remove(id);  // `this` is alive: the walk checks first
            engine::safeCall("callback", [&] { entry.fn(args...); });
        });
    }

private:
    struct Entry {
        Fn fn;
        bool oneShot = false;
    };
    engine::HookList<Entry> m_entries;
};

// One per object (Get adds it when missing). Each kind of event has one callback; binding a
// new one replaces the old, and an empty function unbinds. The callbacks run when the UI
// camera (or anyone using engine::deliver) sends the object the event, while the listener is
// enabled; they receive the object.
class UIEventListener : public engine::Behaviour {
public:
    using VoidFn = std::function<void(engine::GameObject&)>;
    using BoolFn = std::function<void(engine::GameObject&, bool)>;
    using VectorFn = std::function<void(engine::GameObject&, engine::Vec2)>;
    using FloatFn = std::function<void(engine::GameObject&, float)>;

    // The listener of the object, added when missing.
    static UIEventListener* Get(engine::GameObject& go);

    // Binding replaces every callback of that kind (those added by subscribe too); an empty
    // function unbinds.
    void setOnClick(VoidFn fn) { rebind(m_onClick, std::move(fn)); }
    // Runs on "OnDoubleClick", after the second click's own onClick.
    void setOnDoubleClick(VoidFn fn) { rebind(m_onDoubleClick, std::move(fn)); }
    void setOnPress(BoolFn fn) { rebind(m_onPress, std::move(fn)); }
    // The delta is in screen pixels.
    void setOnDrag(VectorFn fn) { rebind(m_onDrag, std::move(fn)); }
    void setOnScroll(FloatFn fn) { rebind(m_onScroll, std::move(fn)); }
    void setOnHoverEnd(VoidFn fn) { rebind(m_onHoverEnd, std::move(fn)); }
    bool hasOnClick() const { return !m_onClick.empty(); }
    bool hasOnDoubleClick() const { return !m_onDoubleClick.empty(); }
    bool hasOnPress() const { return !m_onPress.empty(); }
    bool hasOnDrag() const { return !m_onDrag.empty(); }
    bool hasOnScroll() const { return !m_onScroll.empty(); }
    bool hasOnHoverEnd() const { return !m_onHoverEnd.empty(); }

    // A callback beside the bound ones, held as a subscription: for a listener on an object the
    // subscriber does not own (a screen reacting to a shared button). `owner` binds it to an
    // object: it is not called once that is destroyed. Empty for an empty function.
    engine::Subscription subscribeClick(VoidFn fn, const engine::Object* owner = nullptr) {
        return subscribeTo(m_onClick, std::move(fn), owner);
    }
    engine::Subscription subscribeDoubleClick(VoidFn fn, const engine::Object* owner = nullptr) {
        return subscribeTo(m_onDoubleClick, std::move(fn), owner);
    }
    engine::Subscription subscribePress(BoolFn fn, const engine::Object* owner = nullptr) {
        return subscribeTo(m_onPress, std::move(fn), owner);
    }
    engine::Subscription subscribeDrag(VectorFn fn, const engine::Object* owner = nullptr) {
        return subscribeTo(m_onDrag, std::move(fn), owner);
    }
    engine::Subscription subscribeScroll(FloatFn fn, const engine::Object* owner = nullptr) {
        return subscribeTo(m_onScroll, std::move(fn), owner);
    }
    engine::Subscription subscribeHoverEnd(VoidFn fn, const engine::Object* owner = nullptr) {
        return subscribeTo(m_onHoverEnd, std::move(fn), owner);
    }
    // Unbinds everything.
    void clear();

    void onClick() override;
    void onPress(bool pressed) override;
    void onDrag(engine::Vec2 delta) override;
    void onScroll(float delta) override;
    void onHoverEnd() override;
    void onMessage(std::string_view name, const engine::MessageArg& arg) override;

    static void describe(engine::Fields& f);

private:
    template <typename F>
    static void rebind(engine::HookList<F>& list, F fn) {
        list.clear();
        if (fn) list.add(std::move(fn));
    }
    template <typename F>
    static engine::Subscription subscribeTo(engine::HookList<F>& list, F fn,
                                            const engine::Object* owner) {
        if (!fn) return {};
        return list.subscribe(std::move(fn), owner ? owner->life() : nullptr);
    }
    // Calls each callback of the kind while the listener stays enabled. An exception travels to
    // the engine's call into this component, which names the listener in its log line.
    template <typename F, typename... A>
    void fire(engine::HookList<F>& list, A... args) {
        list.walk([&](F& fn) {
            if (enabled()) fn(*gameObject(), args...);
        });
    }

    engine::HookList<VoidFn> m_onClick;
    engine::HookList<VoidFn> m_onDoubleClick;
    engine::HookList<BoolFn> m_onPress;
    engine::HookList<VectorFn> m_onDrag;
    engine::HookList<FloatFn> m_onScroll;
    engine::HookList<VoidFn> m_onHoverEnd;
};

}  // namespace gui
