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
    // Copies start empty: callbacks belong to the object that registered them.
    CallbackList(const CallbackList&) {}
    CallbackList& operator=(const CallbackList&) { return *this; }
    ~CallbackList() { *m_alive = false; }

    // Returns an id for remove(). An empty function is ignored (id 0).
    int add(Fn fn, bool oneShot = false) {
        if (!fn) return 0;
        auto entry = std::make_shared<Entry>(Entry{m_nextId++, std::move(fn), oneShot, false});
        m_entries.push_back(entry);
        return entry->id;
    }
    int addOneShot(Fn fn) { return add(std::move(fn), true); }
    // Replaces every entry with this one.
    int set(Fn fn, bool oneShot = false) {
        clear();
        return add(std::move(fn), oneShot);
    }
    bool remove(int id) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i]->id == id) {
                m_entries[i]->removed = true;
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    void clear() {
        for (auto& e : m_entries) e->removed = true;
        m_entries.clear();
    }
    bool empty() const { return m_entries.empty(); }
    int size() const { return static_cast<int>(m_entries.size()); }

    void invoke(Args... args) {
        std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
        std::shared_ptr<bool> alive = m_alive;
        for (const auto& entry : snapshot) {
            if (!*alive) return;
            if (entry->removed) continue;
            if (entry->oneShot) remove(entry->id);
            Fn fn = entry->fn;  // the entry may go while it runs
            engine::safeCall("callback", [&] { fn(args...); });
        }
    }

private:
    struct Entry {
        int id;
        Fn fn;
        bool oneShot;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_nextId = 1;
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

    void setOnClick(VoidFn fn) { m_onClick = std::move(fn); }
    // Runs on "OnDoubleClick", after the second click's own onClick.
    void setOnDoubleClick(VoidFn fn) { m_onDoubleClick = std::move(fn); }
    void setOnPress(BoolFn fn) { m_onPress = std::move(fn); }
    // The delta is in screen pixels.
    void setOnDrag(VectorFn fn) { m_onDrag = std::move(fn); }
    void setOnScroll(FloatFn fn) { m_onScroll = std::move(fn); }
    void setOnHoverEnd(VoidFn fn) { m_onHoverEnd = std::move(fn); }
    bool hasOnClick() const { return static_cast<bool>(m_onClick); }
    bool hasOnDoubleClick() const { return static_cast<bool>(m_onDoubleClick); }
    bool hasOnPress() const { return static_cast<bool>(m_onPress); }
    bool hasOnDrag() const { return static_cast<bool>(m_onDrag); }
    bool hasOnScroll() const { return static_cast<bool>(m_onScroll); }
    bool hasOnHoverEnd() const { return static_cast<bool>(m_onHoverEnd); }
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
    VoidFn m_onClick;
    VoidFn m_onDoubleClick;
    BoolFn m_onPress;
    VectorFn m_onDrag;
    FloatFn m_onScroll;
    VoidFn m_onHoverEnd;
};

}  // namespace gui
