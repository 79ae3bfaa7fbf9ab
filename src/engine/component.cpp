/*
 * Gives components their messages, timers and routines. A Message pairs a kind with its argument
 * and dispatch() turns it into the matching handler call; deliver() sends it to one object and
 * broadcast() to a whole subtree, both through deliverTo(). The Behaviour methods hold no timer or
 * routine state themselves: they pass the call on to the world, mostly with the behaviour as
 * owner. Both delivery functions first collect references and then call, since a handler may
 * change the objects being walked.
 */
#include "engine/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

// ---- Message ----

Message::Message(Kind kind, std::string name, MessageArg arg) noexcept
    : m_kind(kind), m_name(std::move(name)), m_arg(std::move(arg)) {}

Message Message::press(bool pressed) {
    return {Kind::Press, "OnPress", pressed};
}
Message Message::click() {
    return {Kind::Click, "OnClick"};
}
Message Message::drag(Vec2 delta) {
    Message m{Kind::Drag, "OnDrag"};
    // The delta travels in a field of its own, and the argument stays at its default.
    m.m_delta = delta;
    return m;
}
Message Message::scroll(float delta) {
    return {Kind::Scroll, "OnScroll", delta};
}
Message Message::hoverEnd() {
    return {Kind::HoverEnd, "OnHoverEnd"};
}
Message Message::readyToDestroy() {
    return {Kind::ReadyToDestroy, "OnReadyToDestroy"};
}

// Maps the built-in names to their typed kinds, so a message sent by name reaches the same handler
// as one from the factories. A missing or wrongly typed argument becomes false or 0, which means
// dispatch() finds the type it expects: "OnPress" with a float arrives as onPress(false).
Message Message::named(std::string name, MessageArg arg) {
    if (name == "OnPress") {
        const bool* pressed = std::get_if<bool>(&arg);
        return press(pressed && *pressed);
    }
    if (name == "OnClick") return click();
    // The argument is not read, so a drag sent by name has a zero delta.
    if (name == "OnDrag") return drag({0, 0});
    if (name == "OnScroll") {
        const float* delta = std::get_if<float>(&arg);
        return scroll(delta ? *delta : 0.0f);
    }
    if (name == "OnHoverEnd") return hoverEnd();
    if (name == "OnReadyToDestroy") return readyToDestroy();
    // Other names keep their argument as given and end in onMessage.
    return {Kind::Named, std::move(name), std::move(arg)};
}

void Message::dispatch(Component& target) const {
    switch (m_kind) {
        case Kind::Press:
            // std::get throws if the argument has another type; press() and scroll() store the
            // bool and float that these cases need.
            target.onPress(std::get<bool>(m_arg));
            break;
        case Kind::Click:
            target.onClick();
            break;
        case Kind::Drag:
            target.onDrag(m_delta);
            break;
        case Kind::Scroll:
            target.onScroll(std::get<float>(m_arg));
            break;
        case Kind::HoverEnd:
            target.onHoverEnd();
            break;
        case Kind::ReadyToDestroy:
            target.onReadyToDestroy();
            break;
        case Kind::Named:
            target.onMessage(m_name, m_arg);
            break;
    }
}

// ---- type names ----

std::string typeName(const std::type_info& type) {
    int status = 0;
    // Returns a buffer from malloc that the caller must free, or null on failure; free accepts
    // null, so one call below covers both.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    // Drop the qualification of the outer name only: template arguments keep theirs.
    size_t end = full.find('<');
    // Searches backwards from the first '<', so a "::" inside the template arguments is not found.
    // "engine::Foo<engine::Bar>" is cut at the first "::" and gives "Foo<engine::Bar>".
    size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    if (cut != std::string::npos && (end == std::string::npos || cut < end)) {
        return full.substr(cut + 2);
    }
    return full;
}

// ---- Component ----

Component::Component() = default;
Component::~Component() = default;

// Needs a component that is attached to an object, as does world(); isActiveAndEnabled() tests for
// that itself and can be called earlier.
Transform& Component::transform() const {
    return m_gameObject->transform();
}
World& Component::world() const {
    return m_gameObject->world();
}

bool Component::isActiveAndEnabled() const {
    return m_gameObject && m_gameObject->activeInHierarchy() && enabled();
}

// ---- Behaviour ----

void Behaviour::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // A component without an object has no world to tell, so only the flag changes then. The flag
    // is set first, so sync works with the new value.
    if (gameObject() && !isDestroyed()) world().sync(*this);
}

int Behaviour::invoke(double delaySeconds, std::function<void()> fn) {
    // An interval of 0 marks a call that runs once, which is why invokeRepeating refuses it.
    return world().addInvoke(*this, delaySeconds, 0, std::move(fn));
}

int Behaviour::invokeRepeating(double delaySeconds, double intervalSeconds,
                               std::function<void()> fn) {
    // Written as a negation so that NaN is refused along with zero and negative intervals. Nothing
    // is scheduled and the result is 0.
    if (!(intervalSeconds > 0)) {
        Log::errorf("invokeRepeating on '{}': interval {} is not positive", gameObject()->path(),
                    intervalSeconds);
        return 0;
    }
    return world().addInvoke(*this, delaySeconds, intervalSeconds, std::move(fn));
}

void Behaviour::cancelInvoke(int id) {
    // Only the id is passed on, not this behaviour, unlike the cancellation by name.
    world().cancelInvoke(id);
}
void Behaviour::cancelInvokes() {
    world().cancelInvokes(*this);
}
bool Behaviour::isInvoking() const {
    return world().isInvoking(*this);
}
int Behaviour::invoke(std::string name, double delaySeconds, std::function<void()> fn) {
    return world().addInvoke(*this, delaySeconds, 0, std::move(fn), std::move(name));
}
int Behaviour::cancelInvoke(std::string_view name) {
    return world().cancelInvokes(*this, name);
}
bool Behaviour::isInvoking(std::string_view name) const {
    return world().isInvoking(*this, name);
}

RoutineHandle Behaviour::startRoutine(Routine routine, std::string name) {
    return world().routines().start(*this, std::move(routine), std::move(name));
}

RoutineHandle Behaviour::startRoutineKeeping(Routine routine, std::string name,
                                             std::shared_ptr<void> keepAlive) {
    // Hands keepAlive over together with the routine; as a shared_ptr<void> it can hold an object
    // of any type that the routine depends on.
    return world().routines().start(*this, std::move(routine), std::move(name),
                                    std::move(keepAlive));
}

void Behaviour::stopRoutine(const RoutineHandle& handle) {
    // The handle alone picks the routine; the overload by name looks among those of this
    // behaviour.
    world().routines().stop(handle);
}
int Behaviour::stopRoutine(std::string_view name) {
    return world().routines().stop(*this, name);
}
void Behaviour::stopAllRoutines() {
    world().routines().stopAll(*this);
}
int Behaviour::runningRoutineCount() const {
    return world().routines().runningCount(*this);
}

// ---- messages ----

namespace {
// Returns how many components were called, whether or not they do anything with the message.
// Components that are disabled are called too, since only the object's state is checked, and that
// by the callers.
int deliverTo(GameObject& target, const Message& message) {
    int reached = 0;
    // A handler may add, remove or destroy components, so the list is copied before the first call
    // and each reference is tested again just before its own. Components added meanwhile do not
    // get this message.
    std::vector<Ref<Component>> receivers;
    for (Component* c : target.components()) {
        // The Transform is final and answers nothing.
        if (!dynamic_cast<Transform*>(c)) receivers.emplace_back(c);
    }
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.get();
        if (!c) continue;
        ++reached;
        safeCall(c, message.name(), [&] { message.dispatch(*c); });
    }
    return reached;
}

// Lists parents before their children. A destroyed object, or an inactive one unless
// includeInactive is set, ends the walk there, so nothing below it is listed either.
void collect(GameObject& object, bool includeInactive, std::vector<Ref<GameObject>>& out) {
    if (object.isDestroyed() || (!includeInactive && !object.activeInHierarchy())) return;
    out.emplace_back(&object);
    for (int i = 0; i < object.childCount(); ++i) collect(*object.child(i), includeInactive, out);
}
}  // namespace

int deliver(GameObject& target, const Message& message) {
    if (target.isDestroyed() || !target.activeInHierarchy()) return 0;
    return deliverTo(target, message);
}

int broadcast(GameObject& target, const Message& message, bool includeInactive) {
    std::vector<Ref<GameObject>> objects;
    collect(target, includeInactive, objects);
    int reached = 0;
    for (const Ref<GameObject>& ref : objects) {
        if (GameObject* o = ref.get()) {
            // Checked again because an earlier handler may have deactivated this object since it
            // was collected. With includeInactive that does not matter, and only destroyed objects
            // are skipped.
            if (includeInactive || o->activeInHierarchy()) reached += deliverTo(*o, message);
        }
    }
    return reached;
}

}  // namespace engine
