// Components: the units of game behaviour attached to scene objects, with the life-cycle hooks
// and named messages the engine calls, and `Behaviour`, which adds the enabled flag, delayed
// calls and resumable routines.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/safe_call.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

// The one optional argument of a named message.
using MessageArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

// A message handed to components by `deliver` or `broadcast`. The toolkit's notifications have
// their own hooks; every other name reaches `Component::onMessage`.
class Message {
public:
    enum class Kind { Press, Click, Drag, Scroll, HoverEnd, ReadyToDestroy, Named };

    static Message press(bool pressed);
    static Message click();
    static Message drag(Vec2 delta);
    static Message scroll(float delta);
    static Message hoverEnd();
    static Message readyToDestroy();
    // "OnPress" (bool), "OnClick", "OnDrag" (no delta: zero), "OnScroll" (float), "OnHoverEnd"
    // and "OnReadyToDestroy" map to their hooks; any other name is a generic message
    // ("Initialize", "OnCornerInited", "OnReadyToActive" with a bool, ...).
    static Message named(std::string name, MessageArg arg = {});

    Kind kind() const { return m_kind; }
    const std::string& name() const { return m_name; }
    const MessageArg& arg() const { return m_arg; }
    Vec2 dragDelta() const { return m_delta; }

    // Calls the matching hook of one component (not wrapped: deliver and broadcast wrap it).
    void dispatch(Component& target) const;

private:
    Message(Kind kind, std::string name, MessageArg arg = {}) noexcept;
    Kind m_kind;
    std::string m_name;
    MessageArg m_arg;
    Vec2 m_delta;
};

// The frame passes a component takes part in, as bits. The world walks, in each pass, only the
// components whose class overrides that callback, so an idle screen of thousands of widgets
// costs nothing in the passes.
namespace framePass {
constexpr uint8_t kFixed = 1;
constexpr uint8_t kUpdate = 2;
constexpr uint8_t kLate = 4;
constexpr uint8_t kAll = kFixed | kUpdate | kLate;
}  // namespace framePass

// Demangled name of a type without its namespaces: "engine::Transform" gives "Transform",
// "ui::GridListItem<game::Hero>" gives "GridListItem<game::Hero>".
std::string typeName(const std::type_info& type);

class Component : public Object {
public:
    Component();
    ~Component() override;

    // The owner; set from the moment the component is attached.
    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;
    World& world() const;

    // Plain components are always enabled; see Behaviour.
    virtual bool enabled() const { return true; }
    // Enabled and the owner is active in the hierarchy.
    bool isActiveAndEnabled() const;

    std::string typeName() const { return engine::typeName(typeid(*this)); }

    bool hasAwoken() const { return m_awoken; }
    bool hasStarted() const { return m_started; }

    // Shortcuts to the owner's component queries.
    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent(bool includeInactive = true) const;

    // Life cycle, called by the engine through safeCall.
    // awake: once, when the component first exists in an active hierarchy (at once when it is
    // added to an active object, else at the object's first activation), before onEnable.
    virtual void awake() {}
    // Each time it becomes active and enabled.
    virtual void onEnable() {}
    // Once, in the Start phase of a frame after the one it was created in, when active and
    // enabled; before its first update.
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    // Each time it stops being active and enabled, and before onDestroy when it was enabled.
    virtual void onDisable() {}
    // Once, when it is destroyed, if awake ran.
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // Named messages; no component has to answer any of them.
    virtual void onPress(bool /*pressed*/) {}
    virtual void onClick() {}
    virtual void onDrag(Vec2 /*delta*/) {}
    virtual void onScroll(float /*delta*/) {}
    virtual void onHoverEnd() {}
    virtual void onReadyToDestroy() {}
    virtual void onMessage(std::string_view /*name*/, const MessageArg& /*arg*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* m_gameObject = nullptr;
    size_t m_registryIndex = 0;
    // The passes the component's class answers (framePassesOf), every one when it was made
    // where its class is unknown; and its place in each of the world's pass lists.
    uint8_t m_framePasses = framePass::kAll;
    size_t m_passIndex[3] = {0, 0, 0};
    int64_t m_createdFrame = 0;
    bool m_awoken = false;
    bool m_started = false;
    // onEnable ran and onDisable has not since: the component is live for frame callbacks.
    bool m_enableCalled = false;
    bool m_destroyCallbacksRun = false;
    // Marked destroyed: the same as isDestroyed(), kept here so that the frame passes read
    // nothing outside the component.
    bool m_destroyMarked = false;
};

class Behaviour : public Component {
public:
    bool enabled() const override { return m_enabled; }
    // Runs onEnable or onDisable when that changes whether the component is live.
    void setEnabled(bool enabled);

    // Calls fn once after delaySeconds of scaled time, in the Routines phase. The call is
    // dropped when the behaviour is destroyed or its object deactivated first. Returns an id for
    // cancelInvoke; 0 (and an error line) when the object is inactive.
    int invoke(double delaySeconds, std::function<void()> fn);
    // Calls fn after delaySeconds, then every intervalSeconds (> 0) until cancelled.
    int invokeRepeating(double delaySeconds, double intervalSeconds, std::function<void()> fn);
    void cancelInvoke(int id);
    void cancelInvokes();
    bool isInvoking() const;
    // The engine's delayed call by name ("DelayCallback"): as invoke, filed under a name that
    // cancelInvoke(name) and isInvoking(name) find among this behaviour's calls. An empty name
    // files the call unnamed.
    int invoke(std::string name, double delaySeconds, std::function<void()> fn);
    // Cancels every pending call of this behaviour filed under the name; returns how many.
    int cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

    // Starts a routine; its first step runs before this returns. Disabling the behaviour does
    // not stop its routines; deactivating the object or destroying the behaviour does.
    RoutineHandle startRoutine(Routine routine, std::string name = {});
    // Starts the routine made by calling fn, keeping fn (and what it captured) alive for as
    // long as the routine runs.
    template <typename F>
        requires std::is_invocable_r_v<Routine, F&>
    RoutineHandle startRoutine(F&& fn, std::string name = {}) {
        auto holder = std::make_shared<std::decay_t<F>>(std::forward<F>(fn));
        Routine routine = (*holder)();
        return startRoutineKeeping(std::move(routine), std::move(name), std::move(holder));
    }
    void stopRoutine(const RoutineHandle& handle);
    // Stops every routine started under the name; returns how many.
    int stopRoutine(std::string_view name);
    void stopAllRoutines();
    int runningRoutineCount() const;

private:
    RoutineHandle startRoutineKeeping(Routine routine, std::string name,
                                      std::shared_ptr<void> keepAlive);
    bool m_enabled = true;
};

// Hands the message to every live component of the object, enabled or not, when the object is
// active in the hierarchy. Returns how many components it reached.
int deliver(GameObject& target, const Message& message);
// The same for the object and every descendant, object before its children. Inactive objects
// are skipped with their subtrees unless includeInactive.
int broadcast(GameObject& target, const Message& message, bool includeInactive = false);

// ---- which passes a class answers ----

namespace detail {
// Whether T still has Base's own callback: &T::update names the override nearest to T, so its
// type is a pointer to a member of Base only while nothing below Base overrides it. A callback
// T hides from outside (a private or protected override) counts as overridden.
template <typename Pointer, typename Base>
constexpr bool isMemberOf = false;
template <typename Base>
constexpr bool isMemberOf<void (Base::*)(), Base> = true;
}  // namespace detail

// The passes of a class that answers what it overrides of fixedUpdate, update and lateUpdate.
template <typename T>
constexpr uint8_t defaultFramePasses() {
    uint8_t passes = 0;
    if constexpr (!requires { requires detail::isMemberOf<decltype(&T::fixedUpdate), Component>; })
        passes |= framePass::kFixed;
    if constexpr (!requires { requires detail::isMemberOf<decltype(&T::update), Component>; })
        passes |= framePass::kUpdate;
    if constexpr (!requires { requires detail::isMemberOf<decltype(&T::lateUpdate), Component>; })
        passes |= framePass::kLate;
    return passes;
}

// The passes components of class T take part in. A base class whose callback only forwards to
// a hook of its own says so with a static `framePasses<T>()` (see gui::UIRect); otherwise the
// overrides decide.
template <typename T>
constexpr uint8_t framePassesOf() {
    if constexpr (requires { { T::template framePasses<T>() } -> std::convertible_to<uint8_t>; })
        return T::template framePasses<T>();
    else
        return defaultFramePasses<T>();
}

}  // namespace engine

#include "engine/game_object.h"
